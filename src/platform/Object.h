#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ObjectRef.h"

namespace sumfall::platform {

class Component;
class Engine;

// An object of the current screen: name, tag, layer, active flag, a transform and components.
// Created only through the engine, which owns it; hold an ObjectRef to keep a reference across frames.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object(Engine& engine, std::string name, std::uint64_t id);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    [[nodiscard]] Engine& engine() const { return engine_; }
    [[nodiscard]] std::uint64_t id() const { return id_; }

    [[nodiscard]] const std::string& name() const { return name_; }
    void SetName(std::string n) {
        name_ = std::move(n);
        ++rearrangements_;
    }
    // Grows whenever an object is renamed or moved among its siblings: a child kept from a Find by name is still
    // the one Find would give while this stays the same, it stays our child and is not being destroyed.
    [[nodiscard]] static std::uint64_t Rearrangements() { return rearrangements_; }
    [[nodiscard]] const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    [[nodiscard]] bool CompareTag(const std::string& t) const { return tag_ == t; }
    [[nodiscard]] int layer() const { return layer_; }
    void SetLayer(int l) { layer_ = l; }
    // What this object and everything under it draw may be kept as one picture by a backend, while it looks the
    // same and only moves by whole pixels (DrawCommand::group): for many small sprites that move together.
    [[nodiscard]] bool drawnTogether() const { return drawnTogether_; }
    void SetDrawnTogether(bool together) { drawnTogether_ = together; }

    [[nodiscard]] bool activeSelf() const { return active_; }
    // Kept up to date by SetActive and SetParent, so asking costs no walk up the parent chain.
    [[nodiscard]] bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Grows whenever some object turns active in the hierarchy, so waiting Starts are looked at only then.
    [[nodiscard]] static std::uint64_t Activations() { return activations_; }
    void SetActive(bool active);

    // True once Destroy has been asked for (the object is still usable until the engine removes it).
    [[nodiscard]] bool IsDestroying() const { return destroying_; }

    // Transform. Local values are relative to the parent; world values follow the parent chain.
    [[nodiscard]] Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        if (localPosition_ == p) return;
        localPosition_ = p;
        TransformChanged();
    }
    [[nodiscard]] Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        if (localScale_ == s) return;
        localScale_ = s;
        TransformChanged();
    }
    [[nodiscard]] float localRotation() const { return localRotation_; }  // degrees about z, counterclockwise
    void SetLocalRotation(float degrees) {
        if (localRotation_ == degrees) return;
        localRotation_ = degrees;
        TransformChanged();
    }
    [[nodiscard]] Vec3 position() const { return parent_ ? World().position : localPosition_; }
    void SetPosition(Vec3 world);
    [[nodiscard]] Vec3 lossyScale() const { return parent_ ? World().scale : localScale_; }
    [[nodiscard]] float rotation() const { return parent_ ? World().rotation : localRotation_; }
    void SetRotation(float worldDegrees);
    // Turns the object about the z axis through a world point, position and rotation together.
    void RotateAround(Vec3 point, float degrees);
    [[nodiscard]] Vec3 TransformPoint(Vec3 local) const;
    struct WorldPose {
        Vec3 position;
        Vec3 scale;
        float rotation;
    };
    // Position, scale and rotation in the world, kept until any object's transform or parent changes: a frame's
    // drawing and contacts ask for the same objects and parents many times over.
    [[nodiscard]] WorldPose World() const { return poseEpoch_ == transformEpoch_ ? pose_ : ComposeWorld(); }
    // A local point of an object with that pose, in the world (what TransformPoint gives).
    [[nodiscard]] static Vec3 TransformPoint(const WorldPose& pose, Vec3 local) {
        const Vec3 scaled{local.x * pose.scale.x, local.y * pose.scale.y, local.z * pose.scale.z};
        return pose.position + (pose.rotation == 0.0f ? scaled : RotateDegrees(scaled, pose.rotation));
    }
    // v turned counterclockwise about the z axis.
    [[nodiscard]] static Vec3 RotateDegrees(Vec3 v, float degrees);
    [[nodiscard]] Vec3 InverseTransformPoint(Vec3 world) const;

    // Hierarchy.
    [[nodiscard]] Object* parent() const { return parent_; }
    [[nodiscard]] const std::vector<Object*>& children() const { return children_; }
    void SetParent(Object* parent, bool keepWorldPosition = true);
    [[nodiscard]] int GetSiblingIndex() const;
    void SetAsFirstSibling();
    void SetAsLastSibling();
    void SetSiblingIndex(int index);
    // Child by name, or by a path of names below this object ("SoundButton/Text").
    [[nodiscard]] Object* Find(const std::string& path) const;

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    [[nodiscard]] T* GetComponent() const {
        // Drawing, layout and game code ask the same objects for the same types every frame; the answers are
        // kept (misses too) until a component is added, since components only ever come with their object.
        const std::type_info* type = &typeid(T);
        for (const Lookup& l : lookups_)
            if (l.type == type) return static_cast<T*>(l.found);
        T* found = nullptr;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) {
                found = t;
                break;
            }
        Remember(type, static_cast<void*>(found));
        return found;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Own object first, then depth first through the children; inactive children are skipped unless asked.
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        if (auto* t = GetComponent<T>()) return t;
        for (Object* child : children_) {
            if (!includeInactive && !child->activeSelf()) continue;
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // What GetComponentsInChildren would list, in its order, handed to fn one by one without making the list.
    template <class T, class Fn>
    void ForEachInChildren(Fn&& fn, bool includeInactive = false) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) fn(t);
        for (Object* child : children_) {
            if (!includeInactive && !child->activeSelf()) continue;
            child->ForEachInChildren<T>(fn, includeInactive);
        }
    }
    // Own object first, then each parent outward; inactive objects are skipped.
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInParent() const {
        std::vector<T*> out;
        for (const Object* o = this; o; o = o->parent_) {
            if (!o->ActiveInHierarchy()) continue;
            for (T* t : o->GetComponents<T>()) out.push_back(t);
        }
        return out;
    }
    template <class T>
    [[nodiscard]] T* GetComponentInParent() const {
        auto all = GetComponentsInParent<T>();
        return all.empty() ? nullptr : all.front();
    }
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        ForEachInChildren<T>([&out](T* t) { out.push_back(t); }, includeInactive);
    }
    static void TransformChanged() { ++transformEpoch_; }
    [[nodiscard]] WorldPose ComposeWorld() const;
    void Attach(std::unique_ptr<Component> c);
    void Remember(const std::type_info* type, void* found) const {
        lookups_[nextLookup_] = {type, found};
        nextLookup_ = (nextLookup_ + 1) % lookups_.size();
    }
    void DetachFromParent();
    // Recomputes the cached hierarchy flag of this object and, where it changed, of everything below it.
    void RefreshActiveInHierarchy();

    Engine& engine_;
    std::uint64_t id_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool drawnTogether_ = false;
    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool removing_ = false;  // being removed by the engine's flush right now
    Vec3 localPosition_;
    Vec3 localScale_{1.0f, 1.0f, 1.0f};
    float localRotation_ = 0.0f;
    Object* parent_ = nullptr;
    inline static std::uint64_t transformEpoch_ = 1;
    inline static std::uint64_t activations_ = 0;
    inline static std::uint64_t rearrangements_ = 0;
    mutable std::uint64_t poseEpoch_ = 0;
    mutable WorldPose pose_{};
    std::vector<Object*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    // The last few GetComponent answers by type (null type: an empty slot), replaced in turn. Eight: a canvas
    // object is asked for five types a frame (its canvas, rect, button, image and label), and with fewer slots
    // replaced in turn every one of those asks missed.
    struct Lookup {
        const std::type_info* type = nullptr;
        void* found = nullptr;
    };
    mutable std::array<Lookup, 8> lookups_{};
    mutable std::uint8_t nextLookup_ = 0;
};

inline bool Component::IsActiveAndEnabled() const {
    return enabled && object_ && !object_->IsDestroying() && object_->ActiveInHierarchy();
}

template <class T>
ComponentRef<T>::ComponentRef(T* c) : obj_(c ? &c->gameObject() : nullptr), ptr_(c) {}

}  // namespace sumfall::platform
