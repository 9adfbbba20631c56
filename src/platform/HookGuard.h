#pragma once

#include <exception>
#include <string>

namespace sumfall::platform {

class Component;

// Runs the engine's calls into components: an exception ends only that call, is written to the debug log with
// the component and callback, and is counted; it is never passed on.
class HookGuard {
public:
    template <class Fn>
    void Run(const Component* c, const char* callback, Fn&& fn) {
        // Inline so hooks are called directly, without a std::function made for every call.
        try {
            fn();
        } catch (const std::exception& e) {
            Failed(c, callback, &e);
        } catch (...) {
            Failed(c, callback, nullptr);
        }
    }
    // A failure caught elsewhere (building a screen or a template): logged and counted the same way.
    void Record(const std::string& message);
    [[nodiscard]] int Count() const { return count_; }

private:
    // Null e: not a std::exception.
    void Failed(const Component* c, const char* callback, const std::exception* e);

    int count_ = 0;
};

}  // namespace sumfall::platform
