#pragma once
#include <QString>

namespace testsupport {

// In a test child process (a death test): puts a private file system of pKiB KiB over pFolder, seen
// by this process alone and gone with it. Needs root, as the tests run. False when it failed.
bool EnterSmallDisk(const QString& pFolder, int pKiB);

// Fills the file system of pFolder with a file named pName until nothing more can be written.
bool FillDisk(const QString& pFolder, const QString& pName = QStringLiteral("filler"));

} // namespace testsupport
