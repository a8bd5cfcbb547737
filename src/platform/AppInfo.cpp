#include "platform/AppInfo.h"

#include "common/Path.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace platform {
namespace {
QString& titleRef()
{
    static QString t;
    return t;
}
QString& folderOverride()
{
    static QString f;
    return f;
}
QString& baseOverride()
{
    static QString b;
    return b;
}
} // namespace

QString VersionText()
{
    return QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision);
}

QString ProductName() { return QStringLiteral("ソクトク"); }

QString AppTitle() { return titleRef().isEmpty() ? ProductName() : titleRef(); }

void SetAppTitle(const QString& pTitle) { titleRef() = pTitle; }

QString ExeFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    return common::NativePath(QCoreApplication::applicationDirPath());
}

QString ExeFileName()
{
    if (!baseOverride().isEmpty())
        return baseOverride();
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

QString ExeBaseName()
{
    const QString name = ExeFileName();
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        return name.left(name.size() - 4);
    return name;
}

void SetExeFolderForTest(const QString& pFolder, const QString& pBaseName)
{
    folderOverride() = pFolder;
    baseOverride() = pBaseName;
}

} // namespace platform
