#pragma once
#include <QString>
#include <functional>

namespace platform {

// The plain message box: title is the application title, one OK button, no icon.
void MsgBox(const QString& pText);

// Tests install a hook that records the text instead of showing a window.
void SetMsgBoxHook(std::function<void(const QString&)> pHook);

// The window layer installs the real presenter at start-up; the core itself needs no QtWidgets.
void SetMsgBoxPresenter(std::function<void(const QString&)> pPresenter);

} // namespace platform
