#pragma once

#include <optional>
#include <span>
#include <vector>

#include "equations/RowCell.h"
#include "facts/FactRecord.h"

namespace sumfall::facts {

// What a column of a sum asks of the child. Only a column where both numbers have a digit is an addition fact:
// where one of them has run out (457 + 8: the hundreds' 4 and the tens' 5) the other's digit is copied down,
// with the carry added when one came in, and where both have run out the digit is the carry alone (the 1 of
// 7 + 8 = 15). Neither says whether the child knows a + b.
enum class ColumnKind { Fact, Copy, LoneCarry };

// The column fact under one digit of a sum: the operand digits of its column (0 where an operand has no digit
// there), whether a carry came in from the column to its right, and the digit it gives.
struct ColumnFact {
    Fact fact;
    bool carry = false;
    int digit = 0;
    ColumnKind kind = ColumnKind::Fact;
    [[nodiscard]] bool IsFact() const { return kind == ColumnKind::Fact; }
    // The digit a child gives who adds the column's two digits and forgets the carry that came in; -1 for a
    // column without a carry or that is no fact.
    [[nodiscard]] int CarrySlipDigit() const { return carry && IsFact() ? (fact.a + fact.b) % 10 : -1; }
    friend bool operator==(const ColumnFact&, const ColumnFact&) = default;
};

// The sum's digits of first + second as column facts, most significant first (as the row shows them), each
// with its kind. Negative operands have no columns: empty.
[[nodiscard]] std::vector<ColumnFact> DecomposeSum(int first, int second);

// A row of the wall, "first + second = sum" among blanks: the column fact under each cell, nothing for the
// cells that are not digits of the sum (and for every cell of a row that holds no such equation). A digit
// written in the row counts as a digit, a leading 0 among them: "05 + 38" has a tens fact 0 + 3.
[[nodiscard]] std::vector<std::optional<ColumnFact>> DecomposeRow(std::span<const char16_t> symbols);
[[nodiscard]] std::vector<std::optional<ColumnFact>> DecomposeRow(std::span<const RowCell> cells);

}  // namespace sumfall::facts
