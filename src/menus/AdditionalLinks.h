#pragma once

#include "platform/Component.h"

namespace sumfall {

// Opens the maker's pages in the system browser; bound to the menu's link buttons.
class AdditionalLinks : public platform::Component {
public:
    void OpenSite();
    void OpenFacebook();
    void OpenTelegram();
    void OpenYouTube();
};

}  // namespace sumfall
