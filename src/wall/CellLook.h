#pragma once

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
    // The renderer drawn on the child of that name, kept while that child stays ours; looked up again otherwise.
    platform::SpriteRenderer* RendererOf(const char* child, platform::ComponentRef<platform::SpriteRenderer>& kept);

    bool wasHidden = false;
    // Every cell asks each frame: the lookups are kept instead of searched for by name again.
    const Target* target = nullptr;
    platform::ComponentRef<platform::SpriteRenderer> frameRenderer;
    platform::ComponentRef<platform::SpriteRenderer> glyphRenderer;
};

}  // namespace sumfall
