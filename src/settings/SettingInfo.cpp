#include "settings/SettingInfo.h"

SettingInfo gSetting;
SettingInfo gSettingDef;
SettingInfo gSettingMax;
