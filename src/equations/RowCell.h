#pragma once

namespace sumfall {

// One cell of a row: its symbol, and whether it is shown or hidden behind a "?" for the player to fill.
struct RowCell {
    RowCell() = default;
    explicit RowCell(char16_t symbol) : symbol(symbol) {}
    RowCell(char16_t symbol, bool isDisplayed) : symbol(symbol), isDisplayed(isDisplayed) {}

    char16_t symbol = u' ';
    bool isDisplayed = true;
};

}  // namespace sumfall
