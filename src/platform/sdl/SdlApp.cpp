#include "platform/sdl/SdlApp.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/BuildSettings.h"

namespace sumfall::platform {

SdlApp::SdlApp(std::function<void()> quit, Opener opener) : quit_(std::move(quit)), opener_(std::move(opener)) {
    if (!opener_) opener_ = [](const std::string& url) { return SDL_OpenURL(url.c_str()); };
}

std::string SdlApp::Version() const { return build::VERSION; }

std::string SdlApp::RefusalReason(const std::string& url) {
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
    // A real address has no spaces or control characters; one that does was built wrong.
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7F; }))
        return "Not opening the address: it holds spaces or control characters";
    return {};
}

void SdlApp::OpenURL(const std::string& url) {
    Log& log = Services::Get().log();
    if (std::string why = RefusalReason(url); !why.empty()) {
        log.Warning(why);
        return;
    }
    log.Info("Opening " + url + " in the browser");
    // Success here only means the opener was started; SDL reports 0 even when there is none.
    if (opener_(url) != 0) log.Warning("Could not open " + url + ": " + SDL_GetError());
}

void SdlApp::Quit() {
    if (quit_) quit_();
}

}  // namespace sumfall::platform
