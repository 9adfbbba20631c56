#include "app/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <map>

#include "screens/Screens.h"
#include "screens/ShowcaseScreen.h"

namespace sumfall::app {

namespace {

// Digits only: no sign, no spaces, no hex, nothing after the number.
template <class T>
bool ParseUnsigned(const std::string& text, T& out) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseWindow(const std::string& text, int& w, int& h) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    return ParseUnsigned(text.substr(0, x), w) && ParseUnsigned(text.substr(x + 1), h);
}

bool EndsWithPng(const std::string& path) {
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

using ValueHandler = std::function<std::string(Options&, const std::string& flag, const std::string& value)>;
using SwitchHandler = std::function<void(Options&)>;

const std::map<std::string, ValueHandler>& ValueFlags() {
    static const std::map<std::string, ValueHandler> flags = {
        {"--data-dir",
         [](Options& o, const std::string& f, const std::string& v) -> std::string {
             if (v.empty()) return f + " needs a directory";
             o.dataDir = v;
             return {};
         }},
        {"--lang",
         [](Options& o, const std::string& f, const std::string& v) -> std::string {
             if (v != "en" && v != "ru" && v != "uz") return f + " must be en, ru or uz, not '" + v + "'";
             o.language = v;
             return {};
         }},
        {"--window",
         [](Options& o, const std::string& f, const std::string& v) -> std::string {
             int w = 0, h = 0;
             if (!ParseWindow(v, w, h)) return f + " must look like 540x960, not '" + v + "'";
             if (w < MIN_WINDOW_SIDE || w > MAX_WINDOW_SIDE || h < MIN_WINDOW_SIDE || h > MAX_WINDOW_SIDE)
                 return f + " sides must be from " + std::to_string(MIN_WINDOW_SIDE) + " to " +
                        std::to_string(MAX_WINDOW_SIDE) + " pixels, not '" + v + "'";
             o.windowWidth = w;
             o.windowHeight = h;
             return {};
         }},
        {"--seed",
         [](Options& o, const std::string& f, const std::string& v) -> std::string {
             std::uint64_t seed = 0;
             if (!ParseUnsigned(v, seed))
                 return f + " must be a whole number from 0 to 18446744073709551615, not '" + v + "'";
             o.seed = seed;
             return {};
         }},
        {"--screen",
         [](Options& o, const std::string& f, const std::string& v) -> std::string {
             const auto& names = ScreenNames();
             if (std::find(names.begin(), names.end(), v) == names.end())
                 return f + " must be one of " + Joined(names) + ", not '" + v + "'";
             o.screen = v;
             return {};
         }},
        {"--stage",
         [](Options& o, const std::string& f, const std::string& v) -> std::string {
             int stage = 0;
             if (!ParseUnsigned(v, stage) || stage < 1 || stage > STAGE_COUNT)
                 return f + " must be a stage from 1 to " + std::to_string(STAGE_COUNT) + ", not '" + v + "'";
             o.stage = stage;
             return {};
         }},
        {"--frames",
         [](Options& o, const std::string& f, const std::string& v) -> std::string {
             std::uint64_t n = 0;
             if (!ParseUnsigned(v, n) || n == 0) return f + " must be a whole number of at least 1, not '" + v + "'";
             o.frames = n;
             return {};
         }},
        {"--screenshot",
         [](Options& o, const std::string& f, const std::string& v) -> std::string {
             if (!EndsWithPng(v)) return f + " needs a file name ending in .png, not '" + v + "'";
             o.screenshot = v;
             return {};
         }},
    };
    return flags;
}

const std::map<std::string, SwitchHandler>& SwitchFlags() {
    static const std::map<std::string, SwitchHandler> flags = {
        {"--fullscreen", [](Options& o) { o.fullscreen = true; }},
        {"--autoplay", [](Options& o) { o.autoplay = true; }},
        {"--headless", [](Options& o) { o.headless = true; }},
        {"--no-ads", [](Options& o) { o.noAds = true; }},
        {"--stats", [](Options& o) { o.stats = true; }},
        {"--version", [](Options& o) { o.showVersion = true; }},
        {"--help", [](Options& o) { o.showHelp = true; }},
    };
    return flags;
}

}  // namespace

const std::vector<std::string>& ScreenNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all(screens::SCREEN_NAMES.begin(), screens::SCREEN_NAMES.end());
        all.emplace_back(screens::SHOWCASE_SCREEN);
        return all;
    }();
    return names;
}

ParseResult ParseCommandLine(int argc, const char* const* argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i] ? argv[i] : "";
        std::string flag = arg;
        std::optional<std::string> inlineValue;
        if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            flag = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        if (auto s = SwitchFlags().find(flag); s != SwitchFlags().end()) {
            if (inlineValue) return CommandLineError{flag + " takes no value"};
            s->second(options);
            continue;
        }
        auto v = ValueFlags().find(flag);
        if (v == ValueFlags().end()) {
            if (arg.rfind("-", 0) == 0) return CommandLineError{"unknown option '" + flag + "'"};
            return CommandLineError{"unexpected argument '" + arg + "'"};
        }
        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else {
            // A following flag is not a value: "--data-dir --headless" has forgotten the directory.
            if (i + 1 >= argc || !argv[i + 1] || std::string(argv[i + 1]).rfind("--", 0) == 0)
                return CommandLineError{flag + " needs a value"};
            value = argv[++i];
        }
        if (std::string problem = v->second(options, flag, value); !problem.empty()) return CommandLineError{problem};
    }
    if (options.headless && !options.screenshot.empty())
        return CommandLineError{"--screenshot needs a window to draw pixels; it cannot be used with --headless"};
    return options;
}

std::span<const OptionHelp> OptionTable() {
    static constexpr OptionHelp table[] = {
        {"--data-dir", "DIR",
         "where progress and analytics are kept\n(default: $SUMFALL_DATA_DIR, else the user's data folder)"},
        {"--lang", "en|ru|uz", "language of the texts"},
        {"--window", "WxH", "window size in pixels, each side 200..8192 (default 540x960)"},
        {"--fullscreen", "", "fill the screen"},
        {"--seed", "N", "seed of the random numbers, so a run can be replayed"},
        {"--screen", "NAME",
         "first screen (default Scenes/MenuScene): Scenes/MenuScene,\nScenes/StagesScene, Scenes/GameScene, Scenes/CreditsScene or\nScenes/Showcase; the game screen without --stage plays the\nfurthest stage open"},
        {"--stage", "N", "load stage N (1..16) first"},
        {"--autoplay", "", "let the computer play"},
        {"--frames", "N", "quit after N frames"},
        {"--screenshot", "FILE.png", "write the last frame as a picture"},
        {"--headless", "", "no window: simulated time, as fast as it goes"},
        {"--no-ads", "", "never show the house ad"},
        {"--stats", "", "print frame rate and timings once a second"},
        {"--version", "", "print the version and quit"},
        {"--help", "", "print this text and quit"},
    };
    return table;
}

std::string UsageText() {
    constexpr std::size_t TEXT_COLUMN = 23;
    std::string out = "Usage: sumfall [options]\n\n";
    for (const OptionHelp& o : OptionTable()) {
        std::string line = "  " + std::string(o.flag);
        if (!o.value.empty()) line += " " + std::string(o.value);
        line.append(line.size() + 2 > TEXT_COLUMN ? 2 : TEXT_COLUMN - line.size(), ' ');
        std::string_view text = o.text;
        for (auto nl = text.find('\n'); nl != std::string_view::npos; nl = text.find('\n')) {
            out += line + std::string(text.substr(0, nl)) + "\n";
            line.assign(TEXT_COLUMN, ' ');
            text.remove_prefix(nl + 1);
        }
        out += line + std::string(text) + "\n";
    }
    return out + "\n" + std::string(VALUE_SPELLING_NOTE) + "\n";
}

}  // namespace sumfall::app
