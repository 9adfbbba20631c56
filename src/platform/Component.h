#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Math.h"
#include "platform/PointerEvent.h"
#include "platform/Template.h"

namespace sumfall::platform {

class Engine;
class Object;

// Behaviour attached to an object. The engine calls the hooks; every call runs under a guard, so an
// exception ends only that call and is written to the debug log.
class Component {
public:
    virtual ~Component() = default;

    virtual void Awake() {}
    virtual void Start() {}
    // The base hooks mark the component as not having them, so the engine stops calling (and guarding) them for
    // the many components that never override them.
    virtual void Update() { hasUpdate_ = false; }
    virtual void FixedUpdate() { hasFixedUpdate_ = false; }
    virtual void OnTriggerEnter(Object& /*other*/) {}
    virtual void OnTriggerExit(Object& /*other*/) {}
    virtual void OnPointerDown(const PointerEvent& /*e*/) {}
    virtual void OnPointerUp(const PointerEvent& /*e*/) {}
    virtual void OnDrag(const PointerEvent& /*e*/) {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnDestroy() {}
    // True for components that take pointer presses; the pointer router looks for them.
    [[nodiscard]] virtual bool HandlesPointer() const { return false; }

    bool enabled = true;

    [[nodiscard]] Object& gameObject() const { return *object_; }
    [[nodiscard]] Engine& engine() const;
    [[nodiscard]] bool started() const { return started_; }
    // Enabled, and its object active in the hierarchy and not being destroyed.
    [[nodiscard]] inline bool IsActiveAndEnabled() const;  // defined with Object

    // Named calls: an operation registered under a name can be called later, once or repeatedly.
    void RegisterCall(const std::string& name, std::function<void()> fn);
    void Invoke(const std::string& name, float delaySeconds);
    void InvokeRepeating(const std::string& name, float delaySeconds, float intervalSeconds);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    [[nodiscard]] bool IsInvoking(const std::string& name) const;

    // Runs fn at the end of this frame, after it is drawn (dropped if the component is gone by then).
    void RunAtEndOfFrame(std::function<void()> fn);

    // Shorthands for the engine's services.
    Object* Instantiate(const Template& t, Vec3 position, float rotation = 0.0f);
    void Destroy(Object* obj, float delaySeconds = 0.0f);
    [[nodiscard]] Object* Find(const std::string& name) const;
    [[nodiscard]] float DeltaTime() const;

    [[nodiscard]] const std::string& TypeName() const;

private:
    friend class Engine;
    friend class Object;
    // The engine's helpers read the creation order and the removal mark; the scheduler finds the named calls.
    friend class CallScheduler;
    friend class ContactGrid;
    friend class DrawListBuilder;
    Object* object_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    bool hasUpdate_ = true;
    bool hasFixedUpdate_ = true;
    bool removing_ = false;  // its object is being removed by the engine's flush right now
    std::uint64_t order_ = 0;
    mutable std::string typeName_;
    std::vector<std::pair<std::string, std::function<void()>>> calls_;
};

}  // namespace sumfall::platform
