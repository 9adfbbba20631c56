#pragma once

#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ObjectRef.h"

namespace sumfall::platform {
class Engine;
class Image;
class Object;
class TextLabel;
}  // namespace sumfall::platform

// Building blocks shared by the menu, stage selection, credits and guide screens. Sizes and offsets are in
// canvas units, anchors are fractions of the parent's rect.
namespace sumfall::screens::ui {

inline constexpr unsigned WHITE = 0xFFFFFF;
inline constexpr unsigned AMBER = 0xFFB020;
inline constexpr unsigned PALE = 0xC9D6FF;
// Every screen's Back button: a pill this size, centred this far above the bottom edge.
inline constexpr platform::Vec2 BACK_BUTTON_SIZE{560, 170};
inline constexpr float BACK_BUTTON_Y = 250;

// The camera and the night background behind every menu screen (drawn beneath the canvas).
void AddCameraAndBackground(platform::Engine& engine);
platform::Object* AddCanvas(platform::Engine& engine);

platform::Object* AddRect(platform::Engine& engine, platform::Object* parent, const std::string& name,
                          platform::Vec2 anchor, platform::Vec2 size, platform::Vec2 offset = {},
                          platform::Vec2 pivot = {0.5f, 0.5f});
platform::Image* AddImage(platform::Engine& engine, platform::Object* parent, const std::string& name,
                          const std::string& sprite, platform::Vec2 anchor, platform::Vec2 size,
                          platform::Vec2 offset = {}, platform::Vec2 pivot = {0.5f, 0.5f});
// A label with fixed text; fontSize is the preferred size, 40 the least it shrinks to.
platform::TextLabel* AddLabel(platform::Engine& engine, platform::Object* parent, const std::string& name,
                              const std::string& text, float fontSize, platform::Vec2 anchor, platform::Vec2 size,
                              platform::Vec2 offset = {}, unsigned color = WHITE);
// A label that shows a text key of the text table and follows the language.
platform::TextLabel* AddLangLabel(platform::Engine& engine, platform::Object* parent, const std::string& name,
                                  const std::string& key, float fontSize, platform::Vec2 anchor, platform::Vec2 size,
                                  platform::Vec2 offset = {}, unsigned color = WHITE);

// A pill button with an icon on its left and a table text beside it; onClick runs on release over it.
platform::Object* AddPillButton(platform::Engine& engine, platform::Object* parent, const std::string& name,
                                const std::string& icon, const std::string& key, platform::Vec2 anchor,
                                platform::Vec2 size, platform::Vec2 offset, std::function<void()> onClick);
// A round button carrying only an icon.
platform::Object* AddIconButton(platform::Engine& engine, platform::Object* parent, const std::string& name,
                                const std::string& icon, platform::Vec2 anchor, float size, platform::Vec2 offset,
                                std::function<void()> onClick);

// The "title" banner near the top of the canvas with a big caption over it; returns the caption.
platform::TextLabel* AddTitleBanner(platform::Engine& engine, platform::Object* canvas, const std::string& text,
                                    bool isKey);

// A button binding that does nothing once the component is gone.
template <class T>
std::function<void()> Bind(T* component, void (T::*operation)()) {
    return [ref = platform::ComponentRef<T>(component), operation] {
        if (T* c = ref.get()) (c->*operation)();
    };
}

}  // namespace sumfall::screens::ui
