#pragma once
#include <QString>
#include <functional>

namespace platform {

// Plays a sound file without waiting and without a default sound: a missing file or no audio device
// plays nothing and says nothing.
void PlaySoundFile(const QString& pPath);

// Tests: while set, the hook gets the path instead of anything being played.
void SetSoundHook(std::function<void(const QString& pPath)> pHook);

// The window layer installs the real player at start-up (platform/gui/Desktop.h); without one nothing plays.
void SetSoundPresenter(std::function<void(const QString& pPath)> pPresenter);

} // namespace platform
