// The question-file converter of the installation, run as a learner runs it from a terminal.
#include "common/Sjis.h"
#include "support/TempInstall.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ToolRun {
    int status = -1;
    QString out;
    QString err;
};

ToolRun txtconv(const QString& pDir, const QStringList& pArgs)
{
    QProcess p;
    p.setWorkingDirectory(pDir);
    p.start(QStringLiteral(SOKUTOKU_BINARY_DIR "/tools/sokutoku-txtconv"), pArgs);
    ToolRun r;
    if (!p.waitForFinished(60000))
        return r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

const QByteArray kLinux = QStringLiteral("鎌倉時代のメモ\n[源頼朝]が開いた。\n").toUtf8();
const QByteArray kSjis = ToSjis(QStringLiteral("鎌倉時代のメモ\r\n[源頼朝]が開いた。\r\n"));
const QByteArray kEmoji = QStringLiteral("a\nb😀c é\n").toUtf8();

class TxtConv : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& pName) const { return dir.filePath(pName); }
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::WriteBytes(path("memo.txt"), kLinux));
        ASSERT_TRUE(testsupport::WriteBytes(path("fine.txt"), kSjis));
        ASSERT_TRUE(testsupport::WriteBytes(path("-emoji.txt"), kEmoji));
    }
};

TEST_F(TxtConv, CheckOnlyReportsAndChangesNothing)
{
    const ToolRun r = txtconv(dir.path(), {"--check", "memo.txt", "fine.txt", "--", "-emoji.txt"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, QStringLiteral("memo.txt: 変換できます（UTF8，改行＝LF）。\nfine.txt: 変換の必要はありません。\n"));
    EXPECT_EQ(r.err, QStringLiteral("-emoji.txt: 変換できません。Shift_JISで表せない文字が2か所あります（文字コード＝UTF8）。\n"
                                    "  2行目 2文字目：😀（U+1F600）\n  2行目 5文字目：é（U+00E9）\n"));
    EXPECT_EQ(testsupport::ReadBytes(path("memo.txt")), kLinux);
    EXPECT_FALSE(QFileInfo::exists(path(".orig")));
}

TEST_F(TxtConv, ConvertsInPlaceKeepingTheOriginal)
{
    const ToolRun r = txtconv(dir.path(), {"memo.txt", "fine.txt"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(testsupport::ReadBytes(path("memo.txt")), kSjis);
    const QStringList kept = testsupport::ListFiles(path(".orig"));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^memo\\.\\d{8}-\\d{6}\\.txt$")).match(kept.at(0)).hasMatch());
    EXPECT_EQ(testsupport::ReadBytes(path(".orig/" + kept.at(0))), kLinux);
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("memo.txt: 変換しました（UTF8，改行＝LF → Shift_JIS，改行＝CR LF）。元のファイル: ")));
    EXPECT_TRUE(r.out.endsWith(QStringLiteral("fine.txt: 変換の必要はありません。\n")));
    // Once more: nothing left to do.
    const ToolRun again = txtconv(dir.path(), {"memo.txt"});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, QStringLiteral("memo.txt: 変換の必要はありません。\n"));
}

TEST_F(TxtConv, AFileThatCannotBeConvertedIsLeftAndTheStatusSaysSo)
{
    const ToolRun r = txtconv(dir.path(), {"--", "-emoji.txt", "memo.txt", "missing.txt"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(testsupport::ReadBytes(path("-emoji.txt")), kEmoji);
    EXPECT_EQ(testsupport::ReadBytes(path("memo.txt")), kSjis); // the others are still converted
    EXPECT_TRUE(r.err.contains(QStringLiteral("  2行目 2文字目：😀（U+1F600）\n")));
    EXPECT_TRUE(r.err.contains(QStringLiteral("missing.txt: 次のテキストファイルを変換できませんでした。ファイルは元のままです。\n"
                                              "    ファイル＝missing.txt\n    原因＝ファイルを読み込めません。")))
        << r.err.toStdString();
}

TEST_F(TxtConv, UsageAndUnknownOptions)
{
    const ToolRun help = txtconv(dir.path(), {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("使い方: sokutoku-txtconv [--check] ファイル…\n")));
    const ToolRun none = txtconv(dir.path(), {});
    EXPECT_EQ(none.status, 2);
    EXPECT_TRUE(none.err.startsWith(QStringLiteral("使い方:")));
    const ToolRun unknown = txtconv(dir.path(), {"-emoji.txt"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_TRUE(unknown.err.contains("unknown option -emoji.txt"));
    EXPECT_EQ(testsupport::ReadBytes(path("-emoji.txt")), kEmoji);
}

} // namespace
