#include "common/SettingInfo.h"

SettingInfo gSetting;
SettingInfo gSettingDef;
SettingInfo gSettingMax;
