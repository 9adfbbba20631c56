// libFuzzer target: the bytes of Facts.json, read, played on, saved and read again through the learning record.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FactsFileCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string problem = sumfall::fuzz::CheckFactsFile(std::string(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "facts file: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
