#include "screens/ControlTemplates.h"

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/AudioSource.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"
#include "platform/TriggerBody.h"
#include "platform/WorldSprite.h"

#include "controls/Bullet.h"
#include "controls/Catapult.h"
#include "controls/ControlCatapult.h"
#include "controls/ControlFreezeTime.h"
#include "controls/ControlShield.h"
#include "controls/ControlSplashAction.h"
#include "controls/ControlSymbol.h"
#include "controls/ControlSymbolView.h"
#include "controls/ControlUniversalBullet.h"
#include "controls/CountdownRing.h"
#include "controls/DesktopControls.h"
#include "controls/FreezeFrost.h"
#include "controls/Move.h"
#include "controls/OptionHold.h"
#include "controls/Undershoot.h"
#include "controls/UniversalBulletRicochet.h"
#include "field/PlayField.h"
#include "screens/EffectTemplates.h"
#include "wall/MoveVertical.h"
#include "wall/Symbol.h"
#include "wall/Wall.h"

namespace sumfall::screens {

using platform::Object;

namespace {
// World units per physics step: a bullet crosses the screen in well under two seconds, and never moves
// farther in one step than a hidden cell is tall, so it cannot slip past a row.
constexpr float BULLET_SPEED = 0.25f;
constexpr int LAUNCHER_ORDER = 12;
constexpr int BULLET_ORDER = 14;
// A symbol bullet's picture and the glyph on it, world units across.
constexpr float BULLET_SIZE = 0.6f;
constexpr float BULLET_GLYPH_SIZE = 0.4f;

// What a symbol bullet carrying the digit draws at a place: its pictures, made ready before it is fired.
std::vector<platform::WorldSprite> BulletLook(char16_t digit, platform::Vec3 at) {
    if (digit < u'0' || digit > u'9') return {};
    const std::string glyph = Symbol::GlyphSprites()[static_cast<std::size_t>(digit - u'0')];
    return {{"bullet", {BULLET_SIZE, BULLET_SIZE}, at}, {glyph, {BULLET_GLYPH_SIZE, BULLET_GLYPH_SIZE}, at}};
}

// The frost's flat tint, and the width of its frosted strips at the sides and top, in canvas units.
constexpr unsigned FROST_TINT_RGB = 0x7FD8FF;
constexpr float FROST_TINT_ALPHA = 0.14f;
constexpr float FROST_SIDE = 140.0f;
constexpr float FROST_TOP = 180.0f;

// The countdown rings around the launcher, clear of the shield's full bubble (radius 0.88): the shield's in a
// paler tone of its bubble, so it reads against it, the time freeze's outside it in the hourglass's amber.
constexpr float SHIELD_RING_RADIUS = 0.98f;
constexpr float FREEZE_RING_RADIUS = 1.16f;
constexpr unsigned SHIELD_RING_RGB = 0xD8F7FF;
constexpr unsigned FREEZE_RING_RGB = 0xFFB020;

// Bottom band of the canvas that holds the five options: they sit in thumb reach, 180 units square.
constexpr float OPTION_SIZE = 180.0f;
constexpr float OPTION_CENTRE_Y = 170.0f;
constexpr float BAND_HEIGHT = 400.0f;

platform::SpriteRenderer* AddSprite(Object& o, const std::string& sprite, float size, int order) {
    auto* r = o.AddComponent<platform::SpriteRenderer>();
    r->sprite = sprite;
    r->size = {size, size};
    r->sortingOrder = order;
    return r;
}

void AddFlight(Object& root, PlayField& field) {
    auto* mover = root.AddComponent<MoveVertical>();
    mover->speed = BULLET_SPEED;
    mover->direction = 1;
    mover->field = &field;
    root.AddComponent<Undershoot>()->explosion = ExplosionTemplate();
    // Narrower than a column, so a bullet only ever meets the cells straight above the launcher.
    root.AddComponent<platform::TriggerBody>()->size = {0.3f, 0.4f};
}

Object* StretchedChild(platform::Engine& engine, Object* parent, const std::string& name) {
    Object* o = engine.CreateObject(name, parent);
    o->AddComponent<platform::RectTransform>()->Stretch();
    return o;
}

// One ability icon: the control that answers the press, the picture beneath it (which takes no presses of
// its own), and the swell of the whole button while held.
template <class Control>
Control* AddAbilityIcon(platform::Engine& engine, Object* option, const std::string& name, const std::string& icon,
                        PlayField& field) {
    Object* o = StretchedChild(engine, option, name);
    Object* picture = engine.CreateObject("Picture", o);
    picture->AddComponent<platform::RectTransform>()->Stretch(25, 25, 25, 25);
    auto* image = picture->AddComponent<platform::Image>();
    image->sprite = icon;
    image->raycastTarget = false;
    image->preserveAspect = true;
    o->AddComponent<ControlSplashAction>();
    o->SetActive(false);
    auto* control = o->AddComponent<Control>();
    control->field = &field;
    o->AddComponent<OptionHold>()->field = &field;
    return control;
}

Object* BuildOption(platform::Engine& engine, Object& canvas, int index, PlayField& field) {
    Object* option = engine.CreateObject("Option" + std::to_string(index + 1), &canvas);
    const float pitch = 1080.0f / 5.0f;
    option->AddComponent<platform::RectTransform>()->Place(
        {0, 0}, {OPTION_SIZE, OPTION_SIZE}, {pitch * (static_cast<float>(index) + 0.5f), OPTION_CENTRE_Y});
    auto* face = option->AddComponent<platform::Image>();
    face->sprite = "button";
    // The option sound list: entry 1 for a shot, 2 for the universal bullet, 3 for the time freeze.
    for (const char* clip : {"option1", "option2", "option3", "option4"})
        option->AddComponent<platform::AudioSource>()->clip = clip;
    auto* view = option->AddComponent<ControlSymbolView>();

    Object* number = StretchedChild(engine, option, "Number");
    Object* digit = StretchedChild(engine, number, "Text");
    auto* label = digit->AddComponent<platform::TextLabel>();
    label->fontSize = 120.0f;
    label->color = platform::Color::Hex(0xFFFFFF);
    number->AddComponent<ControlSplashAction>();
    auto* shot = number->AddComponent<ControlSymbol>();
    shot->bullet = BulletTemplate(field);
    shot->bulletLook = BulletLook;
    shot->controlSymbolView = view;
    shot->field = &field;
    number->AddComponent<OptionHold>()->field = &field;

    auto* universal = AddAbilityIcon<ControlUniversalBullet>(engine, option, "Bullet", "icon_bullet", field);
    universal->universalBullet = UniversalBulletTemplate(field);
    AddAbilityIcon<ControlFreezeTime>(engine, option, "Timer", "icon_timer", field);
    AddAbilityIcon<ControlShield>(engine, option, "Shield", "icon_shield", field);

    view->number = number;
    view->bullet = option->Find("Bullet");
    view->timer = option->Find("Timer");
    view->shield = option->Find("Shield");
    return option;
}

// One picture of the frost, over the whole frost or along one of its edges.
platform::Image* FrostPicture(platform::Engine& engine, Object* frost, const std::string& name,
                              const std::string& sprite, platform::RectTransform::Edge edge, float across) {
    Object* o = engine.CreateObject(name, frost);
    auto* rect = o->AddComponent<platform::RectTransform>();
    rect->Stretch();
    if (across > 0.0f) rect->SetInsetAndSizeFromParentEdge(edge, 0.0f, across);
    auto* image = o->AddComponent<platform::Image>();
    image->sprite = sprite;
    // The drag surface beneath it keeps every press.
    image->raycastTarget = false;
    return image;
}

Object* BuildFrost(platform::Engine& engine, Object& canvas, PlayField& field) {
    using Edge = platform::RectTransform::Edge;
    Object* frost = engine.CreateObject("Frost", &canvas);
    auto* rect = frost->AddComponent<platform::RectTransform>();
    rect->anchorMin = {0.0f, Wall::LOSS_HEIGHT};
    rect->anchorMax = {1.0f, 1.0f};
    rect->sizeDelta = {0.0f, 0.0f};
    auto* look = frost->AddComponent<FreezeFrost>();
    look->field = &field;
    look->tint = FrostPicture(engine, frost, "Tint", "", Edge::Left, 0.0f);
    look->tint->color = platform::Color::Hex(FROST_TINT_RGB, FROST_TINT_ALPHA);
    for (auto [name, sprite, edge, across] : {std::tuple{"Left", "frost_left", Edge::Left, FROST_SIDE},
                                              {"Right", "frost_right", Edge::Right, FROST_SIDE},
                                              {"Top", "frost_top", Edge::Top, FROST_TOP}})
        look->strips.push_back(&FrostPicture(engine, frost, name, sprite, edge, across)->gameObject());
    return frost;
}

void AddRing(Object& launcher, const std::string& name, float radius, unsigned rgb, float seconds,
             std::function<float()> left) {
    Object* o = launcher.engine().CreateObject(name, &launcher);
    auto* ring = o->AddComponent<CountdownRing>();
    ring->secondsLeft = std::move(left);
    ring->seconds = seconds;
    ring->radius = radius;
    ring->color = platform::Color::Hex(rgb);
    ring->sortingOrder = LAUNCHER_ORDER + 1;
}
}  // namespace

platform::Template LauncherTemplate(PlayField& field) {
    return platform::Template("Catapult", [&field](Object& root) {
        root.SetTag("Catapult");
        AddSprite(root, "launcher", 1.0f, LAUNCHER_ORDER);
        root.AddComponent<platform::TriggerBody>()->size = {0.9f, 0.9f};
        root.AddComponent<platform::AudioSource>()->clip = "shield_up";
        root.AddComponent<Move>()->field = &field;
        Object* bubble = root.engine().CreateObject("Shield", &root);
        auto* look = AddSprite(*bubble, "shield", 1.6f, LAUNCHER_ORDER + 1);
        look->color = {1, 1, 1, 0.85f};
        // Its body scales with the bubble: at rest it is nothing and touches nothing.
        bubble->AddComponent<platform::TriggerBody>()->size = {1.6f, 1.6f};
        bubble->SetLocalScale({0, 0, 0});
        auto* shield = root.AddComponent<Catapult>();
        shield->shield = bubble;
        shield->field = &field;
        AddRing(root, "ShieldRing", SHIELD_RING_RADIUS, SHIELD_RING_RGB, Catapult::SHIELD_SECONDS,
                [shield] { return shield->IsShieldEnabled() ? std::max(shield->SecondsLeft(), 0.0f) : -1.0f; });
        AddRing(root, "FreezeRing", FREEZE_RING_RADIUS, FREEZE_RING_RGB, Wall::SLOWDOWN_SECONDS,
                [&field] { return field.FreezeSecondsLeft(); });
    });
}

platform::Template BulletTemplate(PlayField& field) {
    return platform::Template("Bullet", [&field](Object& root) {
        root.SetTag("Bullet");
        AddSprite(root, "bullet", BULLET_SIZE, BULLET_ORDER);
        Object* glyph = root.engine().CreateObject("Symbol", &root);
        glyph->SetLocalPosition({0, 0, -0.01f});
        AddSprite(*glyph, "", BULLET_GLYPH_SIZE, BULLET_ORDER + 1);
        root.AddComponent<Symbol>()->sprites = Symbol::GlyphSprites();
        root.AddComponent<Bullet>()->ricochet = RicochetTemplate(EffectLayer::UnderTheCells);
        AddFlight(root, field);
    });
}

platform::Template UniversalBulletTemplate(PlayField& field) {
    return platform::Template("UniversalBullet", [&field](Object& root) {
        root.SetTag("UniversalBullet");
        AddSprite(root, "bullet_universal", 0.7f, BULLET_ORDER);
        root.AddComponent<UniversalBulletRicochet>();
        AddFlight(root, field);
    });
}

ControlObjects BuildControls(platform::Engine& engine, Object& canvas, PlayField& field) {
    ControlObjects out{};
    // The time freeze's frost over the wall: over the play area and under everything else of the canvas.
    BuildFrost(engine, canvas, field)->SetAsFirstSibling();
    // Over the play area, beneath every other element of the canvas, so buttons drawn on top keep their presses.
    Object* surface = engine.CreateObject("ControlCatapult", &canvas);
    surface->AddComponent<platform::RectTransform>()->Stretch(0, 0, 0, BAND_HEIGHT);
    surface->AddComponent<ControlCatapult>();
    surface->SetAsFirstSibling();
    out.dragSurface = surface;
    for (int i = 0; i < 5; ++i) out.options[i] = BuildOption(engine, canvas, i, field);
    auto* keys = engine.CreateObject("DesktopControls")->AddComponent<DesktopControls>();
    keys->options = {out.options[0], out.options[1], out.options[2], out.options[3], out.options[4]};
    keys->field = &field;
    return out;
}

}  // namespace sumfall::screens
