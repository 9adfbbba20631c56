/*
 * Runs a shared, named build function on a given root; an empty template has an empty name and
 * builds nothing.
 */
#include "platform/Template.h"

namespace sumfall::platform {

Template::Template(std::string name, Build build)
    : def_(std::make_shared<const Def>(Def{std::move(name), std::move(build)})) {}

const std::string& Template::name() const {
    static const std::string none;
    return def_ ? def_->name : none;
}

void Template::BuildInto(Object& root) const {
    if (def_ && def_->build) def_->build(root);
}

}  // namespace sumfall::platform
