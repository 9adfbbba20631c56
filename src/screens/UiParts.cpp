/*
 * Provides the layered helpers that screens are put together from. AddRect creates and places an
 * object; AddImage and AddLabel put one component on such an object, and the buttons and the title
 * banner are composed from those. Each helper returns the object or component it made so that the
 * caller can adjust it further. Captions given as text keys carry a LangItem, and button actions
 * are passed in as callbacks that run beside a click sound.
 */
#include "screens/UiParts.h"

#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"

#include "lang/LangItem.h"

namespace sumfall::screens::ui {

using platform::Color;
using platform::Object;
using platform::Vec2;

void AddCameraAndBackground(platform::Engine& engine) {
    Object* camera = engine.CreateObject("MainCamera");
    camera->AddComponent<platform::Camera>();
    // The picture is drawn for the tallest portrait aspect (9:21); shorter screens crop its top and bottom.
    Object* background = engine.CreateObject("Background");
    auto* sprite = background->AddComponent<platform::SpriteRenderer>();
    sprite->sprite = "background";
    // 2520 / 1080 is 21:9, so the height is 7/3 of the visible width: the full width is covered
    // and the picture keeps its proportions.
    sprite->size = {platform::Camera::VISIBLE_WIDTH, platform::Camera::VISIBLE_WIDTH * 2520.0f / 1080.0f};
    // Far below the default order, leaving room for world sprites to be drawn over it.
    sprite->sortingOrder = -100;
}

Object* AddCanvas(platform::Engine& engine) {
    Object* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<platform::Canvas>();
    return canvas;
}

Object* AddRect(platform::Engine& engine, Object* parent, const std::string& name, Vec2 anchor, Vec2 size, Vec2 offset,
                Vec2 pivot) {
    Object* o = engine.CreateObject(name, parent);
    // The pivot is the point of the new rect that the offset positions. With the default it is the
    // centre; with {0, 0.5} the offset gives the place of the left edge.
    o->AddComponent<platform::RectTransform>()->Place(anchor, size, offset, pivot);
    return o;
}

platform::Image* AddImage(platform::Engine& engine, Object* parent, const std::string& name, const std::string& sprite,
                          Vec2 anchor, Vec2 size, Vec2 offset, Vec2 pivot) {
    Object* o = AddRect(engine, parent, name, anchor, size, offset, pivot);
    auto* image = o->AddComponent<platform::Image>();
    image->sprite = sprite;
    // Pictures are decoration: presses pass on to the button or panel that holds them.
    image->raycastTarget = false;
    return image;
}

platform::TextLabel* AddLabel(platform::Engine& engine, Object* parent, const std::string& name,
                              const std::string& text, float fontSize, Vec2 anchor, Vec2 size, Vec2 offset,
                              unsigned color) {
    Object* o = AddRect(engine, parent, name, anchor, size, offset);
    auto* label = o->AddComponent<platform::TextLabel>();
    label->text = text;
    label->fontSize = fontSize;
    label->minFontSize = 40.0f;
    label->color = Color::Hex(color);
    return label;
}

platform::TextLabel* AddLangLabel(platform::Engine& engine, Object* parent, const std::string& name,
                                  const std::string& key, float fontSize, Vec2 anchor, Vec2 size, Vec2 offset,
                                  unsigned color) {
    platform::TextLabel* label = AddLabel(engine, parent, name, "", fontSize, anchor, size, offset, color);
    // The label starts empty and LangItem gets the key, so the key itself is never set as the
    // visible text.
    label->gameObject().AddComponent<LangItem>()->id = key;
    return label;
}

namespace {
Object* AddButton(platform::Engine& engine, Object* parent, const std::string& name, const std::string& sprite,
                  Vec2 anchor, Vec2 size, Vec2 offset, std::function<void()> onClick) {
    Object* o = AddRect(engine, parent, name, anchor, size, offset);
    // Added directly and not through AddImage, which would turn raycastTarget off and leave the
    // button without a surface to press.
    o->AddComponent<platform::Image>()->sprite = sprite;
    auto* button = o->AddComponent<platform::Button>();
    // A copied pointer keeps the listener independent of this function's parameter; the engine
    // itself must still outlive the button.
    platform::Engine* e = &engine;
    button->AddListener([e] { e->PlaySound("click"); });
    button->AddListener(std::move(onClick));
    return o;
}
}  // namespace

Object* AddPillButton(platform::Engine& engine, Object* parent, const std::string& name, const std::string& icon,
                      const std::string& key, Vec2 anchor, Vec2 size, Vec2 offset, std::function<void()> onClick) {
    Object* o = AddButton(engine, parent, name, "pill", anchor, size, offset, std::move(onClick));
    // All parts scale with the pill's height. For a 560 x 170 pill the icon is 76.5 wide after a
    // pad of 25.5, the text starts at 114.75 and is 419.75 wide, ending 25.5 short of the right
    // edge.
    const float iconSide = size.y * 0.45f;
    const float pad = size.y * 0.15f;
    // The left-edge pivot makes the pad the exact gap between the pill's edge and the icon.
    AddImage(engine, o, "Icon", icon, {0, 0.5f}, {iconSide, iconSide}, {pad, 0}, {0, 0.5f})->preserveAspect = true;
    // The caption takes the rest of the pill; long translations wrap or shrink inside it. The box is too
    // low for two lines of a large size, so a long single word shrinks rather than breaking in two.
    const float textLeft = pad + iconSide + pad * 0.5f;
    const float textW = size.x - textLeft - pad;
    // The label keeps the centred pivot, so its offset is the middle of the text box: 114.75 +
    // 209.875 = 324.625 in the same example. The font is then 61.2 in a box 102 high, too low for
    // two full-size lines.
    platform::TextLabel* label = AddLangLabel(engine, o, "Text", key, size.y * 0.36f, {0, 0.5f}, {textW, size.y * 0.6f},
                                              {textLeft + textW * 0.5f, 0});
    label->minFontSize = 40.0f;
    return o;
}

Object* AddIconButton(platform::Engine& engine, Object* parent, const std::string& name, const std::string& icon,
                      Vec2 anchor, float size, Vec2 offset, std::function<void()> onClick) {
    Object* o = AddButton(engine, parent, name, "button_round", anchor, {size, size}, offset, std::move(onClick));
    // The icon takes 60 percent of the side, 102 units on a 170 button, which leaves a rim of 34
    // all round.
    AddImage(engine, o, "Icon", icon, {0.5f, 0.5f}, {size * 0.6f, size * 0.6f})->preserveAspect = true;
    return o;
}

platform::TextLabel* AddTitleBanner(platform::Engine& engine, Object* canvas, const std::string& text, bool isKey) {
    // Anchor and pivot are both at the top centre, so the banner's top edge lies 60 units below
    // the canvas top and its bottom edge 320 below.
    platform::Image* banner = AddImage(engine, canvas, "Title", "title", {0.5f, 1}, {1040, 260}, {0, -60}, {0.5f, 1});
    Object* b = &banner->gameObject();
    // With isKey the text is looked up and follows the language; otherwise it is shown as given.
    // Both captions share one box, 680 wide on the 1040 banner, so 180 units stay free on each
    // side.
    platform::TextLabel* label = isKey ? AddLangLabel(engine, b, "Text", text, 120, {0.5f, 0.5f}, {680, 130}, {0, 8})
                                       : AddLabel(engine, b, "Text", text, 120, {0.5f, 0.5f}, {680, 130}, {0, 8});
    return label;
}

}  // namespace sumfall::screens::ui
