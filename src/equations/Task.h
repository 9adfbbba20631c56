#pragma once

#include <string>
#include <vector>

#include "equations/RowCell.h"
#include "equations/TaskKind.h"

namespace sumfall {

// Deals rows of one kind of equation: draws the sum, then the second operand, writes first operand + second
// operand = sum, hides digits of the sum as the kind says and places it at a random offset among blank cells.
// A task holds nothing that changes, so one object of each kind serves every row.
class Task {
public:
    explicit Task(const TaskKind& kind) : kind_(kind) {}

    // A new row of rowLength cells.
    [[nodiscard]] std::vector<RowCell> Generate() const;
    [[nodiscard]] const TaskKind& Kind() const { return kind_; }

    int rowLength = 15;

protected:
    // Uniform in [a, b); a when the bounds are equal.
    [[nodiscard]] static int Draw(int a, int b);

    // One cell per digit, each shown.
    [[nodiscard]] static std::vector<RowCell> ShownDigits(const std::string& number);
    // One cell per digit, each hidden.
    [[nodiscard]] static std::vector<RowCell> HiddenDigits(const std::string& number);
    // One cell per digit, then min(digits, count) distinct cells hidden at random.
    [[nodiscard]] static std::vector<RowCell> DigitsHidingAtRandom(const std::string& number, int count);
    // One cell per digit, the cells from index first to the end hidden.
    [[nodiscard]] static std::vector<RowCell> DigitsHidingFrom(const std::string& number, int first);
    // The equation cells at a random offset in a row of rowLength cells, blank around them. The offset
    // starts at 1 and the equation ends one cell before the last, so both edge cells stay blank.
    [[nodiscard]] std::vector<RowCell> setEquationToRow(const std::vector<RowCell>& generatedRow) const;

private:
    [[nodiscard]] std::vector<RowCell> SumCells(int sum) const;

    TaskKind kind_;
};

}  // namespace sumfall
