#include <algorithm>

#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/TextLabel.h"
#include "platform/TriggerBody.h"

namespace sumfall::platform {

namespace {
enum PointerKind { DOWN, DRAG, UP };

bool HasPointerHandler(const Object* o) {
    for (const auto& c : o->components())
        if (c->HandlesPointer() && c->enabled) return true;
    return false;
}

bool BlocksPointer(const Object* o) {
    if (HasPointerHandler(o)) return true;
    if (auto* img = o->GetComponent<Image>(); img && img->enabled && img->raycastTarget) return true;
    if (auto* t = o->GetComponent<TextLabel>(); t && t->enabled && t->raycastTarget) return true;
    return false;
}

// Depth first in draw order; the last hit is the topmost.
void HitUI(const Object* o, Vec2 p, const Object*& top) {
    if (!o->activeSelf() || o->IsDestroying()) return;
    if (auto* rt = o->GetComponent<RectTransform>(); rt && BlocksPointer(o) && rt->ScreenRect().Contains(p)) top = o;
    for (const Object* c : o->children()) HitUI(c, p, top);
}
}  // namespace

void Engine::ProcessInput() {
    backend_.PollEvents(pendingInput_);
    if (pendingInput_.empty()) return;
    // A press in a screen's first frame (no fixed step yet) must find its handler started.
    RunPendingStarts();
    std::vector<InputEvent> events;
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
                    // Fingers lifted while we were away never report; release them now.
                    auto held = captures_;
                    for (auto& [id, cap] : held) RoutePointer({InputEvent::Type::PointerUp, id, 0, 0});
                    captures_.clear();
                    keysHeld_.fill(false);
                }
                const std::size_t n = components_.size();
                for (std::size_t i = 0; i < n && i < components_.size(); ++i) {
                    Component* c = components_[i];
                    if (c->IsActiveAndEnabled()) Guard(c, "OnApplicationFocus", [c, focus] { c->OnApplicationFocus(focus); });
                }
                break;
            }
            case InputEvent::Type::PointerDown:
                if (overlay_ && overlay_->IsActive()) {
                    overlay_->OnPointerDown(e.x, e.y);
                    break;
                }
                RoutePointer(e);
                break;
            case InputEvent::Type::PointerMove:
            case InputEvent::Type::PointerUp:
                RoutePointer(e);
                break;
        }
    }
    FlushDestroyed();
}

void Engine::RoutePointer(const InputEvent& e) {
    auto it = captures_.find(e.pointerId);
    Vec2 p = WindowToScreen(e.x, e.y);
    if (e.type == InputEvent::Type::PointerDown) {
        if (it != captures_.end()) {
            // A second press without a release: end the first one where it was.
            InputEvent up = e;
            up.type = InputEvent::Type::PointerUp;
            Vec2 last = ScreenToWindow(it->second.lastPosition);
            up.x = last.x;
            up.y = last.y;
            RoutePointer(up);
        }
        const Object* top = nullptr;
        for (const auto& o : objects_)
            if (!o->parent() && o->GetComponent<Canvas>()) HitUI(o.get(), p, top);
        Object* target = nullptr;
        bool world = false;
        if (top) {
            // The press goes to the nearest handler at or above the element hit; a bare image just blocks it.
            for (const Object* o = top; o; o = o->parent())
                if (HasPointerHandler(o)) {
                    target = const_cast<Object*>(o);
                    break;
                }
        } else {
            target = HitTestWorld(p);
            world = true;
        }
        if (!target) return;
        captures_[e.pointerId] = {ObjectRef(target), world, p, p};
        SendPointer(target, DOWN, {e.pointerId, p, p, {0, 0}});
        return;
    }
    if (it == captures_.end()) return;
    Capture cap = it->second;
    PointerEvent pe{e.pointerId, p, cap.pressPosition, p - cap.lastPosition};
    if (e.type == InputEvent::Type::PointerMove) {
        it->second.lastPosition = p;
        if (Object* t = cap.target.get()) SendPointer(t, DRAG, pe);
    } else {
        captures_.erase(it);
        if (Object* t = cap.target.get()) SendPointer(t, UP, pe);
    }
}

Object* Engine::HitTestWorld(Vec2 screen) const {
    Camera* cam = MainCamera();
    if (!cam) return nullptr;
    const Vec3 w = cam->ScreenToWorld({screen.x, screen.y, 0});
    Object* best = nullptr;
    std::uint64_t bestOrder = 0;
    for (auto& [id, body] : bodiesById_) {
        Object& o = body->gameObject();
        if (!body->IsActiveAndEnabled() || !HasPointerHandler(&o)) continue;
        // Later bodies lie on top.
        if (id > bestOrder && body->WorldBox().Contains({w.x, w.y})) {
            best = &o;
            bestOrder = id;
        }
    }
    return best;
}

void Engine::SendPointer(Object* target, int kind, const PointerEvent& e) {
    if (!target->ActiveInHierarchy() || target->IsDestroying()) return;
    std::vector<Component*> handlers;
    for (auto& c : target->components_)
        if (c->HandlesPointer()) handlers.push_back(c.get());
    for (Component* c : handlers) {
        if (!c->IsActiveAndEnabled()) continue;
        switch (kind) {
            case DOWN:
                Guard(c, "OnPointerDown", [c, &e] { c->OnPointerDown(e); });
                break;
            case DRAG:
                Guard(c, "OnDrag", [c, &e] { c->OnDrag(e); });
                break;
            default:
                Guard(c, "OnPointerUp", [c, &e] { c->OnPointerUp(e); });
                break;
        }
    }
}

}  // namespace sumfall::platform
