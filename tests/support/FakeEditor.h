#pragma once
#include <QString>
#include <QStringList>

namespace testsupport {

// A stand-in editor: an executable script at pScriptPath that writes each argument it gets, NUL-terminated,
// to pOutputPath (complete or not at all) and exits.
bool MakeFakeEditor(const QString& pScriptPath, const QString& pOutputPath);

// The arguments a fake editor recorded.
QStringList ReadFakeEditorArgs(const QString& pOutputPath);

// Stops a process by its id if it still runs (SIGKILL) and waits until it is gone.
void StopProcess(qint64 pPid);

} // namespace testsupport
