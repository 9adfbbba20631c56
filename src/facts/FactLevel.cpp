/*
 * Turns levels into their saved words and back through one table, and moves a level one step after
 * an answer without passing either end.
 */
#include "facts/FactLevel.h"

#include <algorithm>
#include <array>

namespace sumfall::facts {

namespace {
// The order must match FactLevel, since a level's number is its index here.
constexpr std::array<std::string_view, FACT_LEVEL_COUNT> NAMES = {"new", "learning", "growing", "strong", "mastered"};
}

std::string_view LevelName(FactLevel level) {
    const auto i = static_cast<std::size_t>(level);
    return i < NAMES.size() ? NAMES[i] : std::string_view("new");
}

std::optional<FactLevel> ParseLevel(std::string_view word) {
    for (std::size_t i = 0; i < NAMES.size(); ++i)
        if (NAMES[i] == word) return static_cast<FactLevel>(i);
    return std::nullopt;
}

FactLevel NextLevel(FactLevel level, bool right, bool recalled) {
    const int i = static_cast<int>(level);
    if (!right) return static_cast<FactLevel>(std::max(0, i - 1));
    if (!recalled) return level;
    return static_cast<FactLevel>(std::min(FACT_LEVEL_COUNT - 1, i + 1));
}

}  // namespace sumfall::facts
