#pragma once

#include <functional>

#include "platform/Component.h"
#include "platform/ObjectRef.h"

namespace sumfall {

class PrivacyPage;
class Toast;

// The main menu's button operations, bound to its buttons in the screen data.
class UIManager : public platform::Component {
public:
    // The target the platforms name when they copy the recommendation instead of handing it to an app.
    static constexpr const char* CLIPBOARD_TARGET = "clipboard";

    // The menu's guide panel (carries GuideTap), hidden until the guide button shows it; built by buildGuide
    // the first time (the menu, the first screen, comes up sooner without it) unless set.
    platform::ObjectRef guide;
    std::function<platform::Object*()> buildGuide;
    // The privacy page, hidden until the privacy button shows it.
    platform::ComponentRef<PrivacyPage> privacyPage;
    // The note that tells the recommendation was copied.
    platform::ComponentRef<Toast> toast;

    void NewGame();
    void Privacy();
    void Guide();
    void Author();
    // The Facts screen: how well each sum is known.
    void Facts();
    void Exit();
    void ChangeLanguage();
    // Opens the share sheet at the end of this frame, once the frame with the pressed button is drawn. The text
    // names the game and, when the build has one, its store address; a copy to the clipboard shows "Copied".
    void Share();

private:
    void ShareText();
};

}  // namespace sumfall
