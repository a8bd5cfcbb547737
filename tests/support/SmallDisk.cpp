#include "support/SmallDisk.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace testsupport {

bool EnterSmallDisk(const QString& pFolder, int pKiB)
{
    if (unshare(CLONE_NEWNS) != 0)
        return false;
    // Mounts made from here on stay in this process's own namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    const QByteArray options = "size=" + QByteArray::number(pKiB) + "k";
    return mount("tmpfs", QFile::encodeName(pFolder).constData(), "tmpfs", 0, options.constData()) == 0;
}

bool FillDisk(const QString& pFolder, const QString& pName)
{
    const int fd = open(QFile::encodeName(pFolder + "/" + pName).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    const QByteArray block(4096, 'f');
    for (;;) {
        if (write(fd, block.constData(), block.size()) < 0)
            break;
    }
    // Whatever part of a page is left.
    while (write(fd, "f", 1) == 1) {
    }
    const bool full = errno == ENOSPC;
    close(fd);
    return full;
}

} // namespace testsupport
