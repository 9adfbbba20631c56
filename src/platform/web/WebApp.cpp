#include "platform/web/WebApp.h"

#include <emscripten/emscripten.h>

#include "platform/BuildSettings.h"
#include "platform/LinkCheck.h"

// The page half of these calls is in site/runtime-share.js.
// clang-format off
EM_JS(void, web_open_url, (const char* url), { SumfallWeb.openUrl(UTF8ToString(url)); });
// clang-format on

namespace sumfall::platform {

std::string WebApp::Version() const { return build::VERSION; }

void WebApp::OpenURL(const std::string& url) {
    Log& log = Services::Get().log();
    if (std::string why = LinkRefusal(url); !why.empty()) {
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
