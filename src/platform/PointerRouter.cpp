#include "platform/PointerRouter.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Component.h"
#include "platform/HookGuard.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"
#include "platform/TextLabel.h"
#include "platform/TriggerBody.h"

namespace sumfall::platform {

namespace {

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

Object* PointerRouter::HitTest(Vec2 at, const Scene& scene) {
    const Object* top = nullptr;
    for (const auto& o : scene.objects)
        if (!o->parent() && o->GetComponent<Canvas>()) HitUI(o.get(), at, top);
    if (top) {
        // The press goes to the nearest handler at or above the element hit; a bare image just blocks it.
        for (const Object* o = top; o; o = o->parent())
            if (HasPointerHandler(o)) return const_cast<Object*>(o);
        return nullptr;
    }
    if (!scene.camera) return nullptr;
    const Vec3 w = scene.camera->ScreenToWorld({at.x, at.y, 0});
    Object* best = nullptr;
    // The bodies in the order they were made: a later one lies on top.
    for (TriggerBody* body : scene.bodies) {
        Object& o = body->gameObject();
        if (!body->IsActiveAndEnabled() || !HasPointerHandler(&o)) continue;
        if (body->WorldBox().Contains({w.x, w.y})) best = &o;
    }
    return best;
}

void PointerRouter::Press(int pointerId, Vec2 at, const Scene& scene) {
    // A second press without a release: end the first one where it was.
    if (auto held = captures_.find(pointerId); held != captures_.end())
        Release(pointerId, held->second.lastPosition, false);
    Object* target = HitTest(at, scene);
    if (!target) return;
    captures_[pointerId] = {ObjectRef(target), at, at, {}};
    std::vector<Component*> pressed = Send(target, Kind::Down, {pointerId, at, at, {0, 0}});
    // A handler may have replaced the screen, and with it every capture.
    if (auto again = captures_.find(pointerId); again != captures_.end() && again->second.target.get() == target)
        again->second.pressed = std::move(pressed);
}

void PointerRouter::Move(int pointerId, Vec2 at) {
    auto it = captures_.find(pointerId);
    if (it == captures_.end()) return;
    const PointerEvent pe{pointerId, at, it->second.pressPosition, at - it->second.lastPosition};
    it->second.lastPosition = at;
    if (Object* t = it->second.target.get()) Send(t, Kind::Drag, pe);
}

void PointerRouter::Release(int pointerId, Vec2 at, bool cancelled) {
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
        const auto& own = target->components();
        if (std::none_of(own.begin(), own.end(), [c](const auto& mine) { return mine.get() == c; })) continue;
        guard_.Run(c, "OnPointerUp", [c, &pe] { c->OnPointerUp(pe); });
    }
}

void PointerRouter::CancelAll() {
    std::vector<int> held;
    for (const auto& [id, cap] : captures_) held.push_back(id);
    for (int id : held)
        if (auto h = captures_.find(id); h != captures_.end()) Release(id, h->second.lastPosition, true);
}

std::vector<Component*> PointerRouter::Send(Object* target, Kind kind, const PointerEvent& e) {
    std::vector<Component*> reached;
    if (!target->ActiveInHierarchy() || target->IsDestroying()) return reached;
    std::vector<Component*> handlers;
    for (const auto& c : target->components())
        if (c->HandlesPointer()) handlers.push_back(c.get());
    for (Component* c : handlers) {
        if (!c->IsActiveAndEnabled()) continue;
        reached.push_back(c);
        if (kind == Kind::Down)
            guard_.Run(c, "OnPointerDown", [c, &e] { c->OnPointerDown(e); });
        else
            guard_.Run(c, "OnDrag", [c, &e] { c->OnDrag(e); });
    }
    return reached;
}

}  // namespace sumfall::platform
