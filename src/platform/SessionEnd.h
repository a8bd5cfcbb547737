#pragma once
#include <functional>

namespace platform {

// The ways a desktop session ends a program without asking it: logout and shutdown send SIGTERM, a
// closed terminal SIGHUP, Ctrl+C SIGINT; and the display's connection can be lost (the X server gone).
// Once installed, the first of them runs pHandler once, on the user-interface thread between events
// (never inside a signal handler), with the exit status the program then ends with: 128 + the signal's
// number, or kEndDisplayLost. A second signal while it runs ends the program at once, with its status.
// Needs the application object (its event loop delivers the signal).
void InstallSessionEndHandler(std::function<void(int pStatus)> pHandler);

// The handler's name for an exit status: "SIGTERM", "SIGHUP", "SIGINT" or "display lost".
const char* SessionEndName(int pStatus);

} // namespace platform
