#include "app/HeadlessApp.h"

#include "platform/BuildSettings.h"
#include "platform/LinkCheck.h"

namespace sumfall::app {

std::string HeadlessApp::Version() const { return platform::build::VERSION; }

void HeadlessApp::OpenURL(const std::string& url) {
    auto& log = platform::Services::Get().log();
    // Checked as a window would check it, so a bad link shows in a headless run too.
    if (std::string why = platform::LinkRefusal(url); !why.empty())
        log.Warning(why);
    else
        log.Info("Not opening " + url + ": no browser in a run without a window");
}

void HeadlessApp::Quit() {
    if (quit_) quit_();
}

}  // namespace sumfall::app
