// libFuzzer target: the bytes as a command line, split into arguments at NUL bytes and line feeds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CommandLineCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string problem = sumfall::fuzz::CheckCommandLine(std::string(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "command line: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
