/*
 * Tests a single task from its parts up to a whole row. Digit helpers turn a number into cells and
 * decide which are hidden, placement puts the cells at a random offset in a row of 15, and
 * Generate runs it all. A scripted generator supplies the draws and records the ranges asked for,
 * so both the result and the order of the draws can be checked. Scripted values must therefore be
 * listed in the order the code draws them.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/SeededRandom.h"
#include "platform/Services.h"
#include "platform/fakes/FakeServices.h"

#include "equations/Task.h"
#include "equations/TaskKind.h"

namespace sumfall {
namespace {

using platform::Services;
using platform::fakes::ScriptedRandom;

// The tests below count on the table's first kind having sums under 10 with the sum hidden.
// Another kind at the front would change the expected draws.
const TaskKind& ModelKind() { return TaskKind::Table().front(); }

// Opens the building blocks of a task to the tests.
class ProbeTask : public Task {
public:
    ProbeTask() : Task(ModelKind()) {}
    using Task::DigitsHidingAtRandom;
    using Task::DigitsHidingFrom;
    using Task::HiddenDigits;
    using Task::setEquationToRow;
    using Task::ShownDigits;
};

// Indices of the covered cells, as a set, so a comparison ignores the order in which they were
// hidden.
std::set<int> HiddenIndices(const std::vector<RowCell>& cells) {
    std::set<int> hidden;
    for (int i = 0; i < static_cast<int>(cells.size()); ++i)
        if (!cells[i].isDisplayed) hidden.insert(i);
    return hidden;
}

std::u16string Symbols(const std::vector<RowCell>& cells) {
    std::u16string s;
    for (const RowCell& c : cells) s += c.symbol;
    return s;
}

// The script is installed after the reset and shared with the fixture, which lets tests set the
// draws and inspect the calls.
class TaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        Services::Get().ResetToDefaults();
        random = std::make_shared<ScriptedRandom>();
        Services::Get().SetRandom(random);
    }
    void TearDown() override { Services::Get().ResetToDefaults(); }
    std::shared_ptr<ScriptedRandom> random;
};

TEST(RowCellTest, BlankByDefaultAndShownUnlessTold) {
    EXPECT_EQ(RowCell().symbol, u' ');
    EXPECT_TRUE(RowCell().isDisplayed);
    EXPECT_TRUE(RowCell(u'7').isDisplayed);
    EXPECT_FALSE(RowCell(u'7', false).isDisplayed);
}

TEST_F(TaskTest, OneCellPerDigitAllShownOrAllHidden) {
    for (bool shown : {true, false}) {
        const auto cells = shown ? ProbeTask::ShownDigits("405") : ProbeTask::HiddenDigits("405");
        EXPECT_EQ(Symbols(cells), u"405");
        for (const RowCell& c : cells) EXPECT_EQ(c.isDisplayed, shown);
    }
    // Fixed hiding must not draw, or it would shift the numbers used by later steps.
    EXPECT_TRUE(random->intCalls.empty());
}

TEST_F(TaskTest, HidingFromAnIndexToTheEnd) {
    // A start at or beyond the end, such as 3 or 7 for three digits, hides nothing and is not an
    // error.
    const std::pair<int, std::set<int>> cases[] = {{1, {1, 2}}, {0, {0, 1, 2}}, {2, {2}}, {3, {}}, {7, {}}};
    for (const auto& [first, hidden] : cases) {
        SCOPED_TRACE(first);
        const auto cells = ProbeTask::DigitsHidingFrom("123", first);
        EXPECT_EQ(Symbols(cells), u"123");
        EXPECT_EQ(HiddenIndices(cells), hidden);
    }
    EXPECT_TRUE(random->intCalls.empty());
}

TEST_F(TaskTest, RandomHidingHidesDistinctCellsRedrawingOnARepeat) {
    // The first 1 hides a cell, the next two are repeats and are drawn again, and 2 completes the
    // pair: four draws for two cells.
    random->ints = {1, 1, 1, 2};
    const auto cells = ProbeTask::DigitsHidingAtRandom("123", 2);
    EXPECT_EQ(HiddenIndices(cells), (std::set<int>{1, 2}));
    EXPECT_EQ(random->intCalls, (std::vector<std::pair<int, int>>(4, {0, 3})));

    random->intCalls.clear();
    // A request for more cells than there are stops at all three; redrawing repeats could
    // otherwise never finish.
    EXPECT_EQ(HiddenIndices(ProbeTask::DigitsHidingAtRandom("123", 5)), (std::set<int>{0, 1, 2}));
    EXPECT_TRUE(HiddenIndices(ProbeTask::DigitsHidingAtRandom("123", 0)).empty());
    EXPECT_EQ(Symbols(ProbeTask::DigitsHidingAtRandom("123", 5)), u"123");
}

TEST_F(TaskTest, RandomHidingChoosesEveryPairAlike) {
    Services::Get().SetRandom(std::make_shared<platform::SeededRandom>(77));
    std::map<std::set<int>, int> seen;
    for (int i = 0; i < 3000; ++i) ++seen[HiddenIndices(ProbeTask::DigitsHidingAtRandom("123", 2))];
    ASSERT_EQ(seen.size(), 3u);
    // About 1000 of the 3000 rounds are expected for each pair, so 850 leaves ample room for
    // chance yet catches a skewed choice.
    for (const auto& [pair, n] : seen) EXPECT_GT(n, 850) << "each of the three pairs about a third of the time";
}

TEST_F(TaskTest, PlacementPutsTheEquationAtTheDrawnOffsetAmongBlanks) {
    ProbeTask task;
    const std::vector<RowCell> equation = {RowCell(u'4'), RowCell(u'+'), RowCell(u'3'), RowCell(u'='),
                                           RowCell(u'7', false)};
    random->ints = {2};
    const auto row = task.setEquationToRow(equation);
    ASSERT_EQ(row.size(), 15u);
    EXPECT_EQ(Symbols(row), u"  4+3=7        ");
    EXPECT_EQ(HiddenIndices(row), (std::set<int>{6}));
    // Five cells in a row of 15 leave starts 1 to 9, as the upper bound is exclusive.
    EXPECT_EQ(random->intCalls, (std::vector<std::pair<int, int>>{{1, 10}}));
}

TEST_F(TaskTest, EdgeCellsStayBlankAtBothEndsOfTheOffsetRange) {
    ProbeTask task;
    // 13 is the longest equation that fits between two blank edges; its two offsets coincide at 1.
    for (int length : {1, 5, 11, 13}) {
        const std::vector<RowCell> equation(static_cast<std::size_t>(length), RowCell(u'9', false));
        for (int offset : {1, 14 - length}) {
            SCOPED_TRACE(::testing::Message() << "length " << length << ", offset " << offset);
            random->intCalls.clear();
            random->ints = {offset};
            const auto row = task.setEquationToRow(equation);
            ASSERT_EQ(row.size(), 15u);
            // at() throws if no draw was made, where plain indexing would be undefined.
            EXPECT_EQ(random->intCalls.at(0), std::make_pair(1, 15 - length));
            for (int i = 0; i < 15; ++i) {
                const bool inside = i >= offset && i < offset + length;
                EXPECT_EQ(row[i].symbol, inside ? u'9' : u' ') << i;
                EXPECT_EQ(row[i].isDisplayed, !inside) << i;
            }
        }
    }
}

TEST_F(TaskTest, AnEquationThatLeavesNoBlankEdgesIsRefused) {
    ProbeTask task;
    // Fourteen cells plus two blank edges would need 16, one more than the row has.
    EXPECT_THROW((void)task.setEquationToRow(std::vector<RowCell>(14, RowCell(u'1'))), std::length_error);
}

TEST_F(TaskTest, ModelTaskDrawsSumThenOperandThenOffset) {
    // Sum 7 and second operand 3 leave 4 for the first. From offset 2 the sum's only digit falls
    // on cell 6.
    random->ints = {7, 3, 2};
    const auto row = Task(ModelKind()).Generate();
    EXPECT_EQ(Symbols(row), u"  4+3=7        ");
    EXPECT_EQ(HiddenIndices(row), (std::set<int>{6}));
    EXPECT_EQ(random->intCalls, (std::vector<std::pair<int, int>>{{0, 10}, {0, 7}, {1, 10}}));
}

TEST_F(TaskTest, ModelTaskWithSumZeroIsZeroPlusZero) {
    // The 4 ends up as the offset, so the operand's empty range below a sum of 0 uses up no
    // scripted number.
    random->ints = {0, 4};
    const auto row = Task(ModelKind()).Generate();
    EXPECT_EQ(Symbols(row), u"    0+0=0      ");
    EXPECT_EQ(HiddenIndices(row), (std::set<int>{8}));
}

}  // namespace
}  // namespace sumfall
