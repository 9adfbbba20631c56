#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace sumfall::app {

// What the player or a script asked for on the command line.
struct Options {
    std::string dataDir;   // empty: the usual place
    std::string language;  // empty, "en", "ru" or "uz"
    int windowWidth = 540;
    int windowHeight = 960;
    bool fullscreen = false;
    std::optional<std::uint64_t> seed;
    std::string screen;  // empty: the main menu
    int stage = 0;       // 0: none asked for; else 1..16
    bool autoplay = false;
    std::optional<std::uint64_t> frames;
    std::string screenshot;
    bool headless = false;
    bool noAds = false;
    bool stats = false;
    bool showVersion = false;
    bool showHelp = false;
};

// Why the command line was refused, in a form fit to print after "sumfall: ".
struct CommandLineError {
    std::string message;
};

using ParseResult = std::variant<Options, CommandLineError>;

[[nodiscard]] ParseResult ParseCommandLine(int argc, const char* const* argv);

// The screens --screen may name, in the order the usage lists them.
[[nodiscard]] const std::vector<std::string>& ScreenNames();

// The usage text printed by --help and after a refused command line.
[[nodiscard]] std::string UsageText();

inline constexpr int MIN_WINDOW_SIDE = 200;
inline constexpr int MAX_WINDOW_SIDE = 8192;
inline constexpr int STAGE_COUNT = 16;

}  // namespace sumfall::app
