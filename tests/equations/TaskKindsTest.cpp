// Every kind of equation, through the registry, checked row by row against what the kind promises.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/SeededRandom.h"
#include "platform/Services.h"
#include "platform/fakes/FakeServices.h"

#include "equations/RowStringGenerator.h"

namespace sumfall {
namespace {

using platform::Services;

// Which digits of the sum the player does not see. LastDigits leaves only the first one shown,
// while the two random choices may hit any position.
enum class Hiding { All, LastDigits, OneAtRandom, TwoAtRandom };

// What a kind promises about its rows, written out separately from the equations code so that the
// two can be checked against each other.
struct Kind {
    const char* key;
    int sumLow, sumHigh;        // [low, high)
    int secondLow, secondHigh;  // [low, high); 0 as the upper bound: the sum itself
    Hiding hiding;
};

// For example, the second entry promises a sum from 10 to 19, a second operand from 1 to 9 and a
// sum such as 16 with its 6 hidden. A new kind needs an entry here to be covered by the
// parameterized test.
const Kind KINDS[] = {
    {"TaskNPlusNEqualX", 0, 10, 0, 0, Hiding::All},
    {"TaskNPlusNEqualNX", 10, 20, 1, 10, Hiding::LastDigits},
    {"TaskNPlusNEqualNR", 10, 20, 1, 10, Hiding::OneAtRandom},
    {"TaskNPlusNEqualXX", 20, 100, 1, 10, Hiding::All},
    {"TaskNPlusNNEqualXX", 10, 100, 1, 10, Hiding::All},
    {"TaskNNPlusNNEqualNR", 100, 1000, 1, 100, Hiding::OneAtRandom},
    {"TaskNNPlusNNEqualXX", 100, 1000, 1, 100, Hiding::All},
    {"TaskNPlusNNNEqualNNR", 10, 1000, 1, 10, Hiding::OneAtRandom},
    {"TaskNPlusNNNEqualNRR", 10, 1000, 1, 10, Hiding::TwoAtRandom},
    {"TaskNPlusNNNEqualXXX", 10, 1000, 1, 10, Hiding::All},
    {"TaskNNPlusNNNEqualNNR", 100, 1000, 10, 100, Hiding::OneAtRandom},
    {"TaskNNPlusNNNEqualNRR", 100, 1000, 10, 100, Hiding::TwoAtRandom},
    {"TaskNNPlusNNNEqualXXX", 100, 1000, 10, 100, Hiding::All},
    {"TaskNNNPlusNNNEqualNNR", 100, 1000, 100, 0, Hiding::OneAtRandom},
    {"TaskNNNPlusNNNEqualNRR", 100, 1000, 100, 0, Hiding::TwoAtRandom},
    {"TaskNNNPlusNNNEqualXXX", 100, 1000, 100, 0, Hiding::All},
};

// GoogleTest finds this overload by argument lookup and prints the key in failure messages instead
// of the struct's bytes.
void PrintTo(const Kind& kind, std::ostream* os) { *os << kind.key; }

// FNV-1a: a seed of its own for each kind (of its key) and the digest of dealt rows, the same on every platform.
std::uint64_t Fnv1a(const std::string& key) {
    std::uint64_t h = 1469598103934665603ull;
    // Reading the bytes as unsigned gives the same values whether or not plain char is signed. The
    // product wraps modulo 2^64, which is well defined for unsigned integers.
    for (unsigned char c : key) h = (h ^ c) * 1099511628211ull;
    return h;
}

// A row read back: where the equation sits and its three numbers as shown.
struct Parsed {
    // Index of the first cell that is not blank; length counts the cells from there to the last
    // one.
    int offset = 0;
    int length = 0;
    std::string a, b, sum;
    // Runs parallel to sum, most significant digit first; true where the player sees the digit.
    std::vector<bool> sumShown;
};

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Rejects an empty text and leading zeros: "0" and "40" pass, "07" does not.
bool WellFormedNumber(const std::string& s) { return !s.empty() && (s == "0" || s[0] != '0'); }

// Fails the test (and returns false) unless the row is blank, a+b=sum, blank, with only sum digits hidden.
bool Parse(const std::vector<RowCell>& row, Parsed& out) {
    EXPECT_EQ(row.size(), 15u);
    // EXPECT only records a failure and carries on, so the explicit return is what keeps the
    // indexing below within the row.
    if (row.size() != 15u) return false;
    // Both stay -1 for a row of blanks only, which the check on first then turns down.
    int first = -1, last = -1;
    for (int i = 0; i < 15; ++i) {
        if (row[i].symbol == u' ') {
            EXPECT_TRUE(row[i].isDisplayed) << "blank cell " << i << " hidden";
            continue;
        }
        if (first < 0) first = i;
        last = i;
    }
    EXPECT_GT(first, 0) << "cell 0 must be blank";
    EXPECT_LT(last, 14) << "cell 14 must be blank";
    if (first <= 0 || last >= 14) return false;
    out.offset = first;
    out.length = last - first + 1;

    int section = 0;  // 0: a, 1: b, 2: sum
    for (int i = first; i <= last; ++i) {
        const RowCell& c = row[i];
        if (c.symbol == u'+' || c.symbol == u'=') {
            EXPECT_TRUE(c.isDisplayed) << "sign hidden at " << i;
            // The section tells which sign is due: plus after the first operand, equals after the
            // second. A third sign ends the parse.
            EXPECT_EQ(c.symbol, section == 0 ? u'+' : u'=') << "sign out of order at " << i;
            if (section >= 2) return false;
            ++section;
            continue;
        }
        // A blank between first and last also ends up here, so the equation must be one unbroken
        // run of cells.
        EXPECT_TRUE(IsDigit(c.symbol)) << "not a digit at " << i;
        if (!IsDigit(c.symbol)) return false;
        const char d = static_cast<char>(c.symbol);
        if (section < 2) {
            EXPECT_TRUE(c.isDisplayed) << "operand digit hidden at " << i;
            (section == 0 ? out.a : out.b) += d;
        } else {
            out.sum += d;
            out.sumShown.push_back(c.isDisplayed);
        }
    }
    EXPECT_EQ(section, 2);
    EXPECT_TRUE(WellFormedNumber(out.a) && WellFormedNumber(out.b) && WellFormedNumber(out.sum))
        << "numbers in plain decimal: " << out.a << "+" << out.b << "=" << out.sum;
    // The conditions are repeated as the result because callers pass the three texts to std::stoi,
    // which throws on an empty one.
    return section == 2 && WellFormedNumber(out.a) && WellFormedNumber(out.b) && WellFormedNumber(out.sum);
}

class TaskKindsTest : public ::testing::TestWithParam<Kind> {
protected:
    // The services are shared by the whole process, so a generator set by one test must not reach
    // the next.
    void SetUp() override { Services::Get().ResetToDefaults(); }
    void TearDown() override { Services::Get().ResetToDefaults(); }
};

TEST_P(TaskKindsTest, ManySeededRowsKeepTheKindsPromises) {
    const Kind& kind = GetParam();
    // A seed taken from the key makes a failing row come up again at the same number on the next
    // run.
    Services::Get().SetRandom(std::make_shared<platform::SeededRandom>(Fnv1a(kind.key)));
    const RowStringGenerator& registry = RowStringGenerator::GetInstance();

    // Each starts at the opposite extreme, so the first row replaces all four.
    int minSum = INT_MAX, maxSum = INT_MIN, minSecond = INT_MAX, maxSecond = INT_MIN;
    std::set<int> hiddenPositions;  // of the sum's digits, counted from its last digit
    bool sawFirstOffset = false, sawLastOffset = false;
    for (int n = 0; n < 3000; ++n) {
        Parsed p;
        // FAIL returns from the test, so the numbers below are only read from a row that parsed.
        if (!Parse(registry.GenerateRow(kind.key), p)) FAIL() << "row " << n;
        const int a = std::stoi(p.a), b = std::stoi(p.b), s = std::stoi(p.sum);
        SCOPED_TRACE(::testing::Message() << "row " << n << ": " << a << "+" << b << "=" << s);

        ASSERT_EQ(a + b, s);
        ASSERT_GE(s, kind.sumLow);
        ASSERT_LT(s, kind.sumHigh);
        ASSERT_GE(b, kind.secondLow);
        // Normally the second operand stays below the sum. The lower bound is let through for a
        // sum of 100 with operands from 100: that range is empty and the row reads 0+100=100.
        if (kind.secondHigh == 0)
            ASSERT_TRUE(b < s || b == kind.secondLow) << "bounded by the sum";
        else
            ASSERT_LT(b, kind.secondHigh);
        minSum = std::min(minSum, s);
        maxSum = std::max(maxSum, s);
        minSecond = std::min(minSecond, b);
        maxSecond = std::max(maxSecond, b);

        const int digits = static_cast<int>(p.sum.size());
        const int hidden = static_cast<int>(std::count(p.sumShown.begin(), p.sumShown.end(), false));
        switch (kind.hiding) {
            case Hiding::All:
                ASSERT_EQ(hidden, digits);
                break;
            case Hiding::LastDigits:
                ASSERT_TRUE(p.sumShown[0]) << "the first digit stays shown";
                ASSERT_EQ(hidden, digits - 1);
                break;
            case Hiding::OneAtRandom:
                ASSERT_EQ(hidden, 1);
                break;
            case Hiding::TwoAtRandom:
                // A sum from 10 to 99 loses both its digits; a three-digit sum keeps one.
                ASSERT_EQ(hidden, std::min(2, digits));
                break;
        }
        // Counting from the last digit lines up sums of different widths: the units are position 0
        // in both 85 and 572.
        for (int i = 0; i < digits; ++i)
            if (!p.sumShown[i]) hiddenPositions.insert(digits - 1 - i);

        ASSERT_GE(p.offset, 1);
        // Cell 14 stays blank, so an equation of 5 cells may start no later than cell 9 and then
        // ends at cell 13.
        ASSERT_LE(p.offset, 14 - p.length);
        sawFirstOffset |= p.offset == 1;
        sawLastOffset |= p.offset == 14 - p.length;
    }

    // The whole of each range comes up, not just a corner of it.
    const int sumSpan = kind.sumHigh - kind.sumLow;
    // The slack is a twentieth of the range. Sums from 100 to 999 must reach down to 145 and up to
    // 954, while sums below 10 get no slack and must hit both 0 and 9.
    EXPECT_LE(minSum, kind.sumLow + sumSpan / 20);
    EXPECT_GE(maxSum, kind.sumHigh - 1 - sumSpan / 20);
    // With no fixed upper bound, the largest sum seen stands in for it.
    const int secondTop = kind.secondHigh == 0 ? maxSum : kind.secondHigh;
    EXPECT_LE(minSecond, kind.secondLow + (secondTop - kind.secondLow) / 20);
    // An operand bounded by the sum comes near its top only rarely, so it gets a wider band.
    const int secondMax = kind.secondHigh == 0 ? maxSum - 1 : kind.secondHigh - 1;
    // With a largest sum of 999, operands from 100 must reach 998 - 898 / 10 = 909. With a fixed
    // range of 10 to 99 they must reach 99 - 89 / 20 = 95.
    EXPECT_GE(maxSecond, secondMax - (secondMax - kind.secondLow) / (kind.secondHigh == 0 ? 10 : 20));
    EXPECT_TRUE(sawFirstOffset && sawLastOffset) << "both ends of the offset range";
    if (kind.hiding == Hiding::OneAtRandom || kind.hiding == Hiding::TwoAtRandom) {
        // The widest sum sets the count: for an upper bound of 1000 that is 999, so three
        // positions must have been hidden at some time.
        const int sumDigits = static_cast<int>(std::to_string(kind.sumHigh - 1).size());
        EXPECT_EQ(static_cast<int>(hiddenPositions.size()), sumDigits) << "every digit of the sum can be hidden";
    }
}

// The key becomes the last part of the test's name. GoogleTest wants such names unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllSixteen, TaskKindsTest, ::testing::ValuesIn(KINDS),
                         [](const auto& info) { return std::string(info.param.key); });

// A row as one line: a digit shown as itself, a hidden digit d as the letter 'a' + d.
std::string Spelled(const std::vector<RowCell>& row) {
    std::string s;
    for (const RowCell& c : row) {
        const char ch = static_cast<char>(c.symbol);
        // A hidden 6 becomes 'g', so "2+4=g" tells both the value and that it is covered. Hiding
        // changes therefore show up in the text, not just changed digits.
        s += c.isDisplayed ? ch : static_cast<char>('a' + (ch - '0'));
    }
    return s;
}

// The rows each kind deals from a fixed seed, as recorded: the first one spelled out and a digest of the
// first thousand. Whatever shape the kinds take in the code, a player with the same seed gets the same walls.
TEST_F(TaskKindsTest, AFixedSeedDealsTheRecordedRows) {
    struct Recorded {
        const char* key;
        const char* firstRow;
        std::uint64_t digest;
    };
    // The test is a plain TEST_F on a parameterized fixture, so it has no parameter and must not
    // call GetParam. Changing the order or number of random draws in a kind changes these records.
    const Recorded recorded[] = {
        {"TaskNPlusNEqualX", "   2+4=g       ", 12186485078404807053ull},
        {"TaskNPlusNEqualNX", "   8+8=1g      ", 10947739457511314905ull},
        {"TaskNPlusNEqualNR", "   8+8=b6      ", 190837111100186807ull},
        {"TaskNPlusNEqualXX", "  61+8=gj      ", 12907981470782342916ull},
        {"TaskNPlusNNEqualXX", "  57+8=gf      ", 16904972256029987382ull},
        {"TaskNNPlusNNEqualNR", "  572+79=g51   ", 7836810890453088458ull},
        {"TaskNNPlusNNEqualXX", "  572+79=gfb   ", 3396803625066277600ull},
        {"TaskNPlusNNNEqualNNR", "  608+8=g16    ", 13971772185445841755ull},
        {"TaskNPlusNNNEqualNRR", " 608+8=gb6     ", 524531921319156838ull},
        {"TaskNPlusNNNEqualXXX", "  608+8=gbg    ", 1461732712146680145ull},
        {"TaskNNPlusNNNEqualNNR", "  570+81=g51   ", 8787706034722161370ull},
        {"TaskNNPlusNNNEqualNRR", " 570+81=gf1    ", 18120618138902680646ull},
        {"TaskNNPlusNNNEqualXXX", "  570+81=gfb   ", 14930463197098446778ull},
        {"TaskNNNPlusNNNEqualNNR", "  114+537=g51  ", 3237659039000630081ull},
        {"TaskNNNPlusNNNEqualNRR", " 114+537=gf1   ", 2721002123329490184ull},
        {"TaskNNNPlusNNNEqualXXX", " 114+537=gfb   ", 3358277591859034071ull},
    };
    for (const Recorded& r : recorded) {
        SCOPED_TRACE(r.key);
        // A fresh generator for each kind keeps its rows independent of the entries before it.
        Services::Get().SetRandom(std::make_shared<platform::SeededRandom>(2024));
        const std::string first = Spelled(RowStringGenerator::GetInstance().GenerateRow(r.key));
        std::string all = first;
        // Starts at 1 because the first row is already in the text. The separator marks where each
        // row ends, and the order of the rows counts too.
        for (int n = 1; n < 1000; ++n) all += "|" + Spelled(RowStringGenerator::GetInstance().GenerateRow(r.key));
        EXPECT_EQ(first, r.firstRow);
        EXPECT_EQ(Fnv1a(all), r.digest);
    }
}

// Feeds chosen numbers to the kinds. The fixture keeps its own pointer to the script, so a test
// can fill in the draws and afterwards read which ranges were asked for.
class ScriptedKindsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Services::Get().ResetToDefaults();
        random = std::make_shared<platform::fakes::ScriptedRandom>();
        // Set after the reset, so the reset cannot put another generator in its place.
        Services::Get().SetRandom(random);
    }
    void TearDown() override { Services::Get().ResetToDefaults(); }
    std::shared_ptr<platform::fakes::ScriptedRandom> random;
};

TEST_F(ScriptedKindsTest, ThreeDigitOperandKindsWithTheSmallestSumShowZeroPlusHundred) {
    const std::pair<const char*, int> kinds[] = {
        {"TaskNNNPlusNNNEqualNNR", 1}, {"TaskNNNPlusNNNEqualNRR", 2}, {"TaskNNNPlusNNNEqualXXX", 3}};
    for (const auto& [key, hidden] : kinds) {
        SCOPED_TRACE(key);
        // Only the sum is scripted. The checks below count the hidden digits and ignore the
        // offset, so they do not depend on the later draws.
        random->ints = {100};
        Parsed p;
        ASSERT_TRUE(Parse(RowStringGenerator::GetInstance().GenerateRow(key), p));
        EXPECT_EQ(p.a + "+" + p.b + "=" + p.sum, "0+100=100");
        EXPECT_EQ(std::count(p.sumShown.begin(), p.sumShown.end(), false), hidden);
    }
}

TEST_F(ScriptedKindsTest, DrawOrderIsSumOperandHidingOffset) {
    // Sum 572, operand 40, hide digit 0 then (after a repeat of 0) digit 2, offset 3.
    random->ints = {572, 40, 0, 0, 2, 3};
    Parsed p;
    ASSERT_TRUE(Parse(RowStringGenerator::GetInstance().GenerateRow("TaskNNPlusNNNEqualNRR"), p));
    // Only the second operand is drawn; the first is what remains, 572 - 40 = 532.
    EXPECT_EQ(p.a + "+" + p.b + "=" + p.sum, "532+40=572");
    EXPECT_EQ(p.sumShown, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(p.offset, 3);
    // The repeated 0 costs a third draw from the sum's three digits. The equation is 10 cells
    // long, so the offset comes from [1, 15 - 10).
    EXPECT_EQ(random->intCalls,
              (std::vector<std::pair<int, int>>{{100, 1000}, {10, 100}, {0, 3}, {0, 3}, {0, 3}, {1, 5}}));
}

}  // namespace
}  // namespace sumfall
