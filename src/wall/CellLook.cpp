#include "wall/CellLook.h"

#include <string_view>

#include "platform/Object.h"
#include "platform/SpriteRenderer.h"

#include "wall/Target.h"

namespace sumfall {

platform::SpriteRenderer* CellLook::RendererOf(const char* child, Kept& kept) {
    if (platform::SpriteRenderer* r = kept.renderer.get(); r && kept.at == platform::Object::Rearrangements()) {
        const platform::Object& o = r->gameObject();
        if (!o.IsDestroying() && o.parent() == &gameObject()) return r;
    }
    kept = {nullptr, platform::Object::Rearrangements()};
    platform::Object* o = gameObject().Find(child);
    auto* r = o ? o->GetComponentInChildren<platform::SpriteRenderer>() : nullptr;
    // Only a renderer on the child itself is kept: one further down depends on which children are active.
    if (r && &r->gameObject() == o) kept.renderer = r;
    return r;
}

void CellLook::Update() {
    // A component of this object lives as long as this one does.
    if (!target) target = gameObject().GetComponent<Target>();
    if (!target) return;
    if (!target->isDisplayed) wasHidden = true;
    if (auto* r = RendererOf("Frame", frameRenderer)) {
        const std::string_view want = !target->isDisplayed ? "cell_hidden" : (wasHidden ? "cell_solved" : "cell");
        if (r->sprite != want) r->sprite = want;
    }
    if (auto* r = RendererOf("Symbol", glyphRenderer))
        r->color = target->isDisplayed ? platform::Color{} : platform::Color::Hex(HIDDEN_TINT);
}

}  // namespace sumfall
