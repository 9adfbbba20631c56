#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/ObjectRef.h"

namespace sumfall {

namespace platform {
class SpriteRenderer;
}
class Target;

// The cell's picture behind a target's symbol: an amber "?" on the hidden cell's own drawing, a distinct
// drawing once solved, the plain cell otherwise, so hidden and solved cells differ in shape as well as hue.
class CellLook : public platform::Component {
public:
    static constexpr unsigned HIDDEN_TINT = 0xFFB020;

    void Update() override;

private:
    // A renderer found on a child by name, and Object::Rearrangements() when it was looked up.
    struct Kept {
        platform::ComponentRef<platform::SpriteRenderer> renderer;
        std::uint64_t at = 0;
    };
    // The renderer drawn on the child of that name, kept while that child stays ours; looked up again otherwise.
    platform::SpriteRenderer* RendererOf(const char* child, Kept& kept);
    [[nodiscard]] bool StillOurs(const Kept& kept) const;

    enum class Look { None, Plain, Hidden, Solved };
    bool wasHidden = false;
    Look applied = Look::None;  // what was last set on the renderers
    // Every cell asks each frame: the lookups are kept instead of searched for by name again.
    const Target* target = nullptr;
    Kept frameRenderer;
    Kept glyphRenderer;
};

}  // namespace sumfall
