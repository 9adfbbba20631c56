#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/DrawList.h"
#include "platform/Math.h"
#include "platform/WorldSprite.h"

namespace sumfall::platform {

class Camera;
class Component;
class Object;
class Overlay;
class TextMetrics;

// Builds a frame's draw list: the world's drawables by sorting order and depth, the canvases over them, then
// the overlay and the info line, all in window pixels.
class DrawListBuilder {
public:
    // Remembers c if it draws in the world (a sprite, sphere, renderer, particle system or label).
    void Add(Component* c);
    // Forgets the drawables being removed now (marked by the engine's flush).
    void RemoveDoomed();
    void Clear() { drawables_.clear(); }

    struct Scene {
        Rect viewport;
        const Camera* camera;  // null: no world is drawn
        const std::vector<std::shared_ptr<Object>>& objects;
        Overlay* overlay;  // drawn when active
        const std::string& infoText;
        TextMetrics& metrics;
    };
    void Build(const Scene& scene, DrawList& out);
    // Appends what o (under a canvas) and all it carries draw now, as a frame draws them; nothing when o is not
    // under a canvas.
    static void AppendLook(const Rect& viewport, TextMetrics& metrics, const Object& o, DrawList& out);
    // Appends the sprite as a frame seen through cam draws it.
    static void AppendLook(const Rect& viewport, const Camera& cam, const WorldSprite& sprite, DrawList& out);
    // Leaves out what an opaque fill over the whole game area hides (everything before it).
    static void DropHidden(DrawList& out);

private:
    // Which kind each drawable is, worked out once when it is added instead of cast for every frame.
    enum class Kind { Sprite, Sphere, Renderer, Particles, Label };
    struct Drawable {
        Component* component;
        Kind kind;
    };
    struct Item {
        int order;
        float z;
        std::uint64_t seq;
        const Component* c;
        Kind kind;
        std::size_t at;  // its place in drawables_
    };
    void AppendWorld(const Scene& scene, DrawList& out);
    static void AppendInfo(const Scene& scene, DrawList& out);

    // What draws in world space, so building the list does not test every component: in the order the last
    // sorted frame drew them (the rest after), so a frame like the last one finds its items sorted already.
    std::vector<Drawable> drawables_;
    // Kept between frames so building the list does not allocate.
    std::vector<Item> items_;
    std::vector<Item> merged_;
    std::vector<Drawable> reordered_;
    std::vector<bool> drawn_;
};

}  // namespace sumfall::platform
