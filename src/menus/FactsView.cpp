#include "menus/FactsView.h"

#include <algorithm>
#include <cstdint>

#include "facts/FactRecord.h"

namespace sumfall {

namespace {

// The median as the record takes it: the mean of the middle two of an even count.
int Median(std::vector<int> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// The figures of a + b and b + a together (x and y are the same fact for a double).
FactsView::Cell PairCell(const facts::FactRecord& record, const facts::FactStats& x, const facts::FactStats& y,
                         bool twoOrders) {
    FactsView::Cell c;
    c.attempts = x.attempts + (twoOrders ? y.attempts : 0);
    c.firstTries = x.firstTries + (twoOrders ? y.firstTries : 0);
    c.firstTryRight = x.firstTryRight + (twoOrders ? y.firstTryRight : 0);
    std::vector<int> times = x.recentMs;
    if (twoOrders) times.insert(times.end(), y.recentMs.begin(), y.recentMs.end());
    // The record keeps the times behind each order's median; without them (an old file), the slower median.
    c.medianMs = !times.empty() ? Median(std::move(times)) : std::max(x.medianMs, twoOrders ? y.medianMs : 0);
    const std::int64_t seen = std::max(x.lastSeenMs, twoOrders ? y.lastSeenMs : 0);
    c.lastSeenDay = c.attempts > 0 ? record.DayOf(seen) : -1;
    // The pair shares its level, and the order answered last holds it: the record copies it from there.
    const facts::FactStats& last = twoOrders && y.lastSeenMs > x.lastSeenMs ? y : x;
    c.level = std::clamp(static_cast<int>(last.level), 0, FactsView::LEVELS - 1);
    // Tried is never new, whatever a file says: a parent must not read an answered sum as untouched.
    if (c.attempts > 0 && c.level == static_cast<int>(facts::FactLevel::New))
        c.level = static_cast<int>(facts::FactLevel::NeedsWork);
    return c;
}

}  // namespace

FactsView FactsView::Of(const facts::FactRecord& record) {
    FactsView view;
    const auto& all = record.AllStats();
    for (int a = 0; a < 10; ++a)
        for (int b = a; b < 10; ++b) {
            const auto i = static_cast<std::size_t>(a) * 10 + static_cast<std::size_t>(b);
            const auto j = static_cast<std::size_t>(b) * 10 + static_cast<std::size_t>(a);
            const Cell pair = PairCell(record, all[i], all[j], a != b);
            view.cells[i] = pair;
            view.cells[j] = pair;
            if (pair.level == static_cast<int>(facts::FactLevel::NeedsWork)) view.needsWork.push_back(a * 10 + b);
        }
    const auto weaker = [&view](int x, int y) {
        const Cell& p = view.cells[static_cast<std::size_t>(x)];
        const Cell& q = view.cells[static_cast<std::size_t>(y)];
        // p's share below q's: p.right / p.tries < q.right / q.tries, without a division; none tried counts as 0.
        const long long lhs = static_cast<long long>(p.firstTryRight) * std::max(1, q.firstTries);
        const long long rhs = static_cast<long long>(q.firstTryRight) * std::max(1, p.firstTries);
        if (lhs != rhs) return lhs < rhs;
        if (p.attempts != q.attempts) return p.attempts > q.attempts;
        return x < y;
    };
    std::sort(view.needsWork.begin(), view.needsWork.end(), weaker);
    view.mastered = static_cast<int>(std::count_if(view.cells.begin(), view.cells.end(), [](const Cell& c) {
        return c.level == static_cast<int>(facts::FactLevel::Mastered);
    }));

    view.today = record.Today();
    // The record gives its last days oldest first ending today; any it does not give stay empty days before them.
    const std::vector<facts::DayStats> days = record.LastDays();
    const std::size_t n = std::min<std::size_t>(days.size(), DAYS);
    for (std::size_t i = 0; i < DAYS; ++i) view.days[i].day = view.today - static_cast<int>(DAYS - 1 - i);
    for (std::size_t k = 0; k < n; ++k) {
        const facts::DayStats& d = days[days.size() - n + k];
        Day& out = view.days[DAYS - n + k];
        out = {d.day, d.rowsSolved, d.attempts, d.wrong, d.medianMs, d.firstTries, d.firstTryRight};
    }
    view.thresholdMs = record.ThresholdMs();
    return view;
}

}  // namespace sumfall
