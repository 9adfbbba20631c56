#pragma once

#include <string>

#include "platform/Component.h"

namespace sumfall {

// Keeps the text label on its own object showing the text of one key in the current language. It polls
// the table every frame, so a language change shows at the latest in the next frame.
class LangItem : public platform::Component {
public:
    // The text key, set in the screen data.
    std::string id;

    void Start() override;
    void Update() override;

private:
    void ChangeLang();

    std::string lang;  // the language the label was last filled for
};

}  // namespace sumfall
