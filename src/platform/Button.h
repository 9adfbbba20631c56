#pragma once

#include <functional>
#include <vector>

#include "platform/Component.h"

namespace sumfall::platform {

class Image;

// A pressable user-interface element: its operations run when a press is released over it. While a finger
// holds it and is over it, it is drawn pressed (darker and a little smaller, with all it carries), so the
// finger sees the press; sliding off shows that a release there will not click.
class Button : public Component {
public:
    // How a held button is drawn: its colours times PRESSED_SHADE, its size times PRESSED_SCALE about its centre.
    static constexpr float PRESSED_SHADE = 0.75f;
    static constexpr float PRESSED_SCALE = 0.94f;

    bool interactable = true;
    std::vector<std::function<void()>> onClick;

    void AddListener(std::function<void()> fn) { onClick.push_back(std::move(fn)); }
    void Click();
    // Held by at least one finger.
    [[nodiscard]] bool pressed() const { return !holds_.empty(); }
    // Drawn pressed: held by a finger that is over it, and still taking presses.
    [[nodiscard]] bool LooksPressed() const;

    [[nodiscard]] bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

private:
    struct Hold {
        int pointerId;
        bool over;
    };
    [[nodiscard]] bool IsOver(const PointerEvent& e) const;

    std::vector<Hold> holds_;
};

}  // namespace sumfall::platform
