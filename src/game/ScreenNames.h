#pragma once

#include <array>

// The names the screens are registered and loaded by. They live at the bottom of the game, beside its state, so
// that every part that changes screen (menus, the game screen's controller, the bot, the app) names them from
// here, while only the screens layer builds them.
namespace sumfall::screens {

inline constexpr const char* MENU_SCREEN = "Scenes/MenuScene";
inline constexpr const char* STAGES_SCREEN = "Scenes/StagesScene";
inline constexpr const char* GAME_SCREEN = "Scenes/GameScene";
inline constexpr const char* CREDITS_SCREEN = "Scenes/CreditsScene";
// How well each sum a + b is known, the last days' play, and the way into practice (which returns there).
inline constexpr const char* FACTS_SCREEN = "Scenes/FactsScene";
// Every name of the game's own screens.
inline constexpr std::array<const char*, 5> SCREEN_NAMES = {MENU_SCREEN, STAGES_SCREEN, GAME_SCREEN, CREDITS_SCREEN,
                                                            FACTS_SCREEN};

// The engine's showcase, registered only when asked for.
inline constexpr const char* SHOWCASE_SCREEN = "Scenes/Showcase";

}  // namespace sumfall::screens
