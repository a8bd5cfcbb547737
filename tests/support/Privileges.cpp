#include "support/Privileges.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

void OpenForOthers(const QString& pRoot, const QStringList& pEntries)
{
    QString p = QFileInfo(pRoot).absoluteFilePath();
    while (!p.isEmpty() && p != "/") {
        QFile::setPermissions(p, QFile::permissions(p) | QFile::ReadOther | QFile::ExeOther);
        p = QFileInfo(p).absolutePath();
    }
    for (const QString& e : pEntries) {
        const QString path = pRoot + "/" + e;
        auto perms = QFile::permissions(path) | QFile::ReadOther;
        if (QFileInfo(path).isDir())
            perms |= QFile::ExeOther;
        QFile::setPermissions(path, perms);
    }
}

void DropPrivileges()
{
    if (geteuid() != 0)
        return;
    if (setgid(65534) != 0 || setuid(65534) != 0) {
        std::fprintf(stderr, "DropPrivileges: cannot become uid 65534: %s\n", std::strerror(errno));
        std::_Exit(3);
    }
}

bool MayWrite(const QString& pPath) { return access(QFile::encodeName(pPath).constData(), W_OK) == 0; }

bool PermissionsBind(std::string& oWhy)
{
    static std::optional<std::string> why;
    if (!why) {
        QTemporaryDir dir;
        OpenForOthers(dir.path(), {});
        const QString probe = dir.path() + "/probe";
        const QFile::Permissions before = QFile::permissions(dir.path());
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
        const pid_t pid = fork();
        if (pid == 0) {
            DropPrivileges();
            const int fd = open(QFile::encodeName(probe).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            _exit(fd < 0 ? 0 : 1);
        }
        int status = 0;
        const bool waited = pid > 0 && waitpid(pid, &status, 0) == pid;
        QFile::setPermissions(dir.path(), before);
        QFile::remove(probe);
        const int code = waited && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (code == 0)
            why = std::string();
        else if (code == 3)
            why = "needs a check run as another user: root here cannot become uid 65534 (no CAP_SETUID?)";
        else if (code == 1)
            why = "needs file permissions that bind: uid " + std::to_string(geteuid()) +
                  " writes into a folder without write permission (CAP_DAC_OVERRIDE?)";
        else
            why = "needs a child process that drops its rights; it could not be run";
    }
    oWhy = *why;
    return why->empty();
}

ReadOnly::ReadOnly(const QStringList& pPaths)
{
    for (const QString& p : pPaths) {
        const QFile::Permissions perms = QFile::permissions(p);
        mSaved.append({p, perms});
        QFile::setPermissions(p, perms & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther));
    }
}

ReadOnly::~ReadOnly()
{
    for (auto it = mSaved.crbegin(); it != mSaved.crend(); ++it)
        QFile::setPermissions(it->first, it->second);
}

} // namespace testsupport
