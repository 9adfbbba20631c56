#pragma once

#include <vector>

#include "platform/Component.h"

namespace sumfall {

namespace platform {
class Image;
}
class PlayField;

// Frost over the wall while the time freeze lasts: a pale tint with frost at the sides and top, on at once, the
// tint thawing over the freeze's last seconds, all gone when it ends. On a canvas object that spans the wall's
// reach (the screen's width from the loss line up); its children are the pictures. A flat tint and narrow frosted
// strips, not one picture the size of the wall: the software painter redraws those cheaply.
class FreezeFrost : public platform::Component {
public:
    static constexpr float THAW_SECONDS = 2.0f;
    // Seen through to the end of the thaw, so the frost is there for as long as the freeze.
    static constexpr float THAWED_STRENGTH = 0.3f;
    // Handed in by the screen's builder.
    PlayField* field = nullptr;
    // The flat tint (its colour's alpha is the full frost's) and the frosted strips.
    platform::Image* tint = nullptr;
    std::vector<platform::Object*> strips;

    void Start() override;
    void Update() override;
    // 0 (none) to 1 (full frost).
    [[nodiscard]] float Strength() const { return strength; }

private:
    void Show(bool on);

    float strength = 0.0f;
    float tintAlpha = 0.0f;
    bool shown = true;
};

}  // namespace sumfall
