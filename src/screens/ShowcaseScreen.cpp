/*
 * Builds a demonstration scene in one pass: world objects placed in world units, then a canvas
 * whose children are laid out by RectTransform. Two small components bring it to life afterwards:
 * one recomputes a position from elapsed time on every update, the other reacts to button presses.
 * Neither knows about the builder; they find what they need on their own object when they start,
 * so the builder must have finished equipping that object by then.
 */
#include "screens/ShowcaseScreen.h"

#include <cmath>
#include <string>

#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Material.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"
#include "platform/SphereRenderer.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"

namespace sumfall::screens {

using namespace platform;

namespace {

// Sways its object side to side about where it started and turns it, on the engine's clock.
class Sway : public Component {
public:
    float amplitude = 3.0f;  // world units
    float period = 4.0f;     // seconds for a full sway
    float turnSpeed = 0.0f;  // degrees a second

    // The position set before Start becomes the centre of the sway; a later move from outside is
    // overwritten by the next Update.
    void Start() override { origin_ = gameObject().localPosition(); }
    void Update() override {
        elapsed_ += DeltaTime();
        Vec3 p = origin_;
        // The offset is taken from the fixed origin, not added to the current position, so
        // rounding does not build up. With amplitude 3 and period 4, x is 3 to the right after 1
        // second, back at the origin after 2 and 3 to the left after 3. The period must not be
        // zero.
        p.x += amplitude * std::sin(elapsed_ * 2.0f * 3.14159265f / period);
        gameObject().SetLocalPosition(p);
        // Unlike the position, the turn adds up from update to update: 90 degrees a second makes a
        // full circle in 4 seconds.
        gameObject().SetLocalRotation(gameObject().localRotation() + turnSpeed * DeltaTime());
    }

private:
    Vec3 origin_;
    float elapsed_ = 0.0f;
};

// Counts the presses of the button on its object and says so on the button's label.
class PressCounter : public Component {
public:
    void Start() override {
        label_ = gameObject().GetComponentInChildren<TextLabel>();
        // Without a Button on the same object nothing is connected and the count stays at 0.
        if (auto* button = gameObject().GetComponent<Button>()) button->AddListener([this] { Pressed(); });
    }

    [[nodiscard]] int presses() const { return presses_; }

private:
    void Pressed() {
        ++presses_;
        // The count goes up even when no label was found; only the text is skipped.
        if (label_) label_->text = "Pressed " + std::to_string(presses_) + (presses_ == 1 ? " time" : " times");
    }
    ComponentRef<TextLabel> label_;
    int presses_ = 0;
};

Object* WorldSprite(Engine& e, const std::string& name, const std::string& sprite, Vec3 at, Vec2 size, int order = 0) {
    Object* o = e.CreateObject(name);
    o->SetLocalPosition(at);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    r->size = size;
    r->sortingOrder = order;
    return o;
}

TextLabel* UiText(Engine& e, Object* parent, const std::string& name, const std::string& text, float size) {
    Object* o = e.CreateObject(name, parent);
    // Stretched over the parent, so the text is laid out within the parent's rect and needs no
    // size of its own.
    o->AddComponent<RectTransform>()->Stretch();
    auto* label = o->AddComponent<TextLabel>();
    label->text = text;
    label->fontSize = size;
    label->minFontSize = 40.0f;
    return label;
}

}  // namespace

void BuildShowcaseScreen(Engine& engine) {
    engine.CreateObject("MainCamera")->AddComponent<Camera>();

    // A row of cells as the wall will show them: an equation with its sum hidden.
    const std::string symbols = "4+3=?";
    for (int i = 0; i < static_cast<int>(symbols.size()); ++i) {
        // Index 2 is the middle of the five symbols, so the row is centred: x runs from -1.4 to
        // 1.4. The 0.7 step equals the cell's width, so neighbours touch. A string of another
        // length needs another middle index.
        const float x = (static_cast<float>(i) - 2.0f) * 0.7f;
        const bool hidden = symbols[i] == '?';
        Object* cell = WorldSprite(engine, "Cell" + std::to_string(i), hidden ? "cell_hidden" : "cell", {x, 1.5f, 0},
                                   {0.7f, 0.7f});
        Object* digit = engine.CreateObject("Symbol", cell);
        auto* label = digit->AddComponent<TextLabel>();
        label->text = std::string(1, symbols[i]);
        if (hidden) label->color = Color::Hex(0xFFB020);
        label->fontSize = 0.5f;  // world units
        label->minFontSize = 0.2f;
        label->worldBox = {0.7f, 0.7f};
        // One above the cell's default order of 0, so the symbol is drawn over its cell.
        label->sortingOrder = 1;
    }
    WorldSprite(engine, "Face", "face_calm", {0, 5.5f, 0}, {3.0f, 3.0f});
    Object* launcher = WorldSprite(engine, "Launcher", "launcher", {0, -8.2f, 0}, {1.4f, 1.4f});
    // Keeps the defaults: 3 units to either side every 4 seconds, without turning.
    launcher->AddComponent<Sway>();
    Object* star = WorldSprite(engine, "Star", "star", {0, -2.5f, 0}, {1.0f, 1.0f});
    auto* spin = star->AddComponent<Sway>();
    spin->amplitude = 1.5f;
    spin->period = 3.0f;
    spin->turnSpeed = 90.0f;
    Object* ball = engine.CreatePrimitiveSphere();
    ball->SetLocalPosition({-3.5f, -2.5f, 0});
    ball->SetLocalScale({0.8f, 0.8f, 0.8f});
    ball->GetComponent<SphereRenderer>()->material->color = Color::Hex(0xF2B233);

    Object* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>()->Stretch();

    Object* title = engine.CreateObject("Title", canvas);
    title->AddComponent<RectTransform>()->Place({0.5f, 1.0f}, {1000, 160}, {0, -120});
    UiText(engine, title, "Text", "Play / Играть / O\u02BBynash", 72.0f);

    Object* button = engine.CreateObject("Button", canvas);
    button->AddComponent<RectTransform>()->Place({0.5f, 0.0f}, {640, 180}, {0, 460});
    auto* image = button->AddComponent<Image>();
    image->sprite = "button";
    button->AddComponent<Button>();
    button->AddComponent<PressCounter>();
    // This label must exist by the time PressCounter's Start runs, as that is the one place it
    // looks for it; until the first press it keeps this text.
    UiText(engine, button, "Text", "Press me", 64.0f)->color = Color::Hex(0xFFFFFF);

    // A flat strip along the bottom edge: the plain colour fill.
    Object* strip = engine.CreateObject("Strip", canvas);
    strip->AddComponent<RectTransform>()->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Bottom, 0, 24);
    // The inset call settles the strip's height and vertical place. Anchoring x from 0 to 1 with
    // no extra width then makes it as wide as the canvas, whatever that width is.
    strip->GetComponent<RectTransform>()->anchorMin.x = 0.0f;
    strip->GetComponent<RectTransform>()->anchorMax.x = 1.0f;
    strip->GetComponent<RectTransform>()->sizeDelta.x = 0.0f;
    auto* fill = strip->AddComponent<Image>();
    fill->color = Color::Hex(0x3A5BD9);
    // The strip is only a picture and should not catch presses.
    fill->raycastTarget = false;
}

void RegisterShowcaseScreen(Engine& engine) { engine.RegisterScreen(SHOWCASE_SCREEN, BuildShowcaseScreen); }

}  // namespace sumfall::screens
