#include "platform/MsgBox.h"

#include <cstdio>

namespace platform {
namespace {
std::function<void(const QString&)>& hook()
{
    static std::function<void(const QString&)> h;
    return h;
}
std::function<void(const QString&)>& presenter()
{
    static std::function<void(const QString&)> p;
    return p;
}
} // namespace

void MsgBox(const QString& pText)
{
    if (hook()) {
        hook()(pText);
        return;
    }
    if (presenter()) {
        presenter()(pText);
        return;
    }
    // No window layer (command-line tools): the text still reaches the user.
    std::fprintf(stderr, "%s\n", pText.toUtf8().constData());
    std::fflush(stderr);
}

void SetMsgBoxHook(std::function<void(const QString&)> pHook) { hook() = std::move(pHook); }

void SetMsgBoxPresenter(std::function<void(const QString&)> pPresenter) { presenter() = std::move(pPresenter); }

} // namespace platform
