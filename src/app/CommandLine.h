#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "facts/FactRecord.h"
#include "game/Game.h"

namespace sumfall::app {

// What the player or a script asked for, on the command line or in the page's address: one table of options
// serves both, each option spelled "--name" on the one and "name" on the other (see CommandLine.cpp).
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
    std::optional<std::uint64_t> frames;  // quit after this many frames (a page stops, keeping its last picture)
    std::string screenshot;
    bool headless = false;
    bool noAds = false;
    bool stats = false;
    bool showVersion = false;
    bool showHelp = false;
    // The page's address only. 0: real time, one engine frame per animation frame; N: a test run, N engine
    // frames of 1/60 s of simulated time per tick.
    int speed = 0;
    // The page's address only: ticks from a 60 Hz timer instead of the animation clock (a headless browser's
    // virtual time advances timers, but gives only a few animation frames).
    bool timer = false;
    // The page's address only, for tests: draw without skipping canvas settings that did not change, to compare
    // with the usual drawing.
    bool plainCanvas = false;
    // The page's address only: paint with WebGL where the browser has it, instead of Canvas 2D.
    bool webgl = false;
    // Start in practice, on the game screen.
    bool practice = false;
    // The bot fires a wrong digit first at every cell whose column fact is one of these.
    std::vector<facts::Fact> botErrors;
    // The bot's recall time: it presses a digit this many ms after its launcher stands under the cell.
    std::optional<int> botThinkMs;
    // Write the learning record as CSV to this file and quit.
    std::string exportFacts;
};

// Why the command line was refused, in a form fit to print after "sumfall: ".
struct CommandLineError {
    std::string message;
};

using ParseResult = std::variant<Options, CommandLineError>;

// Refuses the whole command line at its first fault: a player who typed it can type it again.
[[nodiscard]] ParseResult ParseCommandLine(int argc, const char* const* argv);

// The options of a page's address, and what was wrong with it, one message each; those options keep their
// defaults, since a page has no one to refuse.
struct AddressOptions {
    Options options;
    std::vector<std::string> problems;
};

// From location.search, with or without its leading '?': name=value pairs joined by '&', form-encoded.
[[nodiscard]] AddressOptions ParsePageAddress(const std::string& query);

// The screens --screen may name, in the order the usage lists them.
[[nodiscard]] const std::vector<std::string>& ScreenNames();

// One option as --help and the manual page describe it.
struct OptionHelp {
    std::string_view flag;   // "--data-dir"
    std::string_view value;  // the name of its value ("DIR"); empty for a switch
    std::string_view text;   // what it does; after a '\n', a further detail
};

// Every option of the command line, in the order --help and the manual page list them.
[[nodiscard]] std::span<const OptionHelp> OptionTable();

// Said after the options by --help and the manual page.
inline constexpr std::string_view VALUE_SPELLING_NOTE = "Options taking a value also accept --option=value.";

// The usage text printed by --help and after a refused command line, made from OptionTable().
[[nodiscard]] std::string UsageText();

inline constexpr int MIN_WINDOW_SIDE = 200;
inline constexpr int MAX_WINDOW_SIDE = 8192;
inline constexpr int STAGE_COUNT = Game::STAGE_COUNT;
inline constexpr int MAX_SPEED = 1000;
inline constexpr int MAX_BOT_THINK_MS = 60000;

}  // namespace sumfall::app
