#pragma once
#include <QString>
#include <QStringList>

namespace testsupport {

// Lets an unprivileged user reach pRoot (and its parents) and read the listed entries below it.
void OpenForOthers(const QString& pRoot, const QStringList& pEntries);

// In a test child process: becomes the unprivileged user "nobody" when running as root, so that
// file permissions bind. Does nothing for an ordinary user.
void DropPrivileges();

} // namespace testsupport
