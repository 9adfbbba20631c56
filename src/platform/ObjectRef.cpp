#include "platform/ObjectRef.h"

#include "platform/Object.h"

namespace sumfall::platform {

ObjectRef::ObjectRef(Object* obj) {
    if (obj) ptr_ = obj->weak_from_this();
}

ObjectRef& ObjectRef::operator=(Object* obj) {
    ptr_.reset();
    if (obj) ptr_ = obj->weak_from_this();
    return *this;
}

Object* ObjectRef::get() const {
    // The engine holds the only owning pointer, so a live weak pointer means a live object.
    if (ptr_.expired()) return nullptr;
    return ptr_.lock().get();
}

}  // namespace sumfall::platform
