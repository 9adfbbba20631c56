/*
 * Moves its object up by speed each frame, holds it under the optional ceiling and fades its
 * labels and images by age.
 */
#include "hud/FloatUp.h"

#include <algorithm>

#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"
#include "platform/TextLabel.h"

namespace sumfall {

void FloatUp::Update() {
    age += DeltaTime();
    if (auto* rect = gameObject().GetComponent<platform::RectTransform>()) {
        rect->anchoredPosition.y += speed * DeltaTime();
        if (ceiling) {
            const platform::Rect r = rect->ScreenRect();
            const float over = r.y + r.h - ceiling();
            // The overshoot is in screen pixels but the position in canvas units: at a scale of 2,
            // 10 pixels over moves it down 5 units.
            if (over > 0.0f) rect->anchoredPosition.y -= over / rect->PixelScale().y;
        }
    }
    // Half of fadeSeconds gives 0.5; the clamp keeps later frames at 0.
    const float alpha = std::max(0.0f, 1.0f - age / fadeSeconds);
    // Every frame of every floating marker: walked in place rather than listed.
    gameObject().ForEachInChildren<platform::TextLabel>(
        [alpha](platform::TextLabel* label) { label->color.a = alpha; });
    gameObject().ForEachInChildren<platform::Image>([alpha](platform::Image* image) { image->color.a = alpha; });
}

}  // namespace sumfall
