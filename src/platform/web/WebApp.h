#pragma once

#include <functional>
#include <string>

#include "platform/Services.h"

namespace sumfall::platform {

// The page's app services: the build's version, links in a new tab, and quitting (the game stops and the
// page says so; a tab cannot close itself).
class WebApp : public App {
public:
    explicit WebApp(std::function<void()> quit) : quit_(std::move(quit)) {}

    [[nodiscard]] std::string Version() const override;
    // Only http:// and https:// addresses are opened; an empty one (a link not set in this build) is logged.
    void OpenURL(const std::string& url) override;
    void Quit() override;

    // Why the address is refused, or empty when it may be opened.
    [[nodiscard]] static std::string RefusalReason(const std::string& url);

private:
    std::function<void()> quit_;
};

}  // namespace sumfall::platform
