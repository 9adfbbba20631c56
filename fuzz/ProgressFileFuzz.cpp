// libFuzzer target: the bytes of the progress file, read and saved through the game state.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ProgressFileCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string problem =
        sumfall::fuzz::CheckProgressFile(std::string(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "progress file: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
