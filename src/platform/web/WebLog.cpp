#include "platform/web/WebLog.h"

#include <emscripten/emscripten.h>

// The page half of these calls is in site/runtime-core.js.
// clang-format off
EM_JS(void, web_log, (int level, const char* message), { SumfallWeb.log(level, UTF8ToString(message)); });
// clang-format on

namespace sumfall::platform {

void WebLog::Write(LogLevel level, const std::string& message) {
    const int l = level == LogLevel::Info ? 0 : level == LogLevel::Warning ? 1 : 2;
    web_log(l, message.c_str());
}

}  // namespace sumfall::platform
