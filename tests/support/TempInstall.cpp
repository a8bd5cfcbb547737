#include "support/TempInstall.h"

#include "common/AppContext.h"
#include "platform/AppInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace testsupport {

TempInstall::TempInstall(bool pWithDb, const QStringList& pFolders)
{
    QDir(mDir.path()).mkpath("bin");
    for (const QString& f : pFolders)
        QDir(mDir.path()).mkpath(f);
    if (pWithDb && pFolders.contains("db"))
        MakeDatabase(dbPath());
}

void TempInstall::activate() const
{
    platform::SetExeFolderForTest(bin());
    gParentFolder = root();
}

bool MakeDatabase(const QString& pPath)
{
    QProcess p;
    p.start(QStringLiteral(SOKUTOKU_BINARY_DIR "/tools/mkdb"), {pPath});
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool WriteBytes(const QString& pPath, const QByteArray& pBytes)
{
    QDir().mkpath(QFileInfo(pPath).absolutePath());
    QFile f(pPath);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(pBytes) == pBytes.size();
}

QByteArray ReadBytes(const QString& pPath)
{
    QFile f(pPath);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QStringList ListFiles(const QString& pFolder)
{
    QDir d(pFolder);
    return d.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace testsupport
