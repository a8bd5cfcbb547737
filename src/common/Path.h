#pragma once
#include <QChar>
#include <QString>

namespace common {

// The one place that knows the path separator rule: "/" on Linux, "\" (and "/") on Windows.
QChar PathSep();
bool IsPathSep(QChar c);

// Joins folder and name with the separator.
QString JoinPath(const QString& pFolder, const QString& pName);

// A Qt path ("/" separators) in the platform's own form.
QString NativePath(const QString& pPath);

} // namespace common
