#include "platform/Shell.h"

#include "platform/Facility.h"

#include <QProcess>

namespace platform {
namespace {
std::function<bool(const QString&, const QStringList&)>& startHook()
{
    static std::function<bool(const QString&, const QStringList&)> h;
    return h;
}
TextFacility& shellOpen()
{
    static TextFacility f;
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

void ShellOpen(const QString& pPath) { shellOpen().Call(pPath); }

void SetShellOpenHook(std::function<void(const QString&)> pHook) { shellOpen().SetHook(std::move(pHook)); }

void SetShellOpenPresenter(std::function<void(const QString&)> pPresenter)
{
    shellOpen().SetPresenter(std::move(pPresenter));
}

} // namespace platform
