/*
 * Keeps the drawn glyph in step with the symbol field by comparing it, each physics step, with the
 * value last drawn. Drawing looks the symbol up in the alphabet and uses the same index into
 * sprites, so both must keep the same order.
 */
#include "wall/Symbol.h"

#include <stdexcept>

#include "platform/Object.h"
#include "platform/SpriteRenderer.h"

namespace sumfall {

namespace {
platform::SpriteRenderer* RendererUnder(const platform::Object& self, const char* child) {
    platform::Object* o = self.Find(child);
    return o ? o->GetComponentInChildren<platform::SpriteRenderer>() : nullptr;
}
}  // namespace

std::vector<std::string> Symbol::GlyphSprites() {
    std::vector<std::string> out;
    for (char c : std::string("0123456789=+-*/?")) out.push_back(std::string("glyph:") + c);
    return out;
}

void Symbol::Start() { GenerateSymbol(); }

void Symbol::FixedUpdate() {
    // Only a change of symbol triggers a redraw; changing isDisplayed alone does not, which is why
    // Target::Reveal sets the sprite itself.
    if (elderSymbol != symbol) {
        GenerateSymbol();
        elderSymbol = symbol;
    }
}

int Symbol::GetIndexOfSymbol(char16_t s) const {
    for (int i = 0; i < ALPHABET_SIZE; ++i)
        if (symbolsArr[i] == s) return i;
    // GenerateSymbol takes -1 to mean a blank cell.
    return -1;
}

void Symbol::GenerateSymbol() {
    // Checked before any drawing, so every index from 0 to 15 used below is valid.
    if (sprites.size() < static_cast<std::size_t>(ALPHABET_SIZE))
        throw std::runtime_error("Symbol on \"" + gameObject().name() + "\" needs 16 sprites, has " +
                                 std::to_string(sprites.size()));
    platform::SpriteRenderer* glyph = RendererUnder(gameObject(), "Symbol");
    if (isDisplayed) {
        const int i = GetIndexOfSymbol(symbol);
        if (i >= 0) {
            if (glyph) glyph->sprite = sprites[i];
        } else {
            // A blank cell: a faint empty frame.
            if (auto* frame = RendererUnder(gameObject(), "Frame")) frame->color = {1.0f, 1.0f, 1.0f, 0.4f};
            if (glyph) glyph->sprite.clear();
        }
    } else if (glyph) {
        glyph->sprite = sprites[HIDDEN_INDEX];
    }
}

}  // namespace sumfall
