#include "wall/Target.h"

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/SpriteRenderer.h"
#include "platform/TriggerBody.h"

#include "field/PlayField.h"
#include "wall/TargetsRow.h"

namespace sumfall {

namespace {
// A wrong digit is felt as well as heard, on a phone: short, so it reads as "no" rather than an alarm.
constexpr int WRONG_DIGIT_BUZZ_MS = 60;
}  // namespace

void Target::Start() {
    if (!isDisplayed)
        if (auto* body = gameObject().GetComponent<platform::TriggerBody>())
            body->size = {HIDDEN_BODY_WIDTH, HIDDEN_BODY_HEIGHT};
}

void Target::OnTriggerEnter(platform::Object& other) {
    if (isDisplayed) {
        // Shots reach only the lowest row; one aimed past it at a "?" higher up ends here.
        if (other.CompareTag("Bullet") && InLowestRow()) Blocked();
        return;
    }
    if (other.CompareTag("Bullet")) {
        const Symbol* bullet = other.GetComponentInChildren<Symbol>();
        const char16_t fired = bullet ? bullet->symbol : char16_t{0};
        if (fired != symbol) {
            if (!field) throw std::runtime_error("Target needs the play field");
            engine().PlaySound("wrong");
            engine().Vibrate(WRONG_DIGIT_BUZZ_MS);
            field->CellAnswered(gameObject(), other, fired, false);
            field->minusPlayerLife();
            return;
        }
        Reveal();
        if (field) field->CellAnswered(gameObject(), other, fired, true);
    } else if (other.CompareTag("UniversalBullet")) {
        Reveal();
        if (field) field->CellAnswered(gameObject(), other, char16_t{0}, true);
    }
}

bool Target::InLowestRow() const {
    const platform::Object* row = gameObject().parent();
    const TargetsRow* targets = row ? row->GetComponent<TargetsRow>() : nullptr;
    return targets && targets->isLowest;
}

void Target::Blocked() {
    if (!field) throw std::runtime_error("Target needs the play field");
    const platform::Vec3 p = gameObject().position();
    // Over the cell, a little nearer than its symbol; the spark plays the clink itself.
    if (spark) Instantiate(spark, {p.x, p.y, -0.5f});
    field->ShotBlocked();
}

void Target::Reveal() {
    const platform::Vec3 p = gameObject().position();
    if (explosion) {
        platform::Object* boom = Instantiate(explosion, {p.x, p.y, -0.5f});
        boom->SetPosition({p.x, p.y, -0.5f});
    }
    const int i = GetIndexOfSymbol(symbol);
    if (i >= 0 && i < static_cast<int>(sprites.size()))
        if (platform::Object* child = gameObject().Find("Symbol"))
            if (auto* glyph = child->GetComponentInChildren<platform::SpriteRenderer>()) glyph->sprite = sprites[i];
    isDisplayed = true;
    engine().PlaySound("reveal");
}

}  // namespace sumfall
