#include "platform/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/Engine.h"
#include "platform/Object.h"

namespace sumfall::platform {

Engine& Component::engine() const { return object_->engine(); }

void Component::RegisterCall(const std::string& name, std::function<void()> fn) {
    for (auto& [n, f] : calls_)
        if (n == name) {
            f = std::move(fn);
            return;
        }
    calls_.emplace_back(name, std::move(fn));
}

void Component::Invoke(const std::string& name, float delaySeconds) {
    engine().Calls().Schedule(this, name, delaySeconds, 0.0f, false);
}

void Component::InvokeRepeating(const std::string& name, float delaySeconds, float intervalSeconds) {
    engine().Calls().Schedule(this, name, delaySeconds, intervalSeconds, true);
}

void Component::CancelInvoke(const std::string& name) { engine().Calls().Cancel(this, &name); }

void Component::CancelInvoke() { engine().Calls().Cancel(this, nullptr); }

bool Component::IsInvoking(const std::string& name) const { return engine().Calls().Has(this, name); }

void Component::RunAtEndOfFrame(std::function<void()> fn) { engine().Calls().AtEndOfFrame(this, std::move(fn)); }

Object* Component::Instantiate(const Template& t, Vec3 position, float rotation) {
    return engine().Instantiate(t, position, rotation);
}

void Component::Destroy(Object* obj, float delaySeconds) { engine().Destroy(obj, delaySeconds); }

Object* Component::Find(const std::string& name) const { return engine().Find(name); }

float Component::DeltaTime() const { return engine().DeltaTime(); }

const std::string& Component::TypeName() const {
    if (typeName_.empty()) {
        int status = 0;
        const char* mangled = typeid(*this).name();
        std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
        typeName_ = (status == 0 && d) ? d.get() : mangled;
        const auto colon = typeName_.rfind("::");
        if (colon != std::string::npos) typeName_ = typeName_.substr(colon + 2);
    }
    return typeName_;
}

}  // namespace sumfall::platform
