#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"

namespace sumfall {

namespace platform {
class Object;
}

// One heart shown per life the player has, following the game state every frame.
class UserHearts : public platform::Component {
public:
    std::vector<platform::Object*> hearts;

    void Start() override;
    void Update() override;

private:
    void Refresh();
    std::int32_t curLife = 0;
};

}  // namespace sumfall
