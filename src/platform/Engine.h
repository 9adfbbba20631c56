#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Backend.h"
#include "platform/DrawList.h"
#include "platform/Key.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Overlay.h"
#include "platform/Template.h"

namespace sumfall::platform {

class Camera;
class Canvas;
class TriggerBody;

// The engine: one screen of objects at a time, stepped frame by frame. See Frame() for the order of phases.
class Engine {
public:
    static constexpr float FIXED_STEP = 0.02f;
    static constexpr int MAX_FIXED_STEPS_PER_FRAME = 5;

    explicit Engine(Backend& backend);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // ----- screens -----
    using ScreenBuilder = std::function<void(Engine&)>;
    void RegisterScreen(const std::string& name, ScreenBuilder builder);
    [[nodiscard]] bool HasScreen(const std::string& name) const { return screens_.count(name) != 0; }
    // Asks for a screen change at the end of this frame. An unknown name is logged and ignored.
    void LoadScreen(const std::string& name);
    // Builds a screen now, replacing the current one (the app's first screen; tests).
    void LoadScreenNow(const std::string& name);
    [[nodiscard]] const std::string& CurrentScreenName() const { return currentScreen_; }
    [[nodiscard]] int ScreenLoadCount() const { return screenLoads_; }

    // ----- the loop -----
    // Runs one frame of the given real duration.
    void Frame(float deltaSeconds);
    // One fixed step on its own, outside any frame: what a frame's step phase costs (benchmarks).
    void StepFixed() { FixedStep(); }
    [[nodiscard]] float DeltaTime() const { return inFixedStep_ ? FIXED_STEP : deltaTime_; }
    [[nodiscard]] double Time() const { return time_; }
    [[nodiscard]] double FixedTime() const { return fixedTime_; }
    [[nodiscard]] std::uint64_t FrameCount() const { return frameCount_; }
    [[nodiscard]] std::uint64_t FixedStepCount() const { return fixedSteps_; }
    // Wall time spent in the fixed steps that frames ran, in all (for --stats).
    [[nodiscard]] double FixedStepSeconds() const { return fixedStepSeconds_; }
    [[nodiscard]] bool QuitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    // ----- objects -----
    Object* CreateObject(const std::string& name, Object* parent = nullptr);
    Object* Instantiate(const Template& t, Vec3 position, float rotation = 0.0f, Object* parent = nullptr);
    // Removal takes effect once the current phase's handlers have run; with a delay, that many seconds later.
    void Destroy(Object* obj, float delaySeconds = 0.0f);
    // Active objects only.
    [[nodiscard]] Object* Find(const std::string& nameOrPath) const;
    [[nodiscard]] Object* FindWithTag(const std::string& tag) const;
    [[nodiscard]] std::vector<Object*> FindObjectsWithTag(const std::string& tag) const;
    [[nodiscard]] std::size_t ObjectCount() const { return objects_.size(); }
    [[nodiscard]] std::vector<Object*> RootObjects() const;
    template <class T>
    [[nodiscard]] std::vector<T*> FindComponents() const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c); t && c->IsActiveAndEnabled()) out.push_back(t);
        return out;
    }
    // The primitive sphere: an object with a SphereRenderer.
    Object* CreatePrimitiveSphere();

    // ----- view -----
    [[nodiscard]] Camera* MainCamera() const;
    [[nodiscard]] Canvas* MainCanvas() const;
    // The game's viewport inside the window, in window pixels (top-left origin).
    [[nodiscard]] Rect Viewport() const { return viewport_; }
    [[nodiscard]] float ScreenWidth() const { return viewport_.w; }
    [[nodiscard]] float ScreenHeight() const { return viewport_.h; }
    [[nodiscard]] Vec2 CanvasSize() const;
    [[nodiscard]] float CanvasScale() const;
    void UpdateWindowSize(int width, int height);

    // ----- input -----
    // Events from the backend are polled by the frame itself; this adds more (the bot, tests).
    void PushInput(const InputEvent& e) { pendingInput_.push_back(e); }
    [[nodiscard]] bool GetKeyDown(Key k) const { return keysDown_[static_cast<int>(k)]; }
    [[nodiscard]] bool GetKey(Key k) const { return keysHeld_[static_cast<int>(k)]; }
    [[nodiscard]] bool HasFocus() const { return hasFocus_; }
    // Window pixels (top-left) to the game's screen pixels (bottom-left of the viewport), and back.
    [[nodiscard]] Vec2 WindowToScreen(float x, float y) const;
    [[nodiscard]] Vec2 ScreenToWindow(Vec2 screen) const;
    // Number of pointers currently held on some element.
    [[nodiscard]] std::size_t CapturedPointers() const { return captures_.size(); }

    // ----- audio -----
    void SetVolume(float v) { volume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
    [[nodiscard]] float Volume() const { return volume_; }
    void PlaySound(const std::string& clip, float volume = 1.0f);
    // Vibration where the device has it; the player can turn it off (on by default).
    [[nodiscard]] bool CanVibrate() const { return backend_.CanVibrate(); }
    void SetVibration(bool on) { vibration_ = on; }
    [[nodiscard]] bool Vibration() const { return vibration_; }
    void Vibrate(int ms) {
        if (vibration_ && ms > 0) backend_.Vibrate(ms);
    }

    // ----- drawing -----
    [[nodiscard]] const DrawList& LastDrawList() const { return drawList_; }
    [[nodiscard]] Backend& backend() const { return backend_; }
    // When false, a frame that would look exactly like the last one drawn is not sent to the backend, so an
    // idle screen costs almost nothing.
    bool alwaysDraw = true;
    [[nodiscard]] std::uint64_t FramesDrawn() const { return framesDrawn_; }
    void SetOverlay(Overlay* o) { overlay_ = o; }
    // A line of figures drawn over everything in the top-left corner (the app's F3 frame statistics); empty
    // draws nothing.
    void SetInfoText(std::string text) { infoText_ = std::move(text); }
    [[nodiscard]] const std::string& InfoText() const { return infoText_; }

    // ----- guard -----
    // Runs fn; an exception is logged with the component and callback and counted, never passed on.
    template <class Fn>
    void Guard(const Component* c, const char* callback, Fn&& fn) {
        // Inline so the engine's hooks are called directly, without a std::function made for every call.
        try {
            fn();
        } catch (const std::exception& e) {
            GuardFailed(c, callback, &e);
        } catch (...) {
            GuardFailed(c, callback, nullptr);
        }
    }
    [[nodiscard]] int GuardedExceptions() const { return guardedExceptions_; }

    // ----- named calls (used through Component) -----
    void ScheduleCall(Component* c, const std::string& name, float delay, float interval, bool repeating);
    void CancelCalls(Component* c, const std::string* name);
    [[nodiscard]] bool HasCall(const Component* c, const std::string& name) const;
    void ScheduleEndOfFrame(Component* c, std::function<void()> fn);

private:
    friend class Object;
    friend class Component;

    struct PendingCall {
        Component* component;
        ObjectRef owner;
        std::string name;
        double due;
        float interval;
        bool repeating;
        std::uint64_t seq;
    };
    struct EndOfFrameCall {
        Component* component;
        ObjectRef owner;
        std::function<void()> fn;
    };
    struct DelayedDestroy {
        ObjectRef obj;
        double due;
    };
    struct Capture {
        ObjectRef target;
        bool world = false;
        Vec2 pressPosition;
        Vec2 lastPosition;
        std::vector<Component*> pressed;  // the components that heard the press: they, and only they, hear its end
    };
    using Pair = std::pair<std::uint64_t, std::uint64_t>;  // trigger body ids, smaller first

    // Logs and counts an exception caught by Guard (null: not a std::exception).
    void GuardFailed(const Component* c, const char* callback, const std::exception* e);
    void RegisterComponent(Component* c);
    void RunAwake(Component* c);
    void RunPendingStarts();
    void FixedStep();
    void UpdatePhase();
    // Calls hook on every started, active component of list that still has one (has says so).
    void RunEach(std::vector<Component*>& list, bool Component::*has, const char* what, void (Component::*hook)());
    void RunDueCalls();
    void ProcessInput();
    void RoutePointer(const InputEvent& e);
    // Ends a held pointer: its release goes to whoever heard the press. Cancelled: the window lost the focus.
    void ReleasePointer(int pointerId, Vec2 at, bool cancelled);
    void BuildDrawList();
    void RunEndOfFrame();
    void FlushDestroyed();
    void RemoveObject(Object* o);
    void ClearScreen();
    void BuildScreen(const std::string& name);
    void Contacts();
    Object* HitTestUI(Vec2 screen) const;
    Object* HitTestWorld(Vec2 screen) const;
    // Returns the components that were called.
    std::vector<Component*> SendPointer(Object* target, int kind, const PointerEvent& e);

    Backend& backend_;
    std::map<std::string, ScreenBuilder> screens_;
    std::string currentScreen_;
    std::string requestedScreen_;
    int screenLoads_ = 0;

    std::vector<std::shared_ptr<Object>> objects_;
    std::vector<Component*> components_;  // creation order
    // The components that may have Update or FixedUpdate, in creation order: one is dropped once its base hook
    // has run (it does not override it), so a step does not look at the many that have none.
    std::vector<Component*> updaters_;
    std::vector<Component*> fixedUpdaters_;
    // What draws in world space, in creation order, so building the draw list does not test every component.
    // Which kind each is, worked out once when it is added instead of cast for every frame.
    enum class DrawKind { Sprite, Sphere, Renderer, Particles, Label };
    struct Drawable {
        Component* component;
        DrawKind kind;
    };
    std::vector<Drawable> drawables_;
    std::vector<Component*> pendingStart_;
    // Enabled components whose object is inactive: looked at again only after some object turns active.
    std::vector<Component*> waitingForActive_;
    std::uint64_t activationsSeen_ = 0;
    std::vector<Component*> startScratch_;
    std::vector<Component*> pendingAwake_;
    int buildDepth_ = 0;
    std::uint64_t nextObjectId_ = 1;
    std::uint64_t nextComponentOrder_ = 1;
    std::vector<Object*> destroyQueue_;
    std::vector<Object*> flushRoots_, flushDoomed_, flushStack_;  // kept so removing objects does not allocate
    std::vector<std::uint64_t> flushDeadBodies_;
    std::vector<Object*> destroyStack_;
    std::vector<DelayedDestroy> delayedDestroy_;

    std::vector<PendingCall> calls_;
    std::uint64_t nextCallSeq_ = 1;
    std::vector<EndOfFrameCall> endOfFrame_;

    std::vector<Pair> contacts_;
    // A body's box as the broad phase compares it: right and top edges worked out once, and what the test
    // needs of the body kept beside the box instead of behind two pointers.
    struct ContactBox {
        float x0, y0, x1, y1;
        const Object* object;
        std::uint64_t order;
        friend bool operator==(const ContactBox&, const ContactBox&) = default;
    };
    struct CellSpan {
        long x0, x1, y0, y1;
    };
    // Kept between steps so a step does not allocate.
    std::vector<ContactBox> boxScratch_;
    std::vector<ContactBox> lastBoxes_;  // what the last step's contacts were worked out from
    std::vector<CellSpan> spanScratch_;
    std::vector<std::uint32_t> hugeScratch_;
    std::vector<std::uint8_t> isHugeScratch_;
    std::vector<Pair> contactScratch_;
    std::vector<Pair> enteredScratch_;
    std::vector<Pair> exitedScratch_;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> gridScratch_;
    std::vector<float> sizeScratch_;
    std::vector<std::uint32_t> cellStartScratch_;  // counting-sort grid: first slot of each cell
    std::vector<std::uint32_t> cellFillScratch_;   // counting-sort grid: next free slot of each cell
    std::vector<std::uint32_t> cellBodyScratch_;   // counting-sort grid: the bodies, cell by cell
    std::unordered_map<std::uint64_t, TriggerBody*> bodiesById_;
    std::vector<TriggerBody*> bodies_;  // the same bodies in a plain array, for the broad phase to walk

    float deltaTime_ = 0.0f;
    double time_ = 0.0;
    double fixedTime_ = 0.0;
    double accumulator_ = 0.0;
    bool inFixedStep_ = false;
    std::uint64_t frameCount_ = 0;
    std::uint64_t fixedSteps_ = 0;
    double fixedStepSeconds_ = 0.0;
    std::uint64_t framesDrawn_ = 0;
    bool quitRequested_ = false;

    Rect viewport_{0, 0, 540, 960};
    int windowW_ = 540;
    int windowH_ = 960;

    std::vector<InputEvent> pendingInput_;
    std::array<bool, static_cast<int>(Key::COUNT)> keysDown_{};
    std::array<bool, static_cast<int>(Key::COUNT)> keysHeld_{};
    bool hasFocus_ = true;
    std::map<int, Capture> captures_;

    float volume_ = 1.0f;
    bool vibration_ = true;
    DrawList drawList_;
    DrawList lastRendered_;
    bool hasRendered_ = false;
    void RenderIfChanged();
    Overlay* overlay_ = nullptr;
    std::string infoText_;
    int guardedExceptions_ = 0;
};

}  // namespace sumfall::platform
