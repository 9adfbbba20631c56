#include "wall/CellLook.h"

#include "platform/Object.h"
#include "platform/SpriteRenderer.h"

#include "wall/Target.h"

namespace sumfall {

void CellLook::Update() {
    const auto* target = gameObject().GetComponent<Target>();
    if (!target) return;
    if (!target->isDisplayed) wasHidden = true;
    if (platform::Object* frame = gameObject().Find("Frame"))
        if (auto* r = frame->GetComponentInChildren<platform::SpriteRenderer>())
            r->sprite = !target->isDisplayed ? "cell_hidden" : (wasHidden ? "cell_solved" : "cell");
    if (platform::Object* glyph = gameObject().Find("Symbol"))
        if (auto* r = glyph->GetComponentInChildren<platform::SpriteRenderer>())
            r->color = target->isDisplayed ? platform::Color{} : platform::Color::Hex(HIDDEN_TINT);
}

}  // namespace sumfall
