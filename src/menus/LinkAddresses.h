#pragma once

#include <string>

namespace sumfall {

// The addresses the menu opens and shares, as the build configured them ("" for one it left out). The menu hides
// the button of an address left out; tests put in addresses of their own to see both kinds of build.
struct LinkAddresses {
    std::string site;
    std::string privacy;
    std::string facebook;
    std::string telegram;
    std::string youtube;
    std::string store;

    // The addresses in force: the build's, unless a test replaced them.
    [[nodiscard]] static const LinkAddresses& Current();
    // The build's own addresses.
    [[nodiscard]] static LinkAddresses FromBuild();
    // Test-only: puts other addresses in force until ResetForTests.
    static void SetForTests(LinkAddresses addresses);
    static void ResetForTests();
};

}  // namespace sumfall
