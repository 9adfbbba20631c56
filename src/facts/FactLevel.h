#pragma once

#include <optional>
#include <string_view>

namespace sumfall::facts {

// How well a column fact is known, lowest first. A right answer within the threshold moves a fact up one, a
// right but slow one keeps it, a wrong one moves it down one.
enum class FactLevel { New, Learning, Growing, Strong, Mastered };

inline constexpr int FACT_LEVEL_COUNT = 5;

// The level as the record and the CSV write it: "new", "learning", "growing", "strong", "mastered".
[[nodiscard]] std::string_view LevelName(FactLevel level);
// The level of a word LevelName gives; nothing for any other text.
[[nodiscard]] std::optional<FactLevel> ParseLevel(std::string_view word);

// The ladder: the level after one answer. A right answer counts as recalled only when it came first at its
// cell (no wrong digit before it) and within the threshold.
[[nodiscard]] FactLevel NextLevel(FactLevel level, bool right, bool recalled);

}  // namespace sumfall::facts
