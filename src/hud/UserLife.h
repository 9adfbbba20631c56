#pragma once

#include <cstdint>

#include "platform/Component.h"

namespace sumfall {

class Face;

// Blinks the colour of the text label on its object: a loss toggles green and blue, a gain red and blue.
class UserLife : public platform::Component {
public:
    static constexpr float BLINK_INTERVAL = 0.06f;

    void Awake() override;
    void Start() override;
    void MinusLife();
    void PlusLife();

private:
    void MinusBlink();
    void PlusBlink();

    std::int32_t curCount = 0;
    std::int32_t countLimit = 10;
    Face* face = nullptr;
};

}  // namespace sumfall
