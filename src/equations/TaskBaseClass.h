#pragma once

#include <string>
#include <vector>

#include "equations/RowCell.h"

namespace sumfall {

// One kind of equation: draws an addition, hides digits of its sum and places it in a row of blank cells.
// Kinds hold no state, so one object of each serves every row.
class TaskBaseClass {
public:
    TaskBaseClass() = default;
    explicit TaskBaseClass(int rowLength) : rowLength(rowLength) {}
    virtual ~TaskBaseClass() = default;

    // A new row of rowLength cells.
    [[nodiscard]] virtual std::vector<RowCell> Generate() const = 0;

    int rowLength = 15;

protected:
    // Uniform in [a, b); a when the bounds are equal.
    [[nodiscard]] static int Draw(int a, int b);

    // One cell per digit, all shown or all hidden.
    [[nodiscard]] static std::vector<RowCell> ConvertNumberToList(const std::string& number, bool isDisplay);
    // One cell per digit, then min(digits, randomCount) distinct cells hidden at random.
    [[nodiscard]] static std::vector<RowCell> ConvertNumberToList(const std::string& number, int randomCount);
    // One cell per digit; "right" hides from pos to the end, "left" hides below pos, any other side none.
    [[nodiscard]] static std::vector<RowCell> ConvertNumberToList(const std::string& number, int pos,
                                                                  const std::string& side);
    // The equation cells at a random offset in a row of rowLength cells, blank around them. The offset
    // starts at 1 and the equation ends one cell before the last, so both edge cells stay blank.
    [[nodiscard]] std::vector<RowCell> setEquationToRow(const std::vector<RowCell>& generatedRow) const;

    // "a+b=" shown, followed by the sum's cells as the kind hid them, placed in a row.
    [[nodiscard]] std::vector<RowCell> BuildRow(int a, int b, const std::vector<RowCell>& sumCells) const;
};

}  // namespace sumfall
