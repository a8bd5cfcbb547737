#include "platform/Sound.h"

#include "platform/Facility.h"

namespace platform {
namespace {
TextFacility& sound()
{
    static TextFacility f;
    return f;
}
} // namespace

void PlaySoundFile(const QString& pPath) { sound().Call(pPath); }

void SetSoundHook(std::function<void(const QString&)> pHook) { sound().SetHook(std::move(pHook)); }

void SetSoundPresenter(std::function<void(const QString&)> pPresenter) { sound().SetPresenter(std::move(pPresenter)); }

} // namespace platform
