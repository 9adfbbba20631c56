#pragma once

#include <functional>
#include <memory>
#include <string>

namespace sumfall::platform {

class Object;

// An object template: a named function that builds an object tree (children, components, field values)
// under a root the engine has made. Copies share one definition; an empty template is "not set".
class Template {
public:
    using Build = std::function<void(Object& root)>;

    Template() = default;
    Template(std::string name, Build build);

    [[nodiscard]] explicit operator bool() const { return def_ != nullptr; }
    [[nodiscard]] const std::string& name() const;
    void BuildInto(Object& root) const;

private:
    struct Def {
        std::string name;
        Build build;
    };
    std::shared_ptr<const Def> def_;
};

}  // namespace sumfall::platform
