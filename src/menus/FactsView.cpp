#include "menus/FactsView.h"

#include <algorithm>
#include <cstdint>

#include "facts/FactRecord.h"

namespace sumfall {

namespace {

constexpr std::int64_t DAY_MS = 24LL * 60 * 60 * 1000;

// The player's day of a moment of the record's clock, as the record counts its days.
int DayOf(std::int64_t ms, int offsetSeconds) {
    const std::int64_t local = ms + static_cast<std::int64_t>(offsetSeconds) * 1000;
    return static_cast<int>(local >= 0 ? local / DAY_MS : (local - DAY_MS + 1) / DAY_MS);
}

}  // namespace

FactsView FactsView::Of(const facts::FactRecord& record) {
    FactsView view;
    const int offset = record.Clock().UtcOffsetSeconds();
    for (int i = 0; i < facts::FACT_COUNT; ++i) {
        const facts::FactStats& s = record.AllStats()[static_cast<std::size_t>(i)];
        Cell& c = view.cells[static_cast<std::size_t>(i)];
        c.level = static_cast<int>(s.level);
        c.attempts = s.attempts;
        c.wrong = s.wrong;
        c.medianMs = s.medianMs;
        c.lastSeenDay = s.attempts > 0 ? DayOf(s.lastSeenMs, offset) : -1;
    }
    view.today = record.Today();
    // The record gives its last days oldest first ending today; any it does not give stay empty days before them.
    const std::vector<facts::DayStats> days = record.LastDays();
    const std::size_t n = std::min<std::size_t>(days.size(), DAYS);
    for (std::size_t i = 0; i < DAYS; ++i) view.days[i].day = view.today - static_cast<int>(DAYS - 1 - i);
    for (std::size_t k = 0; k < n; ++k) {
        const facts::DayStats& d = days[days.size() - n + k];
        Day& out = view.days[DAYS - n + k];
        out = {d.day, d.rowsSolved, d.attempts, d.wrong, d.medianMs};
    }
    view.thresholdMs = record.ThresholdMs();
    return view;
}

}  // namespace sumfall
