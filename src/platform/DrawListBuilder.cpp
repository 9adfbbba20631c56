/*
 * Turns a scene into a draw list, painted back to front: the world's drawables first, then the
 * canvas trees, the overlay and the info line, so each covers what came before. Add tags a
 * component with its kind and keeps it in drawables_, and AppendWorld picks out the active ones
 * each frame, sorts them and writes the order back, so the next frame starts nearly sorted. Canvas
 * objects are not registered but found by walking down from the scene's root objects. DropHidden
 * is a separate pass over a finished list; Build does not run it.
 */
#include "platform/DrawListBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/Overlay.h"
#include "platform/ParticleSystem.h"
#include "platform/Renderer.h"
#include "platform/SphereRenderer.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"
#include "platform/UILayout.h"

namespace sumfall::platform {

namespace {

// The nearest object drawn together at or above o (its id), 0 for none.
std::uint64_t DrawnTogetherUnder(const Object& o) {
    for (const Object* p = &o; p; p = p->parent())
        if (p->drawnTogether()) return p->id();
    return 0;
}

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
// Alpha stays as it is, so a shaded picture gets darker without becoming see-through.
Color Shaded(Color c, float shade) { return shade == 1.0f ? c : Color{c.r * shade, c.g * shade, c.b * shade, c.a}; }

// The object itself counts too. AppendWorld uses this to leave out the labels that the canvas walk
// draws.
bool UnderCanvas(const Object* o) {
    for (; o; o = o->parent())
        if (o->GetComponent<Canvas>()) return true;
    return false;
}

// The game's screen pixels (bottom-left of the viewport) to window pixels (top-left).
Vec2 ToWindow(const Rect& viewport, Vec2 s) { return {s.x + viewport.x, viewport.y + viewport.h - s.y}; }

void AppendText(DrawList& list, const Object* src, TextLabel& label, Rect box, float preferredPx, float minPx,
                TextMetrics& metrics, float shade = 1.0f) {
    // Nothing would show, so no layout is made and no command added.
    if (label.text.empty() || label.color.a <= 0.0f || box.w <= 0 || box.h <= 0) return;
    const TextLabel::Layout& layout = label.CachedFit(box.w, box.h, preferredPx, minPx, metrics);
    const float total = layout.lineHeight * static_cast<float>(layout.lines.size());
    float y = box.y;  // top of the box in window pixels
    // Two lines of 20 px in a box 100 high total 40: Middle starts 30 down, Bottom 60. Text taller
    // than the box makes the offset negative, so Middle spills evenly over both ends and Bottom
    // over the top.
    if (label.valign == TextLabel::VAlign::Middle) y += (box.h - total) / 2.0f;
    if (label.valign == TextLabel::VAlign::Bottom) y += box.h - total;
    for (const auto& line : layout.lines) {
        float x = box.x;
        if (label.align == TextLabel::Align::Center) x += (box.w - line.width) / 2.0f;
        if (label.align == TextLabel::Align::Right) x += box.w - line.width;
        DrawCommand cmd;
        cmd.kind = DrawCommand::Kind::Text;
        cmd.rect = {x, y, line.width, layout.lineHeight};
        cmd.color = Shaded(label.color, shade);
        cmd.text = line.text;
        cmd.fontPx = layout.fontPx;
        cmd.source = src;
        // An empty line gives no command but still moves y on, which keeps the gap between
        // paragraphs.
        if (!line.text.empty()) list.commands.push_back(std::move(cmd));
        y += layout.lineHeight;
    }
}

// Where a world picture of this size (world units, already scaled) centred there is drawn, in window pixels.
Rect WorldRect(const Rect& viewport, const Camera::Projection& toScreen, float ppu, Vec3 centre, Vec2 size) {
    // A negative scale mirrors an object; the rect's sides must stay positive, so only the size is
    // taken from it.
    const float w = std::fabs(size.x) * ppu, h = std::fabs(size.y) * ppu;
    const Vec3 s = toScreen(centre);
    const Vec2 c = ToWindow(viewport, {s.x, s.y});
    return {c.x - w / 2, c.y - h / 2, w, h};
}

// The canvas in sibling order: a later sibling covers an earlier one.
struct CanvasWalker {
    const Rect& viewport;
    TextMetrics& metrics;
    DrawList& out;
    // The map and the shade are passed by value: what a pressed button changes here reaches its
    // children but not its siblings. An inactive or dying object takes its whole subtree out of
    // the picture.
    void Walk(const Object& o, UIMap m, float shade = 1.0f) {
        if (!o.activeSelf() || o.IsDestroying()) return;
        // A held button, and all it carries, is drawn darker and a little smaller about its centre.
        if (auto* button = o.GetComponent<Button>(); button && button->enabled && button->LooksPressed()) {
            const float k = Button::PRESSED_SCALE;
            // The origin has to move before the scale shrinks, as the shift is measured in the old
            // scale. Were k 0.9, a box 100 wide would move in by 5 and become 90 wide, leaving 5
            // on either side.
            m.origin.x += (1.0f - k) * m.scale.x * m.size.x * 0.5f;
            m.origin.y += (1.0f - k) * m.scale.y * m.size.y * 0.5f;
            m.scale = {m.scale.x * k, m.scale.y * k};
            shade *= Button::PRESSED_SHADE;
        }
        const Rect sr{m.origin.x, m.origin.y, m.scale.x * m.size.x, m.scale.y * m.size.y};
        // The map's y runs upward from the bottom, so the window's top-left corner comes from the
        // box's upper edge, y + h.
        const Vec2 tl = ToWindow(viewport, {sr.x, sr.y + sr.h});
        Rect win{tl.x, tl.y, sr.w, sr.h};
        if (auto* img = o.GetComponent<Image>(); img && img->enabled && img->color.a > 0.0f) {
            DrawCommand cmd;
            cmd.kind = img->sprite.empty() ? DrawCommand::Kind::Fill : DrawCommand::Kind::Sprite;
            cmd.rect = win;
            if (img->preserveAspect && !img->sprite.empty()) {
                // The sprite gets the largest centred square: in a box of 200 x 100 it is 100 x
                // 100, set 50 in from the left.
                const float side = std::min(win.w, win.h);
                cmd.rect = {win.x + (win.w - side) / 2, win.y + (win.h - side) / 2, side, side};
            }
            cmd.color = Shaded(img->color, shade);
            cmd.sprite = img->sprite;
            cmd.source = &o;
            out.commands.push_back(std::move(cmd));
        }
        // Comes after the object's own image and before its children, so the text lies on the one
        // and under the others. Font sizes follow the vertical scale, a pressed button's shrink
        // included.
        if (auto* t = o.GetComponent<TextLabel>(); t && t->enabled)
            AppendText(out, &o, *t, win, t->fontSize * m.scale.y, t->minFontSize * m.scale.y, metrics, shade);
        for (const Object* c : o.children()) Walk(*c, ChildMap(m, *c), shade);
    }
};

}  // namespace

// The casts run once here, so that AppendWorld can go by the kind and use static_cast each frame.
// The sprite and sphere tests must precede the Renderer test, which would match them as well.
// Components of other types are ignored; add each one once, since a second entry would be drawn
// again.
void DrawListBuilder::Add(Component* c) {
    if (dynamic_cast<SpriteRenderer*>(c))
        drawables_.push_back({c, Kind::Sprite});
    else if (dynamic_cast<SphereRenderer*>(c))
        drawables_.push_back({c, Kind::Sphere});
    else if (dynamic_cast<Renderer*>(c))
        drawables_.push_back({c, Kind::Renderer});
    else if (dynamic_cast<ParticleSystem*>(c))
        drawables_.push_back({c, Kind::Particles});
    else if (dynamic_cast<TextLabel*>(c))
        drawables_.push_back({c, Kind::Label});
}

// Reads removing_ through the stored pointers, so it must run while the marked components still
// exist. The rest keep their order, and with it the last frame's sorting.
void DrawListBuilder::RemoveDoomed() {
    drawables_.erase(
        std::remove_if(drawables_.begin(), drawables_.end(), [](const Drawable& d) { return d.component->removing_; }),
        drawables_.end());
}

void DrawListBuilder::Build(const Scene& scene, DrawList& out) {
    // Clearing keeps the vector's memory, so a list reused each frame soon stops allocating.
    out.commands.clear();
    out.viewport = scene.viewport;
    out.clear = scene.camera ? scene.camera->backgroundColor : Color::Hex(Camera::BACKGROUND_RGB);

    if (scene.camera) AppendWorld(scene, out);

    CanvasWalker walker{scene.viewport, scene.metrics, out};
    // Only a root with a Canvas starts a walk; everything below is reached through its children.
    // Roots are painted in the order of scene.objects.
    for (const auto& o : scene.objects)
        if (!o->parent() && o->GetComponent<Canvas>()) walker.Walk(*o, CanvasMap(*o));

    if (scene.overlay && scene.overlay->IsActive()) scene.overlay->AppendDraw(out, scene.metrics);

    // The info line over everything, on a dark plate so it reads on any screen.
    if (!scene.infoText.empty()) AppendInfo(scene, out);
}

// Adds one canvas object and its subtree to the list without clearing it, or nothing when no map
// can be computed. The shade starts at full, so a pressed button above the object does not darken
// it.
void DrawListBuilder::AppendLook(const Rect& viewport, TextMetrics& metrics, const Object& o, DrawList& out) {
    UIMap m;
    if (!ComputeUIMap(o, m)) return;
    CanvasWalker{viewport, metrics, out}.Walk(o, m);
}

// Uses the same WorldRect as AppendWorld, so the picture lands where a sprite renderer of that
// size would draw. The size must already include any scale; source stays null.
void DrawListBuilder::AppendLook(const Rect& viewport, const Camera& cam, const WorldSprite& sprite, DrawList& out) {
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Sprite;
    cmd.rect = WorldRect(viewport, cam.ToScreen(), cam.PixelsPerUnit(), sprite.position, sprite.size);
    cmd.sprite = sprite.sprite;
    out.commands.push_back(std::move(cmd));
}

// An opaque fill over the whole game area (the night behind the pause and end panels) hides everything drawn
// before it, and the painters clip to that area: what it hides is left out, so whatever still moves under a
// panel (an effect's last frames, a fading note) does not make the frame look changed and paint again.
void DrawListBuilder::DropHidden(DrawList& out) {
    const Rect& vp = out.viewport;
    if (vp.w <= 0 || vp.h <= 0) return;
    // Goes from the top down, so the first cover found is the one that hides the most. It stops at
    // index 1, as nothing lies before command 0.
    for (std::size_t i = out.commands.size(); i-- > 1;) {
        const DrawCommand& c = out.commands[i];
        if (c.kind != DrawCommand::Kind::Fill || c.color.a < 1.0f || c.rotation != 0.0f) continue;
        if (c.rect.x <= vp.x && c.rect.y <= vp.y && c.rect.x + c.rect.w >= vp.x + vp.w &&
            c.rect.y + c.rect.h >= vp.y + vp.h) {
            // The cover itself stays and becomes the first command: with ten commands and the
            // cover at index 6, six go and four remain.
            out.commands.erase(out.commands.begin(), out.commands.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

// The info line wraps at spaces to the viewport's width; a word wider than the window shrinks the text instead.
void DrawListBuilder::AppendInfo(const Scene& scene, DrawList& out) {
    constexpr float PAD_X = 6.0f, PAD_Y = 4.0f;
    const Rect& vp = scene.viewport;
    const float canvasScale = vp.w / Canvas::REFERENCE_WIDTH;
    // At half the reference width this gives 22 px; at a quarter it would give 11 and is held at
    // 12. The loop over the words may still take it lower.
    float px = std::max(12.0f, 22.0f * canvasScale * 2.0f);
    // Kept at 1 or more so that a tiny viewport cannot turn the shrink factor below zero or
    // negative.
    const float room = std::max(1.0f, vp.w - 2.0f * PAD_X);
    std::vector<std::string> words;
    for (std::size_t at = 0; at < scene.infoText.size();) {
        // Without the clamp, a last word with no space after it would leave at = npos + 1, which
        // wraps to 0 and starts the loop over. Runs of spaces give no empty words.
        const std::size_t space = std::min(scene.infoText.find(' ', at), scene.infoText.size());
        if (space > at) words.push_back(scene.infoText.substr(at, space - at));
        at = space + 1;
    }
    for (const std::string& word : words) {
        const float w = scene.metrics.LineWidth(word, px);
        // A word 400 wide in a room of 300 scales the font by 0.75. The size only ever falls, so
        // words checked earlier still fit.
        if (w > room) px *= room / w;
    }
    // Greedy wrapping, done only once px is final because every width depends on it.
    std::vector<std::string> lines;
    for (const std::string& word : words) {
        if (!lines.empty() && scene.metrics.LineWidth(lines.back() + " " + word, px) <= room)
            lines.back().append(" ").append(word);
        else
            lines.push_back(word);
    }
    const float h = scene.metrics.LineHeight(px);
    float widest = 0.0f;
    for (const std::string& line : lines) widest = std::max(widest, scene.metrics.LineWidth(line, px));
    DrawCommand plate;
    plate.kind = DrawCommand::Kind::Fill;
    plate.rect = {vp.x, vp.y, std::min(vp.w, widest + 2.0f * PAD_X), h * static_cast<float>(lines.size()) + 2 * PAD_Y};
    plate.color = {0.0f, 0.0f, 0.0f, 0.7f};
    out.commands.push_back(plate);
    float y = vp.y + PAD_Y;
    for (std::string& text : lines) {
        DrawCommand line;
        line.kind = DrawCommand::Kind::Text;
        line.rect = {vp.x + PAD_X, y, scene.metrics.LineWidth(text, px), h};
        line.color = {1.0f, 1.0f, 0.6f, 1.0f};
        // The text is moved out last, after its width has been measured for the rect.
        line.text = std::move(text);
        line.fontPx = px;
        out.commands.push_back(std::move(line));
        y += h;
    }
}

// World space: renderers, particles and world labels, by sorting order, then farther (larger z) first.
void DrawListBuilder::AppendWorld(const Scene& scene, DrawList& out) {
    const Camera* cam = scene.camera;
    std::vector<Item>& items = items_;
    items.clear();
    items.reserve(drawables_.size());
    // The index goes into the item so that the sorted order can be carried back to drawables_.
    for (std::size_t at = 0; at < drawables_.size(); ++at) {
        const Drawable& d = drawables_[at];
        Component* c = d.component;
        if (!c->IsActiveAndEnabled()) continue;
        int order = 0;
        switch (d.kind) {
            case Kind::Sprite:
            case Kind::Sphere:
            case Kind::Renderer:
                order = static_cast<Renderer*>(c)->sortingOrder;
                break;
            case Kind::Particles:
                order = static_cast<ParticleSystem*>(c)->sortingOrder;
                break;
            case Kind::Label:
                if (UnderCanvas(&c->gameObject())) continue;
                order = static_cast<TextLabel*>(c)->sortingOrder;
                break;
        }
        items.push_back({order, c->gameObject().position().z, c->order_, c, d.kind, at});
    }
    // Lower sorting order first, then larger z, then creation: at order 1, z 5 is painted before z
    // 2, and both after anything at order 0.
    auto before = [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;
        return a.seq < b.seq;
    };
    // A stable merge sort through a buffer kept between frames (std::stable_sort asks for a new one each time).
    if (!std::is_sorted(items.begin(), items.end(), before)) {
        merged_.resize(items.size());
        const std::size_t n = items.size();
        Item* from = items.data();
        Item* to = merged_.data();
        // Merges runs of 1, 2, 4 and so on, swapping the two buffers after each pass. The clamped
        // ends let a last run be short or without a partner; it is then simply copied, which it
        // must be, as the next pass reads only the other buffer.
        for (std::size_t width = 1; width < n; width *= 2) {
            for (std::size_t i = 0; i < n; i += 2 * width) {
                const std::size_t mid = std::min(i + width, n), end = std::min(i + 2 * width, n);
                std::merge(from + i, from + mid, from + mid, from + end, to + i, before);
            }
            std::swap(from, to);
        }
        // After an odd number of passes the result lies in merged_: five items take three passes
        // (widths 1, 2, 4), so the vectors trade contents.
        if (from != items.data()) items.swap(merged_);
        // The order is total (creation breaks ties), so sorting from any start gives this one; the next frame
        // starts from it.
        drawn_.assign(drawables_.size(), false);
        reordered_.clear();
        for (const Item& it : items) {
            reordered_.push_back(drawables_[it.at]);
            drawn_[it.at] = true;
        }
        // Drawables skipped this frame, such as inactive ones, go to the end in their old order;
        // without this they would be lost from the list for good.
        for (std::size_t at = 0; at < drawables_.size(); ++at)
            if (!drawn_[at]) reordered_.push_back(drawables_[at]);
        // From here on the items' at indices no longer match drawables_, so the drawing loop uses
        // only the component pointer.
        drawables_.swap(reordered_);
    }
    const float ppu = cam->PixelsPerUnit();
    const Camera::Projection toScreen = cam->ToScreen();
    auto toWindow = [&](Vec3 w) {
        const Vec3 s = toScreen(w);
        return ToWindow(scene.viewport, {s.x, s.y});
    };
    for (const Item& it : items) {
        const Object& o = it.c->gameObject();
        if (it.kind == Kind::Sprite) {
            const auto* sr = static_cast<const SpriteRenderer*>(it.c);
            if (sr->sprite.empty()) continue;
            const Vec3 sc = o.lossyScale();
            DrawCommand cmd;
            cmd.kind = DrawCommand::Kind::Sprite;
            cmd.rect = WorldRect(scene.viewport, toScreen, ppu, o.position(), {sr->size.x * sc.x, sr->size.y * sc.y});
            // The command counts degrees clockwise on screen, the opposite sense to the object's
            // rotation.
            cmd.rotation = -o.rotation();
            cmd.color = Mul(sr->color, sr->material ? sr->material->color : Color{});
            cmd.sprite = sr->sprite;
            cmd.source = &o;
            cmd.group = DrawnTogetherUnder(o);
            if (cmd.color.a > 0.0f) out.commands.push_back(std::move(cmd));
        } else if (it.kind == Kind::Sphere) {
            const auto* sp = static_cast<const SphereRenderer*>(it.c);
            // The diameter comes from the x scale alone: scale 2 at 50 pixels per unit gives a
            // circle 100 px across.
            const float d = std::fabs(o.lossyScale().x) * ppu;
            const Vec2 c = toWindow(o.position());
            DrawCommand cmd;
            cmd.kind = DrawCommand::Kind::Circle;
            cmd.rect = {c.x - d / 2, c.y - d / 2, d, d};
            cmd.color = sp->material ? sp->material->color : Color{};
            cmd.source = &o;
            out.commands.push_back(std::move(cmd));
        } else if (it.kind == Kind::Particles) {
            const auto* ps = static_cast<const ParticleSystem*>(it.c);
            const float d = ps->size * ppu;
            for (const auto& q : ps->particles()) {
                // Opacity falls linearly with age: 0.5 into a lifetime of 2 leaves 0.75. The floor
                // on the lifetime avoids dividing by zero.
                const float fade = 1.0f - q.age / std::max(0.001f, ps->lifetime);
                // Particle positions are used as world positions; the object's own position is not
                // added.
                const Vec2 c = toWindow({q.pos.x, q.pos.y, 0});
                DrawCommand cmd;
                cmd.kind = DrawCommand::Kind::Circle;
                cmd.rect = {c.x - d / 2, c.y - d / 2, d, d};
                cmd.color = ps->color;
                cmd.color.a *= fade;
                cmd.source = &o;
                out.commands.push_back(std::move(cmd));
            }
        } else if (it.kind == Kind::Label) {
            auto* label = const_cast<TextLabel*>(static_cast<const TextLabel*>(it.c));
            const Vec3 sc = o.lossyScale();
            const float w = label->worldBox.x * std::fabs(sc.x) * ppu, h = label->worldBox.y * std::fabs(sc.y) * ppu;
            const Vec2 c = toWindow(o.position());
            // Font sizes are in world units here: 0.5 at scale 2 and 40 pixels per unit makes 40
            // px. The box is centred on the object, and the text stays upright whatever the
            // object's rotation.
            const float k = std::fabs(sc.y) * ppu;
            AppendText(out, &o, *label, {c.x - w / 2, c.y - h / 2, w, h}, label->fontSize * k, label->minFontSize * k,
                       scene.metrics);
        }
    }
}

}  // namespace sumfall::platform
