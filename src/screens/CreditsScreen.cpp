#include "screens/CreditsScreen.h"

#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"
#include "platform/TextLabel.h"

#include "menus/AppVersion.h"
#include "menus/Credits.h"
#include "screens/UiParts.h"

namespace sumfall::screens {

using platform::Object;
using platform::Vec2;

void BuildCreditsScreen(platform::Engine& engine) {
    ui::AddCameraAndBackground(engine);
    Object* canvas = ui::AddCanvas(engine);
    ui::AddTitleBanner(engine, canvas, "Sumfall", false);

    const Vec2 centre{0.5f, 0.5f};
    // The panel keeps clear of the bottom band, where the version and the Back button stand as on the stage
    // screen.
    Object* panel = &ui::AddImage(engine, canvas, "Panel", "panel", centre, {960, 1130}, {0, 45})->gameObject();
    struct Line {
        const char* key;
        float size;
        float height;
        unsigned color;
        float gapAfter;
    };
    // Headings in amber, who and what in white, the fine print in pale blue.
    const Line lines[] = {
        {"author", 60, 70, ui::AMBER, 2},    {"me", 52, 70, ui::WHITE, 20},     {"thanks", 60, 70, ui::AMBER, 2},
        {"person1", 46, 120, ui::WHITE, 20}, {"person2", 60, 70, ui::AMBER, 2}, {"person3", 52, 66, ui::WHITE, 0},
        {"person4", 42, 150, ui::PALE, 20},  {"licence", 60, 70, ui::AMBER, 2}, {"person5", 46, 190, ui::WHITE, 0},
    };
    float top = 105;
    for (const Line& line : lines) {
        ui::AddLangLabel(engine, panel, line.key, line.key, line.size, {0.5f, 1}, {780, line.height},
                         {0, -top - line.height * 0.5f}, line.color);
        top += line.height + line.gapAfter;
    }

    platform::TextLabel* version =
        ui::AddLabel(engine, canvas, "Version", "", 44, {0.5f, 0}, {500, 60}, {0, 400}, ui::PALE);
    version->gameObject().AddComponent<AppVersion>();

    // Any press returns to the menu; the handler lies over everything but the Back button, which takes its own
    // press so it shows it like every other button.
    Object* handler = ui::AddRect(engine, canvas, "Credits", centre, {0, 0});
    handler->GetComponent<platform::RectTransform>()->Stretch();
    auto* credits = handler->AddComponent<Credits>();
    ui::AddPillButton(engine, canvas, "BackButton", "icon_home", "back", {0.5f, 0}, ui::BACK_BUTTON_SIZE,
                      {0, ui::BACK_BUTTON_Y}, ui::Bind(credits, &Credits::GoBack));
}

}  // namespace sumfall::screens
