/*
 * Checks that launch options become the right Options value from two sources: an argument vector
 * read by ParseCommandLine and a query string read by ParsePageAddress. The command line answers
 * with either options or one error, so a single fault costs the whole result. The address answers
 * with options and a list of problems side by side, so a fault costs just the option it touches.
 * The command line tests go through Parse, which builds the argument vector, or through ParseOk,
 * which unwraps a success. Expected messages are written out here, so changing the parsers'
 * wording means changing these tables too.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app/CommandLine.h"

namespace sumfall::testing {
namespace {

using app::CommandLineError;
using app::Options;

// Takes the arguments by value because it puts a program name in front of them, which stands where
// argv[0] would be in a real start.
app::ParseResult Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "sumfall");
    // The pointers borrow from the strings in args, so they are gathered after the insertion,
    // which can move those strings. They stay good until this function returns. No null pointer
    // follows the last one, so the parser has to stop at the count it is given.
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    return app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// A refusal is recorded as a failure without stopping the test, and default Options come back so
// that the caller's remaining checks still run. After a refusal, expect further failures that
// merely compare against defaults; the "refused" line is the one to read first.
Options ParseOk(const std::vector<std::string>& args) {
    auto r = Parse(args);
    if (auto* e = std::get_if<CommandLineError>(&r)) ADD_FAILURE() << "refused: " << e->message;
    return std::holds_alternative<Options>(r) ? std::get<Options>(r) : Options{};
}

TEST(CommandLineTest, NoArgumentsGiveTheDefaults) {
    const Options o = ParseOk({});
    EXPECT_EQ(o.windowWidth, 540);
    EXPECT_EQ(o.windowHeight, 960);
    EXPECT_TRUE(o.screen.empty());
    // Seed and frames are optionals, so "not given" stays distinct from a given number. That
    // matters for the seed, where 0 is a valid value.
    EXPECT_FALSE(o.seed.has_value());
    EXPECT_FALSE(o.frames.has_value());
    // 0 lies outside the 1 to 16 that --stage accepts, so it can stand for "no stage asked for".
    EXPECT_EQ(o.stage, 0);
    EXPECT_FALSE(o.headless || o.fullscreen || o.autoplay || o.noAds || o.stats || o.showHelp || o.showVersion);
}

TEST(CommandLineTest, EveryFlagIsReadInBothSpellings) {
    // The seed is 2^64 - 1, the largest value 64 unsigned bits hold; one more is refused in the
    // table of bad command lines. Stage 16 is likewise the top of its range.
    const Options a = ParseOk({"--data-dir", "/tmp/d", "--lang", "uz", "--window", "720x1280", "--fullscreen", "--seed",
                               "18446744073709551615", "--screen", "Scenes/GameScene", "--stage", "16", "--autoplay",
                               "--frames", "600", "--no-ads", "--stats"});
    // The same options joined by equals signs, except the switches, which take no value. The
    // window size also changes to a capital X here, so both letters must be accepted as the
    // separator.
    const Options b =
        ParseOk({"--data-dir=/tmp/d", "--lang=uz", "--window=720X1280", "--fullscreen", "--seed=18446744073709551615",
                 "--screen=Scenes/GameScene", "--stage=16", "--autoplay", "--frames=600", "--no-ads", "--stats"});
    for (const Options& o : {a, b}) {
        EXPECT_EQ(o.dataDir, "/tmp/d");
        EXPECT_EQ(o.language, "uz");
        EXPECT_EQ(o.windowWidth, 720);
        EXPECT_EQ(o.windowHeight, 1280);
        EXPECT_TRUE(o.fullscreen);
        EXPECT_EQ(o.seed, 18446744073709551615ull);
        EXPECT_EQ(o.screen, "Scenes/GameScene");
        EXPECT_EQ(o.stage, 16);
        EXPECT_TRUE(o.autoplay);
        EXPECT_EQ(o.frames, 600u);
        EXPECT_TRUE(o.noAds);
        EXPECT_TRUE(o.stats);
    }
    EXPECT_TRUE(ParseOk({"--headless", "--frames", "60000"}).headless);
    // Both spellings may be mixed in one command line: the export file is joined by an equals
    // sign, the other values stand apart.
    const Options practice = ParseOk(
        {"--practice", "--autoplay", "--bot-errors", "7+8,6+9,0+0", "--bot-think-ms", "2200", "--export-facts=f.csv"});
    EXPECT_TRUE(practice.practice);
    // The facts keep the order they were typed in, and 0+0 is as good a fact as another.
    EXPECT_EQ(practice.botErrors, (std::vector<facts::Fact>{{7, 8}, {6, 9}, {0, 0}}));
    EXPECT_EQ(practice.botThinkMs, 2200);
    EXPECT_FALSE(ParseOk({"--autoplay"}).botThinkMs.has_value()) << "no think time: the bot's usual pauses";
    // Both ends of the range are allowed; 60001 and -5 are refused further down.
    for (const char* ms : {"0", "60000"})
        EXPECT_EQ(ParseOk({std::string("--bot-think-ms=") + ms}).botThinkMs, std::stoi(ms));
    EXPECT_EQ(practice.exportFacts, "f.csv");
    // Practice may be combined with the game screen, which is where it plays; with the menu screen
    // it is refused below.
    EXPECT_TRUE(ParseOk({"--practice", "--screen", "Scenes/GameScene"}).practice);
    // The ending is matched without regard to case, while the path itself is kept as typed.
    EXPECT_EQ(ParseOk({"--screenshot", "/tmp/a.PNG"}).screenshot, "/tmp/a.PNG");
    EXPECT_TRUE(ParseOk({"--help"}).showHelp);
    EXPECT_TRUE(ParseOk({"--version"}).showVersion);
    // One value that sits on both limits: 200 is the smallest side allowed and 8192 the largest.
    EXPECT_EQ(ParseOk({"--window", "200x8192"}).windowHeight, 8192);
    // An empty optional never equals a number, so this also proves that a seed of 0 counts as
    // given.
    EXPECT_EQ(ParseOk({"--seed", "0"}).seed, 0u);
    // An equals sign belongs to the value once the flag is known.
    EXPECT_EQ(ParseOk({"--data-dir=/tmp/a=b"}).dataDir, "/tmp/a=b");
    // The last of a repeated flag wins.
    EXPECT_EQ(ParseOk({"--lang", "ru", "--lang", "en"}).language, "en");
}

TEST(CommandLineTest, BadCommandLinesAreRefusedSayingWhatIsWrong) {
    // The message is a fragment searched for in the full error, so a row can give just the part
    // that matters to it.
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Several rows sit one step past a limit: 8193 pixels, stage 17, 60001 ms, and
    // 18446744073709551616, which is 2^64 and must be refused, not wrapped to 0. A missing value
    // and an empty one get different answers: "--data-dir" needs a value, "--data-dir=" needs a
    // directory. A following flag such as --headless is not swallowed as a value, yet "-1" after
    // --seed is, and then fails as a number.
    const Case cases[] = {
        {{"--no-such-flag"}, "unknown option '--no-such-flag'"},
        {{"-h"}, "unknown option '-h'"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--data-dir", "--headless"}, "--data-dir needs a value"},
        {{"--data-dir="}, "--data-dir needs a directory"},
        {{"--lang", "fr"}, "--lang must be en, ru or uz, not 'fr'"},
        {{"--lang", "EN"}, "--lang must be en, ru or uz, not 'EN'"},
        {{"--window", "10x10"}, "--window sides must be from 200 to 8192 pixels, not '10x10'"},
        {{"--window", "540x8193"}, "--window sides must be from 200 to 8192 pixels"},
        {{"--window", "540"}, "--window must look like 540x960, not '540'"},
        {{"--window", "540x-960"}, "--window must look like 540x960"},
        {{"--window", "x960"}, "--window must look like 540x960"},
        {{"--seed", "-1"}, "--seed must be a whole number"},
        {{"--seed", "12abc"}, "--seed must be a whole number"},
        {{"--seed", "18446744073709551616"}, "--seed must be a whole number"},
        {{"--seed", " 5"}, "--seed must be a whole number"},
        {{"--stage", "0"}, "--stage must be a stage from 1 to 16, not '0'"},
        {{"--stage", "17"}, "--stage must be a stage from 1 to 16, not '17'"},
        {{"--stage", "two"}, "--stage must be a stage from 1 to 16"},
        {{"--frames", "0"}, "--frames must be a whole number of at least 1, not '0'"},
        {{"--frames", "1e3"}, "--frames must be a whole number"},
        {{"--screen="},
         "--screen must be one of Scenes/MenuScene, Scenes/StagesScene, Scenes/GameScene, "
         "Scenes/CreditsScene, Scenes/FactsScene, Scenes/Showcase, not ''"},
        {{"--screen", "Scenes/NoSuch"}, "--screen must be one of Scenes/MenuScene, "},
        {{"--screen", "scenes/menuscene"}, "not 'scenes/menuscene'"},
        {{"--screenshot", "shot.jpg"}, "--screenshot needs a file name ending in .png, not 'shot.jpg'"},
        {{"--screenshot", ".png"}, "--screenshot needs a file name ending in .png"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--headless", "--screenshot", "a.png"}, "--screenshot needs a window"},
        {{"--bot-errors", "7+8,6+"},
         "--bot-errors must be column facts like 7+8,6+9 (digits 0 to 9 joined by +), not "
         "'7+8,6+'"},
        {{"--bot-errors="}, "--bot-errors must be column facts like 7+8,6+9"},
        {{"--bot-errors", "7+8,"}, "--bot-errors must be column facts"},
        {{"--bot-errors", "10+2"}, "--bot-errors must be column facts"},
        {{"--bot-errors", "7-8"}, "--bot-errors must be column facts"},
        {{"--bot-errors", "7+8 6+9"}, "--bot-errors must be column facts"},
        {{"--bot-think-ms", "60001"}, "--bot-think-ms must be a number of milliseconds from 0 to 60000, not '60001'"},
        {{"--bot-think-ms", "-5"}, "--bot-think-ms must be a number of milliseconds from 0 to 60000, not '-5'"},
        {{"--bot-think-ms", "2.2"}, "--bot-think-ms must be a number of milliseconds"},
        {{"--bot-think-ms", "99999999999"}, "--bot-think-ms must be a number of milliseconds"},
        {{"--bot-think-ms="}, "--bot-think-ms must be a number of milliseconds"},
        {{"--bot-think-ms"}, "--bot-think-ms needs a value"},
        {{"--export-facts"}, "--export-facts needs a value"},
        {{"--export-facts="}, "--export-facts needs a file name"},
        {{"--practice", "--stage", "3"}, "--practice and --stage cannot be used together"},
        {{"--practice", "--screen", "Scenes/MenuScene"}, "--practice plays on the game screen"},
        {{"--practice=1"}, "--practice takes no value"},
    };
    for (const Case& c : cases) {
        // The arguments are joined into one line so that a failure shows which command line caused
        // it.
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        auto r = Parse(c.args);
        // Must be an ASSERT: if the line were accepted, std::get below would throw for holding the
        // other alternative.
        ASSERT_TRUE(std::holds_alternative<CommandLineError>(r));
        EXPECT_NE(std::get<CommandLineError>(r).message.find(c.message), std::string::npos)
            << std::get<CommandLineError>(r).message;
    }
}

TEST(CommandLineTest, UsageNamesEveryFlag) {
    const std::string usage = app::UsageText();
    for (const char* flag : {"--data-dir", "--lang", "--window", "--fullscreen", "--seed", "--screen", "--stage",
                             "--autoplay", "--bot-errors", "--bot-think-ms", "--frames", "--screenshot", "--headless",
                             "--no-ads", "--stats", "--version", "--help"})
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
    // Ties three things together for every screen name: the list, the usage text and what --screen
    // accepts. A screen added to the list has to reach the other two.
    for (const std::string& screen : app::ScreenNames()) {
        EXPECT_NE(usage.find(screen), std::string::npos) << screen;
        EXPECT_EQ(ParseOk({"--screen", screen}).screen, screen);
    }
}

// The table --help and the manual page print is separate from the parser's own: each option it lists must be one
// the parser takes, in the same form (a value or none).
TEST(CommandLineTest, EveryOptionTheTableListsIsOneTheParserTakes) {
    for (const app::OptionHelp& o : app::OptionTable()) {
        const std::string flag(o.flag);
        SCOPED_TRACE(flag);
        // The bare flag is enough to tell the two forms apart. A switch must parse on its own,
        // without needing a companion option, and an option with a value must complain that the
        // value is missing.
        auto r = Parse({flag});
        if (o.value.empty()) {
            EXPECT_TRUE(std::holds_alternative<Options>(r));
        } else {
            ASSERT_TRUE(std::holds_alternative<CommandLineError>(r));
            // The whole message is compared here, not a fragment, so "--lang" alone must give
            // exactly "--lang needs a value".
            EXPECT_EQ(std::get<CommandLineError>(r).message, flag + " needs a value");
        }
    }
}

// The page's address takes the options a page can use, under short names, through the same rules.
TEST(PageAddressTest, ReadsItsOptionsByTheirShortNames) {
    // Three ways of turning a switch on appear together: the bare name, "=1" and "=yes". The %2F
    // in the screen name has to be decoded to a slash before the name is looked up.
    const app::AddressOptions a = app::ParsePageAddress(
        "?lang=ru&stage=8&screen=Scenes%2FStagesScene&autoplay&seed=7&speed=40&timer=1&frames=600&noads=yes&stats");
    // The streamed text is evaluated only when the check fails, and then the list has an entry, so
    // front() is never called on an empty list.
    EXPECT_TRUE(a.problems.empty()) << a.problems.front();
    const Options& o = a.options;
    EXPECT_EQ(o.language, "ru");
    EXPECT_EQ(o.stage, 8);
    EXPECT_EQ(o.screen, "Scenes/StagesScene");
    EXPECT_TRUE(o.autoplay && o.timer && o.noAds && o.stats);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.speed, 40);
    EXPECT_EQ(o.frames, 600u);
    // The '+' of a fact as typed in the address, or escaped.
    for (const char* query : {"practice&autoplay&bot-errors=7+8,6+9&bot-think-ms=2200",
                              "practice&autoplay&bot-errors=7%2B8,6%2B9&bot-think-ms=2200"}) {
        // A plain '+' must survive decoding. Form decoding would turn it into a space, and "7 8"
        // is no fact; %2B has to arrive as the same '+'.
        const app::AddressOptions p = app::ParsePageAddress(query);
        EXPECT_TRUE(p.problems.empty()) << p.problems.front();
        EXPECT_TRUE(p.options.practice);
        EXPECT_EQ(p.options.botErrors, (std::vector<facts::Fact>{{7, 8}, {6, 9}}));
        EXPECT_EQ(p.options.botThinkMs, 2200);
    }
    // Practice and a stage at once: the stage is played, and the page says why.
    const app::AddressOptions both = app::ParsePageAddress("practice&stage=3");
    // The command line refuses this same pair outright; the address keeps the stage, drops
    // practice and reports one problem.
    ASSERT_EQ(both.problems.size(), 1u);
    EXPECT_FALSE(both.options.practice);
    EXPECT_EQ(both.options.stage, 3);

    const Options none = app::ParsePageAddress("").options;
    // For seed and frames this asks whether a value is present, not whether it is nonzero.
    EXPECT_FALSE(none.autoplay || none.timer || none.noAds || none.stats || none.seed || none.frames);
    // Speed has no optional: 0 is outside the accepted 1 to 1000 and so means that none was given.
    EXPECT_EQ(none.speed, 0);
    // Without the '?', with empty parts, a switch turned off, the last of a repeated name winning.
    const app::AddressOptions b = app::ParsePageAddress("stats=1&&autoplay=false&lang=uz&lang=en&");
    EXPECT_TRUE(b.problems.empty());
    EXPECT_TRUE(b.options.stats);
    EXPECT_FALSE(b.options.autoplay);
    EXPECT_EQ(b.options.language, "en");
}

TEST(PageAddressTest, EachFaultIsOneProblemAndLeavesThatOptionAsItWas) {
    struct Case {
        const char* query;
        const char* problem;
    };
    // A name without a value counts as an empty value here, so "stage" is told "not ''", where the
    // command line would say that a value is needed. The name ends at the equals sign, so
    // "--lang=ru" is reported as unknown option '--lang'.
    const Case cases[] = {
        {"lang=fr", "lang must be en, ru or uz, not 'fr'"},
        {"stage=17", "stage must be a stage from 1 to 16, not '17'"},
        {"stage", "stage must be a stage from 1 to 16, not ''"},
        {"seed=-1", "seed must be a whole number"},
        {"speed=0", "speed must be a number of frames from 1 to 1000, not '0'"},
        {"speed=1001", "speed must be a number of frames from 1 to 1000"},
        {"frames=0", "frames must be a whole number of at least 1, not '0'"},
        {"screen=", "screen must be one of Scenes/MenuScene, "},
        {"screen=Scenes/NoSuch", "not 'Scenes/NoSuch'"},
        {"autoplay=maybe", "autoplay is a switch (autoplay, autoplay=1 or autoplay=0), not 'maybe'"},
        {"sound=off",
         "unknown option 'sound' (known: lang, seed, screen, stage, practice, autoplay, bot-errors, bot-think-ms, "
         "frames, noads, stats"},
        {"bot-think-ms=60001", "bot-think-ms must be a number of milliseconds from 0 to 60000, not '60001'"},
        // The command line's own options and spellings are not the address's.
        {"headless", "unknown option 'headless'"},
        {"no-ads", "unknown option 'no-ads'"},
        {"--lang=ru", "unknown option '--lang'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        // The fault is placed between two good options. For "lang=fr" the query is
        // "lang=uz&lang=fr&stage=3": uz must outlive the refused fr, and stage 3 must still be
        // read after it.
        const app::AddressOptions a = app::ParsePageAddress(std::string("lang=uz&") + c.query + "&stage=3");
        // Exactly one problem also shows that the good neighbours raise none, and the ASSERT
        // guards the problems[0] below.
        ASSERT_EQ(a.problems.size(), 1u);
        EXPECT_NE(a.problems[0].find(c.problem), std::string::npos) << a.problems[0];
        // What was right around the fault is still taken; a refused value leaves the one before it.
        EXPECT_EQ(a.options.language, "uz");
        EXPECT_EQ(a.options.stage, 3);
    }
    // Parsing goes on past a fault, so three bad options give three problems, where the command
    // line gives a single error.
    EXPECT_EQ(app::ParsePageAddress("lang=xx&stage=0&frames=x").problems.size(), 3u);
}

// One rule behind both spellings: the same value gets the same answer, told under the name the player wrote.
TEST(PageAddressTest, AnOptionOfBothSpellingsAnswersAlike) {
    // Only options with the same name in both places belong here, since the messages are compared
    // by adding "--" in front. The ad switch, "noads" in one and "no-ads" in the other, would not
    // fit.
    const std::pair<const char*, const char*> values[] = {
        {"lang", "fr"},    {"seed", "12abc"},           {"stage", "0"},
        {"frames", "1e3"}, {"screen", "Scenes/NoSuch"}, {"bot-think-ms", "-1"},
    };
    for (const auto& [name, value] : values) {
        SCOPED_TRACE(name);
        auto r = Parse({std::string("--") + name, value});
        ASSERT_TRUE(std::holds_alternative<CommandLineError>(r));
        const app::AddressOptions a = app::ParsePageAddress(std::string(name) + "=" + value);
        ASSERT_EQ(a.problems.size(), 1u);
        // Compared whole: "lang must be en, ru or uz, not 'fr'" with "--" in front must equal the
        // command line's message to the letter.
        EXPECT_EQ("--" + a.problems[0], std::get<CommandLineError>(r).message);
    }
}

}  // namespace
}  // namespace sumfall::testing
