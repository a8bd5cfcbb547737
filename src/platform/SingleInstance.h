#pragma once
#include <QString>

namespace platform {

// True when this process now holds the installation's instance lock (a file in the program folder,
// kept for the life of the process). False when another live process of the installation holds it.
// A lock left behind by a killed process is taken over. Where no lock file can be made (a folder that
// cannot be written) there is no guard, and the answer is true.
bool AcquireInstanceLock(const QString& pExeFolder);

// Gives the lock back (benchmarks and tests that start up repeatedly in one process).
void ReleaseInstanceLock();

} // namespace platform
