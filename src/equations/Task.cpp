/*
 * Turns the ranges and hiding rule of one kind into a finished row of cells. Generate draws the
 * sum and the second operand, derives the first by subtraction, joins the digit cells with the
 * signs and hands them to setEquationToRow for padding. Random choices all go through Draw to one
 * shared random service, so adding or dropping a draw shifts the values later draws receive.
 */
#include "equations/Task.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

#include "platform/Services.h"

namespace sumfall {

int Task::Draw(int a, int b) { return platform::Services::Get().random().Range(a, b); }

std::vector<RowCell> Task::Generate() const {
    // The order of the draws is part of what a seed replays: sum, second operand, hiding, offset.
    const int sum = Draw(kind_.sumLow, kind_.sumHigh);
    // The upper bound is excluded: with UP_TO_SUM and a low bound of 100, a sum of 250 gives 100
    // to 249. A sum of exactly 100 gives 100, which leaves a first operand of 0.
    const int second = Draw(kind_.secondLow, kind_.secondHigh == TaskKind::UP_TO_SUM ? sum : kind_.secondHigh);
    std::vector<RowCell> cells = ShownDigits(std::to_string(sum - second));
    cells.emplace_back(u'+');
    const std::vector<RowCell> secondCells = ShownDigits(std::to_string(second));
    cells.insert(cells.end(), secondCells.begin(), secondCells.end());
    cells.emplace_back(u'=');
    const std::vector<RowCell> sumCells = SumCells(sum);
    cells.insert(cells.end(), sumCells.begin(), sumCells.end());
    return setEquationToRow(cells);
}

std::vector<RowCell> Task::SumCells(int sum) const {
    const std::string digits = std::to_string(sum);
    switch (kind_.hiding) {
        case TaskKind::Hiding::All:
            return HiddenDigits(digits);
        case TaskKind::Hiding::AllButFirst:
            return DigitsHidingFrom(digits, 1);
        case TaskKind::Hiding::OneAtRandom:
            return DigitsHidingAtRandom(digits, 1);
        case TaskKind::Hiding::TwoAtRandom:
            return DigitsHidingAtRandom(digits, 2);
    }
    throw std::logic_error("A kind of equation with no rule for hiding its sum: " + std::string(kind_.key));
}

std::vector<RowCell> Task::ShownDigits(const std::string& number) { return DigitsHidingFrom(number, INT_MAX); }

std::vector<RowCell> Task::HiddenDigits(const std::string& number) { return DigitsHidingFrom(number, 0); }

std::vector<RowCell> Task::DigitsHidingFrom(const std::string& number, int first) {
    std::vector<RowCell> cells;
    cells.reserve(number.size());
    // The size before the append is the new cell's index, so "123" with first = 1 shows the 1 and
    // hides the 2 and 3.
    for (char c : number) cells.emplace_back(static_cast<char16_t>(c), static_cast<int>(cells.size()) < first);
    return cells;
}

std::vector<RowCell> Task::DigitsHidingAtRandom(const std::string& number, int count) {
    std::vector<RowCell> cells = ShownDigits(number);
    const int size = static_cast<int>(cells.size());
    // The cap also lets the redraw loop end: once every cell is hidden, no draw could find a shown
    // one.
    const int toHide = std::min(size, count);
    for (int i = 0; i < toHide; ++i) {
        // Redrawing on a hit keeps every set of distinct positions equally likely.
        int index = Draw(0, size);
        while (!cells[index].isDisplayed) index = Draw(0, size);
        cells[index].isDisplayed = false;
    }
    return cells;
}

std::vector<RowCell> Task::setEquationToRow(const std::vector<RowCell>& generatedRow) const {
    const int length = static_cast<int>(generatedRow.size());
    if (length > rowLength - 2) {
        throw std::length_error("An equation of " + std::to_string(length) + " cells does not fit a row of " +
                                std::to_string(rowLength) + " with a blank cell at each end");
    }
    // An equation of 11 cells in a row of 15 gets an offset of 1 to 3, leaving 3 to 1 blanks after
    // it. At the longest length allowed, 13, the offset can only be 1.
    const int offset = Draw(1, rowLength - length);
    std::vector<RowCell> row(static_cast<std::size_t>(offset));
    row.insert(row.end(), generatedRow.begin(), generatedRow.end());
    // The added cells are default ones: a space, marked as shown, so padding never counts as a
    // hidden digit.
    row.resize(static_cast<std::size_t>(rowLength));
    return row;
}

}  // namespace sumfall
