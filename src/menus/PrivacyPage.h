#pragma once

#include <cstddef>
#include <string>

#include "platform/Component.h"
#include "platform/ObjectRef.h"

namespace sumfall::platform {
class TextLabel;
}  // namespace sumfall::platform

namespace sumfall {

// The main menu's privacy page: what the game keeps, that it all stays on this device, and how to delete it, in
// the current language. Its object is hidden until the menu's privacy button shows it.
class PrivacyPage : public platform::Component {
public:
    // The page's text, filled for the language in force.
    platform::ComponentRef<platform::TextLabel> body;
    // The button that opens the privacy address; the builder leaves it out when the build has none.
    platform::ObjectRef onlineButton;

    void Start() override;
    void Update() override;
    void Show();
    void Back();
    // Opens the build's privacy address through the app's link path (which checks it first).
    void OpenOnline();

    // The page's text in lang: on the desktop it ends with the data folder, in the browser with the browser's own
    // way of clearing a site's data.
    [[nodiscard]] static std::string Text(const std::string& lang, bool inBrowser, const std::string& dataFolder);
    // A path has no spaces to wrap at, and a label would shrink the whole page to fit it on one line: it is broken
    // after separators into lines of at most lineLength characters (a longer piece keeps a line of its own).
    [[nodiscard]] static std::string BreakPath(const std::string& path, std::size_t lineLength);
    // Characters of a path a line of the page holds at its least size, with room to spare.
    static constexpr std::size_t PATH_LINE = 26;
    // Whether this build runs in a browser.
    [[nodiscard]] static bool InBrowser();

private:
    void Fill();

    std::string lang;  // the language the body was last filled for
};

}  // namespace sumfall
