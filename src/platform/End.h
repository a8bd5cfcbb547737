#pragma once

namespace platform {

// Exit status of a program that ended after a message: a failed start-up step, a fatal database error, a
// malformed blank. Scripts and desktop launchers tell it from a normal end (0).
inline constexpr int kEndFailure = 1;
// Ended by the session (SessionEnd.h) after the closing steps it allows: 128 + the signal's number, as a
// shell reports a program a signal ended (SIGHUP 129, SIGINT 130, SIGTERM 143), and kEndDisplayLost when
// the connection to the display was lost.
inline constexpr int kEndSignalBase = 128;
inline constexpr int kEndDisplayLost = 3;

// Ends the process at once: no window event, destructor or atexit handler runs afterwards.
// The learner's own ends (終了, closing the quiz window): status 0.
[[noreturn]] void EndProgram();
// The failure paths: pStatus is kEndFailure.
[[noreturn]] void EndProgram(int pStatus);

} // namespace platform
