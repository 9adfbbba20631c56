/*
 * Holds one set of addresses for the program, taken from the build on first use. Tests overwrite
 * it in place, so references from Current see the change.
 */
#include "menus/LinkAddresses.h"

#include <utility>

#include "platform/BuildSettings.h"

namespace sumfall {

namespace {
LinkAddresses& InForce() {
    static LinkAddresses addresses = LinkAddresses::FromBuild();
    return addresses;
}
}  // namespace

LinkAddresses LinkAddresses::FromBuild() {
    namespace build = platform::build;
    // Filled by position, so the order must match the struct's fields.
    return {build::URL_SITE,     build::URL_PRIVACY, build::URL_FACEBOOK,
            build::URL_TELEGRAM, build::URL_YOUTUBE, build::URL_STORE};
}

const LinkAddresses& LinkAddresses::Current() { return InForce(); }

void LinkAddresses::SetForTests(LinkAddresses addresses) { InForce() = std::move(addresses); }

void LinkAddresses::ResetForTests() { InForce() = FromBuild(); }

}  // namespace sumfall
