#pragma once
#include <QString>
#include <string>

namespace testsupport {

// In a test child process (a death test): puts a private file system of pKiB KiB over pFolder, seen
// by this process alone and gone with it. As root it takes a mount namespace of its own; an ordinary
// user takes a user namespace with it, where the kernel allows that, and gives up the capabilities
// that came with it once the file system is in place, so permissions bind as before. False when it
// failed; the reason is then on stderr.
bool EnterSmallDisk(const QString& pFolder, int pKiB);

// Whether EnterSmallDisk can work here; false, with the reason in oWhy, where it cannot. Tried once,
// in a child, and remembered.
bool SmallDiskAvailable(std::string& oWhy);

// Fills the file system of pFolder with a file named pName until nothing more can be written.
bool FillDisk(const QString& pFolder, const QString& pName = QStringLiteral("filler"));

} // namespace testsupport

// First in a test that needs a small disk: skips, saying why, where none can be had.
#define SKIP_UNLESS_SMALL_DISK()                                                                         \
    if (std::string skipWhy_; testsupport::SmallDiskAvailable(skipWhy_)) {                               \
    } else                                                                                               \
        GTEST_SKIP() << skipWhy_
