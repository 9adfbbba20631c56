// The column facts under the sum's digits, for sums of every width and every kind of equation of the stages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/SeededRandom.h"
#include "platform/Services.h"

#include "equations/Task.h"
#include "equations/TaskKind.h"
#include "facts/ColumnFacts.h"

namespace sumfall::facts {
namespace {

using platform::Services;

// One text for all columns, in the order given, so a mismatch is easy to read. A "c" marks a
// column that receives a carry: "4+3c=8" means 4 + 3 + 1.
std::string Describe(const std::vector<ColumnFact>& columns) {
    std::string s;
    for (const ColumnFact& c : columns)
        s += std::to_string(c.fact.a) + "+" + std::to_string(c.fact.b) + (c.carry ? "c" : "") + "=" +
             std::to_string(c.digit) + " ";
    return s;
}

// Widens each character to one symbol. The braces pick the vector's iterator-range constructor,
// since iterators cannot become char16_t elements.
std::vector<char16_t> Symbols(const std::string& text) { return {text.begin(), text.end()}; }

TEST(ColumnFactsTest, SumsWithAndWithoutCarries) {
    struct Case {
        int first;
        int second;
        const char* columns;  // most significant first
    };
    // In 47+38 the units give 15, so digit 5 and a carry, and the tens give 4 + 3 + 1 = 8. A final
    // carry gets a column of its own, "0+0c=1", and a shorter operand is filled up with zeros.
    const Case cases[] = {
        {3, 4, "3+4=7 "},
        {0, 0, "0+0=0 "},
        {4, 3, "4+3=7 "},
        {7, 8, "0+0c=1 7+8=5 "},
        {47, 38, "4+3c=8 7+8=5 "},
        {47, 32, "4+3=7 7+2=9 "},
        {5, 38, "0+3c=4 5+8=3 "},
        {86, 9, "8+0c=9 6+9=5 "},
        {95, 7, "0+0c=1 9+0c=0 5+7=2 "},
        {456, 789, "0+0c=1 4+7c=2 5+8c=4 6+9=5 "},
        {123, 456, "1+4=5 2+5=7 3+6=9 "},
        {9, 991, "0+0c=1 0+9c=0 0+9c=0 9+1=0 "},
        {50, 50, "0+0c=1 5+5=0 0+0=0 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(DecomposeSum(c.first, c.second)), c.columns) << c.first << "+" << c.second;
    // A negative operand has no columns and gives an empty result.
    EXPECT_TRUE(DecomposeSum(-1, 3).empty());
}

TEST(ColumnFactsTest, RowCellsGetTheFactsOfTheSumsDigitsOnly) {
    const auto row = DecomposeRow(Symbols("  47+38=85     "));
    ASSERT_EQ(row.size(), 15u);
    for (std::size_t i = 0; i < row.size(); ++i) {
        // The equals sign is at cell 7, so the sum's digits 8 and 5 are at cells 8 and 9.
        if (i == 8) {
            // Asserted first, because the next line dereferences the optional.
            ASSERT_TRUE(row[i]);
            EXPECT_EQ(*row[i], (ColumnFact{{4, 3}, true, 8}));
        } else if (i == 9) {
            ASSERT_TRUE(row[i]);
            EXPECT_EQ(*row[i], (ColumnFact{{7, 8}, false, 5}));
        } else {
            EXPECT_FALSE(row[i]) << "cell " << i;
        }
    }
    // Rows that hold no true equation give no facts at all.
    for (const char* bad : {"               ", " 47+38=86     ", " 47+38       ", " +38=38      ", " 4+=4        "}) {
        // The list covers a wrong sum, a missing sum and a missing operand on either side.
        const auto none = DecomposeRow(Symbols(bad));
        for (const auto& cell : none) EXPECT_FALSE(cell) << bad;
    }
}

// Every kind of the stages, dealt as the stages deal it: each digit of the sum gets the fact of its column.
TEST(ColumnFactsTest, EveryKindOfTheStages) {
    Services::Get().SetRandom(std::make_shared<platform::SeededRandom>(20261224));
    for (const TaskKind& kind : TaskKind::Table()) {
        const Task task(kind);
        // Collected over all 200 rows of a kind, since a single row need not contain a carry.
        bool sawCarry = false;
        bool sawPlain = false;
        for (int n = 0; n < 200; ++n) {
            const std::vector<RowCell> cells = task.Generate();
            std::string text;
            // Hidden digits keep their symbol, so the text holds the full equation whatever the
            // player can see.
            for (const RowCell& c : cells) text += static_cast<char>(c.symbol);
            const auto facts = DecomposeRow(std::span<const RowCell>(cells));
            const std::size_t plus = text.find('+');
            const std::size_t equals = text.find('=');
            const std::size_t firstStart = text.find_first_not_of(' ');
            // The search starts at the equals sign to skip the blanks in front of the equation; a
            // blank follows the sum because the last cell stays empty.
            const std::size_t sumEnd = text.find(' ', equals);
            const std::string first = text.substr(firstStart, plus - firstStart);
            const std::string second = text.substr(plus + 1, equals - plus - 1);
            const std::string sum = text.substr(equals + 1, sumEnd - equals - 1);
            // The expected facts are worked out here by column addition from the right,
            // independently of DecomposeRow.
            int carry = 0;
            for (std::size_t k = 0; k < sum.size(); ++k) {
                // The k-th column from the right.
                const std::size_t cell = equals + sum.size() - k;
                // With the equals sign at cell 7 and the sum 85, k = 0 is cell 9 and k = 1 is cell
                // 8.
                ASSERT_TRUE(facts[cell]) << kind.key << " " << text << " cell " << cell;
                const ColumnFact& f = *facts[cell];
                // Columns beyond an operand's width count as 0, as for the tens of the 5 in 5+38.
                const int a = k < first.size() ? first[first.size() - 1 - k] - '0' : 0;
                const int b = k < second.size() ? second[second.size() - 1 - k] - '0' : 0;
                EXPECT_EQ(f.fact, (Fact{a, b})) << kind.key << " " << text;
                // Compared before the carry is updated, because a fact records the carry coming
                // into its column, not the one going out.
                EXPECT_EQ(f.carry, carry == 1) << kind.key << " " << text;
                EXPECT_EQ(f.digit, sum[sum.size() - 1 - k] - '0') << kind.key << " " << text;
                (f.carry ? sawCarry : sawPlain) = true;
                carry = (a + b + carry) >= 10 ? 1 : 0;
            }
            for (std::size_t cell = 0; cell < facts.size(); ++cell) {
                // Blanks, operands and signs must stay without a fact.
                if (cell <= equals || cell >= equals + 1 + sum.size()) {
                    EXPECT_FALSE(facts[cell]) << kind.key << text;
                }
            }
        }
        // The units column never receives a carry, so each kind must show a plain one.
        EXPECT_TRUE(sawPlain) << kind.key;
        // One-digit sums never carry; every wider kind does now and then.
        if (kind.sumHigh > 10) {
            EXPECT_TRUE(sawCarry) << kind.key;
        }
    }
    // There is no fixture here to do it, so the test itself puts the default services back.
    Services::Get().ResetToDefaults();
}

}  // namespace
}  // namespace sumfall::facts
