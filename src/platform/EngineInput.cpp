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
enum PointerKind { DOWN, DRAG };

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
                    // Fingers lifted while we were away never report; release them now, where each last was, as
                    // a cancelled press (no button clicks on it).
                    std::vector<int> held;
                    for (const auto& [id, cap] : captures_) held.push_back(id);
                    for (int id : held)
                        if (auto h = captures_.find(id); h != captures_.end())
                            ReleasePointer(id, h->second.lastPosition, true);
                    keysHeld_.fill(false);
                }
                const std::size_t n = components_.size();
                for (std::size_t i = 0; i < n && i < components_.size(); ++i) {
                    Component* c = components_[i];
                    if (c->IsActiveAndEnabled())
                        Guard(c, "OnApplicationFocus", [c, focus] { c->OnApplicationFocus(focus); });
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
    const Vec2 p = WindowToScreen(e.x, e.y);
    if (e.type == InputEvent::Type::PointerDown) {
        // A second press without a release: end the first one where it was.
        if (auto held = captures_.find(e.pointerId); held != captures_.end())
            ReleasePointer(e.pointerId, held->second.lastPosition, false);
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
        captures_[e.pointerId] = {ObjectRef(target), world, p, p, {}};
        std::vector<Component*> pressed = SendPointer(target, DOWN, {e.pointerId, p, p, {0, 0}});
        // A handler may have replaced the screen, and with it every capture.
        if (auto again = captures_.find(e.pointerId); again != captures_.end() && again->second.target.get() == target)
            again->second.pressed = std::move(pressed);
        return;
    }
    auto it = captures_.find(e.pointerId);
    if (it == captures_.end()) return;
    if (e.type == InputEvent::Type::PointerMove) {
        const PointerEvent pe{e.pointerId, p, it->second.pressPosition, p - it->second.lastPosition};
        it->second.lastPosition = p;
        if (Object* t = it->second.target.get()) SendPointer(t, DRAG, pe);
    } else {
        ReleasePointer(e.pointerId, p, false);
    }
}

void Engine::ReleasePointer(int pointerId, Vec2 at, bool cancelled) {
    auto it = captures_.find(pointerId);
    if (it == captures_.end()) return;
    const Capture cap = std::move(it->second);
    captures_.erase(it);
    PointerEvent pe{pointerId, at, cap.pressPosition, at - cap.lastPosition};
    pe.cancelled = cancelled;
    // Every component that heard the press hears its release, even if it or its object was hidden, disabled or
    // doomed meanwhile (the options are redrawn under a held finger): a lost release would leave an ability
    // unspent, a button swollen and a control that never fires again. Nothing else hears it.
    for (Component* c : cap.pressed) {
        // Read again for each: a handler may have replaced the screen.
        Object* target = cap.target.get();
        if (!target) return;
        const auto& own = target->components_;
        if (std::none_of(own.begin(), own.end(), [c](const auto& mine) { return mine.get() == c; })) continue;
        Guard(c, "OnPointerUp", [c, &pe] { c->OnPointerUp(pe); });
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

std::vector<Component*> Engine::SendPointer(Object* target, int kind, const PointerEvent& e) {
    std::vector<Component*> reached;
    if (!target->ActiveInHierarchy() || target->IsDestroying()) return reached;
    std::vector<Component*> handlers;
    for (auto& c : target->components_)
        if (c->HandlesPointer()) handlers.push_back(c.get());
    for (Component* c : handlers) {
        if (!c->IsActiveAndEnabled()) continue;
        reached.push_back(c);
        if (kind == DOWN)
            Guard(c, "OnPointerDown", [c, &e] { c->OnPointerDown(e); });
        else
            Guard(c, "OnDrag", [c, &e] { c->OnDrag(e); });
    }
    return reached;
}

}  // namespace sumfall::platform
