#pragma once

#include <vector>

namespace sumfall {

namespace platform {
class Random;
}

// The symbols to place on options 1 to 4 for the hidden symbols of the lowest row: each hidden digit once, in the
// order of its first occurrence, then the ability letter (0: none). Throws std::logic_error when they are more than
// the four slots can hold, before anything is drawn.
std::vector<char16_t> OptionSymbolsToPlace(const std::vector<char16_t>& hidden, char16_t ability);

// Deals the five option symbols: every hidden digit and the ability letter on options 1 to 4, fillers (digits the
// row does not hide, never the largest one left) on the rest, no symbol twice, option 5 always a filler. What the
// player may be aiming at stays put: a symbol of the last deal that is still wanted keeps its slot. When every
// hidden digit is already on offer, the fillers that may still stand stay too, so only the slots that must change
// do (and a digit that stayed does not stand out among changed ones). With no last deal (or one without a digit
// that must come in and be kept) it draws as it always has: five fillers, then the symbols in random slots.
std::vector<char16_t> DealOptions(const std::vector<char16_t>& previous, const std::vector<char16_t>& hidden,
                                  char16_t ability, platform::Random& random);

}  // namespace sumfall
