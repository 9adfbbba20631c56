#pragma once

#include <cstdint>

#include "platform/Component.h"

namespace sumfall {

// Fades the image on its object in or out in ticks of 0.01 s (the overlay behind pause, win and loss).
class ImageFlash : public platform::Component {
public:
    static constexpr std::int32_t FAST_TICKS = 40;
    static constexpr std::int32_t SLOW_TICKS = 100;
    static constexpr float TICK_INTERVAL = 0.01f;

    void Awake() override;
    void FastUnhide();
    void SlowUnhide();
    void SlowHide();
    // Takes the overlay away at once, despite the name.
    void Unhide();

private:
    void UnhideAnimate();
    void HideAnimate();
    void StartFade(std::int32_t limit, const char* tick);

    std::int32_t curCount = 0;
    std::int32_t countLimit = 0;
};

}  // namespace sumfall
