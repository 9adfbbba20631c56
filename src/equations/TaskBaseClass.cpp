/*
 * Shared steps for the equation kinds that derive from this class. A kind draws its numbers with
 * Draw, picks a ConvertNumberToList overload to hide digits of the sum, and passes both operands
 * and those cells to BuildRow, which pads the result through setEquationToRow.
 */
#include "equations/TaskBaseClass.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Services.h"

namespace sumfall {

int TaskBaseClass::Draw(int a, int b) { return platform::Services::Get().random().Range(a, b); }

std::vector<RowCell> TaskBaseClass::ConvertNumberToList(const std::string& number, bool isDisplay) {
    std::vector<RowCell> cells;
    cells.reserve(number.size());
    for (char c : number) cells.emplace_back(static_cast<char16_t>(c), isDisplay);
    return cells;
}

// The argument's type picks the overload: an int lands here and a bool in the one above. So false
// hides every digit, while 0 hides none.
std::vector<RowCell> TaskBaseClass::ConvertNumberToList(const std::string& number, int randomCount) {
    std::vector<RowCell> cells = ConvertNumberToList(number, true);
    const int size = static_cast<int>(cells.size());
    // Without this cap, a count above the number of digits would leave the redraw loop with no
    // shown cell to find.
    const int toHide = std::min(size, randomCount);
    for (int i = 0; i < toHide; ++i) {
        // Redrawing on a hit keeps every set of distinct positions equally likely.
        int index = Draw(0, size);
        while (!cells[index].isDisplayed) index = Draw(0, size);
        cells[index].isDisplayed = false;
    }
    return cells;
}

std::vector<RowCell> TaskBaseClass::ConvertNumberToList(const std::string& number, int pos, const std::string& side) {
    std::vector<RowCell> cells = ConvertNumberToList(number, true);
    const int size = static_cast<int>(cells.size());
    for (int i = 0; i < size; ++i) {
        // For "47", pos 0 with "right" hides both digits, and pos 1 with "left" hides only the 4.
        if ((side == "right" && i >= pos) || (side == "left" && i < pos)) cells[i].isDisplayed = false;
    }
    return cells;
}

std::vector<RowCell> TaskBaseClass::setEquationToRow(const std::vector<RowCell>& generatedRow) const {
    const int length = static_cast<int>(generatedRow.size());
    if (length > rowLength - 2) {
        throw std::length_error("An equation of " + std::to_string(length) + " cells does not fit a row of " +
                                std::to_string(rowLength) + " with a blank cell at each end");
    }
    // The upper bound is excluded, so 8 cells in a row of 15 start at index 1 to 6; from 6 they
    // end at 13, and index 14 stays blank.
    const int offset = Draw(1, rowLength - length);
    std::vector<RowCell> row(static_cast<std::size_t>(offset));
    row.insert(row.end(), generatedRow.begin(), generatedRow.end());
    row.resize(static_cast<std::size_t>(rowLength));
    return row;
}

// The sum's cells are taken as given and not compared with a + b, so the caller must make them
// from the same total. For 95, 7 and the cells of 102 the equation is 8 cells long.
std::vector<RowCell> TaskBaseClass::BuildRow(int a, int b, const std::vector<RowCell>& sumCells) const {
    std::vector<RowCell> cells = ConvertNumberToList(std::to_string(a), true);
    cells.emplace_back(u'+');
    const std::vector<RowCell> second = ConvertNumberToList(std::to_string(b), true);
    cells.insert(cells.end(), second.begin(), second.end());
    cells.emplace_back(u'=');
    cells.insert(cells.end(), sumCells.begin(), sumCells.end());
    return setEquationToRow(cells);
}

}  // namespace sumfall
