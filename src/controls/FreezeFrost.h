#pragma once

#include "platform/Component.h"

namespace sumfall {

class PlayField;

// Frost over the wall while the time freeze lasts: on at once, thawing over the freeze's last seconds, gone when
// it ends. It covers the wall's reach, the screen's width from the loss line up, and tints the cells without
// hiding them. Needs a SpriteRenderer on its object.
class FreezeFrost : public platform::Component {
public:
    static constexpr float THAW_SECONDS = 2.0f;
    // Seen through to the end of the thaw, so the frost is there for as long as the freeze.
    static constexpr float THAWED_STRENGTH = 0.3f;
    // Handed in by the screen's builder.
    PlayField* field = nullptr;

    void Update() override;
    // 0 (none) to 1 (full frost).
    [[nodiscard]] float Strength() const { return strength; }

private:
    void Cover();

    float strength = 0.0f;
};

}  // namespace sumfall
