#include "app/Backup.h"

#include "common/modFunction.h"
#include "platform/Clock.h"
#include "platform/Path.h"

#include <QDir>
#include <QFile>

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
        QFile::remove(platform::JoinPath(pFolder, sorted.at(i)));
}

namespace {
// Copies to a hidden temporary name and renames when complete, so that a copy that fails part-way
// never stands in the backup folder under the day's stamp.
bool copyComplete(const QString& pSource, const QString& pTarget)
{
    QFile src(pSource);
    if (!src.open(QIODevice::ReadOnly))
        return false;
    const QString folder = GetParentFolder(pTarget);
    const QString temp = platform::JoinPath(folder, QStringLiteral(".copying.tmp"));
    QFile::remove(temp);
    QFile dst(temp);
    if (!dst.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    bool ok = true;
    QByteArray buf;
    while (ok && !src.atEnd()) {
        buf = src.read(1 << 20);
        if (buf.isEmpty() && src.error() != QFileDevice::NoError)
            ok = false;
        else if (dst.write(buf) != buf.size())
            ok = false;
    }
    ok = ok && src.error() == QFileDevice::NoError && dst.flush();
    dst.close();
    ok = ok && dst.error() == QFileDevice::NoError;
    if (ok) {
        QFile::remove(pTarget); // a file of the same name is overwritten
        ok = QFile::rename(temp, pTarget);
    }
    if (!ok)
        QFile::remove(temp);
    return ok;
}
} // namespace

bool BackupDbFile(const QString& pRoot, const QString& pDbFolder, const QString& pDbFile, const QString& pBackupFolder,
                  int pKeep, QString& oMsg)
{
    const QDateTime now = platform::Now();
    const QString dayStamp = now.toString(QStringLiteral("_yyyy_MMdd"));
    const QString backupFolder = platform::JoinPath(pRoot, pBackupFolder);
    if (!HasFileOfDay(backupFolder + platform::PathSep(), dayStamp)) {
        const QString source = platform::JoinPath(platform::JoinPath(pRoot, pDbFolder), pDbFile);
        QString targetName = pDbFile;
        targetName.replace(QLatin1Char('.'), now.toString(QStringLiteral("_yyyy_MMdd-HHmm_ss.")));
        const QString target = platform::JoinPath(backupFolder, targetName);
        if (!copyComplete(source, target)) {
            oMsg = BackupCopyFailureMessage();
            return false;
        }
    }
    KillOldFiles(backupFolder, QStringLiteral("sqlite3"), pKeep);
    return true;
}
