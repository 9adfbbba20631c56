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
    Object* panel = &ui::AddImage(engine, canvas, "Panel", "panel", centre, {960, 1300}, {0, -60})->gameObject();
    struct Line {
        const char* key;
        float size;
        float height;
        unsigned color;
    };
    // Headings in amber, names in white, what the game is built with in pale blue.
    const Line lines[] = {
        {"author", 64, 90, ui::AMBER},   {"me", 56, 150, ui::WHITE},      {"thanks", 64, 90, ui::AMBER},
        {"person1", 48, 130, ui::WHITE}, {"person2", 52, 80, ui::AMBER},  {"person3", 44, 110, ui::PALE},
        {"person4", 44, 110, ui::PALE},  {"person5", 48, 150, ui::WHITE},
    };
    float top = 115;
    for (const Line& line : lines) {
        ui::AddLangLabel(engine, panel, line.key, line.key, line.size, {0.5f, 1}, {800, line.height},
                         {0, -top - line.height * 0.5f}, line.color);
        top += line.height + 25;
    }

    platform::TextLabel* version =
        ui::AddLabel(engine, canvas, "Version", "", 44, {0.5f, 0}, {500, 60}, {0, 160}, ui::PALE);
    version->gameObject().AddComponent<AppVersion>();
    ui::AddImage(engine, canvas, "Home", "icon_home", {0.5f, 0}, {110, 110}, {0, 60})->preserveAspect = true;

    // Over everything, so a press anywhere reaches it.
    Object* handler = ui::AddRect(engine, canvas, "Credits", centre, {0, 0});
    handler->GetComponent<platform::RectTransform>()->Stretch();
    handler->AddComponent<Credits>();
}

}  // namespace sumfall::screens
