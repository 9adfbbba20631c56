#include "facts/ColumnFacts.h"

#include <algorithm>

namespace sumfall::facts {

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The digits of a run of cells as a number; false when a cell is not a digit or the run is empty or too long.
bool ReadNumber(std::span<const char16_t> cells, int& out) {
    if (cells.empty() || cells.size() > 9) return false;
    int n = 0;
    for (char16_t c : cells) {
        if (!IsDigit(c)) return false;
        n = n * 10 + (c - u'0');
    }
    out = n;
    return true;
}

int DigitCount(int n) {
    int count = 1;
    while (n >= 10) {
        n /= 10;
        ++count;
    }
    return count;
}

// The columns of first + second written with these many digits each (at least their own).
std::vector<ColumnFact> Decompose(int first, int firstDigits, int second, int secondDigits) {
    std::vector<ColumnFact> out;
    if (first < 0 || second < 0) return out;
    bool carry = false;
    int column = 0;
    // Right to left, as the sum is worked out; the last column is a carry alone when one is left over.
    do {
        const int a = first % 10;
        const int b = second % 10;
        const int total = a + b + (carry ? 1 : 0);
        const bool hasA = column < firstDigits;
        const bool hasB = column < secondDigits;
        const ColumnKind kind =
            hasA && hasB ? ColumnKind::Fact : (hasA || hasB ? ColumnKind::Copy : ColumnKind::LoneCarry);
        out.push_back(ColumnFact{{a, b}, carry, total % 10, kind});
        carry = total >= 10;
        first /= 10;
        second /= 10;
        ++column;
    } while (first > 0 || second > 0 || carry);
    std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace

std::vector<ColumnFact> DecomposeSum(int first, int second) {
    if (first < 0 || second < 0) return {};
    return Decompose(first, DigitCount(first), second, DigitCount(second));
}

std::vector<std::optional<ColumnFact>> DecomposeRow(std::span<const char16_t> symbols) {
    std::vector<std::optional<ColumnFact>> out(symbols.size());
    const auto begin = symbols.begin();
    const auto plus = std::find(begin, symbols.end(), u'+');
    const auto equals = std::find(plus, symbols.end(), u'=');
    if (plus == symbols.end() || equals == symbols.end()) return out;
    auto firstStart = plus;
    while (firstStart != begin && IsDigit(*(firstStart - 1))) --firstStart;
    auto sumEnd = equals + 1;
    while (sumEnd != symbols.end() && IsDigit(*sumEnd)) ++sumEnd;
    int first = 0;
    int second = 0;
    int sum = 0;
    if (!ReadNumber({firstStart, plus}, first) || !ReadNumber({plus + 1, equals}, second) ||
        !ReadNumber({equals + 1, sumEnd}, sum) || first + second != sum)
        return out;
    const std::vector<ColumnFact> columns =
        Decompose(first, static_cast<int>(plus - firstStart), second, static_cast<int>(equals - (plus + 1)));
    const auto sumStart = static_cast<std::size_t>(equals + 1 - begin);
    if (columns.size() != static_cast<std::size_t>(sumEnd - (equals + 1))) return out;
    for (std::size_t i = 0; i < columns.size(); ++i) out[sumStart + i] = columns[i];
    return out;
}

std::vector<std::optional<ColumnFact>> DecomposeRow(std::span<const RowCell> cells) {
    std::vector<char16_t> symbols;
    symbols.reserve(cells.size());
    for (const RowCell& c : cells) symbols.push_back(c.symbol);
    return DecomposeRow(std::span<const char16_t>(symbols));
}

}  // namespace sumfall::facts
