#pragma once

#include <optional>
#include <span>
#include <vector>

#include "equations/RowCell.h"
#include "facts/FactRecord.h"

namespace sumfall::facts {

// The column fact under one digit of a sum: the operand digits of its column (0 where an operand has no digit
// there), whether a carry came in from the column to its right, and the digit it gives.
struct ColumnFact {
    Fact fact;
    bool carry = false;
    int digit = 0;
    friend bool operator==(const ColumnFact&, const ColumnFact&) = default;
};

// The sum's digits of first + second as column facts, most significant first (as the row shows them).
// Negative operands have no columns: empty.
[[nodiscard]] std::vector<ColumnFact> DecomposeSum(int first, int second);

// A row of the wall, "first + second = sum" among blanks: the column fact under each cell, nothing for the
// cells that are not digits of the sum (and for every cell of a row that holds no such equation).
[[nodiscard]] std::vector<std::optional<ColumnFact>> DecomposeRow(std::span<const char16_t> symbols);
[[nodiscard]] std::vector<std::optional<ColumnFact>> DecomposeRow(std::span<const RowCell> cells);

}  // namespace sumfall::facts
