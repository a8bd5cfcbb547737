#include "platform/Shell.h"


#include <QProcess>
#include <functional>

namespace platform {
namespace {
std::function<bool(const QString&, const QStringList&)>& startHook()
{
    static std::function<bool(const QString&, const QStringList&)> h;
    return h;
}
std::function<void(const QString&)>& shellOpenHook()
{
    static std::function<void(const QString&)> h;
    return h;
}
std::function<bool(const QString&)>& shellOpener()
{
    static std::function<bool(const QString&)> f;
    return f;
}
qint64& lastPid()
{
    static qint64 pid = 0;
    return pid;
}
} // namespace

bool StartProgram(const QString& pProgram, const QStringList& pArgs)
{
    if (startHook())
        return startHook()(pProgram, pArgs);
    if (pProgram.isEmpty())
        return false;
    qint64 pid = 0;
    // An argument list goes to the program as it is: no shell ever sees the file name.
    const bool ok = QProcess::startDetached(pProgram, pArgs, QString(), &pid);
    if (ok)
        lastPid() = pid;
    return ok;
}

qint64 LastStartedPid() { return lastPid(); }

void SetStartProgramHook(std::function<bool(const QString&, const QStringList&)> pHook) { startHook() = std::move(pHook); }

bool ShellOpen(const QString& pPath)
{
    if (shellOpenHook()) {
        shellOpenHook()(pPath);
        return true;
    }
    return shellOpener() && shellOpener()(pPath);
}

void SetShellOpenHook(std::function<void(const QString&)> pHook) { shellOpenHook() = std::move(pHook); }

void SetShellOpenPresenter(std::function<bool(const QString&)> pPresenter) { shellOpener() = std::move(pPresenter); }

} // namespace platform
