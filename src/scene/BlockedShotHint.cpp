#include "scene/BlockedShotHint.h"

#include <algorithm>

#include "platform/Object.h"
#include "platform/RectTransform.h"

#include "scene/Scene.h"

namespace sumfall {

void BlockedShotHint::Show() {
    if (times >= TIMES_A_RUN) return;
    ++times;
    left = SECONDS;
    gameObject().SetActive(true);
    Place();
}

void BlockedShotHint::Update() {
    left -= DeltaTime();
    if (left <= 0.0f) {
        gameObject().SetActive(false);
        return;
    }
    // The row falls while the note shows: it keeps to the row's underside.
    Place();
}

void BlockedShotHint::Place() {
    auto* rect = gameObject().GetComponent<platform::RectTransform>();
    if (!rect || !scene) return;
    const platform::Rect now = rect->ScreenRect();
    const float gap = GAP * rect->PixelScale().y;
    // Under the row, and above the options: the loss line leaves room for both between them.
    float top = scene->LowestRowBottomOnScreen() - gap;
    top = std::max(top, scene->OptionsTopOnScreen() + now.h + gap);
    const platform::Vec2 pivot = rect->ScreenPosition();
    const float pivotAboveBottom = pivot.y - now.y;
    rect->SetScreenPosition({pivot.x, top - now.h + pivotAboveBottom});
}

}  // namespace sumfall
