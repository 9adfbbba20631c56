#include "app/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "game/ScreenNames.h"

namespace sumfall::app {

namespace {

// Digits only: no sign, no spaces, no hex, nothing after the number.
template <class T>
bool ParseUnsigned(const std::string& text, T& out) {
    // The digit test comes first because from_chars would take a leading minus for a signed type
    // such as int. The lambda takes unsigned char since isdigit is undefined for negative char
    // values.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    // A number too large for T comes back as an error instead of wrapping: 4294967296 is refused
    // for a 32-bit int but taken for a 64-bit seed. Leading zeros are harmless, so 007 reads as 7.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Splits at the first x of either case: 540x960 gives 540 and 960. A second x stays in the right
// half and fails the digit test there, so 540x960x2 is refused. On failure w may already be
// written, so callers pass locals.
bool ParseWindow(const std::string& text, int& w, int& h) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    return ParseUnsigned(text.substr(0, x), w) && ParseUnsigned(text.substr(x + 1), h);
}

bool EndsWithPng(const std::string& path) {
    // A bare ".png" has no name before the extension and is refused; this also keeps the
    // subtraction below from going under zero.
    if (path.size() <= 4) return false;
    std::string ext = path.substr(path.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".png";
}

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// A switch in the page's address may be written bare (?autoplay) or with 1/0, true/false, yes/no.
std::string ReadSwitch(const std::string& name, const std::string& value, bool& on) {
    // The empty value is what a bare name arrives with, so it has to count as on. Words are
    // matched in lower case as written, and on stays untouched when the value is not understood.
    if (value.empty() || value == "1" || value == "true" || value == "yes") {
        on = true;
        return {};
    }
    if (value == "0" || value == "false" || value == "no") {
        on = false;
        return {};
    }
    return name + " is a switch (" + name + ", " + name + "=1 or " + name + "=0), not '" + value + "'";
}

// application/x-www-form-urlencoded: '+' is a space, %XX a byte; a broken escape stays as written.
std::string Decode(const std::string& s) {
    const auto hex = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // One pass from left to right, and decoded bytes are not looked at again: %2B becomes 2 *
        // 16 + 11 = 43, a plus sign that stays a plus, and %252B becomes the text %2B.
        if (s[i] == '+') {
            // The bound i + 2 < size makes sure both digits exist before they are read; a percent
            // sign too near the end falls through to the plain copy.
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0) {
            out += static_cast<char>(hex(s[i + 1]) * 16 + hex(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// One option of a run. A switch has setSwitch, an option with a value setValue, which answers what is wrong
// with the value ("" when it is taken). The name in a message is the one the player wrote.
struct OptionRule {
    OptionHelp help;               // the command line's spelling and --help's text; no flag: not on the command line
    std::string_view addressName;  // the page address's spelling; empty: not in the address
    // A rule fills one of the two pointers and leaves the other null. The parsers test setSwitch
    // first and otherwise call setValue without a check, so a rule with neither would crash. The
    // setters assign to Options as their last step, so a refused value leaves the earlier setting
    // in place.
    void (*setSwitch)(Options&, bool on);
    std::string (*setValue)(Options&, const std::string& name, const std::string& value);
};

std::string SetDataDir(Options& o, const std::string& f, const std::string& v) {
    if (v.empty()) return f + " needs a directory";
    o.dataDir = v;
    return {};
}

std::string SetLanguage(Options& o, const std::string& f, const std::string& v) {
    if (v != "en" && v != "ru" && v != "uz") return f + " must be en, ru or uz, not '" + v + "'";
    o.language = v;
    return {};
}

std::string SetWindow(Options& o, const std::string& f, const std::string& v) {
    // Parsed into locals so that a size which reads well but is out of range does not reach the
    // options.
    int w = 0, h = 0;
    if (!ParseWindow(v, w, h)) return f + " must look like 540x960, not '" + v + "'";
    if (w < MIN_WINDOW_SIDE || w > MAX_WINDOW_SIDE || h < MIN_WINDOW_SIDE || h > MAX_WINDOW_SIDE)
        return f + " sides must be from " + std::to_string(MIN_WINDOW_SIDE) + " to " + std::to_string(MAX_WINDOW_SIDE) +
               " pixels, not '" + v + "'";
    o.windowWidth = w;
    o.windowHeight = h;
    return {};
}

std::string SetSeed(Options& o, const std::string& f, const std::string& v) {
    std::uint64_t seed = 0;
    if (!ParseUnsigned(v, seed)) return f + " must be a whole number from 0 to 18446744073709551615, not '" + v + "'";
    // Zero is a valid seed. The field is optional, so a given 0 differs from no seed at all, which
    // makes the run take one from the clock.
    o.seed = seed;
    return {};
}

std::string SetScreen(Options& o, const std::string& f, const std::string& v) {
    const auto& names = ScreenNames();
    if (std::find(names.begin(), names.end(), v) == names.end())
        return f + " must be one of " + Joined(names) + ", not '" + v + "'";
    o.screen = v;
    return {};
}

std::string SetStage(Options& o, const std::string& f, const std::string& v) {
    int stage = 0;
    // Stage 0 is refused here because the later checks read stage > 0 as "a stage was asked for".
    if (!ParseUnsigned(v, stage) || stage < 1 || stage > STAGE_COUNT)
        return f + " must be a stage from 1 to " + std::to_string(STAGE_COUNT) + ", not '" + v + "'";
    o.stage = stage;
    return {};
}

std::string SetFrames(Options& o, const std::string& f, const std::string& v) {
    std::uint64_t n = 0;
    // Zero frames would end the run before anything is drawn, so the smallest count is 1.
    if (!ParseUnsigned(v, n) || n == 0) return f + " must be a whole number of at least 1, not '" + v + "'";
    o.frames = n;
    return {};
}

std::string SetScreenshot(Options& o, const std::string& f, const std::string& v) {
    if (!EndsWithPng(v)) return f + " needs a file name ending in .png, not '" + v + "'";
    o.screenshot = v;
    return {};
}

std::string SetSpeed(Options& o, const std::string& f, const std::string& v) {
    int speed = 0;
    if (!ParseUnsigned(v, speed) || speed < 1 || speed > MAX_SPEED)
        return f + " must be a number of frames from 1 to " + std::to_string(MAX_SPEED) + ", not '" + v + "'";
    o.speed = speed;
    return {};
}

// "7+8,6+9": column facts, each two digits joined by '+', separated by commas. A page's address decodes a '+'
// to a space, so "?bot-errors=7+8" arrives as "7 8" and is taken the same.
std::string SetBotErrors(Options& o, const std::string& f, const std::string& v) {
    std::string wrong = f + " must be column facts like 7+8,6+9 (digits 0 to 9 joined by +), not '" + v + "'";
    std::vector<facts::Fact> list;
    std::size_t start = 0;
    // The test is <= so that an empty piece at the end is still looked at. For "7+8,6+9", of 7
    // characters, the pieces start at 0 and 4, then start becomes 8 and the loop ends. For "7+8,"
    // start becomes 4, equal to the size, and the empty last piece is refused, as is an empty
    // value.
    while (start <= v.size()) {
        std::size_t end = v.find(',', start);
        if (end == std::string::npos) end = v.size();
        const std::string item = v.substr(start, end - start);
        start = end + 1;
        if (item.size() != 3 || (item[1] != '+' && item[1] != ' ') ||
            !std::isdigit(static_cast<unsigned char>(item[0])) || !std::isdigit(static_cast<unsigned char>(item[2])))
            return wrong;
        // Facts gather in a local list, so one bad item rejects the whole value and no half list
        // is kept.
        list.push_back({item[0] - '0', item[2] - '0'});
    }
    o.botErrors = std::move(list);
    return {};
}

std::string SetBotThinkMs(Options& o, const std::string& f, const std::string& v) {
    int ms = 0;
    if (!ParseUnsigned(v, ms) || ms > MAX_BOT_THINK_MS)
        return f + " must be a number of milliseconds from 0 to " + std::to_string(MAX_BOT_THINK_MS) + ", not '" + v +
               "'";
    o.botThinkMs = ms;
    return {};
}

std::string SetExportFacts(Options& o, const std::string& f, const std::string& v) {
    if (v.empty()) return f + " needs a file name";
    o.exportFacts = v;
    return {};
}

// Every option of a run, in the order --help and the manual page list those of the command line.
const std::vector<OptionRule>& Rules() {
    static const std::vector<OptionRule> rules = {
        {{"--data-dir", "DIR",
          "where progress and analytics are kept\n(default: $SUMFALL_DATA_DIR, else the user's data folder)"},
         "",
         nullptr,
         SetDataDir},
        {{"--lang", "en|ru|uz", "language of the texts"}, "lang", nullptr, SetLanguage},
        {{"--window", "WxH", "window size in pixels, each side 200..8192 (default 540x960)"}, "", nullptr, SetWindow},
        {{"--fullscreen", "", "fill the screen"}, "", [](Options& o, bool on) { o.fullscreen = on; }, nullptr},
        {{"--seed", "N", "seed of the random numbers, so a run can be replayed"}, "seed", nullptr, SetSeed},
        {{"--screen", "NAME",
          "first screen (default Scenes/MenuScene): Scenes/MenuScene,\nScenes/StagesScene, Scenes/GameScene, "
          "Scenes/CreditsScene,\nScenes/FactsScene or Scenes/Showcase; the game screen without\n--stage plays the "
          "furthest stage open"},
         "screen",
         nullptr,
         SetScreen},
        {{"--stage", "N", "load stage N (1..16) first"}, "stage", nullptr, SetStage},
        {{"--practice", "",
          "start in practice: sittings of 20 rows of the facts the\nplayer needs most, the wall waiting, nothing lost"},
         "practice",
         [](Options& o, bool on) { o.practice = on; },
         nullptr},
        {{"--autoplay", "", "let the computer play"},
         "autoplay",
         [](Options& o, bool on) { o.autoplay = on; },
         nullptr},
        {{"--bot-errors", "FACTS",
          "with --autoplay: fire a wrong digit first at every cell\nwhose column fact is listed (either order), as in "
          "7+8,6+9"},
         "bot-errors",
         nullptr,
         SetBotErrors},
        {{"--bot-think-ms", "MS",
          "with --autoplay: press a digit MS milliseconds (0..60000)\nafter the launcher stands under its cell, as a "
          "child who\nrecalls the answer in that time"},
         "bot-think-ms",
         nullptr,
         SetBotThinkMs},
        {{"--export-facts", "FILE",
          "write the learning record as CSV to FILE and quit: a "
          "line\na,b,attempts,wrong,median_ms,level,carry_attempts,"
          "carry_wrong\nfor each fact"},
         "",
         nullptr,
         SetExportFacts},
        {{"--frames", "N", "quit after N frames"}, "frames", nullptr, SetFrames},
        {{"--screenshot", "FILE.png", "write the last frame as a picture"}, "", nullptr, SetScreenshot},
        {{"--headless", "", "no window: simulated time, as fast as it goes"},
         "",
         [](Options& o, bool on) { o.headless = on; },
         nullptr},
        {{"--no-ads", "", "never show the house ad"}, "noads", [](Options& o, bool on) { o.noAds = on; }, nullptr},
        {{"--stats", "", "print frame rate and timings once a second"},
         "stats",
         [](Options& o, bool on) { o.stats = on; },
         nullptr},
        {{"--version", "", "print the version and quit"}, "", [](Options& o, bool on) { o.showVersion = on; }, nullptr},
        {{"--help", "", "print this text and quit"}, "", [](Options& o, bool on) { o.showHelp = on; }, nullptr},
        {{"", "N", "engine frames of 1/60 s run per tick of the page (tests)"}, "speed", nullptr, SetSpeed},
        {{"", "", "tick from a 60 Hz timer instead of animation frames (tests)"},
         "timer",
         [](Options& o, bool on) { o.timer = on; },
         nullptr},
        {{"", "", "draw without skipping unchanged canvas settings (tests)"},
         "plaincanvas",
         [](Options& o, bool on) { o.plainCanvas = on; },
         nullptr},
        {{"", "", "paint with WebGL where the browser has it (else Canvas 2D)"},
         "webgl",
         [](Options& o, bool on) { o.webgl = on; },
         nullptr},
    };
    return rules;
}

const OptionRule* FindRule(const std::string& name, bool address) {
    for (const OptionRule& r : Rules()) {
        const std::string_view spelling = address ? r.addressName : r.help.flag;
        // The emptiness test matters because the name can be empty too: the address "?=1" gives an
        // empty name, which would otherwise match --data-dir, the first rule without an address
        // spelling.
        if (!spelling.empty() && spelling == name) return &r;
    }
    return nullptr;
}

}  // namespace

const std::vector<std::string>& ScreenNames() {
    // The game's own screens come first and the showcase last; this is also the order in which the
    // error message of --screen lists them.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all(screens::SCREEN_NAMES.begin(), screens::SCREEN_NAMES.end());
        all.emplace_back(screens::SHOWCASE_SCREEN);
        return all;
    }();
    return names;
}

ParseResult ParseCommandLine(int argc, const char* const* argv) {
    Options options;
    // Starts at 1 to skip the program's name. An option given twice keeps its last value.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i] ? argv[i] : "";
        std::string flag = arg;
        std::optional<std::string> inlineValue;
        // Only arguments starting with two dashes are split, at their first equals sign:
        // --data-dir=a=b gives the flag --data-dir and the value a=b.
        if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            flag = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        const OptionRule* rule = FindRule(flag, false);
        if (!rule) {
            if (arg.rfind('-', 0) == 0) return CommandLineError{"unknown option '" + flag + "'"};
            return CommandLineError{"unexpected argument '" + arg + "'"};
        }
        if (rule->setSwitch) {
            // Unlike in the page address, a switch here cannot be turned off: even --headless=1 is
            // refused.
            if (inlineValue) return CommandLineError{flag + " takes no value"};
            rule->setSwitch(options, true);
            continue;
        }
        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else {
            // A following flag is not a value: "--data-dir --headless" has forgotten the directory.
            if (i + 1 >= argc || !argv[i + 1] || std::string(argv[i + 1]).rfind("--", 0) == 0)
                return CommandLineError{flag + " needs a value"};
            // Moving i past the value keeps the loop from reading it as an argument of its own. A
            // value with a single dash gets this far, so "--seed -5" is refused by SetSeed with a
            // message about numbers.
            value = argv[++i];
        }
        if (std::string problem = rule->setValue(options, flag, value); !problem.empty())
            return CommandLineError{problem};
    }
    // These checks wait until the loop is done, so they hold whichever option came first.
    if (options.practice && options.stage > 0)
        return CommandLineError{"--practice and --stage cannot be used together: practice chooses its own sums"};
    // Naming the game screen together with --practice is allowed, since that is where practice
    // plays anyway.
    if (options.practice && !options.screen.empty() && options.screen != screens::GAME_SCREEN)
        return CommandLineError{"--practice plays on the game screen; it cannot be used with --screen " +
                                options.screen};
    if (options.headless && !options.screenshot.empty())
        return CommandLineError{"--screenshot needs a window to draw pixels; it cannot be used with --headless"};
    return options;
}

AddressOptions ParsePageAddress(const std::string& query) {
    AddressOptions out;
    std::string q = query;
    if (!q.empty() && q.front() == '?') q.erase(0, 1);
    std::size_t start = 0;
    // Empty pieces are skipped, so an empty query, a doubled & or one at the end does no harm.
    while (start <= q.size()) {
        std::size_t end = q.find('&', start);
        if (end == std::string::npos) end = q.size();
        const std::string part = q.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        const std::size_t eq = part.find('=');
        // Names and values are decoded after the split at & and =, so an encoded %26 or %3D stays
        // part of its value. For a bare name eq is npos and substr takes the whole piece.
        const std::string name = Decode(part.substr(0, eq));
        // A bare name has the empty value: on for a switch, a problem for an option that needs a value.
        const std::string value = eq == std::string::npos ? std::string() : Decode(part.substr(eq + 1));
        const OptionRule* rule = FindRule(name, true);
        std::string problem;
        if (!rule) {
            std::string known;
            for (const OptionRule& r : Rules())
                if (!r.addressName.empty()) known.append(known.empty() ? "" : ", ").append(r.addressName);
            problem.append("unknown option '").append(name).append("' (known: ").append(known).append(")");
        } else if (rule->setSwitch) {
            bool on = false;
            problem = ReadSwitch(name, value, on);
            if (problem.empty()) rule->setSwitch(out.options, on);
        } else {
            problem = rule->setValue(out.options, name, value);
        }
        // A problem is noted and reading goes on, so one bad option does not cost the player the
        // others.
        if (!problem.empty()) out.problems.push_back(problem);
    }
    // The command line refuses this pair, but a page still has to start, so the stage wins and
    // practice is switched off.
    if (out.options.practice && out.options.stage > 0) {
        out.problems.push_back("practice and stage cannot be used together; playing stage " +
                               std::to_string(out.options.stage));
        out.options.practice = false;
    }
    return out;
}

// The span looks into a static list, so callers may keep it. Rules without a flag are left out,
// which keeps the address-only options out of the help text.
std::span<const OptionHelp> OptionTable() {
    static const std::vector<OptionHelp> table = [] {
        std::vector<OptionHelp> help;
        for (const OptionRule& r : Rules())
            if (!r.help.flag.empty()) help.push_back(r.help);
        return help;
    }();
    return table;
}

std::string UsageText() {
    constexpr std::size_t TEXT_COLUMN = 23;
    std::string out = "Usage: sumfall [options]\n\n";
    for (const OptionHelp& o : OptionTable()) {
        std::string line = "  " + std::string(o.flag);
        if (!o.value.empty()) line += " " + std::string(o.value);
        // Pads up to column 23: "  --seed N" is 10 characters and gets 13 spaces. A left part
        // longer than 21 gets two spaces and its text starts further right, as with "
        // --screenshot FILE.png" at 23. The test also keeps the unsigned subtraction from wrapping
        // around.
        line.append(line.size() + 2 > TEXT_COLUMN ? 2 : TEXT_COLUMN - line.size(), ' ');
        std::string_view text = o.text;
        for (auto nl = text.find('\n'); nl != std::string_view::npos; nl = text.find('\n')) {
            out += line + std::string(text.substr(0, nl)) + "\n";
            // After the first line the left part is blank, so continued text lines up in the text
            // column. Cutting the printed piece off the view lets the next search start from its
            // front, and the last piece is written after the loop.
            line.assign(TEXT_COLUMN, ' ');
            text.remove_prefix(nl + 1);
        }
        out += line + std::string(text) + "\n";
    }
    return out + "\n" + std::string(VALUE_SPELLING_NOTE) + "\n";
}

}  // namespace sumfall::app
