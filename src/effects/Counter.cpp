#include "effects/Counter.h"

#include <cmath>
#include <string>

#include "platform/Object.h"
#include "platform/TextLabel.h"

namespace sumfall {

void Counter::Update() {
    timer += DeltaTime();
    auto* label = gameObject().GetComponent<platform::TextLabel>();
    if (!label) return;
    // Nearest whole second, an exact half going to the even neighbour.
    label->text = std::to_string(static_cast<long>(std::nearbyint(counter - timer)));
}

}  // namespace sumfall
