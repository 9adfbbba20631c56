#pragma once

#include <string>

#include "platform/Component.h"

namespace sumfall {

// Picks the face's picture from its animator's parameters every frame: defeated over hurt over laughing
// over calm. Each mood is its own drawing, so none is told apart by colour alone.
class FaceLook : public platform::Component {
public:
    static constexpr const char* CALM = "face_calm";
    static constexpr const char* LAUGH = "face_laugh";
    static constexpr const char* HURT = "face_hurt";
    static constexpr const char* RIP = "face_rip";

    void Update() override;
    [[nodiscard]] std::string CurrentSprite() const;
};

}  // namespace sumfall
