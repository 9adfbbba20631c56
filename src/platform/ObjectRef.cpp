/*
 * Pairs a raw pointer with the object's weak_ptr; null, or an object no shared_ptr owns, gives an
 * empty handle.
 */
#include "platform/ObjectRef.h"

#include "platform/Object.h"

namespace sumfall::platform {

ObjectRef::ObjectRef(Object* obj) {
    if (obj) ptr_ = obj->weak_from_this();
    raw_ = ptr_.expired() ? nullptr : obj;
}

ObjectRef& ObjectRef::operator=(Object* obj) {
    ptr_.reset();
    if (obj) ptr_ = obj->weak_from_this();
    raw_ = ptr_.expired() ? nullptr : obj;
    return *this;
}

}  // namespace sumfall::platform
