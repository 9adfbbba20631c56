#pragma once

#include <string>

namespace sumfall::platform {
class Engine;
}

namespace sumfall::app {

// What the player asks of the game before its first screen: from the command line on the desktop, from the
// page's address in the browser.
struct StartRequest {
    std::string language;   // "en", "ru", "uz" or empty for the default
    int stage = 0;          // a stage to load first, or 0
    std::string screen;     // the first screen's name, or empty
    bool practice = false;  // start in practice on the game screen (no stage then)
};

struct Started {
    std::string screen;   // the screen built
    std::string problem;  // what was refused, or empty
};

// The one start-up path of the desktop and the browser, once the engine and its services stand: registers the
// game's screens (beside any the caller registered), picks the first screen (the one asked for, else the game
// screen when a stage is asked for, else the menu), applies the language and the stage, and builds it. A screen
// the engine does not know is refused: the default is built, and `problem` says why, for the caller to report
// in its own way.
Started StartGame(platform::Engine& engine, const StartRequest& request);

}  // namespace sumfall::app
