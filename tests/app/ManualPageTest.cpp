/*
 * Checks the roff text of the manual page, which is built from a set of facts and from the same
 * option table the program exposes. The escaping is tested alone first; the page tests then use
 * RoffEscape to build the entries they expect, so a fault there shows up in the first test.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "app/CommandLine.h"
#include "app/ManualPage.h"

namespace sumfall::testing {
namespace {

const app::ManualPageFacts FACTS{"9.8.7", "2031-02-03", "/usr/share/games/sumfall",
                                 "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};

TEST(ManualPageTest, RoffEscapeKeepsTextFromBeingReadAsRequestsOrEscapes) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Hyphens and backslashes are escaped anywhere, a dot or a quote only at the start of a line,
    // the second line of a text included.
    const Case cases[] = {
        {"--data-dir", "\\-\\-data\\-dir"},
        {"C:\\dir", "C:\\edir"},
        {".hidden", "\\&.hidden"},
        {"'quoted'", "\\&'quoted'"},
        {"one\n.two", "one\n\\&.two"},
        {"a.b 'c'", "a.b 'c'"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(app::RoffEscape(c.in), c.out) << c.in;
}

TEST(ManualPageTest, ListsTheOptionsOfTheTableInItsOrderWithTheirTexts) {
    const std::string page = app::ManualPage(FACTS);
    std::size_t at = page.find(".SH OPTIONS\n");
    ASSERT_NE(at, std::string::npos);
    for (const app::OptionHelp& o : app::OptionTable()) {
        SCOPED_TRACE(std::string(o.flag));
        std::string text(o.text);
        // An option's text may have several lines in the table but stands on one line of the page.
        for (char& c : text)
            if (c == '\n') c = ' ';
        // The quotes keep the blank after the flag inside the first argument of .BI, which would
        // otherwise join flag and value.
        const std::string entry =
            ".TP\n" +
            (o.value.empty() ? ".B " + app::RoffEscape(o.flag)
                             : ".BI \"" + app::RoffEscape(o.flag) + " \" \"" + app::RoffEscape(o.value) + "\"") +
            "\n" + app::RoffEscape(text) + "\n";
        const std::size_t found = page.find(entry, at);
        ASSERT_NE(found, std::string::npos) << "not after the previous option:\n" << entry;
        // Searching on from the end of this entry is what proves the order.
        at = found + entry.size();
    }
    EXPECT_LT(at, page.find(".SH ENVIRONMENT\n"));
    EXPECT_NE(page.find(".TH SUMFALL 6 \"2031\\-02\\-03\" \"sumfall 9.8.7\" \"Games\"\n"), std::string::npos);
    EXPECT_NE(page.find(".I /usr/share/fonts/truetype/dejavu/DejaVuSans\\-Bold.ttf\n"), std::string::npos);
}

// A line that begins with a dot is a request to roff: only the man macros the page means to use may start one.
TEST(ManualPageTest, EveryRequestIsAManMacro) {
    const std::set<std::string> macros = {"\\\"", "TH", "nh", "SH", "TP", "PP", "B", "BI", "I", "RI"};
    std::istringstream lines(app::ManualPage(FACTS));
    int requests = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || (line[0] != '.' && line[0] != '\'')) continue;
        ++requests;
        // For ".SH OPTIONS" the blank is at 3, so two characters are taken: "SH". Without a blank,
        // as in ".TP", the length is huge and substr takes the rest.
        EXPECT_EQ(macros.count(line.substr(1, line.find(' ') - 1)), 1u) << line;
    }
    // Each option alone brings two requests, .TP and .B or .BI.
    EXPECT_GT(requests, static_cast<int>(app::OptionTable().size()) * 2);
}

}  // namespace
}  // namespace sumfall::testing
