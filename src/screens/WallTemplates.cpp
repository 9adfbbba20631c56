#include "screens/WallTemplates.h"

#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"
#include "platform/TriggerBody.h"

#include "effects/FloatingDestroy.h"
#include "hud/FloatUp.h"
#include "screens/EffectTemplates.h"
#include "wall/CellLook.h"
#include "wall/MoveVertical.h"
#include "wall/Skull.h"
#include "wall/Target.h"
#include "wall/TargetsRow.h"
#include "wall/Wall.h"

namespace sumfall::screens {

namespace {
using platform::Object;

constexpr int SKULL_ORDER = 10;
// In the target's own units (it is scaled by 0.5): a cell 0.65 wide in the world, on a 0.7 pitch.
constexpr float CELL_SIZE = 1.3f;
constexpr float GLYPH_SIZE = 0.9f;

// The row's body is small, so a row is in the wall's zone for a stretch of 1.05 of its fall: from 0.35 above
// the wall's origin to 0.7 below it. A row leaves the zone 0.7 below the topmost row's birth height, and the
// row it brings is born 0.7 above it, inside the zone again; only the topmost row is ever inside.
constexpr float ROW_BODY = 0.2f;
constexpr float ZONE_WIDTH = 1.0f;
constexpr float ZONE_TOP = 0.25f;     // above the wall's origin
constexpr float ZONE_BOTTOM = -0.6f;  // below it

// The band reaches a little past the 15 cells (0.65 on a 0.7 pitch) on every side, so it reads as the row's frame.
constexpr float ROW_MARK_WIDTH = 15 * 0.7f + 0.16f;
constexpr float ROW_MARK_HEIGHT = 0.65f + 0.2f;

constexpr float SKULL_SPEED = 0.04f;  // 2 world units a second
constexpr float SKULL_SIZE = 0.6f;

platform::SpriteRenderer* AddSprite(Object& o, const char* sprite, float size, int order) {
    auto* r = o.AddComponent<platform::SpriteRenderer>();
    r->sprite = sprite;
    r->size = {size, size};
    r->sortingOrder = order;
    return r;
}

Object* FloatingRoot(Object& root, platform::Vec2 size) {
    root.AddComponent<platform::RectTransform>()->sizeDelta = size;
    root.AddComponent<FloatUp>();
    root.AddComponent<FloatingDestroy>();
    return &root;
}

platform::Template RewardMarker(const char* name, const char* icon) {
    return platform::Template(name, [icon](Object& root) {
        FloatingRoot(root, {140, 140});
        Object* picture = root.engine().CreateObject("Icon", &root);
        picture->AddComponent<platform::RectTransform>()->Stretch();
        auto* image = picture->AddComponent<platform::Image>();
        image->sprite = icon;
        image->preserveAspect = true;
        image->raycastTarget = false;
    });
}
}  // namespace

platform::Template TargetTemplate(PlayField& field) {
    return platform::Template("Target", [&field](Object& root) {
        root.SetTag("Target");
        root.AddComponent<platform::TriggerBody>()->size = {SHOWN_TARGET_BODY, SHOWN_TARGET_BODY};
        Object* frame = root.engine().CreateObject("Frame", &root);
        AddSprite(*frame, "cell", CELL_SIZE, CELL_ORDER);
        Object* glyph = root.engine().CreateObject("Symbol", &root);
        glyph->SetLocalPosition({0.0f, 0.0f, -0.01f});
        AddSprite(*glyph, "", GLYPH_SIZE, CELL_ORDER + 1);
        auto* target = root.AddComponent<Target>();
        target->sprites = Symbol::GlyphSprites();
        target->explosion = ExplosionTemplate(EffectLayer::UnderTheCells);
        target->spark = SparkTemplate();
        target->field = &field;
        root.AddComponent<CellLook>();
    });
}

platform::Template TargetsRowTemplate(PlayField& field) {
    return platform::Template("TargetsRow", [&field](Object& root) {
        root.SetTag("TargetsRow");
        // Its cells and symbols move together a pixel at a time: the browser copies them as two pictures.
        root.SetDrawnTogether(true);
        root.AddComponent<platform::TriggerBody>()->size = {ROW_BODY, ROW_BODY};
        auto* mover = root.AddComponent<MoveVertical>();
        mover->direction = -1;
        mover->speed = 0.0f;  // the wall sets it every step
        mover->field = &field;
        root.AddComponent<TargetsRow>();
        // The lowest row's mark: a soft amber band behind its cells, shown by the wall on that row only.
        Object* mark = root.engine().CreateObject("Mark", &root);
        mark->SetLocalPosition({0.0f, 0.0f, 0.05f});
        auto* band = mark->AddComponent<platform::SpriteRenderer>();
        band->sprite = "row_mark";
        band->size = {ROW_MARK_WIDTH, ROW_MARK_HEIGHT};
        band->sortingOrder = ROW_MARK_ORDER;
        band->enabled = false;
    });
}

platform::Template SkullTemplate(PlayField& field) {
    return platform::Template("Skull", [&field](Object& root) {
        root.SetTag("Skull");
        AddSprite(root, "skull", SKULL_SIZE, SKULL_ORDER);
        root.AddComponent<platform::TriggerBody>()->size = {SKULL_SIZE * 0.8f, SKULL_SIZE * 0.8f};
        auto* mover = root.AddComponent<MoveVertical>();
        mover->direction = -1;
        mover->speed = SKULL_SPEED;
        mover->field = &field;
        auto* skull = root.AddComponent<Skull>();
        skull->explosion = ExplosionTemplate();
        skull->ricochet = RicochetTemplate();
        skull->field = &field;
        skull->halfHeight = SKULL_SIZE * 0.5f;
    });
}

platform::Template WallTemplate(PlayField& field) {
    return platform::Template("Wall", [&field](Object& root) {
        auto* zone = root.AddComponent<platform::TriggerBody>();
        zone->size = {ZONE_WIDTH, ZONE_TOP - ZONE_BOTTOM};
        zone->offset = {0.0f, (ZONE_TOP + ZONE_BOTTOM) * 0.5f};
        auto* wall = root.AddComponent<Wall>();
        wall->field = &field;
        wall->target = TargetTemplate(field);
        wall->targetsRow = TargetsRowTemplate(field);
        wall->skull = SkullTemplate(field);
    });
}

platform::Template FloatingTextTemplate() {
    return platform::Template("FloatingText", [](Object& root) {
        FloatingRoot(root, {360, 110});
        auto* label = root.AddComponent<platform::TextLabel>();
        label->fontSize = 84.0f;
        label->minFontSize = 40.0f;
        label->color = platform::Color::Hex(0xFFE27A);
        label->wrap = false;
    });
}

platform::Template FloatingLifeTemplate() { return RewardMarker("FloatingLife", "icon_life"); }
platform::Template FloatingBulletTemplate() { return RewardMarker("FloatingBullet", "icon_bullet"); }
platform::Template FloatingFreezeTemplate() { return RewardMarker("FloatingFreeze", "icon_timer"); }
platform::Template FloatingShieldTemplate() { return RewardMarker("FloatingShield", "icon_shield"); }

}  // namespace sumfall::screens
