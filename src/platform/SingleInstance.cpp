#include "platform/SingleInstance.h"

#include "platform/AppInfo.h"
#include "platform/Path.h"

#include <QLockFile>
#include <memory>

namespace platform {
namespace {
std::unique_ptr<QLockFile>& lockRef()
{
    static std::unique_ptr<QLockFile> l;
    return l;
}
} // namespace

bool AcquireInstanceLock(const QString& pExeFolder)
{
    if (lockRef() && lockRef()->isLocked())
        return true;
    auto lock = std::make_unique<QLockFile>(JoinPath(pExeFolder, ExeBaseName() + QStringLiteral(".lock")));
    // Never stale by age: only a lock whose process is gone is taken over.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        // Only a lock held by a live process means another instance; a folder where no lock can be made
        // at all says nothing about other instances, and refusing to start would name the wrong cause.
        return lock->error() != QLockFile::LockFailedError;
    }
    lockRef() = std::move(lock);
    return true;
}

void ReleaseInstanceLock()
{
    if (lockRef())
        lockRef()->unlock();
    lockRef().reset();
}

} // namespace platform
