#include "platform/End.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

void EndProgram() { EndProgram(0); }

void EndProgram(int pStatus)
{
    // Every log line is already closed; flush stdio so test recorders see their output.
    std::fflush(nullptr);
    std::_Exit(pStatus);
}

} // namespace platform
