#pragma once
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace testsupport {

// Lets an unprivileged user reach pRoot (and its parents) and read the listed entries below it.
void OpenForOthers(const QString& pRoot, const QStringList& pEntries);

// In a test child process: becomes the unprivileged user "nobody" when running as root, so that
// file permissions bind. Does nothing for an ordinary user, whom they bind already. A child that
// cannot drop its rights says so and ends with status 3.
void DropPrivileges();

// Whether permissions hold back a child that has called DropPrivileges: a folder without write
// permission refuses it a new file. False, with the reason in oWhy, where they do not (root that
// cannot change its user, a user with CAP_DAC_OVERRIDE). Tried once, in a child, and remembered.
bool PermissionsBind(std::string& oWhy);

// Whether this process may write pPath (a file, or a folder to make files in).
bool MayWrite(const QString& pPath);

// Takes the write permission off the paths for their owner and everyone else, until it goes out of
// scope. With OpenForOthers and DropPrivileges, a check then finds them read-only both as root (its
// child is nobody) and as an ordinary user (the owner).
class ReadOnly {
public:
    explicit ReadOnly(const QStringList& pPaths);
    ~ReadOnly();
    ReadOnly(const ReadOnly&) = delete;
    ReadOnly& operator=(const ReadOnly&) = delete;

private:
    QList<QPair<QString, QFile::Permissions>> mSaved;
};

} // namespace testsupport

// First in a test whose child relies on permissions: skips, saying why, where they would not bind.
#define SKIP_UNLESS_PERMISSIONS_BIND()                                                                   \
    if (std::string skipWhy_; testsupport::PermissionsBind(skipWhy_)) {                                  \
    } else                                                                                               \
        GTEST_SKIP() << skipWhy_

// In the child, before the check: a path that could still be written would make it prove nothing.
#define EXIT_UNLESS_READ_ONLY(pPath)                                                                     \
    do {                                                                                                 \
        if (testsupport::MayWrite(pPath)) {                                                              \
            std::fprintf(stderr, "%s is writable for uid %d: the check would prove nothing\n",           \
                         qPrintable(pPath), static_cast<int>(geteuid()));                                \
            std::_Exit(4);                                                                               \
        }                                                                                                \
    } while (false)
