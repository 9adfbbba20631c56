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
    // Only http:// and https:// go out: anything else would reach the system's opener, which runs whatever
    // program a file or scheme is bound to.
    void OpenURL(const std::string& url) override;
    void Quit() override;

    // Why the address is refused, or empty when it may be opened.
    [[nodiscard]] static std::string RefusalReason(const std::string& url);

private:
    std::function<void()> quit_;
    Opener opener_;
};

}  // namespace sumfall::platform
