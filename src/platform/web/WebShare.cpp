#include "platform/web/WebShare.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <exception>

// The page half of these calls is in site/runtime-share.js.
// clang-format off
EM_JS(void, web_share, (int request, const char* subject, const char* text),
      { SumfallWeb.share(request, UTF8ToString(subject), UTF8ToString(text)); });
// Fills request and outcome and returns the target's name (malloc'd), or null when no answer is waiting.
EM_JS(char*, web_take_share, (int* request, int* outcome), {
    var r = SumfallWeb.takeShare();
    if (!r) return 0;
    HEAP32[request >> 2] = r.request;
    HEAP32[outcome >> 2] = r.outcome;
    var n = lengthBytesUTF8(r.target) + 1;
    var p = _malloc(n);
    stringToUTF8(r.target, p, n);
    return p;
});
// clang-format on

namespace sumfall::platform {

void WebShare::Share(const std::string& subject, const std::string& text, ResultCallback onResult) {
    const int request = next_++;
    waiting_.emplace(request, std::move(onResult));
    web_share(request, subject.c_str(), text.c_str());
}

void WebShare::Poll() {
    int request = 0, outcome = 0;
    while (char* target = web_take_share(&request, &outcome)) {
        const std::string app = target;
        std::free(target);
        auto it = waiting_.find(request);
        if (it == waiting_.end()) continue;
        ResultCallback callback = std::move(it->second);
        waiting_.erase(it);
        if (!callback) continue;
        const ShareOutcome result = outcome == 1 ? ShareOutcome::Shared : ShareOutcome::NotShared;
        try {
            callback(result, app);
        } catch (const std::exception& e) {
            Services::Get().log().Error(std::string("The share answer's handler failed: ") + e.what());
        }
    }
}

}  // namespace sumfall::platform
