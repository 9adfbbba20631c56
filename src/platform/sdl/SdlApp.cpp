#include "platform/sdl/SdlApp.h"

#include <SDL.h>

#include "platform/BuildSettings.h"
#include "platform/LinkCheck.h"

namespace sumfall::platform {

SdlApp::SdlApp(std::function<void()> quit, Opener opener) : quit_(std::move(quit)), opener_(std::move(opener)) {
    if (!opener_) opener_ = [](const std::string& url) { return SDL_OpenURL(url.c_str()); };
}

std::string SdlApp::Version() const { return build::VERSION; }

void SdlApp::OpenURL(const std::string& url) {
    Log& log = Services::Get().log();
    if (std::string why = LinkRefusal(url); !why.empty()) {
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
