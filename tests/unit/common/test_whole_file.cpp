// Whole-file writes on a full disk.
#include "common/modFunction.h"
#include "support/Privileges.h"
#include "support/SmallDisk.h"
#include "support/TempInstall.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

const QString kDiskFull = QStringLiteral("ディスクの空き容量が不足しています。");

// Everything in pFolder but the filler, hidden files included.
QStringList entriesBesideFiller(const QString& pFolder)
{
    QStringList l = QDir(pFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    l.removeAll(QStringLiteral("filler"));
    return l;
}

// On a full disk no write succeeds and none harms the old file: small writes that fit a write buffer and
// large ones alike, over an existing file and as a new one. With room again, the same write goes through.
TEST(WholeFileWrite, FullDiskKeepsTheOldFileAndSaysSo)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    EXPECT_EXIT(
        {
            if (!testsupport::EnterSmallDisk(folder, 512))
                std::_Exit(2);
            const QString path = folder + "/sokutoku.ini";
            const QByteArray old = "[setting]\r\nFontsize=12.75\r\nLineSpace=6\r\nbolDispLineNum=False\r\nFormLeft=100\r\n";
            if (!WriteBytes(path, old) || !testsupport::FillDisk(folder))
                std::_Exit(3);
            int bad = 0;
            for (const int size : {1, 100, 4096, 8000, 16 * 1024 - 1, 16 * 1024, 16 * 1024 + 1, 100 * 1024}) {
                const QByteArray bytes(size, 'n');
                QString reason;
                if (WriteFileBytes(path, bytes, &reason) || ReadBytes(path) != old || reason != kDiskFull) {
                    std::fprintf(stderr, "over the old file, %d bytes: now %d bytes, reason '%s'\n", size,
                                 int(ReadBytes(path).size()), reason.toUtf8().constData());
                    ++bad;
                }
                reason.clear();
                if (WriteFileBytes(folder + "/new.txt", bytes, &reason) || QFile::exists(folder + "/new.txt") ||
                    reason != kDiskFull) {
                    std::fprintf(stderr, "new file, %d bytes: reason '%s'\n", size, reason.toUtf8().constData());
                    ++bad;
                }
                if (entriesBesideFiller(folder) != QStringList{"sokutoku.ini"}) {
                    std::fprintf(stderr, "left behind: %s\n", entriesBesideFiller(folder).join(' ').toUtf8().constData());
                    ++bad;
                }
            }
            QFile::remove(folder + "/filler");
            const QByteArray big(100 * 1024, 'b');
            if (!WriteFileBytes(path, big) || ReadBytes(path) != big) {
                std::fprintf(stderr, "no write with room again\n");
                ++bad;
            }
            std::_Exit(bad == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A read-only program folder holding a writable settings file is written in place; on a full disk a
// text longer than the file's block does not fit, and the old bytes stay.
TEST(WholeFileWrite, FullDiskInPlaceKeepsTheOldBytes)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/bin";
    ASSERT_TRUE(QDir().mkpath(folder));
    testsupport::OpenForOthers(dir.path(), {"bin"});
    EXPECT_EXIT(
        {
            if (!testsupport::EnterSmallDisk(folder, 64))
                std::_Exit(2);
            const QString path = folder + "/sokutoku.ini";
            const QByteArray old = "[setting]\r\nFormLeft=100\r\n";
            if (!WriteBytes(path, old) || !testsupport::FillDisk(folder))
                std::_Exit(3);
            QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOther);
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                              QFile::ExeOther);
            testsupport::DropPrivileges();
            int bad = 0;
            for (const int size : {8000, 40 * 1024}) {
                QString reason;
                const bool ok = WriteFileBytes(path, "[setting]\r\nFormLeft=7\r\n" + QByteArray(size, 'x'), &reason);
                if (ok || ReadBytes(path) != old || reason.isEmpty()) {
                    std::fprintf(stderr, "%d bytes: ok=%d now %d bytes, reason '%s'\n", size, ok,
                                 int(ReadBytes(path).size()), reason.toUtf8().constData());
                    ++bad;
                }
            }
            // What fits in the file's own block is still written.
            const QByteArray fits = "[setting]\r\nFormLeft=7\r\n" + QByteArray(100, 'x');
            if (!WriteFileBytes(path, fits) || ReadBytes(path) != fits)
                ++bad;
            std::_Exit(bad == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A replaced file keeps its permissions; a link keeps being a link to the file it names.
TEST(WholeFileWrite, ReplacingKeepsModeAndLinks)
{
    QTemporaryDir dir;
    const QString real = dir.path() + "/real.ini";
    ASSERT_TRUE(WriteBytes(real, "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(real, dir.path() + "/link.ini"));
    ASSERT_TRUE(WriteFileBytes(dir.path() + "/link.ini", "new"));
    EXPECT_TRUE(QFileInfo(dir.path() + "/link.ini").isSymLink());
    EXPECT_EQ(ReadBytes(real), "new");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(testsupport::ListFiles(dir.path()), (QStringList{"link.ini", "real.ini"}));
}

} // namespace
