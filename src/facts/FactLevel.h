#pragma once

#include <optional>
#include <string_view>

namespace sumfall::facts {

// How well a column fact is known, lowest first. New: never tried. Needs work: tried, and its first tries are
// more often wrong than a known fact's. Learning: answered right at first try, however slowly. Growing,
// strong, mastered: quick first tries on separate days (FactRecord says when a fact moves).
enum class FactLevel { New, NeedsWork, Learning, Growing, Strong, Mastered };

inline constexpr int FACT_LEVEL_COUNT = 6;

// The level as the record and the CSV write it: "new", "needs_work", "learning", "growing", "strong", "mastered".
[[nodiscard]] std::string_view LevelName(FactLevel level);
// The level of a word LevelName gives; nothing for any other text.
[[nodiscard]] std::optional<FactLevel> ParseLevel(std::string_view word);

}  // namespace sumfall::facts
