#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace sumfall {

// Draws one symbol of the alphabet "0123456789=+-*/?" on the sprite renderer under its child "Symbol", or
// the "?" face while hidden, and redraws when the symbol changes. Targets and symbol bullets carry it.
class Symbol : public platform::Component {
public:
    static constexpr int ALPHABET_SIZE = 16;
    static constexpr int HIDDEN_INDEX = 15;
    // The glyph sprites of the whole alphabet in its order ("glyph:0" ... "glyph:?").
    [[nodiscard]] static std::vector<std::string> GlyphSprites();

    // One sprite per alphabet index; at least 16.
    std::vector<std::string> sprites;
    char16_t symbol = 0;
    bool isDisplayed = true;

    void Start() override;
    void FixedUpdate() override;

protected:
    void GenerateSymbol();
    [[nodiscard]] int GetIndexOfSymbol(char16_t s) const;

    char16_t elderSymbol = 0;

private:
    std::array<char16_t, ALPHABET_SIZE> symbolsArr{u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7',
                                                   u'8', u'9', u'=', u'+', u'-', u'*', u'/', u'?'};
};

}  // namespace sumfall
