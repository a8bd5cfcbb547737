#include "platform/Sound.h"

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

void PlaySoundFile(const QString& pPath)
{
    if (hook()) {
        hook()(pPath);
        return;
    }
    if (presenter())
        presenter()(pPath);
}

void SetSoundHook(std::function<void(const QString&)> pHook) { hook() = std::move(pHook); }

void SetSoundPresenter(std::function<void(const QString&)> pPresenter) { presenter() = std::move(pPresenter); }

} // namespace platform
