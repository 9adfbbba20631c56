/*
 * Shows an option's symbol as a digit label or an ability icon and pops each new one in. Update
 * compares the symbol with the last one shown, swaps the visible child on a change and starts the
 * pop, which Pop then advances frame by frame. When the pop ends, the button's press effects are
 * made ready.
 */
#include "controls/ControlSymbolView.h"

#include <string>

#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/TextLabel.h"

#include "controls/ControlSplashAction.h"
#include "controls/ControlSymbol.h"

namespace sumfall {

namespace {
// Encodes one 16-bit unit in one to three bytes; U+00E9, for example, becomes C3 A9.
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

// Ease out with a slight overshoot: 0 at the start, about 1.1 at two thirds, 1 at the end.
float Overshoot(float t) {
    constexpr float c1 = 1.70158f, c3 = c1 + 1.0f;
    const float u = t - 1.0f;
    return 1.0f + c3 * u * u * u + c1 * u * u;
}

void SetScale(platform::Object* o, float k) {
    if (o) o->SetLocalScale({k, k, 1.0f});
}
}  // namespace

// Needs a face in popping. The last step sets the scale to exactly 1, however far the frame
// overran, and clears popping so that the preparation runs once per finished pop.
void ControlSymbolView::Pop(float dt) {
    poppedFor += dt;
    const float t = poppedFor / DEAL_SECONDS;
    if (t >= 1.0f) {
        SetScale(popping, 1.0f);
        // Ready for the first press: the swell, and the shot.
        if (auto* splash = popping->GetComponentInParent<ControlSplashAction>()) splash->PrepareSwell();
        if (auto* shot = popping->GetComponentInParent<ControlSymbol>()) shot->PrepareShot();
        popping = nullptr;
        return;
    }
    // Maps the curve from 0..1 onto DEAL_START_SCALE..1, so the overshoot briefly passes full
    // size.
    SetScale(popping, DEAL_START_SCALE + (1.0f - DEAL_START_SCALE) * Overshoot(t));
}

void ControlSymbolView::Update() {
    if (elderSymbol == symbol) {
        if (popping) Pop(DeltaTime());
        return;
    }
    // Hiding all four first means the previous symbol's icon cannot stay visible beside the new
    // one.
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
    platform::Object* face = nullptr;
    if (shown == number && number) {
        if (auto* label = number->GetComponentInChildren<platform::TextLabel>()) {
            label->text = symbol == 0 ? std::string() : Utf8(symbol);
            face = &label->gameObject();
        }
    } else if (shown) {
        if (auto* picture = shown->GetComponentInChildren<platform::Image>()) face = &picture->gameObject();
    }
    elderSymbol = symbol;
    // Only the picture or label grows: the button's own rect, which takes the presses, keeps its size.
    SetScale(popping, 1.0f);
    // A pop cut short by a new symbol was just put back to full size, so its face is not left half
    // grown.
    popping = nullptr;
    if (!face || symbol == 0 || symbol == u' ') return;
    popping = face;
    poppedFor = 0.0f;
    // Applies the starting scale in this same update, so the new face does not appear at full size
    // first.
    Pop(0.0f);
}

}  // namespace sumfall
