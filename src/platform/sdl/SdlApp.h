#pragma once

#include <functional>
#include <string>

#include "platform/Services.h"

namespace sumfall::platform {

// The desktop's app services: the build's version, web links in the system browser, quitting.
class SdlApp : public App {
public:
    // Hands an address to the system; returns 0 on success, as SDL_OpenURL does. Tests pass their own so a
    // test never starts a real browser.
    using Opener = std::function<int(const std::string& url)>;

    explicit SdlApp(std::function<void()> quit, Opener opener = {});

    [[nodiscard]] std::string Version() const override;
    // Only addresses LinkRefusal lets through reach the opener.
    void OpenURL(const std::string& url) override;
    void Quit() override;

private:
    std::function<void()> quit_;
    Opener opener_;
};

}  // namespace sumfall::platform
