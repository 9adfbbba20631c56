#include "app/HeadlessApp.h"

#include "platform/BuildSettings.h"

namespace sumfall::app {

std::string HeadlessApp::Version() const { return platform::build::VERSION; }

void HeadlessApp::OpenURL(const std::string& url) {
    auto& log = platform::Services::Get().log();
    if (url.empty())
        log.Warning("No address is set for this link");
    else
        log.Info("Not opening " + url + ": no browser in a run without a window");
}

void HeadlessApp::Quit() {
    if (quit_) quit_();
}

}  // namespace sumfall::app
