/*
 * Converts levels to their saved words and back through one table indexed by the level's number.
 */
#include "facts/FactLevel.h"

#include <array>

namespace sumfall::facts {

namespace {
// Must keep the enum's order, or saved words would read back as other levels.
constexpr std::array<std::string_view, FACT_LEVEL_COUNT> NAMES = {"new",     "needs_work", "learning",
                                                                  "growing", "strong",     "mastered"};
}

std::string_view LevelName(FactLevel level) {
    const auto i = static_cast<std::size_t>(level);
    // A value outside the table reads as new.
    return i < NAMES.size() ? NAMES[i] : std::string_view("new");
}

std::optional<FactLevel> ParseLevel(std::string_view word) {
    for (std::size_t i = 0; i < NAMES.size(); ++i)
        if (NAMES[i] == word) return static_cast<FactLevel>(i);
    return std::nullopt;
}

}  // namespace sumfall::facts
