/*
 * Turns the queued input events into key flags, pointer calls and focus callbacks. Events from the
 * backend and from PushInput share one queue and are handled in order, so a press that follows a
 * resize is mapped after the resize has been applied. Key events only set flags for GetKey and
 * GetKeyDown to read, while focus changes reach components through Guard.
 */
#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/Engine.h"

namespace sumfall::platform {

void Engine::ProcessInput() {
    backend_.PollEvents(pendingInput_);
    if (pendingInput_.empty()) return;
    // A press in a screen's first frame (no fixed step yet) must find its handler started.
    RunPendingStarts();
    std::vector<InputEvent> events;
    // Handlers may call PushInput; with the queue swapped out, their events wait for the next call
    // instead of growing the vector being looped over.
    events.swap(pendingInput_);
    for (const InputEvent& e : events) {
        switch (e.type) {
            case InputEvent::Type::Resized:
                UpdateWindowSize(e.width, e.height);
                break;
            case InputEvent::Type::Quit:
                quitRequested_ = true;
                break;
            case InputEvent::Type::KeyDown:
                // A key pressed and released within one batch ends with keysDown_ true and
                // keysHeld_ false, so GetKeyDown still reports the tap.
                keysDown_[static_cast<int>(e.key)] = true;
                keysHeld_[static_cast<int>(e.key)] = true;
                break;
            case InputEvent::Type::KeyUp:
                keysHeld_[static_cast<int>(e.key)] = false;
                break;
            case InputEvent::Type::FocusLost:
            case InputEvent::Type::FocusGained: {
                const bool focus = e.type == InputEvent::Type::FocusGained;
                if (focus == hasFocus_) break;
                hasFocus_ = focus;
                if (!focus) {
                    // Fingers lifted while we were away never report; release them now, where each last was, as
                    // a cancelled press (no button clicks on it).
                    pointers_.CancelAll();
                    keysHeld_.fill(false);
                }
                const std::size_t n = components_.size();
                // Components added by a callback lie past n and are not told; the second test
                // guards against the list shrinking meanwhile.
                for (std::size_t i = 0; i < n && i < components_.size(); ++i) {
                    Component* c = components_[i];
                    if (c->IsActiveAndEnabled())
                        Guard(c, "OnApplicationFocus", [c, focus] { c->OnApplicationFocus(focus); });
                }
                break;
            }
            case InputEvent::Type::PointerDown:
                // An active overlay swallows the press, but moves and releases still reach the
                // router.
                if (overlay_ && overlay_->IsActive()) {
                    overlay_->OnPointerDown(e.x, e.y);
                    break;
                }
                pointers_.Press(e.pointerId, WindowToScreen(e.x, e.y), {objects_, MainCamera(), contacts_.Bodies()});
                break;
            case InputEvent::Type::PointerMove:
                pointers_.Move(e.pointerId, WindowToScreen(e.x, e.y));
                break;
            case InputEvent::Type::PointerUp:
                pointers_.Release(e.pointerId, WindowToScreen(e.x, e.y), false);
                break;
        }
    }
    FlushDestroyed();
}

}  // namespace sumfall::platform
