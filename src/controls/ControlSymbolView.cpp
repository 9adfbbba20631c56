#include "controls/ControlSymbolView.h"

#include <string>

#include "platform/Object.h"
#include "platform/TextLabel.h"

namespace sumfall {

namespace {
std::string Utf8(char16_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}
}  // namespace

void ControlSymbolView::Update() {
    if (elderSymbol == symbol) return;
    for (platform::Object* icon : {number, bullet, timer, shield})
        if (icon) icon->SetActive(false);
    platform::Object* shown = number;
    if (symbol == u'T')
        shown = timer;
    else if (symbol == u'S')
        shown = shield;
    else if (symbol == u'B')
        shown = bullet;
    if (shown) shown->SetActive(true);
    if (shown == number && number)
        if (auto* label = number->GetComponentInChildren<platform::TextLabel>())
            label->text = symbol == 0 ? std::string() : Utf8(symbol);
    elderSymbol = symbol;
}

}  // namespace sumfall
