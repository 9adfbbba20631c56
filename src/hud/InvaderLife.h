#pragma once

#include <cstdint>

#include "platform/Component.h"

namespace sumfall {

namespace platform {
class Object;
class TextLabel;
}  // namespace platform
class Face;

// The invader's life and its bar; the player's points drain it.
class InvaderLife : public platform::Component {
public:
    static constexpr float BLINK_INTERVAL = 0.06f;

    // An object with an image whose x-scale is the remaining fraction.
    platform::Object* lifeStatusBar = nullptr;
    platform::TextLabel* lifeStatusText = nullptr;

    void Awake() override;
    void Start() override;
    void SetMaxLife(std::int32_t life);
    void MinusLife(std::int32_t life);
    [[nodiscard]] std::int32_t GetCurLife() const { return curLife; }

private:
    void Blink();

    Face* face = nullptr;
    float startL = 1.0f;
    float endL = 1.0f;
    float minusLife = 0.0f;
    std::int32_t curLife = 0;
    std::int32_t maxLife = 0;
};

}  // namespace sumfall
