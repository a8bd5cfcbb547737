// Command line of a support tool that takes one operand: --help answers with the usage and status 0,
// an unknown option or a wrong number of operands with the usage on stderr and status 2.
#pragma once
#include <cstdio>
#include <cstring>

namespace tools {

inline constexpr int kContinue = -1;

// Returns kContinue with oOperand set, or the status to exit with. "--" ends the options, so a file
// whose name begins with "-" can still be named.
inline int ParseOneOperand(int argc, char** argv, const char* pUsage, const char*& oOperand)
{
    oOperand = nullptr;
    int operands = 0;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (options && std::strcmp(a, "--") == 0) {
            options = false;
            continue;
        }
        if (options && (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0)) {
            std::fputs(pUsage, stdout);
            return 0;
        }
        if (options && a[0] == '-' && a[1] != '\0') {
            std::fprintf(stderr, "%s: unknown option %s\n", argv[0], a);
            std::fputs(pUsage, stderr);
            return 2;
        }
        ++operands;
        oOperand = a;
    }
    if (operands != 1) {
        std::fputs(pUsage, stderr);
        return 2;
    }
    return kContinue;
}

} // namespace tools
