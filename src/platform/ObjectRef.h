#pragma once

#include <memory>

namespace sumfall::platform {

class Object;

// Weak handle to an object: reads as empty once the object has been removed from its screen.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(Object* obj);  // NOLINT: handles are made from objects everywhere
    ObjectRef& operator=(Object* obj);

    // The engine holds the only owning pointer, so a live weak pointer means a live object; asking whether it
    // expired is a plain read, where locking it would be two atomic updates.
    [[nodiscard]] Object* get() const { return ptr_.expired() ? nullptr : raw_; }
    [[nodiscard]] explicit operator bool() const { return get() != nullptr; }
    Object* operator->() const { return get(); }
    Object& operator*() const { return *get(); }
    friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.get() == b.get(); }

private:
    std::weak_ptr<Object> ptr_;
    Object* raw_ = nullptr;
};

// Weak handle to a component: empty once its object is gone.
template <class T>
class ComponentRef {
public:
    ComponentRef() = default;
    ComponentRef(T* c);  // NOLINT
    [[nodiscard]] T* get() const { return obj_ ? ptr_ : nullptr; }
    [[nodiscard]] explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

private:
    ObjectRef obj_;
    T* ptr_ = nullptr;
};

}  // namespace sumfall::platform
