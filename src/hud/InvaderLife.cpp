/*
 * Keeps the invader's life as a whole number and plays each loss as a shrinking, blinking bar.
 * MinusLife lowers the number and tells the face at once, then Blink moves the bar there in steps
 * and updates the label at the end, so GetCurLife can be ahead of what is on screen.
 */
#include "hud/InvaderLife.h"

#include <stdexcept>
#include <string>

#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/TextLabel.h"

#include "hud/Face.h"

namespace sumfall {

void InvaderLife::Awake() {
    RegisterCall("Blink", [this] { Blink(); });
}

void InvaderLife::Start() {
    platform::Object* o = Find("Face");
    face = o ? o->GetComponent<Face>() : nullptr;
}

void InvaderLife::SetMaxLife(std::int32_t life) {
    curLife = life;
    maxLife = life;
    if (lifeStatusText) lifeStatusText->text = std::to_string(curLife);
}

// SetMaxLife must come first with a positive value, since the fractions divide by maxLife. With
// 100 of 100 left, a loss of 20 gives startL 1, endL 0.8 and a step of 0.02. Life stops at 0.
void InvaderLife::MinusLife(std::int32_t life) {
    const float x = 1.0f / static_cast<float>(maxLife);
    startL = x * static_cast<float>(curLife);
    curLife = curLife - life < 0 ? 0 : curLife - life;
    endL = x * static_cast<float>(curLife);
    if (!face) {
        platform::Object* o = Find("Face");
        face = o ? o->GetComponent<Face>() : nullptr;
    }
    if (!face) throw std::runtime_error("InvaderLife needs the object \"Face\"");
    face->Life(endL);
    minusLife = (startL - endL) / 10.0f;
    InvokeRepeating("Blink", 0.0f, BLINK_INTERVAL);
}

void InvaderLife::Blink() {
    if (!lifeStatusBar) throw std::runtime_error("InvaderLife has no bar");
    auto* image = lifeStatusBar->GetComponent<platform::Image>();
    if (!image) throw std::runtime_error("InvaderLife's bar has no image");
    const platform::Color c = image->color;
    const float d = startL - minusLife;
    float g = 1.0f;
    float b = 1.0f;
    // Compared before it is stored, so the bar never shrinks past endL; the last tick snaps to it
    // and restores green and blue.
    if (d > endL) {
        startL = d;
        g = c.g == 0.0f ? 1.0f : 0.0f;
        b = c.b == 0.0f ? 1.0f : 0.0f;
    } else {
        CancelInvoke("Blink");
        startL = endL;
        if (lifeStatusText) lifeStatusText->text = std::to_string(curLife);
    }
    image->color = {c.r, g, b, c.a};
    lifeStatusBar->SetLocalScale({startL, 1.0f, 1.0f});
}

}  // namespace sumfall
