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
    // Only addresses LinkRefusal lets through are opened; a refused one (such as a link not set in this build)
    // is logged.
    void OpenURL(const std::string& url) override;
    void Quit() override;

private:
    std::function<void()> quit_;
};

}  // namespace sumfall::platform
