#include "controls/DesktopControls.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/InputEvent.h"
#include "platform/Key.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"

#include "controls/ControlCatapult.h"
#include "controls/Move.h"
#include "field/PlayField.h"
#include "game/Game.h"

namespace sumfall {

using platform::Key;

void DesktopControls::Update() {
    platform::Engine& e = engine();
    if (e.GetKeyDown(Key::Left) || e.GetKeyDown(Key::A)) StepColumn(-1);
    if (e.GetKeyDown(Key::Right) || e.GetKeyDown(Key::D)) StepColumn(1);
    static constexpr std::array<Key, OPTIONS> keys{Key::Num1, Key::Num2, Key::Num3, Key::Num4, Key::Num5};
    for (int i = 0; i < OPTIONS; ++i) {
        if (e.GetKeyDown(keys[i]) && !held[i]) {
            PressOption(i, true);
        } else if (held[i] && !e.GetKey(keys[i])) {
            // A key let go in the frame it went down is released on the next frame, after its press.
            PressOption(i, false);
        }
    }
    if (e.GetKeyDown(Key::Escape) || e.GetKeyDown(Key::P)) TogglePause();
}

void DesktopControls::StepColumn(int step) {
    platform::Object* surface = Find("ControlCatapult");
    auto* control = surface ? surface->GetComponent<ControlCatapult>() : nullptr;
    platform::Object* launcher = field ? field->Launcher() : nullptr;
    if (!control || !launcher) return;
    // From the column the launcher stands on, not the drag point, which may lie past the screen's edge.
    const platform::Vec3 at = launcher->position();
    const float column = std::nearbyint(at.x / Move::COLUMN_PITCH) + static_cast<float>(step);
    control->inputDirection = {column * Move::COLUMN_PITCH, at.y, 0.0f};
}

void DesktopControls::PressOption(int i, bool down) {
    held[i] = down;
    platform::InputEvent ev;
    ev.type = down ? platform::InputEvent::Type::PointerDown : platform::InputEvent::Type::PointerUp;
    ev.pointerId = KEY_POINTER_BASE + i;
    platform::Object* option = options[i].get();
    if (auto* rt = option ? option->GetComponent<platform::RectTransform>() : nullptr) {
        const platform::Rect r = rt->ScreenRect();
        const platform::Vec2 at = engine().ScreenToWindow({r.x + r.w / 2.0f, r.y + r.h / 2.0f});
        ev.x = at.x;
        ev.y = at.y;
    } else if (down) {
        return;
    }
    // The release is sent whatever became of the button: it goes to whoever took the press.
    engine().PushInput(ev);
}

void DesktopControls::TogglePause() {
    // A won or lost stage is paused by its end; the keys leave it to its own panels.
    if (!field || field->IsOver()) return;
    if (field->State().isPaused)
        field->Continue();
    else
        field->Pause();
}

void DesktopControls::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) return;
    if (!field || field->IsOver() || field->State().isPaused) return;
    field->Pause();
}

}  // namespace sumfall
