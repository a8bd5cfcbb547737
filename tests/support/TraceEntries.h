#pragma once
#include <QString>
#include <QStringList>

namespace testsupport {

// The deciphered texts of the entries of a trace log, in order (header and marker left out).
QStringList TraceEntryTexts(const QString& pPath);

// Only the window entries ("■frm…"), the command history of a trace log.
QStringList TraceWindowEntries(const QString& pPath);

} // namespace testsupport
