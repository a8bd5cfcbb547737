#pragma once

namespace platform {

// Exit status of a program that ended after a message: a failed start-up step, a fatal database error, a
// malformed blank. Scripts and desktop launchers tell it from a normal end (0).
inline constexpr int kEndFailure = 1;

// Ends the process at once: no window event, destructor or atexit handler runs afterwards.
// The learner's own ends (終了, closing the quiz window): status 0.
[[noreturn]] void EndProgram();
// The failure paths: pStatus is kEndFailure.
[[noreturn]] void EndProgram(int pStatus);

} // namespace platform
