#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Backend.h"
#include "platform/CallScheduler.h"
#include "platform/ContactGrid.h"
#include "platform/DrawList.h"
#include "platform/DrawListBuilder.h"
#include "platform/HookGuard.h"
#include "platform/Key.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Overlay.h"
#include "platform/PointerRouter.h"
#include "platform/Template.h"
#include "platform/WorldSprite.h"

namespace sumfall::platform {

class Camera;
class Canvas;

// The engine: one screen of objects at a time, stepped frame by frame. See Frame() for the order of phases.
// It owns the objects and their lifetimes and runs the phases; each phase's work is done by a type of its own:
// the contact grid (trigger contacts), the draw-list builder, the pointer router and the call scheduler.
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
    [[nodiscard]] std::size_t CapturedPointers() const { return pointers_.Held(); }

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
    [[nodiscard]] const DrawList& LastDrawList() const { return lists_[latest_]; }
    [[nodiscard]] Backend& backend() const { return backend_; }
    // Hands the backend the looks of o (a canvas object) and all it carries at each of these scales of its own,
    // drawn as a change of size draws them, to make ready at a quiet moment what the frames that first draw them
    // would have to make (the browser rasterises each picture at each size): a press that swells a button is
    // answered by a frame as quick as any other.
    void PrepareResized(Object& o, std::initializer_list<float> scales);
    // The same for world pictures not drawn yet (a shot before it is fired), as the frame that first draws them
    // will draw them.
    void PrepareWorld(const std::vector<WorldSprite>& sprites);
    // When false, a frame that would look exactly like the last one drawn is not sent to the backend, so an
    // idle screen costs almost nothing.
    bool alwaysDraw = true;
    // When true, what an opaque fill over the whole game area hides is left out of the draw list, so what still
    // moves under a panel's night does not make a paused screen paint again. Tests turn it off to compare.
    bool dropHidden = true;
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
        guard_.Run(c, callback, std::forward<Fn>(fn));
    }
    [[nodiscard]] int GuardedExceptions() const { return guard_.Count(); }

    // ----- later calls (used through Component) -----
    [[nodiscard]] CallScheduler& Calls() { return calls_; }

private:
    friend class Object;

    struct DelayedDestroy {
        ObjectRef obj;
        double due;
    };

    void RegisterComponent(Component* c);
    void RunAwake(Component* c);
    // Awakes the components added since mark, once what was being built exists whole.
    void AwakeSince(std::size_t mark);
    void RunPendingStarts();
    void FixedStep();
    void UpdatePhase();
    // Calls hook on every started, active component of list that still has one (has says so).
    void RunEach(std::vector<Component*>& list, bool Component::*has, const char* what, void (Component::*hook)());
    void ProcessInput();
    void Contacts();
    void BuildDrawList();
    void RenderIfChanged();
    void RunEndOfFrame();
    void FlushDestroyed();
    void ClearScreen();
    void BuildScreen(const std::string& name);

    Backend& backend_;
    HookGuard guard_;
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

    float deltaTime_ = 0.0f;
    double time_ = 0.0;
    double fixedTime_ = 0.0;
    double accumulator_ = 0.0;
    bool inFixedStep_ = false;
    std::uint64_t frameCount_ = 0;
    std::uint64_t fixedSteps_ = 0;
    double fixedStepSeconds_ = 0.0;
    bool quitRequested_ = false;

    // What does each phase's work.
    CallScheduler calls_{guard_, time_};
    ContactGrid contacts_;
    PointerRouter pointers_{guard_};
    DrawListBuilder drawer_;

    Rect viewport_{0, 0, 540, 960};
    int windowW_ = 540;
    int windowH_ = 960;

    std::vector<InputEvent> pendingInput_;
    std::array<bool, static_cast<int>(Key::COUNT)> keysDown_{};
    std::array<bool, static_cast<int>(Key::COUNT)> keysHeld_{};
    bool hasFocus_ = true;

    float volume_ = 1.0f;
    bool vibration_ = true;
    // The latest list built and the last one sent to the backend, in two lists that trade places rather than
    // copied each frame; rendered_ is -1 before the first or when every frame is sent.
    std::array<DrawList, 2> lists_;
    int latest_ = 0;
    int rendered_ = -1;
    std::uint64_t framesDrawn_ = 0;
    Overlay* overlay_ = nullptr;
    std::string infoText_;
};

}  // namespace sumfall::platform
