/*
 * Runs the game frame by frame: fixed steps, input, updates, drawing, end-of-frame calls and,
 * last, a requested screen change. The engine's lists hold raw component pointers, so removal has
 * two stages: Destroy only marks and queues, and FlushDestroyed later takes the pointers out of
 * the lists before the objects are let go. Screens and templates are built with Awake held back
 * until they are complete; Start follows at the next pass over the pending list. Two draw lists
 * take turns, so that a frame that looks like the last one sent is not rendered again.
 */
#include "platform/Engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Component.h"
#include "platform/Services.h"
#include "platform/SphereRenderer.h"
#include "platform/TriggerBody.h"

namespace sumfall::platform {

namespace {
// Forgives rounding in summed times: an accumulator a hair short of FIXED_STEP still steps, and a
// delayed destroy a hair early is still due.
constexpr double TIME_EPSILON = 1e-9;

}  // namespace

// The viewport is worked out here, so canvas sizes and coordinate conversions hold before the
// first window event.
Engine::Engine(Backend& backend) : backend_(backend) {
    const IVec2 size = backend_.WindowSize();
    UpdateWindowSize(size.x, size.y);
}

// Done in the body, while the members are still alive, because the OnDestroy hooks may call back
// into the engine.
Engine::~Engine() { ClearScreen(); }

// ---------------------------------------------------------------- screens

void Engine::RegisterScreen(const std::string& name, ScreenBuilder builder) { screens_[name] = std::move(builder); }

// Only notes the name; Frame makes the change at its end, so the caller's objects outlive the
// call. A second request in the same frame replaces the first, and an unknown name leaves an
// earlier request standing.
void Engine::LoadScreen(const std::string& name) {
    if (!HasScreen(name)) {
        Services::Get().log().Error("Unknown screen '" + name + "': staying on '" + currentScreen_ + "'");
        return;
    }
    requestedScreen_ = name;
}

// Changes screen during the call and drops a waiting request. The engine lets go of its objects
// here, so pointers to them may dangle on return.
void Engine::LoadScreenNow(const std::string& name) {
    if (!HasScreen(name)) {
        Services::Get().log().Error("Unknown screen '" + name + "'");
        return;
    }
    requestedScreen_.clear();
    ClearScreen();
    BuildScreen(name);
}

void Engine::BuildScreen(const std::string& name) {
    currentScreen_ = name;
    ++screenLoads_;
    // Builds can nest: a template made inside a screen's builder takes its own mark. With 5
    // components waiting and 3 added by the template, the mark is 5, so entries 5 to 7 wake once
    // the template is complete and the first 5 wait for the screen.
    const std::size_t mark = pendingAwake_.size();
    ++buildDepth_;
    try {
        screens_[name](*this);
    } catch (const std::exception& e) {
        // What was built before the exception stays, and its components are still woken below.
        guard_.Record("Building screen '" + name + "' failed: " + e.what());
    }
    --buildDepth_;
    // Awake once the whole screen exists, so components may look each other up.
    AwakeSince(mark);
}

void Engine::AwakeSince(std::size_t mark) {
    // Copied out and cut from the list before any hook runs, because an Awake may itself create
    // components or build templates, which changes pendingAwake_.
    std::vector<Component*> awake(pendingAwake_.begin() + static_cast<std::ptrdiff_t>(mark), pendingAwake_.end());
    pendingAwake_.resize(mark);
    for (Component* c : awake) RunAwake(c);
}

void Engine::ClearScreen() {
    // Every component hears OnDestroy while all objects still exist.
    std::vector<Component*> all = components_;
    // Walks the copy, as a hook that registers a component would grow components_ during the loop.
    for (Component* c : all) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
    calls_.Clear();
    contacts_.Clear();
    pointers_.Clear();
    drawer_.Clear();
    // The component lists and the destroy queue hold raw pointers, so they are emptied before
    // objects_ releases what they point to.
    pendingStart_.clear();
    waitingForActive_.clear();
    pendingAwake_.clear();
    destroyQueue_.clear();
    delayedDestroy_.clear();
    components_.clear();
    updaters_.clear();
    fixedUpdaters_.clear();
    // Child links are raw pointers too: cut first, they cannot be left pointing at an object
    // released earlier in the clear.
    for (auto& o : objects_) o->children_.clear();
    objects_.clear();
}

// ---------------------------------------------------------------- objects

Object* Engine::CreateObject(const std::string& name, Object* parent) {
    // objects_ keeps the shared pointer; the raw one returned is good until the object is flushed
    // or the screen cleared.
    auto obj = std::make_shared<Object>(*this, name, nextObjectId_++);
    Object* raw = obj.get();
    objects_.push_back(std::move(obj));
    if (parent) raw->SetParent(parent, false);
    return raw;
}

// Returns null only for an unset template. If the build throws, the caller still gets the root,
// with whatever was built by then. Position and rotation are set before BuildInto, so the
// template's code and the Awakes after it find the root in place.
Object* Engine::Instantiate(const Template& t, Vec3 position, float rotation, Object* parent) {
    if (!t) {
        Services::Get().log().Error("Instantiate: the template is not set");
        return nullptr;
    }
    Object* root = CreateObject(t.name(), parent);
    root->SetPosition(position);
    root->SetRotation(rotation);
    const std::size_t mark = pendingAwake_.size();
    ++buildDepth_;
    try {
        t.BuildInto(*root);
    } catch (const std::exception& e) {
        guard_.Record("Building template '" + t.name() + "' failed: " + e.what());
    }
    --buildDepth_;
    AwakeSince(mark);
    return root;
}

Object* Engine::CreatePrimitiveSphere() {
    Object* o = CreateObject("Sphere");
    o->AddComponent<SphereRenderer>();
    return o;
}

// Puts the component into both updater lists, since an empty hook shows itself only when first
// called. order_ rises with each registration and later restores creation order among pending
// starts. Awake comes last, when the component is already in every list, and is put off while a
// build is under way.
void Engine::RegisterComponent(Component* c) {
    c->order_ = nextComponentOrder_++;
    components_.push_back(c);
    updaters_.push_back(c);
    fixedUpdaters_.push_back(c);
    pendingStart_.push_back(c);
    if (auto* body = dynamic_cast<TriggerBody*>(c)) contacts_.Add(body);
    drawer_.Add(c);
    if (buildDepth_ > 0)
        pendingAwake_.push_back(c);
    else
        RunAwake(c);
}

void Engine::RunAwake(Component* c) {
    if (c->awoken_) return;
    // Set before the call, so a hook that fails or leads back here does not run Awake twice.
    c->awoken_ = true;
    Guard(c, "Awake", [c] { c->Awake(); });
}

void Engine::Destroy(Object* obj, float delaySeconds) {
    if (!obj) return;
    if (delaySeconds > 0.0f) {
        // Due in game time: a delay of 2 at time_ 10 falls due at 12. time_ stands still under an
        // active overlay, so the wait stretches by that long.
        delayedDestroy_.push_back({ObjectRef(obj), time_ + delaySeconds});
        return;
    }
    // Marking reaches the whole subtree, so destroying an object twice, or a child after its
    // parent, queues nothing more.
    if (obj->destroying_) return;
    std::vector<Object*>& stack = destroyStack_;
    stack.assign(1, obj);
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        // The mark works at once: Find and the tag searches pass over these objects although they
        // stay in objects_ until the flush.
        o->destroying_ = true;
        for (Object* c : o->children_) stack.push_back(c);
    }
    destroyQueue_.push_back(obj);
}

void Engine::FlushDestroyed() {
    // Repeats because an OnDestroy hook may destroy further objects. Those land in the queue just
    // emptied by the swap and go in the next round.
    while (!destroyQueue_.empty()) {
        std::vector<Object*>& roots = flushRoots_;
        roots.clear();
        roots.swap(destroyQueue_);
        // Collect the whole subtrees; a root may sit below another root of this batch. Marks on the objects and
        // components say what goes, so the lists below are sifted without a set lookup per entry.
        std::vector<Object*>& doomed = flushDoomed_;
        doomed.clear();
        std::vector<Object*>& stack = flushStack_;
        for (Object* r : roots) {
            stack.assign(1, r);
            while (!stack.empty()) {
                Object* o = stack.back();
                stack.pop_back();
                // If a child was queued before its parent, the child is collected as a root and
                // met again below the parent; the mark keeps it from being listed, and its
                // OnDestroy called, twice.
                if (o->removing_) continue;
                o->removing_ = true;
                doomed.push_back(o);
                for (Object* c : o->children_) stack.push_back(c);
            }
        }
        for (Object* o : doomed)
            for (auto& c : o->components_) {
                c->removing_ = true;
                // Hooks run before any list is sifted or object released, so each one still finds
                // the other doomed objects in existence.
                Guard(c.get(), "OnDestroy", [p = c.get()] { p->OnDestroy(); });
            }
        // Reads the component itself, so every sifting that uses it must come before objects_ is
        // sifted at the end, which may free the components.
        auto dead = [](const Component* c) { return c->removing_; };
        components_.erase(std::remove_if(components_.begin(), components_.end(), dead), components_.end());
        updaters_.erase(std::remove_if(updaters_.begin(), updaters_.end(), dead), updaters_.end());
        fixedUpdaters_.erase(std::remove_if(fixedUpdaters_.begin(), fixedUpdaters_.end(), dead), fixedUpdaters_.end());
        drawer_.RemoveDoomed();
        pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), dead), pendingStart_.end());
        waitingForActive_.erase(std::remove_if(waitingForActive_.begin(), waitingForActive_.end(), dead),
                                waitingForActive_.end());
        pendingAwake_.erase(std::remove_if(pendingAwake_.begin(), pendingAwake_.end(), dead), pendingAwake_.end());
        calls_.RemoveDoomed();
        // A removed body ends its contacts without an exit.
        std::vector<std::uint64_t>& deadBodies = flushDeadBodies_;
        deadBodies.clear();
        for (Object* o : doomed)
            for (auto& c : o->components_)
                if (dynamic_cast<TriggerBody*>(c.get())) deadBodies.push_back(c->order_);
        std::sort(deadBodies.begin(), deadBodies.end());
        contacts_.Remove(deadBodies);
        // Only the top of a removed subtree leaves its parent, which may be staying; further down,
        // parent and child go together.
        for (Object* o : doomed) {
            if (!o->parent_ || !o->parent_->removing_) o->DetachFromParent();
        }
        objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                      [](const std::shared_ptr<Object>& p) { return p->removing_; }),
                       objects_.end());
    }
}

// "Canvas/Panel/Title" looks for an active object named Canvas and asks it for "Panel/Title". The
// search covers objects at any depth in creation order, and if one Canvas lacks the rest of the
// path, the next of that name is tried.
Object* Engine::Find(const std::string& nameOrPath) const {
    const std::size_t slash = nameOrPath.find('/');
    const std::string first = nameOrPath.substr(0, slash);
    for (const auto& o : objects_) {
        if (o->name_ != first || o->destroying_ || !o->ActiveInHierarchy()) continue;
        if (slash == std::string::npos) return o.get();
        Object* found = o->Find(nameOrPath.substr(slash + 1));
        if (found && found->ActiveInHierarchy()) return found;
    }
    return nullptr;
}

Object* Engine::FindWithTag(const std::string& tag) const {
    for (const auto& o : objects_)
        if (o->tag_ == tag && !o->destroying_ && o->ActiveInHierarchy()) return o.get();
    return nullptr;
}

std::vector<Object*> Engine::FindObjectsWithTag(const std::string& tag) const {
    std::vector<Object*> out;
    for (const auto& o : objects_)
        if (o->tag_ == tag && !o->destroying_ && o->ActiveInHierarchy()) out.push_back(o.get());
    return out;
}

// Unlike the searches above, this includes inactive objects and those already marked for
// destruction.
std::vector<Object*> Engine::RootObjects() const {
    std::vector<Object*> out;
    for (const auto& o : objects_)
        if (!o->parent_) out.push_back(o.get());
    return out;
}

// Looked up by name on each call. An inactive or destroyed camera object gives null, and the frame
// is then drawn without a world.
Camera* Engine::MainCamera() const {
    Object* o = Find("MainCamera");
    return o ? o->GetComponent<Camera>() : nullptr;
}

Canvas* Engine::MainCanvas() const {
    Object* o = Find("Canvas");
    return o ? o->GetComponent<Canvas>() : nullptr;
}

// ---------------------------------------------------------------- the frame

// One frame, in a fixed order of phases:
void Engine::Frame(float deltaSeconds) {
    ++frameCount_;
    deltaTime_ = std::max(0.0f, deltaSeconds);
    // Emptied at the top of the frame, so a key marked down in one frame does not still read as
    // down in the next.
    keysDown_.fill(false);

    if (overlay_ && overlay_->IsActive()) {
        // A full-screen overlay (the house ad) suspends the game: no time passes beneath it. A screen built
        // beneath it still starts, so its components hear how the overlay ends (the ad's listeners register in
        // Start) whether or not any input comes meanwhile.
        RunPendingStarts();
        overlay_->Update(deltaTime_);
        ProcessInput();
        BuildDrawList();
        RenderIfChanged();
        RunEndOfFrame();
    } else {
        // (1) Fixed steps that real time asks for, at most a few so a stall does not spiral.
        accumulator_ += deltaTime_;
        int steps = 0;
        const auto stepsFrom = std::chrono::steady_clock::now();
        // If a step were 0.02 and 0.05 had gathered, two steps would run and 0.01 would carry over
        // to the next frame.
        while (accumulator_ + TIME_EPSILON >= FIXED_STEP && steps < MAX_FIXED_STEPS_PER_FRAME) {
            FixedStep();
            accumulator_ -= FIXED_STEP;
            ++steps;
        }
        if (steps > 0)
            fixedStepSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - stepsFrom).count();
        // More than a whole step left means the cap was reached. The backlog is thrown away, so
        // after a stall the game falls behind real time instead of racing to catch up.
        if (accumulator_ > FIXED_STEP) accumulator_ = 0.0;
        // (2) Pointer, key and window events.
        ProcessInput();
        // (3) Starts, updates, due named calls, deferred destruction.
        time_ += deltaTime_;
        UpdatePhase();
        // (4) Drawing.
        BuildDrawList();
        RenderIfChanged();
        // (5) End-of-frame resumptions, after the frame is drawn.
        RunEndOfFrame();
    }
    // (6) A requested screen change: the old screen goes whole, the new one is built.
    if (!requestedScreen_.empty()) {
        // Copied and cleared before the build, so a request made by the new screen's builder or an
        // Awake survives and is met at the end of the next frame.
        const std::string next = requestedScreen_;
        requestedScreen_.clear();
        ClearScreen();
        BuildScreen(next);
    }
}

void Engine::RenderIfChanged() {
    // If list 0 was sent last, the next frame is built into list 1. When both look alike, nothing
    // is sent, rendered_ stays 0, and the following frame goes into list 1 again.
    const DrawList& latest = lists_[static_cast<std::size_t>(latest_)];
    if (!alwaysDraw && rendered_ >= 0 && latest.SameLook(lists_[static_cast<std::size_t>(rendered_)])) return;
    backend_.Render(latest);
    ++framesDrawn_;
    // With alwaysDraw on, no list counts as sent, so the first frame after it is switched off is
    // drawn without a comparison.
    rendered_ = alwaysDraw ? -1 : latest_;
}

void Engine::FixedStep() {
    inFixedStep_ = true;
    fixedTime_ += FIXED_STEP;
    ++fixedSteps_;
    // Starts come first, so a component's Start precedes its first FixedUpdate. Contacts are
    // worked out after the hooks have moved things, and the flush keeps removed objects out of the
    // next step.
    RunPendingStarts();
    RunEach(fixedUpdaters_, &Component::hasFixedUpdate_, "FixedUpdate", &Component::FixedUpdate);
    Contacts();
    FlushDestroyed();
    inFixedStep_ = false;
}

void Engine::RunEach(std::vector<Component*>& list, bool Component::*has, const char* what, void (Component::*hook)()) {
    // Snapshot by count: components made during the run are called from the next one.
    const std::size_t n = list.size();
    bool dropped = false;
    // The second bound is for a hook that clears the screen: the list is then shorter than n.
    for (std::size_t i = 0; i < n && i < list.size(); ++i) {
        Component* c = list[i];
        // A component whose hook is the empty default says so on its first call and leaves the list.
        // Not read after the call: a hook may replace the whole screen.
        if (!(c->*has)) {
            dropped = true;
            continue;
        }
        if (c->started_ && c->IsActiveAndEnabled()) Guard(c, what, [c, hook] { (c->*hook)(); });
    }
    // Taken out after the loop, since erasing inside it would shift the entries still to come. A
    // flag that turned false during this pass is noticed here only if another had set dropped,
    // otherwise in the next pass.
    if (dropped)
        list.erase(std::remove_if(list.begin(), list.end(), [has](const Component* c) { return !(c->*has); }),
                   list.end());
}

void Engine::UpdatePhase() {
    RunPendingStarts();
    RunEach(updaters_, &Component::hasUpdate_, "Update", &Component::Update);
    calls_.RunDue();
    if (!delayedDestroy_.empty()) {
        std::vector<DelayedDestroy> due;
        // Entries still waiting move to the front and due ones to the back, both in their old
        // order: at time 5, due times 7, 4, 5 become 7 | 4, 5. The due ones leave the member list
        // before Destroy is called.
        auto it = std::stable_partition(delayedDestroy_.begin(), delayedDestroy_.end(),
                                        [&](const DelayedDestroy& d) { return d.due > time_ + TIME_EPSILON; });
        due.assign(it, delayedDestroy_.end());
        delayedDestroy_.erase(it, delayedDestroy_.end());
        for (auto& d : due)
            if (Object* o = d.obj.get()) Destroy(o);
    }
    // Comes after updates, named calls and delayed destroys, so what any of them destroyed is gone
    // before the draw list is built.
    FlushDestroyed();
}

void Engine::RunPendingStarts() {
    if (!waitingForActive_.empty() && Object::Activations() != activationsSeen_) {
        // Back among the others in the order they were made, as if they had waited in one list.
        pendingStart_.insert(pendingStart_.end(), waitingForActive_.begin(), waitingForActive_.end());
        waitingForActive_.clear();
        std::stable_sort(pendingStart_.begin(), pendingStart_.end(),
                         [](const Component* a, const Component* b) { return a->order_ < b->order_; });
    }
    // Read before the Starts below run, so an activation caused by one of them counts as new at
    // the next call.
    activationsSeen_ = Object::Activations();
    if (pendingStart_.empty()) return;
    // Kept between calls: components waiting for their object to turn active go round every step.
    std::vector<Component*>& snapshot = startScratch_;
    snapshot.clear();
    // Components registered by a Start go into the emptied pendingStart_ and are started at the
    // next call, not in this loop.
    snapshot.swap(pendingStart_);
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        Component* c = snapshot[i];
        if (c->started_) continue;
        // Not put back on either list: a component whose object is being destroyed gets no Start.
        if (!c->object_ || c->object_->IsDestroying()) continue;
        if (!c->IsActiveAndEnabled()) {
            // Waits until its object is active; a disabled one is looked at every time (enabled is a plain field).
            if (c->enabled && !c->object_->ActiveInHierarchy())
                waitingForActive_.push_back(c);
            else
                pendingStart_.push_back(c);
            continue;
        }
        c->started_ = true;
        Guard(c, "Start", [c] { c->Start(); });
    }
}

// Only self's components are told, with other as the argument; inactive or disabled ones miss the
// event, and it is not kept for them.
void Engine::Contacts() {
    contacts_.Step([this](Object& self, Object& other, bool entered) {
        for (auto& c : self.components_) {
            Component* p = c.get();
            if (!p->IsActiveAndEnabled()) continue;
            if (entered)
                Guard(p, "OnTriggerEnter", [p, &other] { p->OnTriggerEnter(other); });
            else
                Guard(p, "OnTriggerExit", [p, &other] { p->OnTriggerExit(other); });
        }
    });
}

void Engine::BuildDrawList() {
    // Into the other list when the latest is the one the backend was last sent: that one is compared with.
    if (rendered_ == latest_) latest_ = 1 - latest_;
    DrawList& out = lists_[static_cast<std::size_t>(latest_)];
    drawer_.Build({viewport_, MainCamera(), objects_, overlay_, infoText_, backend_.Metrics()}, out);
    // Done before RenderIfChanged compares the lists, so a change wholly behind an opaque fill
    // causes no new rendering.
    if (dropHidden) DrawListBuilder::DropHidden(out);
}

// Scales multiply the object's present one: at scale 2, factors 0.5 and 1.5 are prepared as 1 and
// 3. The object really takes on each scale while its look is collected, and gets its own back
// before the early return.
void Engine::PrepareResized(Object& o, std::initializer_list<float> scales) {
    DrawList looks;
    looks.viewport = viewport_;
    const Vec3 kept = o.localScale();
    for (const float s : scales) {
        o.SetLocalScale(kept * s);
        DrawListBuilder::AppendLook(viewport_, backend_.Metrics(), o, looks);
    }
    o.SetLocalScale(kept);
    if (looks.commands.empty()) return;
    for (DrawCommand& c : looks.commands) c.resizing = true;
    backend_.Prepare(looks);
}

void Engine::PrepareWorld(const std::vector<WorldSprite>& sprites) {
    const Camera* cam = MainCamera();
    if (!cam || sprites.empty()) return;
    DrawList looks;
    looks.viewport = viewport_;
    for (const WorldSprite& s : sprites) DrawListBuilder::AppendLook(viewport_, *cam, s, looks);
    backend_.Prepare(looks);
}

// Runs after the flush in UpdatePhase; without another one here, objects destroyed by these calls
// would linger into the next frame.
void Engine::RunEndOfFrame() {
    if (calls_.RunEndOfFrame()) FlushDestroyed();
}

// ---------------------------------------------------------------- view

void Engine::UpdateWindowSize(int width, int height) {
    // At least 1, so a window reported as empty does not lead to a zero height.
    windowW_ = std::max(1, width);
    windowH_ = std::max(1, height);
    // Portrait from 9:16 to 9:21 fills the window; anything wider shows the portrait game between bars.
    const float maxW = static_cast<float>(windowH_) * 9.0f / 16.0f;
    // A 1920x1080 window allows 607.5, rounded to 608, and the viewport starts at x = 656. A
    // 1080x2400 one would allow 1350, so it keeps its full 1080 and has no bars.
    const float w = std::min(static_cast<float>(windowW_), std::floor(maxW + 0.5f));
    viewport_ = {std::floor((static_cast<float>(windowW_) - w) / 2.0f), 0.0f, w, static_cast<float>(windowH_)};
}

// The width is fixed and the height follows the viewport's shape: a viewport twice as high as wide
// gives a height of twice REFERENCE_WIDTH.
Vec2 Engine::CanvasSize() const {
    return {Canvas::REFERENCE_WIDTH, Canvas::REFERENCE_WIDTH * viewport_.h / std::max(1.0f, viewport_.w)};
}

float Engine::CanvasScale() const { return viewport_.w / Canvas::REFERENCE_WIDTH; }

// Screen coordinates start at the viewport's bottom left with y upwards. In a 1080 high viewport
// at x = 656, window point (656, 0) becomes (0, 1080). ScreenToWindow is the inverse.
Vec2 Engine::WindowToScreen(float x, float y) const { return {x - viewport_.x, viewport_.h - (y - viewport_.y)}; }

Vec2 Engine::ScreenToWindow(Vec2 s) const { return {s.x + viewport_.x, viewport_.y + viewport_.h - s.y}; }

void Engine::PlaySound(const std::string& clip, float volume) {
    // At zero volume the backend is not called at all; otherwise the two volumes multiply, so 0.5
    // and 0.5 play at 0.25.
    if (volume_ <= 0.0f || clip.empty()) return;
    backend_.PlaySound(clip, volume * volume_);
}

}  // namespace sumfall::platform
