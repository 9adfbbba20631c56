// The rows practice deals: true equations whose hidden digits are the facts the schedule wants.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/SeededRandom.h"

#include "facts/ColumnFacts.h"
#include "facts/FactLadder.h"
#include "facts/FactRecord.h"
#include "facts/FactSchedule.h"
#include "facts/PracticeRows.h"
#include "facts/RecordFixture.h"

namespace sumfall::facts {
namespace {

std::string Text(const std::vector<RowCell>& row) {
    std::string s;
    for (const RowCell& c : row) s += c.isDisplayed ? static_cast<char>(c.symbol) : '?';
    return s;
}

struct Dealt {
    std::vector<RowCell> row;
    std::vector<ColumnFact> hidden;
    int sumDigits = 0;
};

// Deals one row and takes it apart again with DecomposeRow, so the checks rest on the row's own
// symbols and not on what PracticeRows says it dealt. The result has one entry per cell, empty
// where the cell is no digit of the sum.
Dealt Deal(PracticeRows& rows, std::int64_t now, platform::Random& random) {
    Dealt d;
    d.row = rows.Next(now, random);
    const auto facts = DecomposeRow(std::span<const RowCell>(d.row));
    for (std::size_t i = 0; i < d.row.size(); ++i) {
        if (facts[i]) ++d.sumDigits;
        if (!d.row[i].isDisplayed) {
            EXPECT_TRUE(facts[i]) << "only digits of the sum are hidden: " << Text(d.row);
            // EXPECT does not stop the test, so an empty entry must be kept from being
            // dereferenced.
            if (facts[i]) d.hidden.push_back(*facts[i]);
        }
    }
    return d;
}

TEST(PracticeRowsTest, EveryRowIsATrueSumHidingTheWantedFactsWithTheBlankEdgesOfAWallRow) {
    auto clock = std::make_shared<ManualFactClock>(1'750'000'000'000);
    FactRecord record(clock);
    PracticeRows rows(record);
    platform::SeededRandom random(11);
    for (int n = 0; n < 3000; ++n) {
        const Dealt d = Deal(rows, clock->NowMs(), random);
        ASSERT_EQ(d.row.size(), static_cast<std::size_t>(PracticeRows::ROW_LENGTH));
        EXPECT_EQ(d.row.front().symbol, u' ');
        EXPECT_EQ(d.row.back().symbol, u' ');
        ASSERT_GT(d.sumDigits, 0) << Text(d.row);
        ASSERT_FALSE(d.hidden.empty()) << Text(d.row);
        for (const ColumnFact& c : d.hidden) {
            bool inFocus = false;
            for (const Fact& f : rows.Focus()) inFocus = inFocus || f == c.fact;
            EXPECT_TRUE(inFocus) << Text(d.row);
        }
        // Answer like a child who knows it all but 7 + 8 (nor 8 + 7), and a little time passes.
        for (const ColumnFact& c : d.hidden) {
            const bool knows = !(c.fact == Fact{7, 8} || c.fact == Fact{8, 7});
            if (!knows) record.RecordAttempt(c.fact, c.carry, false, 4000, PRACTICE_SOURCE);
            record.RecordAttempt(c.fact, c.carry, true, 900, PRACTICE_SOURCE, !knows);
        }
        clock->Advance(5 * 60'000);  // ten days over the run: the table is brought in day by day
    }
    // The weak pair is served far more often than the typical other pair.
    std::vector<int> others;
    for (int a = 0; a < 10; ++a)
        for (int b = a; b < 10; ++b) {
            const int n = rows.Served()[static_cast<std::size_t>(Fact{a, b}.Index())] +
                          (a == b ? 0 : rows.Served()[static_cast<std::size_t>(Fact{b, a}.Index())]);
            if (!(a == 7 && b == 8) && n > 0) others.push_back(n);
        }
    std::sort(others.begin(), others.end());
    ASSERT_EQ(others.size(), 54u) << "the whole table was brought in";
    const int weak = rows.Served()[static_cast<std::size_t>(Fact{7, 8}.Index())] +
                     rows.Served()[static_cast<std::size_t>(Fact{8, 7}.Index())];
    EXPECT_GE(weak, 3 * others[others.size() / 2]);
}

TEST(PracticeRowsTest, SumSizesFollowTheFacts) {
    struct Case {
        const char* what;
        Fact fact;
        FactLevel level;  // growing and above want their carries practised once the plain fact is known
        int sumDigits;    // of the row dealt for it
        bool carryHidden;
    };
    const Case cases[] = {
        {"a weak fact under ten", {3, 4}, FactLevel::NeedsWork, 1, false},
        {"a weak fact over ten", {7, 8}, FactLevel::NeedsWork, 2, false},
        {"a growing fact whose carries were never tried", {3, 4}, FactLevel::Growing, 2, true},
        {"a growing fact over ten with carries due", {6, 7}, FactLevel::Growing, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto clock = std::make_shared<ManualFactClock>(1'750'000'000'000);
        // Every other fact known well and not due, so the schedule wants this one alone.
        auto record = fixtures::RecordWith(
            clock, fixtures::AllPairs(FactLevel::Strong, FactLadder::DAY_MS, {{c.fact, c.level, -60'000}}));
        PracticeRows rows(*record);
        platform::SeededRandom random(5);
        const Dealt d = Deal(rows, clock->NowMs(), random);
        ASSERT_FALSE(rows.Focus().empty());
        EXPECT_TRUE(rows.Focus().front() == c.fact || rows.Focus().front() == c.fact.Turned());
        EXPECT_EQ(d.sumDigits, c.sumDigits) << Text(d.row);
        bool found = false;
        for (const ColumnFact& h : d.hidden)
            found = found || ((h.fact == c.fact || h.fact == c.fact.Turned()) && h.carry == c.carryHidden);
        EXPECT_TRUE(found) << Text(d.row);
    }
}

}  // namespace
}  // namespace sumfall::facts
