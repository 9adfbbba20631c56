/*
 * Writes the version text once, when the component starts; an object without a text label gets an
 * error in the log and nothing else.
 */
#include "menus/AppVersion.h"

#include "platform/Object.h"
#include "platform/Services.h"
#include "platform/TextLabel.h"

namespace sumfall {

void AppVersion::Start() {
    auto* label = gameObject().GetComponent<platform::TextLabel>();
    if (!label) {
        platform::Services::Get().log().Error("AppVersion on \"" + gameObject().name() + "\" has no text label");
        return;
    }
    label->text = "V " + platform::Services::Get().app().Version();
}

}  // namespace sumfall
