// The chooser's written files on a full disk: the export and the printable copy are reported as not
// written, no success is claimed, and what was there before stays.
#include "ChooserFixture.h"

#include "chooser/gui/ListBoxLines.h"
#include "support/SmallDisk.h"

#include <cstdio>

using namespace choosertest;

namespace {

const QString kCause = QStringLiteral("書き込みに失敗しました。（ディスクの空き容量が不足しています。）");

class FrmFileFullDisk : public ChooserTest {
protected:
    testsupport::DispFrmMsgRecorder msgs;

    QString notWritten(const QString& pPath) const
    {
        return QStringLiteral("次のファイルを書き込めません。\r\n    ファイル名＝") + pPath + QStringLiteral("\r\n    ") + kCause;
    }

    // Runs pBody in a child that shares this installation, with pFolder a small disk filled up after
    // pBefore put its files there. pBody returns whether everything held.
    void OnFullDisk(const QString& pFolder, const std::function<bool()>& pBefore, const std::function<bool()>& pBody)
    {
        GTEST_FLAG_SET(death_test_style, "fast");
        EXPECT_EXIT(
            {
                if (!testsupport::EnterSmallDisk(pFolder, 64))
                    std::_Exit(2);
                if (!pBefore() || !testsupport::FillDisk(pFolder))
                    std::_Exit(3);
                const bool ok = pBody();
                for (const auto& c : msgs.calls())
                    std::fprintf(stderr, "message: %s\n", c.msg.toUtf8().constData());
                std::fprintf(stderr, "sounds: %s\n", sounds.join(' ').toUtf8().constData());
                std::_Exit(ok ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

// 出力 on a full record folder: a short history and one longer than a write buffer (16 KiB).
TEST_F(FrmFileFullDisk, ExportIsReportedAndNoFileClaimsSuccess)
{
    SKIP_UNLESS_SMALL_DISK();
    const QString name = QStringLiteral("learner1_ソクトク学習記録2024_0515までの1週分.txt");
    const QString path = inst.path("rec/" + name);
    for (const int runs : {3, 600}) {
        SCOPED_TRACE(runs);
        SQLite3NonQuery(QStringLiteral("DELETE FROM t_tobira"));
        SQLite3NonQuery(QStringLiteral("BEGIN"));
        for (int i = 0; i < runs; ++i)
            run(At(2024, 5, 15, 9, 0, 0).addSecs(-60 * i), "learner1", QStringLiteral("問題ファイルの名前 %1").arg(i), 30, i);
        SQLite3NonQuery(QStringLiteral("COMMIT"));
        frmFile* f = frmFile::Instance();
        f->Form_Activate();
        QStringList items;
        GetListItems(f->lstRecord, items);
        qsizetype bytes = 0;
        for (const QString& l : items)
            bytes += ToSjis(l).size() + 2;
        ASSERT_TRUE(runs < 10 ? bytes < 1024 : bytes > 16 * 1024) << bytes;
        for (const bool existing : {false, true}) {
            SCOPED_TRACE(existing);
            OnFullDisk(
                inst.path("rec"), [&] { return !existing || testsupport::WriteBytes(path, "earlier export\r\n"); },
                [&] {
                    f->cmdFile->click();
                    const auto& c = msgs.calls();
                    return c.size() == 1 && c[0].msg == notWritten(path) && c[0].btn == 0 && c[0].wav == "notify.wav" &&
                           started.isEmpty() &&
                           (existing ? testsupport::ReadBytes(path) == "earlier export\r\n" : !QFileInfo::exists(path)) &&
                           testsupport::ListFiles(inst.path("rec")) ==
                               (existing ? QStringList{"filler", name} : QStringList{"filler"});
                });
        }
    }
}

// 作成 on a full print folder, over an earlier copy and as a new one.
TEST_F(FrmFileFullDisk, PrintableCopyIsReportedAndTheEarlierCopyStays)
{
    SKIP_UNLESS_SMALL_DISK();
    putFile("q.txt", "[abc] def\r\n[g]\r\n");
    const QString copy = inst.path(QStringLiteral("print/q_空欄問題印刷用.txt"));
    frmFile* f = frmFile::Instance();
    f->Form_Activate();
    ASSERT_TRUE(select(f, "q.txt"));
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing);
        OnFullDisk(
            inst.path("print"), [&] { return !existing || testsupport::WriteBytes(copy, "[___] def\r\n"); },
            [&] {
                f->cmdConvFile->click();
                const auto& c = msgs.calls();
                return c.size() == 1 && c[0].msg == notWritten(copy) && c[0].wav == "notify.wav" && sounds.isEmpty() &&
                       (existing ? testsupport::ReadBytes(copy) == "[___] def\r\n" : !QFileInfo::exists(copy));
            });
    }
}

} // namespace
