#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "facts/FactLevel.h"
#include "facts/FactRecord.h"

namespace sumfall {

// What the Facts screen shows, taken out of the player's record once when the screen is built, so the drawing
// never reaches into the record while it runs.
struct FactsView {
    // The steps of a fact, weakest first; the order is the order of the legend and of the colours.
    static constexpr int LEVELS = facts::FACT_LEVEL_COUNT;
    static constexpr int DAYS = 14;
    // The most sums the summary line names as needing work.
    static constexpr int NAMED_WEAK = 3;

    // A cell's figures are its pair's: a + b and b + a together, as a parent thinks of "7 + 8". Both cells of a
    // pair hold the same figures.
    struct Cell {
        int level = 0;          // 0 new, 1 needs work .. 5 mastered
        int attempts = 0;       // every answer, right or wrong, second tries among them
        int firstTries = 0;     // the first answers at a cell
        int firstTryRight = 0;  // the right ones among them
        int medianMs = 0;       // of the recent right first tries; 0 when none
        int lastSeenDay = -1;   // day number (days since 1970-01-01); -1 never seen
        // The share of first tries answered right, in whole percent; -1 before the first.
        [[nodiscard]] int FirstTryPercent() const {
            // Wide enough for the largest counts a record holds.
            return firstTries > 0 ? static_cast<int>((std::int64_t{firstTryRight} * 100 + firstTries / 2) / firstTries)
                                  : -1;
        }
    };
    struct Day {
        int day = 0;  // day number
        int rowsSolved = 0;
        int attempts = 0;
        int wrong = 0;
        int medianMs = 0;  // 0 when no right answer that day
        int firstTries = 0;
        int firstTryRight = 0;  // the chart's "right": first tries only, as the cells' detail
    };

    std::array<Cell, 100> cells{};  // a * 10 + b
    std::array<Day, DAYS> days{};   // oldest first; the last is today
    int today = 0;
    int thresholdMs = 3000;
    // The cells at mastered, of the hundred.
    int mastered = 0;
    // The pairs at needs work (a * 10 + b, a <= b), weakest first: the lowest first-try share, then the most tried.
    std::vector<int> needsWork;

    // The record's figures as of now: its facts, its last days and its threshold.
    [[nodiscard]] static FactsView Of(const facts::FactRecord& record);
};

// The text keys of the levels, in level order.
inline constexpr std::array<const char*, FactsView::LEVELS> FACT_LEVEL_KEYS = {
    "level_new", "level_needs_work", "level_learning", "level_growing", "level_strong", "level_mastered"};
// The mark drawn on a cell of each level, so the map reads without its colours; an untried cell stays bare.
inline constexpr std::array<const char*, FactsView::LEVELS> FACT_LEVEL_MARKS = {
    "", "mark_cross", "mark_dot", "mark_triangle", "mark_square", "mark_star"};
// The cell colours: dark blue, red, violet, orange, teal, gold. Each is at least 10 L* lighter than the one before,
// so the levels also differ by brightness alone (and the red of needs work stands off the dark blue of new).
inline constexpr std::array<unsigned, FactsView::LEVELS> FACT_LEVEL_COLORS = {0x243266, 0xA82A24, 0xA85AA8,
                                                                              0xCF7E26, 0x45C4B0, 0xF5D040};
// The choices of the recall threshold: the record's own list.
inline constexpr const auto& FACT_THRESHOLDS_MS = facts::THRESHOLDS_MS;

}  // namespace sumfall
