/*
 * Keeps the tree of objects and the values derived from it. Local position, scale and rotation are
 * what is stored; world setters convert into the parent's space first, and world getters go
 * through World(), which composes down the parent chain and caches the pose. Whatever changes a
 * transform or a parent must call TransformChanged, whose shared counter makes the cached poses of
 * all objects stale at once. The hierarchy active flag is cached too, and is refreshed after a
 * change of active flag or parent.
 */
#include "platform/Object.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

namespace sumfall::platform {

namespace {
Vec3 Rotate(Vec3 v, float degrees) {
    if (degrees == 0.0f) return v;
    const float r = degrees * DEG_TO_RAD;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
// A zero scale has no inverse; answering 0 for that axis keeps infinities and NaN out of the
// stored transforms.
float SafeDiv(float a, float b) { return b == 0.0f ? 0.0f : a / b; }
}  // namespace

Object::Object(Engine& engine, std::string name, std::uint64_t id) : engine_(engine), id_(id), name_(std::move(name)) {}

Object::~Object() = default;

void Object::SetActive(bool active) {
    if (active == active_) return;
    active_ = active;
    RefreshActiveInHierarchy();
}

void Object::RefreshActiveInHierarchy() {
    // Parents are handled before their children, since each flag is worked out from the parent's,
    // which must already be up to date.
    std::vector<Object*> stack{this};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        const bool now = o->active_ && (!o->parent_ || o->parent_->activeInHierarchy_);
        if (now == o->activeInHierarchy_ && o != this) continue;  // its subtree already agrees
        if (now && !o->activeInHierarchy_) ++activations_;
        o->activeInHierarchy_ = now;
        for (Object* c : o->children_) stack.push_back(c);
    }
}

Vec3 Object::RotateDegrees(Vec3 v, float degrees) { return Rotate(v, degrees); }

Object::WorldPose Object::ComposeWorld() const {
    // The same arithmetic, in the same order, as composing parent by parent from the root down.
    WorldPose w{localPosition_, localScale_, localRotation_};
    // The child's offset is scaled, then turned, then moved: local x 3 under an unturned parent at
    // x 10 with scale 2 lands at 16.
    if (parent_) {
        const WorldPose p = parent_->World();
        const Vec3 scaled{localPosition_.x * p.scale.x, localPosition_.y * p.scale.y, localPosition_.z * p.scale.z};
        w.position = p.position + (p.rotation == 0.0f ? scaled : Rotate(scaled, p.rotation));
        w.scale = {p.scale.x * localScale_.x, p.scale.y * localScale_.y, p.scale.z * localScale_.z};
        w.rotation = p.rotation + localRotation_;
    }
    pose_ = w;
    poseEpoch_ = transformEpoch_;
    return w;
}

void Object::SetPosition(Vec3 world) {
    // Converted before comparing, so setting the place it already has leaves every cached pose
    // valid.
    const Vec3 local = parent_ ? parent_->InverseTransformPoint(world) : world;
    if (local == localPosition_) return;
    localPosition_ = local;
    TransformChanged();
}

void Object::SetRotation(float worldDegrees) {
    const float local = parent_ ? worldDegrees - parent_->rotation() : worldDegrees;
    if (local == localRotation_) return;
    localRotation_ = local;
    TransformChanged();
}

void Object::RotateAround(Vec3 point, float degrees) {
    // Only x and y turn, z is kept: (2, 0, 5) about the origin by 90 degrees goes to (0, 2, 5).
    const Vec3 p = position();
    const Vec3 d = Rotate(p - point, degrees);
    SetPosition({point.x + d.x, point.y + d.y, p.z});
    SetRotation(rotation() + degrees);
}

Vec3 Object::TransformPoint(Vec3 local) const { return TransformPoint(World(), local); }

Vec3 Object::InverseTransformPoint(Vec3 world) const {
    const WorldPose w = World();
    // Undoes the steps of ComposeWorld in reverse: move, turn, then scale.
    const Vec3 d = Rotate(world - w.position, -w.rotation);
    return {SafeDiv(d.x, w.scale.x), SafeDiv(d.y, w.scale.y), SafeDiv(d.z, w.scale.z)};
}

void Object::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    TransformChanged();
    RefreshActiveInHierarchy();
}

void Object::SetParent(Object* parent, bool keepWorldPosition) {
    if (parent == parent_) return;
    for (Object* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // World values are read while the old parent still applies; after detaching, the same local
    // values would mean another place.
    const Vec3 worldPos = position();
    const Vec3 worldScale = lossyScale();
    const float worldRot = rotation();
    DetachFromParent();
    parent_ = parent;
    TransformChanged();
    if (parent_) parent_->children_.push_back(this);
    RefreshActiveInHierarchy();
    if (keepWorldPosition) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        // World scale 3 under a parent of scale 2 becomes local 1.5. Position and rotation were
        // set above through the new parent.
        localScale_ = {SafeDiv(worldScale.x, ps.x), SafeDiv(worldScale.y, ps.y), SafeDiv(worldScale.z, ps.z)};
        TransformChanged();
    }
}

int Object::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Object::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal, so index is the final place: in A, B, C, moving A to 1 gives B,
    // A, C, and a huge index means last.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    ++rearrangements_;
}

void Object::SetAsFirstSibling() { SetSiblingIndex(0); }

void Object::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Object* Object::Find(const std::string& path) const {
    const Object* cur = this;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Object* next = nullptr;
        // The first match by sibling order is taken for good: if a later name is missing below it,
        // a sibling of the same name is not tried.
        for (Object* c : cur->children_)
            if (c->name_ == part && !c->destroying_) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return cur == this ? nullptr : const_cast<Object*>(cur);
}

void Object::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The owner is set before the engine is told of the component, so it is never registered
    // without its object.
    raw->object_ = this;
    components_.push_back(std::move(c));
    lookups_.fill({});  // the new one may answer a type that had no answer
    engine_.RegisterComponent(raw);
}

}  // namespace sumfall::platform
