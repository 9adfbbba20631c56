#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <vector>

#include "platform/Math.h"
#include "platform/ObjectRef.h"
#include "platform/PointerEvent.h"

namespace sumfall::platform {

class Camera;
class Component;
class HookGuard;
class Object;
class TriggerBody;

// Pointer routing: which element a press lands on (the canvas first, then world bodies), and the press's drags
// and release to the components that heard the press, and only to them. Positions are the game's screen pixels.
class PointerRouter {
public:
    explicit PointerRouter(HookGuard& guard) : guard_(guard) {}

    // What a press may land on: the screen's objects (canvases among its roots), the camera that shows the
    // world (null: none) and the screen's trigger bodies.
    struct Scene {
        const std::vector<std::shared_ptr<Object>>& objects;
        const Camera* camera;
        const std::vector<TriggerBody*>& bodies;
    };
    void Press(int pointerId, Vec2 at, const Scene& scene);
    void Move(int pointerId, Vec2 at);
    // Cancelled: the window lost the focus (no button clicks on it).
    void Release(int pointerId, Vec2 at, bool cancelled);
    // Fingers lifted while the window was away never report: every held pointer ends where it last was, as a
    // cancelled press.
    void CancelAll();
    void Clear() { captures_.clear(); }
    // Number of pointers currently held on some element.
    [[nodiscard]] std::size_t Held() const { return captures_.size(); }

private:
    struct Capture {
        ObjectRef target;
        Vec2 pressPosition;
        Vec2 lastPosition;
        std::vector<Component*> pressed;  // the components that heard the press: they, and only they, hear its end
    };
    enum class Kind { Down, Drag };

    // The handler nearest the topmost canvas element at the point, else the topmost world body with one.
    [[nodiscard]] static Object* HitTest(Vec2 at, const Scene& scene);
    // Returns the components that were called.
    std::vector<Component*> Send(Object* target, Kind kind, const PointerEvent& e);

    HookGuard& guard_;
    std::map<int, Capture> captures_;
};

}  // namespace sumfall::platform
