/*
 * Blinks a label through repeating calls when a life is lost or gained. MinusLife and PlusLife
 * reset the shared counter and start their own tick, which toggles two colour channels until the
 * counter reaches countLimit, then sets both to 1 and cancels itself. A loss also makes the face
 * laugh, so Start must have found the face first.
 */
#include "hud/UserLife.h"

#include <stdexcept>

#include "platform/Object.h"
#include "platform/TextLabel.h"

#include "hud/Face.h"

namespace sumfall {

namespace {
platform::TextLabel& LabelOf(const platform::Object& o) {
    auto* label = o.GetComponent<platform::TextLabel>();
    if (!label) throw std::runtime_error("UserLife needs a text label on \"" + o.name() + "\"");
    return *label;
}
// Any nonzero channel goes to 0 and 0 goes to 1, so after the first toggle the value is exactly
// one or the other.
float Toggled(float channel) { return channel == 0.0f ? 1.0f : 0.0f; }
}  // namespace

void UserLife::Awake() {
    RegisterCall("MinusBlink", [this] { MinusBlink(); });
    RegisterCall("PlusBlink", [this] { PlusBlink(); });
}

void UserLife::Start() {
    platform::Object* o = Find("Face");
    face = o ? o->GetComponent<Face>() : nullptr;
}

void UserLife::MinusLife() {
    if (!face) throw std::runtime_error("UserLife needs the object \"Face\"");
    face->MakeLaugh();
    curCount = 0;
    countLimit = 10;
    InvokeRepeating("MinusBlink", 0.0f, BLINK_INTERVAL);
}

void UserLife::PlusLife() {
    curCount = 0;
    countLimit = 10;
    InvokeRepeating("PlusBlink", 0.0f, BLINK_INTERVAL);
}

// Counts 0 to 9 toggle and the eleventh call ends the blink, about 0.6 s after the first. A white
// label flashes red.
void UserLife::MinusBlink() {
    platform::TextLabel& label = LabelOf(gameObject());
    const platform::Color c = label.color;
    float g = 1.0f;
    float b = 1.0f;
    if (curCount < countLimit) {
        g = Toggled(c.g);
        b = Toggled(c.b);
    } else {
        CancelInvoke("MinusBlink");
    }
    label.color = {c.r, g, b, c.a};
    ++curCount;
}

// Same count as MinusBlink, but green is kept, so a white label flashes green.
void UserLife::PlusBlink() {
    platform::TextLabel& label = LabelOf(gameObject());
    const platform::Color c = label.color;
    float r = 1.0f;
    float b = 1.0f;
    if (curCount < countLimit) {
        r = Toggled(c.r);
        b = Toggled(c.b);
    } else {
        CancelInvoke("PlusBlink");
    }
    label.color = {r, c.g, b, c.a};
    ++curCount;
}

}  // namespace sumfall
