#include "app/Backup.h"

#include "common/Path.h"
#include "common/modFunction.h"
#include "platform/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

QString BackupCopyFailureMessage()
{
    return QStringLiteral("DBファイルを開いたままになっているとエラーになります。\r\n"
                          "\r\n"
                          "DB Browser for SQLite でファイルを開いていたら，DB Browserを閉じてください。\r\n"
                          "\r\n"
                          "それでもダメな場合は，\r\n"
                          "いったんWindowsからログオフ。\r\n"
                          "再度ログオンしてからこのアプリを再起動してください。");
}

bool HasFileOfDay(const QString& pFolder, const QString& pStamp)
{
    QDir dir(pFolder);
    if (!dir.exists())
        return false;
    dir.setNameFilters({QLatin1Char('*') + pStamp + QLatin1Char('*')});
    dir.setFilter(QDir::Files | QDir::NoDotAndDotDot);
    return !dir.entryList().isEmpty();
}

void KillOldFiles(const QString& pFolder, const QString& pExt, int pKeep)
{
    QStringList names;
    GetFileNames(pFolder, pExt, names);
    QStringList sorted;
    SortStrArray(names, false, sorted);
    // A file that cannot be deleted stays where it is; pruning never stops start-up.
    for (qsizetype i = pKeep + 1; i < sorted.size(); ++i)
        QFile::remove(common::JoinPath(pFolder, sorted.at(i)));
}

namespace {
// Copies through SQLite itself on a connection of its own: it rolls back a hot journal a killed writer
// left and reads one consistent state, where the file alone may be half-written. The copy goes to a
// hidden temporary name and is renamed when complete, so that a copy that fails part-way never stands
// in the backup folder under the day's stamp.
bool copyComplete(const QString& pSource, const QString& pTarget)
{
    const QString folder = GetParentFolder(pTarget);
    const QString temp = common::JoinPath(folder, QStringLiteral(".copying.tmp"));
    const QString tempJournal = temp + QStringLiteral("-journal");
    QFile::remove(temp);
    QFile::remove(tempJournal);

    sqlite3* src = nullptr;
    sqlite3* dst = nullptr;
    // Never created here: a missing database is a failed backup.
    bool ok = QFileInfo(pSource).isFile() &&
              sqlite3_open_v2(pSource.toUtf8().constData(), &src, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
              sqlite3_open_v2(temp.toUtf8().constData(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr) == SQLITE_OK;
    // Pages are read through a memory map rather than one read call each.
    ok = ok && sqlite3_exec(src, "PRAGMA mmap_size = 268435456", nullptr, nullptr, nullptr) == SQLITE_OK;
    // The temporary file needs no journal of its own: a failed copy is thrown away whole.
    ok = ok && sqlite3_exec(dst, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
        ok = b != nullptr;
        if (b) {
            // All pages in one step: one read transaction, one consistent state.
            ok = sqlite3_backup_step(b, -1) == SQLITE_DONE;
            ok = sqlite3_backup_finish(b) == SQLITE_OK && ok;
        }
    }
    ok = sqlite3_close(dst) == SQLITE_OK && ok;
    sqlite3_close(src);
    if (ok) {
        QFile::remove(pTarget); // a file of the same name is overwritten
        ok = QFile::rename(temp, pTarget);
    }
    if (!ok) {
        QFile::remove(temp);
        QFile::remove(tempJournal);
    }
    return ok;
}
} // namespace

bool BackupDbFile(const QString& pRoot, const QString& pDbFolder, const QString& pDbFile, const QString& pBackupFolder,
                  int pKeep, QString& oMsg)
{
    const QDateTime now = platform::Now();
    const QString dayStamp = now.toString(QStringLiteral("_yyyy_MMdd"));
    const QString backupFolder = common::JoinPath(pRoot, pBackupFolder);
    if (!HasFileOfDay(backupFolder + common::PathSep(), dayStamp)) {
        const QString source = common::JoinPath(common::JoinPath(pRoot, pDbFolder), pDbFile);
        QString targetName = pDbFile;
        targetName.replace(QLatin1Char('.'), now.toString(QStringLiteral("_yyyy_MMdd-HHmm_ss.")));
        const QString target = common::JoinPath(backupFolder, targetName);
        if (!copyComplete(source, target)) {
            oMsg = BackupCopyFailureMessage();
            return false;
        }
    }
    KillOldFiles(backupFolder, QStringLiteral("sqlite3"), pKeep);
    return true;
}
