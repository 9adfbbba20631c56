#pragma once

#include "platform/Component.h"
#include "platform/ObjectRef.h"

namespace sumfall {

// The main menu's button operations, bound to its buttons in the screen data.
class UIManager : public platform::Component {
public:
    // The menu's guide panel (carries GuideTap), hidden until the guide button shows it.
    platform::ObjectRef guide;

    void NewGame();
    void Privacy();
    void Guide();
    void Author();
    // The Facts screen: how well each sum is known.
    void Facts();
    void Exit();
    void ChangeLanguage();
    // Opens the share sheet at the end of this frame, once the frame with the pressed button is drawn.
    void Share();

private:
    void ShareText();
};

}  // namespace sumfall
