#pragma once

namespace platform {

// Ends the process at once: no window event, destructor or atexit handler runs afterwards.
[[noreturn]] void EndProgram();

} // namespace platform
