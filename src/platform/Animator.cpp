/*
 * Looks up named parameters; a name never set reads as false or 0 and adds no entry.
 */
#include "platform/Animator.h"

namespace sumfall::platform {

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

float Animator::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

}  // namespace sumfall::platform
