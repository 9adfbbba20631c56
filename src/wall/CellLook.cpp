#include "wall/CellLook.h"

#include <string_view>

#include "platform/Object.h"
#include "platform/SpriteRenderer.h"

#include "wall/Target.h"

namespace sumfall {

bool CellLook::StillOurs(const Kept& kept) const {
    const platform::SpriteRenderer* r = kept.renderer.get();
    if (!r || kept.at != platform::Object::Rearrangements()) return false;
    const platform::Object& o = r->gameObject();
    return !o.IsDestroying() && o.parent() == &gameObject();
}

platform::SpriteRenderer* CellLook::RendererOf(const char* child, Kept& kept) {
    if (StillOurs(kept)) return kept.renderer.get();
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
    const Look look = !target->isDisplayed ? Look::Hidden : (wasHidden ? Look::Solved : Look::Plain);
    // A hundred cells a frame, nearly all unchanged: set again only when the look or the renderers change.
    if (look == applied && StillOurs(frameRenderer) && StillOurs(glyphRenderer)) return;
    applied = look;
    if (auto* r = RendererOf("Frame", frameRenderer)) {
        const std::string_view want = look == Look::Hidden   ? "cell_hidden"
                                      : look == Look::Solved ? "cell_solved"
                                                             : "cell";
        if (r->sprite != want) r->sprite = want;
    }
    if (auto* r = RendererOf("Symbol", glyphRenderer))
        r->color = look == Look::Hidden ? platform::Color::Hex(HIDDEN_TINT) : platform::Color{};
}

}  // namespace sumfall
