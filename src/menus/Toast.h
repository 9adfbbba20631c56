#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/ObjectRef.h"

namespace sumfall::platform {
class Image;
class TextLabel;
}  // namespace sumfall::platform

namespace sumfall {

// A short note over the screen ("Copied"): it shows at once, holds, then fades out and hides its object.
class Toast : public platform::Component {
public:
    static constexpr float HOLD_SECONDS = 1.2f;
    static constexpr float FADE_SECONDS = 0.6f;

    // How long it holds at full strength before it fades.
    float holdSeconds = HOLD_SECONDS;
    platform::ComponentRef<platform::Image> back;
    platform::ComponentRef<platform::TextLabel> label;

    void Awake() override;
    void Update() override;
    // Shows text from full strength again, also over a note still fading.
    void Show(const std::string& text);
    // 1 while it holds, falling to 0 as it fades.
    [[nodiscard]] float Strength() const;

private:
    void Apply();

    float shownFor = 0.0f;
    float backAlpha = 1.0f;
    float labelAlpha = 1.0f;
    bool captured = false;
};

}  // namespace sumfall
