#include "support/FakeEditor.h"

#include "support/TempInstall.h"
#include "support/WindowDriver.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <sys/types.h>

namespace testsupport {

namespace {
QByteArray ShellSingleQuoted(const QString& pText)
{
    QByteArray s = pText.toUtf8();
    s.replace("'", "'\\''");
    return "'" + s + "'";
}
} // namespace

bool MakeFakeEditor(const QString& pScriptPath, const QString& pOutputPath)
{
    const QByteArray out = ShellSingleQuoted(pOutputPath);
    const QByteArray script = "#!/bin/sh\n"
                              "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > " + out + ".part\n"
                              "mv " + out + ".part " + out + "\n";
    if (!WriteBytes(pScriptPath, script))
        return false;
    return QFile::setPermissions(pScriptPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QStringList ReadFakeEditorArgs(const QString& pOutputPath)
{
    QByteArray bytes = ReadBytes(pOutputPath);
    QStringList args;
    while (!bytes.isEmpty()) {
        const int end = bytes.indexOf('\0');
        if (end < 0)
            break;
        args.append(QString::fromUtf8(bytes.left(end)));
        bytes.remove(0, end + 1);
    }
    return args;
}

namespace {
// Gone, or a zombie whose reaping is up to whoever adopted it.
bool ProcessGone(qint64 pPid)
{
    if (::kill(static_cast<pid_t>(pPid), 0) != 0)
        return errno == ESRCH;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pPid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const int close = text.lastIndexOf(')');
    return close >= 0 && text.mid(close + 2, 1) == "Z";
}
} // namespace

void StopProcess(qint64 pPid)
{
    if (pPid <= 0 || ProcessGone(pPid))
        return;
    ::kill(static_cast<pid_t>(pPid), SIGKILL);
    WaitFor([pPid] { return ProcessGone(pPid); }, 30000);
}

} // namespace testsupport
