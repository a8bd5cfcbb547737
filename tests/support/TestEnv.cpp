#include "support/TestEnv.h"

#include <QByteArray>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

void PrepareTestEnvironment()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const char* tmp = std::getenv("TMPDIR");
    const std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/sokutoku-test-runtime-" + std::to_string(getuid());
    mkdir(dir.c_str(), 0700);
    chmod(dir.c_str(), 0700);
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(dir));
}

} // namespace testsupport
