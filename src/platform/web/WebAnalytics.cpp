/*
 * Stamps a named event with the current time, formats it with the desktop's JSON line formatter
 * and hands it to the page's script.
 */
#include "platform/web/WebAnalytics.h"

#include <emscripten/emscripten.h>

#include <chrono>
#include <cstdint>

#include "platform/JsonlAnalytics.h"

// The page half of these calls is in site/runtime-storage.js.
// clang-format off
EM_JS(void, web_append_analytics, (const char* line), { SumfallWeb.appendAnalytics(UTF8ToString(line)); });
// clang-format on

namespace sumfall::platform {

void WebAnalytics::CustomEvent(const std::string& name, const std::map<std::string, int>& values) {
    if (name.empty()) {
        Services::Get().log().Warning("analytics: an event without a name was not recorded");
        return;
    }
    // The cast drops the fraction: 12.9 s becomes 12, so events within one second share a stamp.
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The temporary string lives until the call returns; UTF8ToString has copied it by then.
    web_append_analytics(JsonlAnalytics::FormatLine(name, values, static_cast<std::int64_t>(now)).c_str());
}

}  // namespace sumfall::platform
