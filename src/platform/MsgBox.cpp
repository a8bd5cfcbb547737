#include "platform/MsgBox.h"

#include "platform/Facility.h"

#include <cstdio>

namespace platform {
namespace {
TextFacility& msgBox()
{
    static TextFacility f;
    return f;
}
} // namespace

void MsgBox(const QString& pText)
{
    if (msgBox().Call(pText))
        return;
    // No window layer (command-line tools): the text still reaches the user.
    std::fprintf(stderr, "%s\n", pText.toUtf8().constData());
    std::fflush(stderr);
}

void SetMsgBoxHook(std::function<void(const QString&)> pHook) { msgBox().SetHook(std::move(pHook)); }

void SetMsgBoxPresenter(std::function<void(const QString&)> pPresenter) { msgBox().SetPresenter(std::move(pPresenter)); }

} // namespace platform
