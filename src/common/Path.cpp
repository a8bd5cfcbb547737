#include "common/Path.h"

#include <QDir>

namespace common {

QChar PathSep() { return QDir::separator(); }

bool IsPathSep(QChar c)
{
#ifdef Q_OS_WIN
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
#else
    return c == QLatin1Char('/');
#endif
}

QString JoinPath(const QString& pFolder, const QString& pName) { return pFolder + PathSep() + pName; }

QString NativePath(const QString& pPath) { return QDir::toNativeSeparators(pPath); }

} // namespace common
