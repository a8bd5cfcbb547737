#include "settings/gui/SettingsForm.h"

#include "platform/gui/Window.h"
#include "settings/SettingsFile.h"

void WriteFormLeft(const QWidget* pForm)
{
    const int tpp = platform::TwipsPerPixelX();
    WriteFormLeft(double(platform::FormGeometryPx(pForm).left()) * tpp, tpp);
}

void SetSettingDefault(SettingInfo& pDef, SettingInfo& pMax, const QWidget* pForm)
{
    const int tpp = platform::TwipsPerPixelX();
    SetSettingDefault(pDef, pMax, platform::ScreenWidthTwips(), double(platform::FormGeometryPx(pForm).width()) * tpp,
                      tpp);
}
