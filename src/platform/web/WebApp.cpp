#include "platform/web/WebApp.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cctype>

#include "platform/BuildSettings.h"

// The page half of these calls is in site/runtime.js.
// clang-format off
EM_JS(void, web_open_url, (const char* url), { SumfallWeb.openUrl(UTF8ToString(url)); });
// clang-format on

namespace sumfall::platform {

std::string WebApp::Version() const { return build::VERSION; }

std::string WebApp::RefusalReason(const std::string& url) {
    if (url.empty()) return "No address is set for this link";
    std::string lower = url;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    std::size_t hostStart = 0;
    if (lower.rfind("https://", 0) == 0)
        hostStart = 8;
    else if (lower.rfind("http://", 0) == 0)
        hostStart = 7;
    else
        return "Not opening '" + url + "': only http and https addresses are opened";
    if (hostStart >= url.size() || url[hostStart] == '/') return "Not opening '" + url + "': the address names no site";
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7F; }))
        return "Not opening the address: it holds spaces or control characters";
    return {};
}

void WebApp::OpenURL(const std::string& url) {
    Log& log = Services::Get().log();
    if (std::string why = RefusalReason(url); !why.empty()) {
        log.Warning(why);
        return;
    }
    log.Info("Opening " + url + " in a new tab");
    // "noopener": the opened site gets no handle on the game's page.
    web_open_url(url.c_str());
}

void WebApp::Quit() {
    if (quit_) quit_();
}

}  // namespace sumfall::platform
