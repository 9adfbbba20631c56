/*
 * Checks which addresses the game agrees to open: LinkRefusal gives back an empty string for an
 * address that passes, otherwise a text with the reason. Two tests call it directly, on fixed
 * cases and on the addresses from the build settings; the third goes through HeadlessApp::OpenURL
 * and reads the outcome from a recording log. That log sits in the shared Services, so the
 * defaults have to be put back once the test is done.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/BuildSettings.h"
#include "platform/LinkCheck.h"
#include "platform/Services.h"
#include "platform/fakes/FakeServices.h"

#include "app/HeadlessApp.h"

namespace sumfall::testing {
namespace {

using platform::LinkRefusal;

TEST(LinkCheckTest, OnlyWebAddressesThatNameASitePass) {
    const std::pair<const char*, const char*> cases[] = {
        // address, a fragment of the refusal ("" when it passes)
        {"https://example.org/sumfall", ""},
        {"http://example.org", ""},
        {"HTTPS://Example.org/Page", ""},
        {"", "No address is set"},
        {"file:///etc/passwd", "only http and https"},
        {"javascript:alert(1)", "only http and https"},
        {"ftp://example.org", "only http and https"},
        {" https://example.org", "only http and https"},
        {"/usr/bin/xterm", "only http and https"},
        {"https://", "names no site"},
        {"http:///etc/passwd", "names no site"},
        {"https://example.org/a b", "spaces or control"},
        {"https://example.org/\n--help", "spaces or control"},
        {"https://example.org/\x7F", "spaces or control"},
    };
    for (const auto& [url, refusal] : cases) {
        SCOPED_TRACE(url);
        const std::string why = LinkRefusal(url);
        // Searching for "" succeeds in any text, so an address that passes needs its own branch,
        // which demands that there is no reason at all.
        if (*refusal == '\0')
            EXPECT_EQ(why, "");
        else
            EXPECT_NE(why.find(refusal), std::string::npos) << why;
    }
}

// The menu's links and the shared store page come from the build settings: a build given an address the game
// would refuse is caught here, not by a player pressing the button.
TEST(LinkCheckTest, EveryAddressTheBuildWasGivenIsOneTheGameOpens) {
    for (const char* url : {platform::build::URL_SITE, platform::build::URL_PRIVACY, platform::build::URL_FACEBOOK,
                            platform::build::URL_TELEGRAM, platform::build::URL_YOUTUBE, platform::build::URL_STORE}) {
        SCOPED_TRACE(url);
        // An address left empty is skipped: LinkRefusal answers "No address is set" to it, which
        // would fail here.
        if (*url != '\0') {
            EXPECT_EQ(LinkRefusal(url), "");
        }
    }
}

TEST(LinkCheckTest, AHeadlessRunWarnsOfABadLinkAsAWindowWould) {
    auto log = std::make_shared<platform::fakes::RecordingLog>();
    platform::Services::Get().SetLog(log);
    app::HeadlessApp app({});
    app.OpenURL("javascript:alert(1)");
    EXPECT_TRUE(log->HasProblems());
    EXPECT_TRUE(log->Contains("only http and https"));
    // Without this the problem recorded for the first address would still be there when the second
    // is checked.
    log->lines.clear();
    app.OpenURL("https://example.org");
    EXPECT_FALSE(log->HasProblems());
    EXPECT_TRUE(log->Contains("no browser"));
    platform::Services::Get().ResetToDefaults();
}

}  // namespace
}  // namespace sumfall::testing
