#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/InputEvent.h"
#include "platform/Math.h"
#include "platform/ObjectRef.h"

#include "facts/FactRecord.h"

namespace sumfall::platform {
class Engine;
class Object;
}  // namespace sumfall::platform

namespace sumfall {

class Scene;

struct AutoplayOptions {
    std::uint64_t seed = 1;
    // Fires a digit that never fits (the loss path of the end-to-end tests).
    bool alwaysWrong = false;
    // A child with known weak facts: at every cell whose column fact is one of these, in either order, a wrong
    // digit first.
    std::vector<facts::Fact> wrongFirst;
    // A child's recall time, in ms: the digit is pressed this long after the cell could be answered with the
    // launcher under it (the launcher came under its column, or the cell's row came down onto the launcher),
    // not after the usual pause. None: the usual pause.
    std::optional<int> thinkMs = std::nullopt;
};

// Plays as a person would, only through pointer events in window pixels: drags the drag surface to a column
// with a hidden cell of the lowest row, presses and releases the option with its digit, uses an ability as
// soon as one is offered, and on the other screens presses what a player would (new game, the frontier stage,
// anywhere on the credits). It waits a seeded, human-like 0.25 to 0.6 s between actions; with a think time,
// the digit's press waits for that instead.
class AutoplayBot : public platform::Component {
public:
    static constexpr float MIN_PAUSE = 0.25f;
    static constexpr float MAX_PAUSE = 0.6f;
    static constexpr int DRAG_POINTER = 71;
    static constexpr int PRESS_POINTER = 72;

    explicit AutoplayBot(const AutoplayOptions& options);

    void Update() override;

    [[nodiscard]] int Actions() const { return actions; }

private:
    struct Pending {
        double due;
        platform::InputEvent event;
    };
    // Returns true when it acted. Rested: the pause after the last action is over; only a press that waits for
    // the think time may come before.
    bool PlayStage(bool rested);
    // Every frame on the game screen: since when the cell it aims at could be answered with the launcher under it.
    void WatchAim();
    bool PressNamed(const std::string& name);
    void PressAt(platform::Vec2 window, int pointer);
    // The finger down in the next frame's input, not a frame later through the queue: a press timed to the
    // think time lands within a frame of it.
    void PressNow(platform::Vec2 window, int pointer);
    void DragTo(platform::Vec2 fromWindow, platform::Vec2 toWindow);
    void Queue(double delay, platform::InputEvent::Type type, int pointer, platform::Vec2 window);
    [[nodiscard]] platform::Vec2 WorldToWindow(platform::Vec3 world) const;
    [[nodiscard]] float NextPause();

    AutoplayOptions options;
    std::mt19937 rng;
    float wait = 0.0f;
    int actions = 0;
    std::vector<Pending> pending;
    // The cells that had their wrong digit already.
    std::vector<platform::ObjectRef> wrongFired;
    // The cell aimed at while it can be answered with the launcher under it, and since when (play time:
    // pauses pushed it on).
    platform::ObjectRef thinkCell;
    double thinkSince = 0.0;
};

// Adds the bot to the engine's current screen unless it is there already. Call it after every screen is built
// (the engine has no screen-built hook): the app's loop does so once per frame. With screenChecked, the screen
// found with its bot is remembered, and the lookup by name (a walk over every object, the wall's cells among them)
// is made again only once another screen has been built.
void InstallAutoplay(platform::Engine& engine);
void InstallAutoplay(platform::Engine& engine, const AutoplayOptions& options, int* screenChecked = nullptr);

}  // namespace sumfall
