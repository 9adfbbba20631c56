#pragma once

#include <array>
#include <string>

#include "facts/FactLevel.h"
#include "facts/FactRecord.h"

namespace sumfall {

// What the Facts screen shows, taken out of the player's record once when the screen is built, so the drawing
// never reaches into the record while it runs.
struct FactsView {
    // The steps of a fact, weakest first; the order is the order of the legend and of the colours.
    static constexpr int LEVELS = facts::FACT_LEVEL_COUNT;
    static constexpr int DAYS = 14;

    struct Cell {
        int level = 0;     // 0 new, 1 needs work .. 5 mastered
        int attempts = 0;  // right and wrong
        int wrong = 0;
        int medianMs = 0;      // of the right answers; 0 when none
        int lastSeenDay = -1;  // day number (days since 1970-01-01); -1 never seen
    };
    struct Day {
        int day = 0;  // day number
        int rowsSolved = 0;
        int attempts = 0;
        int wrong = 0;
        int medianMs = 0;  // 0 when no right answer that day
    };

    std::array<Cell, 100> cells{};  // a * 10 + b
    std::array<Day, DAYS> days{};   // oldest first; the last is today
    int today = 0;
    int thresholdMs = 3000;

    // The record's figures as of now: its facts, its last days and its threshold.
    [[nodiscard]] static FactsView Of(const facts::FactRecord& record);
};

// The text keys of the levels, in level order.
inline constexpr std::array<const char*, FactsView::LEVELS> FACT_LEVEL_KEYS = {
    "level_new", "level_needs_work", "level_learning", "level_growing", "level_strong", "level_mastered"};
// The mark drawn on a cell of each level, so the map reads without its colours.
inline constexpr std::array<const char*, FactsView::LEVELS> FACT_LEVEL_MARKS = {
    "", "mark_cross", "mark_dot", "mark_triangle", "mark_square", "mark_star"};
// The cell colours, dark blue to gold, each lighter than the one before (they also differ in brightness).
inline constexpr std::array<unsigned, FactsView::LEVELS> FACT_LEVEL_COLORS = {0x243266, 0xC8372D, 0x8E3B5A,
                                                                              0xC0762A, 0x3E9E63, 0xF2C230};
// The choices of the recall threshold: the record's own list.
inline constexpr const auto& FACT_THRESHOLDS_MS = facts::THRESHOLDS_MS;

}  // namespace sumfall
