#include "common/modFunction.h"
#include "platform/gui/Window.h"
#include "settings/SettingsFile.h"
#include "settings/gui/SettingsForm.h"
#include "support/TempInstall.h"

#include <QWidget>
#include <gtest/gtest.h>

using testsupport::ReadBytes;

namespace {

TEST(SettingsForm, LeftEdgeAndBoundFromTheWindow)
{
    testsupport::TempInstall inst{false, {}};
    inst.activate();
    QWidget w;
    platform::SetFormSizePx(&w, 553, 700);
    SettingInfo def, max;
    SetSettingDefault(def, max, &w);
    const int tpp = platform::TwipsPerPixelX();
    EXPECT_EQ(max.FormLeft, (platform::ScreenWidthTwips() - 553 * tpp) / tpp);
    EXPECT_EQ(def.LineSpace, 4);

    platform::SetFormPosPx(&w, -3, 0);
    WriteFormLeft(&w);
    EXPECT_FALSE(FileExists(settings::IniFilePath()));
    platform::SetFormPosPx(&w, 120, 0);
    WriteFormLeft(&w);
    EXPECT_EQ(ReadBytes(settings::IniFilePath()), QByteArray("[setting]\r\nFormLeft=120\r\n"));
}

} // namespace
