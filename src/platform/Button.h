#pragma once

#include <functional>
#include <vector>

#include "platform/Component.h"

namespace sumfall::platform {

class Image;

// A pressable user-interface element: its operations run when a press is released over it. While held the
// image darkens, so a finger sees the press.
class Button : public Component {
public:
    bool interactable = true;
    std::vector<std::function<void()>> onClick;

    void AddListener(std::function<void()> fn) { onClick.push_back(std::move(fn)); }
    void Click();
    [[nodiscard]] bool pressed() const { return pressed_ > 0; }

    [[nodiscard]] bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

private:
    int pressed_ = 0;
};

}  // namespace sumfall::platform
