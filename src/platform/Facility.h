#pragma once
#include <QString>
#include <functional>

namespace platform {

// A facility of the layer that the core calls and the window layer provides: the window layer installs
// the real presenter at start-up, and a test hook, while set, takes the call instead.
class TextFacility {
public:
    using Fn = std::function<void(const QString&)>;
    void SetHook(Fn pHook) { mHook = std::move(pHook); }
    void SetPresenter(Fn pPresenter) { mPresenter = std::move(pPresenter); }
    // False when nobody took the call.
    bool Call(const QString& pText) const
    {
        if (mHook) {
            mHook(pText);
            return true;
        }
        if (mPresenter) {
            mPresenter(pText);
            return true;
        }
        return false;
    }

private:
    Fn mHook;
    Fn mPresenter;
};

} // namespace platform
