#include "platform/End.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

void EndProgram()
{
    // Every log line is already closed; flush stdio so test recorders see their output.
    std::fflush(nullptr);
    std::_Exit(0);
}

} // namespace platform
