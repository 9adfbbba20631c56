#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/Services.h"

#include "equations/RowCell.h"
#include "facts/ColumnFacts.h"
#include "facts/FactRecord.h"

namespace sumfall::facts {

// The rows of practice: each one an equation built around the facts the schedule wants now. A fact with no
// carry due gets a sum of its own ("3 + 4 = ?", "7 + 8 = 1?"); one whose carries are due sits in the tens of a
// two-column sum whose ones carry ("47 + 38 = ??"). Only the digits of the wanted facts are hidden.
class PracticeRows {
public:
    static constexpr int ROW_LENGTH = 15;
    // The facts one row is chosen among, most wanted first.
    static constexpr int FOCUS_SIZE = 3;
    // About as many rows as the wall holds above the lowest: their facts are not answered yet, so they are
    // not dealt again while others are wanted.
    static constexpr int ROWS_AHEAD = 6;

    explicit PracticeRows(const FactRecord& record) : record_(record) {}

    // The next row of ROW_LENGTH cells, drawn with random.
    [[nodiscard]] std::vector<RowCell> Next(std::int64_t nowMs, platform::Random& random);

    // The facts the last row was chosen among.
    [[nodiscard]] const std::vector<Fact>& Focus() const { return focus_; }
    // The facts hidden in the rows dealt lately (about those on the wall), the latest first, each once: what
    // practice is working on now, for the line that shows it.
    [[nodiscard]] std::vector<Fact> OnTheWall() const;
    // How many hidden cells of each fact the rows have held.
    [[nodiscard]] const std::array<int, FACT_COUNT>& Served() const { return served_; }

private:
    // Whether the fact's carries want practice now: tried with a carry less than without, or wrong more often.
    [[nodiscard]] bool CarryDue(Fact fact) const;

    const FactRecord& record_;
    std::vector<Fact> focus_;
    std::array<int, FACT_COUNT> served_{};
    std::deque<std::vector<Fact>> recent_;
};

}  // namespace sumfall::facts
