#include "platform/Shell.h"

#include <QProcess>

namespace platform {
namespace {
std::function<bool(const QString&, const QStringList&)>& startHook()
{
    static std::function<bool(const QString&, const QStringList&)> h;
    return h;
}
std::function<void(const QString&)>& openHook()
{
    static std::function<void(const QString&)> h;
    return h;
}
std::function<void(const QString&)>& openPresenter()
{
    static std::function<void(const QString&)> p;
    return p;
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

void ShellOpen(const QString& pPath)
{
    if (openHook()) {
        openHook()(pPath);
        return;
    }
    if (openPresenter())
        openPresenter()(pPath);
}

void SetShellOpenHook(std::function<void(const QString&)> pHook) { openHook() = std::move(pHook); }

void SetShellOpenPresenter(std::function<void(const QString&)> pPresenter) { openPresenter() = std::move(pPresenter); }

} // namespace platform
