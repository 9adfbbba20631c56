#include "app/StderrLog.h"

#include <cstdio>

namespace sumfall::app {

void StderrLog::Write(platform::LogLevel level, const std::string& message) {
    const char* prefix = level == platform::LogLevel::Info      ? "info"
                         : level == platform::LogLevel::Warning ? "warning"
                                                                : "error";
    // One call per line, so a message is never split by other output.
    std::fprintf(stderr, "%s: %s\n", prefix, message.c_str());
}

}  // namespace sumfall::app
