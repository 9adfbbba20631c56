#pragma once

#include <functional>
#include <string>

#include "platform/Services.h"

namespace sumfall::app {

// App services of a run without a window: links are written to the log instead of opened.
class HeadlessApp : public platform::App {
public:
    explicit HeadlessApp(std::function<void()> quit) : quit_(std::move(quit)) {}

    [[nodiscard]] std::string Version() const override;
    void OpenURL(const std::string& url) override;
    void Quit() override;

private:
    std::function<void()> quit_;
};

}  // namespace sumfall::app
