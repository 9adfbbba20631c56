#include "platform/Component.h"

#include <cctype>
#include <cstring>
#include <typeinfo>

#include "platform/Engine.h"
#include "platform/Object.h"

namespace sumfall::platform {

namespace {

// The class's own name, read from the compiler's name for its type ("N7sumfall8platform6ButtonE" gives "Button",
// a template its own name without its arguments); anything else comes back as it is. A full demangler would put
// 40 KB into the browser's download for the sake of error messages.
std::string PlainTypeName(const char* mangled) {
    const char* p = mangled;
    const bool nested = *p == 'N';
    if (nested) ++p;
    std::string last;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        char* end = nullptr;
        const unsigned long n = std::strtoul(p, &end, 10);
        if (n == 0 || std::strlen(end) < n) return mangled;
        last.assign(end, n);
        p = end + n;
        if (!nested) break;
    }
    if (last.empty() || (nested && *p != 'E' && *p != 'I')) return mangled;
    return last;
}

}  // namespace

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
    if (typeName_.empty()) typeName_ = PlainTypeName(typeid(*this).name());
    return typeName_;
}

}  // namespace sumfall::platform
