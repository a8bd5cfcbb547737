#include "platform/SingleInstance.h"

#include "common/Path.h"
#include "platform/AppInfo.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {
namespace {
int gLockFd = -1;
} // namespace

bool AcquireInstanceLock(const QString& pExeFolder)
{
    if (gLockFd >= 0)
        return true;
    const QByteArray path = QFile::encodeName(common::JoinPath(pExeFolder, ExeBaseName() + QStringLiteral(".lock")));
    // The lock is the operating system's, on the open file: it goes with the process however that ends,
    // so what the file holds (nothing, garbage, another host's leftovers) never matters. Close-on-exec
    // keeps programs started from here (an editor) from holding it after this process has gone.
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC); // a lock file that cannot be written still locks
    if (fd < 0) {
        // No lock file can be made at all: that says nothing about other instances, and refusing to
        // start would name the wrong cause.
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        return err != EWOULDBLOCK;
    }
    gLockFd = fd;
    return true;
}

void ReleaseInstanceLock()
{
    // The file stays: removing it could let a starting instance lock a file no longer in the folder.
    if (gLockFd >= 0)
        ::close(gLockFd);
    gLockFd = -1;
}

} // namespace platform
