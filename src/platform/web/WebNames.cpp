#include "platform/web/WebNames.h"

#include <emscripten/emscripten.h>

// The page half of these calls is in site/runtime-core.js.
// clang-format off
EM_JS(void, web_set_name, (int id, const char* text), { SumfallWeb.setName(id, UTF8ToString(text)); });
EM_JS(void, web_clear_names, (), { SumfallWeb.clearNames(); });
// clang-format on

namespace sumfall::platform {

int WebNames::Id(const std::string& text) {
    if (auto it = ids_.find(text); it != ids_.end()) return it->second;
    const int id = static_cast<int>(ids_.size());
    ids_.emplace(text, id);
    web_set_name(id, text.c_str());
    return id;
}

void WebNames::BeginFrame() {
    if (ids_.size() < MAX_NAMES) return;
    ids_.clear();
    web_clear_names();
}

}  // namespace sumfall::platform
