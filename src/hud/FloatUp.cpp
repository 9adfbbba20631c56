#include "hud/FloatUp.h"

#include <algorithm>

#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"
#include "platform/TextLabel.h"

namespace sumfall {

void FloatUp::Update() {
    age += DeltaTime();
    if (auto* rect = gameObject().GetComponent<platform::RectTransform>())
        rect->anchoredPosition.y += speed * DeltaTime();
    const float alpha = std::max(0.0f, 1.0f - age / fadeSeconds);
    for (auto* label : gameObject().GetComponentsInChildren<platform::TextLabel>()) label->color.a = alpha;
    for (auto* image : gameObject().GetComponentsInChildren<platform::Image>()) image->color.a = alpha;
}

}  // namespace sumfall
