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

// The rows of practice: each one an equation built around the fact the schedule wants now, a weak or new one
// in every FactSchedule::WEAK_EVERY rows and known ones due for review between them (or, in a review, the
// known facts seen longest ago). A fact with no carry due gets a sum of its own ("3 + 4 = ?", "7 + 8 = 1?");
// one whose carries are due sits in the tens of a two-column sum whose ones carry ("47 + 38 = ??"). Only the
// digits of the chosen fact's column are hidden.
class PracticeRows {
public:
    static constexpr int ROW_LENGTH = 15;
    // About as many rows as the wall holds above the lowest: their facts are not answered yet, so they are
    // not dealt again while others are wanted.
    static constexpr int ROWS_AHEAD = 6;

    explicit PracticeRows(const FactRecord& record, bool review = false) : record_(record), review_(review) {}

    // The next row of ROW_LENGTH cells, drawn with random.
    [[nodiscard]] std::vector<RowCell> Next(std::int64_t nowMs, platform::Random& random);

    // The fact the last row was built around (empty before the first row).
    [[nodiscard]] const std::vector<Fact>& Focus() const { return focus_; }
    // The facts hidden in the rows dealt lately (about those on the wall), the latest first, each once: what
    // practice is working on now, for the line that shows it.
    [[nodiscard]] std::vector<Fact> OnTheWall() const;
    // How many hidden cells of each fact the rows have held.
    [[nodiscard]] const std::array<int, FACT_COUNT>& Served() const { return served_; }
    [[nodiscard]] int RowsDealt() const { return dealt_; }
    [[nodiscard]] bool Review() const { return review_; }

private:
    // Whether the fact's carries want practice now: tried with a carry less than without, or slipped more often.
    [[nodiscard]] bool CarryDue(Fact fact) const;

    const FactRecord& record_;
    bool review_ = false;
    int dealt_ = 0;
    std::vector<Fact> focus_;
    std::array<int, FACT_COUNT> served_{};
    std::deque<std::vector<Fact>> recent_;
};

}  // namespace sumfall::facts
