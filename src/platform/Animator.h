#pragma once

#include <map>
#include <string>

#include "platform/Component.h"

namespace sumfall::platform {

// Named boolean and float parameters that a visual reads to pick its look.
class Animator : public Component {
public:
    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    [[nodiscard]] bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    [[nodiscard]] float GetFloat(const std::string& name) const;

private:
    std::map<std::string, bool> bools_;
    std::map<std::string, float> floats_;
};

}  // namespace sumfall::platform
