#include "support/Privileges.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>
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
    if (setgid(65534) != 0 || setuid(65534) != 0)
        std::_Exit(3);
}

} // namespace testsupport
