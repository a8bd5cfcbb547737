#include "common/Sjis.h"
#include "platform/Profile.h"
#include "support/TempInstall.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::GetPrivateProfileString;
using platform::WritePrivateProfileString;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

class Profile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath("app.ini"); }
    QString read(const QString& pSection, const QString& pKey, const QString& pDefault = "DEF", int pSize = 100) const
    {
        return GetPrivateProfileString(pSection, pKey, pDefault, pSize, path());
    }
};

TEST_F(Profile, ReadsTrickyFiles)
{
    struct Case {
        const char* what;
        QByteArray file;
        QString key;
        QString expected;
    };
    const Case cases[] = {
        {"plain", "[setting]\r\nFontSize=11.25\r\n", "FontSize", "11.25"},
        {"section and key in other letter case", "[SETTING]\r\nfontsize=11.25\r\n", "FontSize", "11.25"},
        {"first of a duplicated key wins", "[setting]\r\nLineSpace=5\r\nlinespace=6\r\n", "LineSpace", "5"},
        {"LF file", "[setting]\nFormLeft=12\nLineSpace=5\n", "LineSpace", "5"},
        {"lone CR file", "[setting]\rLineSpace=5\r", "LineSpace", "5"},
        {"no final line end", "[setting]\r\nLineSpace=5", "LineSpace", "5"},
        {"blanks around names and value", "  [ setting ]  \r\n\t LineSpace =  5 \t\r\n", "LineSpace", "5"},
        {"missing section", "[other]\r\nLineSpace=5\r\n", "LineSpace", "DEF"},
        {"key of another section", "[other]\r\nLineSpace=5\r\n[setting]\r\nFontSize=1\r\n", "LineSpace", "DEF"},
        {"key before any section", "LineSpace=5\r\n[setting]\r\n", "LineSpace", "DEF"},
        {"missing key", "[setting]\r\nFontSize=10\r\n", "LineSpace", "DEF"},
        {"present but empty", "[setting]\r\nTextEditor=\r\n", "TextEditor", ""},
        {"commented line is another key", "[setting]\r\n;LineSpace=6\r\nLineSpace=5\r\n", "LineSpace", "5"},
        {"line without = holds no key", "[setting]\r\nLineSpace\r\nLineSpace=5\r\n", "LineSpace", "5"},
        {"quotes removed", "[setting]\r\nTextEditor=\"/opt/my editor/ed\"\r\n", "TextEditor", "/opt/my editor/ed"},
        {"unpaired quote kept", "[setting]\r\nTextEditor=\"/opt/ed\r\n", "TextEditor", "\"/opt/ed"},
        {"= inside the value", "[setting]\r\nTextEditor=a=b\r\n", "TextEditor", "a=b"},
        {"first of duplicated sections", "[setting]\r\nA=1\r\n[setting]\r\nLineSpace=5\r\n", "LineSpace", "DEF"},
        {"CP932 value", "[setting]\r\nTextEditor=" + ToSjis(QStringLiteral("/opt/エディタ/ed")) + "\r\n", "TextEditor",
         QStringLiteral("/opt/エディタ/ed")},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteBytes(path(), c.file));
        EXPECT_EQ(read("setting", c.key), c.expected) << c.what;
    }
}

TEST_F(Profile, MissingFileGivesTheDefault)
{
    EXPECT_EQ(read("setting", "FontSize", "9.75"), "9.75");
    EXPECT_EQ(read("setting", "FontSize", "9.75  "), "9.75"); // trailing blanks of a default are dropped
}

TEST_F(Profile, ValueIsCutToTheBuffer)
{
    const QByteArray a150(150, 'a');
    ASSERT_TRUE(WriteBytes(path(), "[setting]\r\nTextEditor=" + a150 + "\r\nB=" + QByteArray(98, 'b') +
                                       ToSjis(QStringLiteral("あい")) + "\r\n"));
    EXPECT_EQ(read("setting", "TextEditor"), QString(99, 'a'));
    // A double-byte character straddling byte 99 is dropped whole.
    EXPECT_EQ(read("setting", "B"), QString(98, 'b'));
    EXPECT_EQ(read("setting", "B", "", 101), QString(98, 'b') + QStringLiteral("あ"));
    // The default is cut alike.
    EXPECT_EQ(read("setting", "Missing", QString(120, 'd')), QString(99, 'd'));
}

TEST_F(Profile, WriteCreatesFileAndSection)
{
    ASSERT_TRUE(WritePrivateProfileString("setting", "FormLeft", "683", path()));
    EXPECT_EQ(ReadBytes(path()), QByteArray("[setting]\r\nFormLeft=683\r\n"));
    ASSERT_TRUE(WritePrivateProfileString("setting", "LineSpace", "5", path()));
    EXPECT_EQ(ReadBytes(path()), QByteArray("[setting]\r\nFormLeft=683\r\nLineSpace=5\r\n"));
}

TEST_F(Profile, WriteReplacesExistingLineInPlaceAndKeepsTheRest)
{
    const QByteArray before = "; my settings\r\n"
                              "[Setting]\n"
                              "fontSIZE = 9.75\n"
                              "Comment=\x82\xa0 kept\r\n"
                              "\r\n"
                              "[other]\r\n"
                              "FontSize=1\r\n";
    ASSERT_TRUE(WriteBytes(path(), before));
    ASSERT_TRUE(WritePrivateProfileString("setting", "Fontsize", "11.25", path()));
    // The key keeps the spelling it had in the file; only that line changes.
    EXPECT_EQ(ReadBytes(path()), QByteArray("; my settings\r\n"
                                            "[Setting]\n"
                                            "fontSIZE=11.25\n"
                                            "Comment=\x82\xa0 kept\r\n"
                                            "\r\n"
                                            "[other]\r\n"
                                            "FontSize=1\r\n"));
    EXPECT_EQ(read("setting", "FontSize"), "11.25");
    EXPECT_EQ(read("other", "FontSize"), "1");
}

TEST_F(Profile, WriteOfDuplicatedKeyChangesTheFirst)
{
    ASSERT_TRUE(WriteBytes(path(), "[setting]\r\nLineSpace=4\r\nLineSpace=6\r\n"));
    ASSERT_TRUE(WritePrivateProfileString("setting", "LineSpace", "5", path()));
    EXPECT_EQ(ReadBytes(path()), QByteArray("[setting]\r\nLineSpace=5\r\nLineSpace=6\r\n"));
    EXPECT_EQ(read("setting", "LineSpace"), "5");
}

TEST_F(Profile, NewKeyGoesAfterTheSectionsLastEntry)
{
    ASSERT_TRUE(WriteBytes(path(), "[setting]\r\nFontSize=9.75\r\n\r\n[other]\r\nX=1"));
    ASSERT_TRUE(WritePrivateProfileString("setting", "TextEditor", QStringLiteral("/opt/エ"), path()));
    EXPECT_EQ(ReadBytes(path()), "[setting]\r\nFontSize=9.75\r\nTextEditor=/opt/" + ToSjis(QStringLiteral("エ")) +
                                     "\r\n\r\n[other]\r\nX=1");
}

TEST_F(Profile, MissingSectionIsAppendedAfterAnUnendedLastLine)
{
    ASSERT_TRUE(WriteBytes(path(), "[other]\nX=1"));
    ASSERT_TRUE(WritePrivateProfileString("setting", "FormLeft", "0", path()));
    EXPECT_EQ(ReadBytes(path()), QByteArray("[other]\nX=1\r\n[setting]\r\nFormLeft=0\r\n"));
}

TEST_F(Profile, LongValueIsWrittenWholeAndReadCut)
{
    const QString v(150, 'x');
    ASSERT_TRUE(WritePrivateProfileString("setting", "TextEditor", v, path()));
    EXPECT_EQ(ReadBytes(path()), "[setting]\r\nTextEditor=" + v.toLatin1() + "\r\n");
    EXPECT_EQ(read("setting", "TextEditor"), QString(99, 'x'));
}

TEST_F(Profile, LineBreaksAreRefusedAndNothingChanges)
{
    const QByteArray before = "[setting]\r\nTextEditor=notepad.exe\r\n";
    ASSERT_TRUE(WriteBytes(path(), before));
    EXPECT_FALSE(WritePrivateProfileString("setting", "TextEditor", "ed\r\nFormLeft=5", path()));
    EXPECT_FALSE(WritePrivateProfileString("setting", "Text\nEditor", "ed", path()));
    EXPECT_FALSE(WritePrivateProfileString("set\rting", "TextEditor", "ed", path()));
    EXPECT_EQ(ReadBytes(path()), before);
}

TEST_F(Profile, WriteIntoMissingFolderFails)
{
    EXPECT_FALSE(WritePrivateProfileString("setting", "FormLeft", "0", dir.filePath("no/such/app.ini")));
    EXPECT_FALSE(QDir(dir.filePath("no")).exists());
}

} // namespace
