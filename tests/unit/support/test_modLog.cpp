#include "app/AppContext.h"
#include "common/Sjis.h"
#include "common/modFunction.h"
#include "platform/Clock.h"
#include "support/MsgRecorder.h"
#include "support/TempInstall.h"
#include "support/modLog.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        inst.activate();
        platform::SetTestClock(QDateTime(QDate(2025, 4, 7), QTime(9, 30, 5)));
        gLogFileName.clear();
        gLogSeq = 0;
    }
    void TearDown() override { platform::ClearTestClock(); }

    QStringList traceLines() const
    {
        QStringList lines;
        ReadLinesFromFile(gLogFilePath, lines);
        return lines;
    }

    TempInstall inst{false};
};

TEST_F(LogTest, RunLogHeaderAndLines)
{
    WriteYmdLogStart();
    WriteYmdLog("WriteYmdLogStart");
    platform::StepTestClock(65);
    WriteYmdLog(QStringLiteral("日本語"));
    const QByteArray expected = ToSjis(QStringLiteral("sokutoku.exe　Ver2.0.1 2025/04/07(月)\r\n"
                                                      "09:30:05 WriteYmdLogStart\r\n"
                                                      "09:31:10 日本語\r\n"));
    EXPECT_EQ(ReadBytes(inst.path("bin/sokutoku_log.txt")), expected);

    // The next start empties it.
    WriteYmdLogStart();
    QStringList lines;
    ReadLinesFromFile(inst.path("bin/sokutoku_log.txt"), lines);
    EXPECT_EQ(lines.size(), 2);
}

TEST_F(LogTest, TraceLogLineForms)
{
    WriteTraceLogStart();
    EXPECT_EQ(gLogFileName, "2025_0407_0930_05_log.txt");
    EXPECT_EQ(gLogFilePath, inst.path("log/2025_0407_0930_05_log.txt"));
    WriteTraceLog(QStringLiteral("■ Main()"));
    WriteTraceMarker(kTraceMarkerLo, kTraceMarkerHi);
    WriteTraceLog("setbgcolor = 0");

    const QStringList lines = traceLines();
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^0001 09:30:05 sokutoku\\.exe Ver2\\.0\\.1 2025/04/07\\(月\\)\\[[0-9A-F]{4}\\]$"))
                    .match(lines[1]).hasMatch()) << lines[1].toStdString();
    EXPECT_TRUE(QRegularExpression("^0002 09:30:05 [0-9A-F]{4} S11_[0-9A-F]+$").match(lines[2]).hasMatch());
    EXPECT_TRUE(QRegularExpression("^0003 09:30:05 c(\\d+)\\[[0-9A-F]{4}\\]$").match(lines[3]).hasMatch());
    const int marker = lines[3].mid(15, lines[3].indexOf('[') - 15).toInt();
    EXPECT_GE(marker, kTraceMarkerLo);
    EXPECT_LE(marker, kTraceMarkerHi);

    const TraceLineInfo main = ReadTraceLine(lines[2]);
    EXPECT_EQ(main.kind, TraceLineInfo::Entry);
    EXPECT_TRUE(main.checkOk);
    EXPECT_EQ(main.text, QStringLiteral("■ Main()")); // no indent for command entries
    const TraceLineInfo detail = ReadTraceLine(lines[4]);
    EXPECT_EQ(detail.text, "  setbgcolor = 0"); // detail entries are indented before enciphering
    EXPECT_TRUE(ReadTraceLine(lines[1]).checkOk);
    EXPECT_EQ(ReadTraceLine(lines[1]).kind, TraceLineInfo::Header);
    EXPECT_EQ(ReadTraceLine(lines[3]).kind, TraceLineInfo::Marker);
    EXPECT_TRUE(ReadTraceLine(lines[3]).checkOk);
    // The plain text never stands in the file.
    EXPECT_FALSE(ReadBytes(gLogFilePath).contains("setbgcolor"));
}

TEST_F(LogTest, NumberingWrapsAfter9999)
{
    WriteTraceLogStart();
    gLogSeq = 9998;
    WriteTraceLog("a");
    WriteTraceLog("b");
    WriteTraceLog("c");
    const QStringList lines = traceLines();
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[2].startsWith("9999 "));
    EXPECT_TRUE(lines[3].startsWith("0000 "));
    EXPECT_TRUE(lines[4].startsWith("0001 "));
    for (int i = 2; i <= 4; ++i)
        EXPECT_TRUE(ReadTraceLine(lines[i]).checkOk);
}

TEST_F(LogTest, EditedLinesAreDetected)
{
    WriteTraceLogStart();
    WriteTraceLog(QStringLiteral("■frmLogin.cmdOK_Click"));
    const QStringList lines = traceLines();
    const QString entry = lines[2];
    ASSERT_TRUE(ReadTraceLine(entry).checkOk);

    QString changedTime = entry;
    changedTime.replace(5, 8, "09:31:05");
    EXPECT_FALSE(ReadTraceLine(changedTime).checkOk);

    QString changedText = entry;
    const QChar last = changedText.back();
    changedText.back() = last == '0' ? '1' : '0';
    EXPECT_FALSE(ReadTraceLine(changedText).checkOk);

    QString changedHeader = lines[1];
    changedHeader.replace("Ver2.0.1", "Ver2.0.2");
    EXPECT_FALSE(ReadTraceLine(changedHeader).checkOk);
}

TEST(Cipher, RoundTripsAnyText)
{
    for (const QString& s : {QString(), QStringLiteral("  DBUpdRecTobira 09:30:05"), QStringLiteral("■frmFile.cmdSelect_Click"),
                             QStringLiteral("利用者＝山田　太郎 ｶﾅ 123")}) {
        const QString c = EncipherText(s);
        EXPECT_TRUE(c.startsWith("S11_"));
        EXPECT_FALSE(c.contains('\r') || c.contains('\n'));
        QString back;
        ASSERT_TRUE(DecipherText(c, back));
        EXPECT_EQ(back, s);
    }
    QString out;
    EXPECT_FALSE(DecipherText("S11_ABC", out));
    EXPECT_FALSE(DecipherText("X11_AB", out));
    // Only pairs of hexadecimal digits are cipher text, though a number conversion takes more.
    for (const QString& bad : {QStringLiteral("S11_3") + QChar(0), QStringLiteral("S11_ 1"), QStringLiteral("S11_+1"),
                               QStringLiteral("S11_-1"), QStringLiteral("S11_1 "), QStringLiteral("S11_0x")})
        EXPECT_FALSE(DecipherText(bad, out)) << qPrintable(bad);
    ASSERT_TRUE(DecipherText("S11_" + EncipherText("ab").mid(4).toLower(), out));
    EXPECT_EQ(out, "ab");
}

TEST(CheckCodes, WidthAndDigits)
{
    EXPECT_EQ(GetCheckCode("abc", 4).size(), 4);
    EXPECT_EQ(GetCheckCodeHex("abc", 7).size(), 7);
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]+$").match(GetCheckCodeHex(QStringLiteral("あいう"), 5)).hasMatch());
    EXPECT_NE(GetCheckCode("ab", 4), GetCheckCode("ba", 4)); // position-weighted
    EXPECT_NE(GetCheckCode("abc", 4), GetCheckCodeHex("abc", 4));
    EXPECT_EQ(GetCheckCode("same", 4), GetCheckCode("same", 4));
}

TEST(Random, StaysInRange)
{
    for (int i = 0; i < 200; ++i) {
        const int r = GetRandomInRange(3, 5);
        EXPECT_GE(r, 3);
        EXPECT_LE(r, 5);
    }
    EXPECT_EQ(GetRandomInRange(7, 7), 7);
}

TEST_F(LogTest, SameSecondReplacesTheFile)
{
    WriteTraceLogStart();
    WriteTraceLog("first run");
    WriteTraceLogStart();
    EXPECT_EQ(traceLines().size(), 2);
}

TEST_F(LogTest, LinesThatCannotBeWrittenAreSkippedSilently)
{
    MsgRecorder rec;
    WriteYmdLogStart();
    WriteTraceLogStart();
    ASSERT_TRUE(QDir(inst.path("log")).removeRecursively());
    WriteTraceLog("lost line");
    ASSERT_TRUE(QDir(inst.bin()).removeRecursively());
    WriteYmdLog("lost too");
    EXPECT_TRUE(rec.texts().isEmpty());
    EXPECT_EQ(gLogSeq, 2);
}

TEST_F(LogTest, TraceLogThatCannotBeStartedIsReported)
{
    MsgRecorder rec;
    ASSERT_TRUE(QDir(inst.path("log")).removeRecursively());
    WriteTraceLogStart();
    ASSERT_EQ(rec.texts().size(), 1);
    EXPECT_EQ(rec.texts()[0], QStringLiteral("パスが見つかりません。"));
}

TEST_F(LogTest, MarkerThatCannotBeWrittenEndsTheProgram)
{
    WriteTraceLogStart();
    ASSERT_TRUE(QDir(inst.path("log")).removeRecursively());
    EXPECT_EXIT(
        {
            PrintMsgBoxesToStderr();
            WriteTraceMarker(1, 2);
        },
        ::testing::ExitedWithCode(0), "MSGBOX\\[.+\\]");
}

TEST_F(LogTest, LogreadDeciphersAndFlagsEditedLines)
{
    WriteTraceLogStart();
    WriteTraceLog(QStringLiteral("■ Main()"));
    WriteTraceMarker(kTraceMarkerLo, kTraceMarkerHi);
    WriteTraceLog(QStringLiteral("利用者 山田"));

    auto run = [](const QString& path, int& code) {
        QProcess p;
        p.start(QStringLiteral(SOKUTOKU_BINARY_DIR "/tools/logread"), {path});
        EXPECT_TRUE(p.waitForFinished(60000));
        code = p.exitCode();
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    int code = -1;
    QString out = run(gLogFilePath, code);
    EXPECT_EQ(code, 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("   0002 09:30:05 ■ Main()"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("   0004 09:30:05   利用者 山田"))) << out.toStdString();
    EXPECT_FALSE(out.contains("!!"));

    // Edit the time of line 0002 by hand.
    QStringList lines;
    ReadLinesFromFile(gLogFilePath, lines);
    lines[2].replace(5, 8, "10:00:00");
    ASSERT_TRUE(WriteLinesToFile(lines, gLogFilePath, 1));
    out = run(gLogFilePath, code);
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(out.contains(QStringLiteral("!! 0002 10:00:00 ■ Main()"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("   0004"))) << out.toStdString();
}

} // namespace
