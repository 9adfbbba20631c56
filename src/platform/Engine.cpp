#include "platform/Engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Component.h"
#include "platform/ParticleSystem.h"
#include "platform/Renderer.h"
#include "platform/Services.h"
#include "platform/SphereRenderer.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"
#include "platform/TriggerBody.h"

namespace sumfall::platform {

namespace {
constexpr double TIME_EPSILON = 1e-9;

}  // namespace

Engine::Engine(Backend& backend) : backend_(backend) {
    const IVec2 size = backend_.WindowSize();
    UpdateWindowSize(size.x, size.y);
}

Engine::~Engine() { ClearScreen(); }

// ---------------------------------------------------------------- screens

void Engine::RegisterScreen(const std::string& name, ScreenBuilder builder) { screens_[name] = std::move(builder); }

void Engine::LoadScreen(const std::string& name) {
    if (!HasScreen(name)) {
        Services::Get().log().Error("Unknown screen '" + name + "': staying on '" + currentScreen_ + "'");
        return;
    }
    requestedScreen_ = name;
}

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
    const std::size_t mark = pendingAwake_.size();
    ++buildDepth_;
    try {
        screens_[name](*this);
    } catch (const std::exception& e) {
        ++guardedExceptions_;
        Services::Get().log().Error("Building screen '" + name + "' failed: " + e.what());
    }
    --buildDepth_;
    // Awake once the whole screen exists, so components may look each other up.
    std::vector<Component*> awake(pendingAwake_.begin() + static_cast<std::ptrdiff_t>(mark), pendingAwake_.end());
    pendingAwake_.resize(mark);
    for (Component* c : awake) RunAwake(c);
}

void Engine::ClearScreen() {
    // Every component hears OnDestroy while all objects still exist.
    std::vector<Component*> all = components_;
    for (Component* c : all) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
    calls_.clear();
    endOfFrame_.clear();
    contacts_.clear();
    bodiesById_.clear();
    bodies_.clear();
    lastBoxes_.clear();
    captures_.clear();
    pendingStart_.clear();
    waitingForActive_.clear();
    pendingAwake_.clear();
    destroyQueue_.clear();
    delayedDestroy_.clear();
    components_.clear();
    updaters_.clear();
    fixedUpdaters_.clear();
    drawables_.clear();
    for (auto& o : objects_) o->children_.clear();
    objects_.clear();
}

// ---------------------------------------------------------------- objects

Object* Engine::CreateObject(const std::string& name, Object* parent) {
    auto obj = std::make_shared<Object>(*this, name, nextObjectId_++);
    Object* raw = obj.get();
    objects_.push_back(std::move(obj));
    if (parent) raw->SetParent(parent, false);
    return raw;
}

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
        ++guardedExceptions_;
        Services::Get().log().Error("Building template '" + t.name() + "' failed: " + e.what());
    }
    --buildDepth_;
    std::vector<Component*> awake(pendingAwake_.begin() + static_cast<std::ptrdiff_t>(mark), pendingAwake_.end());
    pendingAwake_.resize(mark);
    for (Component* c : awake) RunAwake(c);
    return root;
}

Object* Engine::CreatePrimitiveSphere() {
    Object* o = CreateObject("Sphere");
    o->AddComponent<SphereRenderer>();
    return o;
}

void Engine::RegisterComponent(Component* c) {
    c->order_ = nextComponentOrder_++;
    components_.push_back(c);
    updaters_.push_back(c);
    fixedUpdaters_.push_back(c);
    pendingStart_.push_back(c);
    if (auto* body = dynamic_cast<TriggerBody*>(c)) {
        bodiesById_[c->order_] = body;
        bodies_.push_back(body);
    }
    if (dynamic_cast<SpriteRenderer*>(c))
        drawables_.push_back({c, DrawKind::Sprite});
    else if (dynamic_cast<SphereRenderer*>(c))
        drawables_.push_back({c, DrawKind::Sphere});
    else if (dynamic_cast<Renderer*>(c))
        drawables_.push_back({c, DrawKind::Renderer});
    else if (dynamic_cast<ParticleSystem*>(c))
        drawables_.push_back({c, DrawKind::Particles});
    else if (dynamic_cast<TextLabel*>(c))
        drawables_.push_back({c, DrawKind::Label});
    if (buildDepth_ > 0)
        pendingAwake_.push_back(c);
    else
        RunAwake(c);
}

void Engine::RunAwake(Component* c) {
    if (c->awoken_) return;
    c->awoken_ = true;
    Guard(c, "Awake", [c] { c->Awake(); });
}

void Engine::Destroy(Object* obj, float delaySeconds) {
    if (!obj) return;
    if (delaySeconds > 0.0f) {
        delayedDestroy_.push_back({ObjectRef(obj), time_ + delaySeconds});
        return;
    }
    if (obj->destroying_) return;
    std::vector<Object*>& stack = destroyStack_;
    stack.assign(1, obj);
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        o->destroying_ = true;
        for (Object* c : o->children_) stack.push_back(c);
    }
    destroyQueue_.push_back(obj);
}

void Engine::FlushDestroyed() {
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
                if (o->removing_) continue;
                o->removing_ = true;
                doomed.push_back(o);
                for (Object* c : o->children_) stack.push_back(c);
            }
        }
        for (Object* o : doomed)
            for (auto& c : o->components_) {
                c->removing_ = true;
                Guard(c.get(), "OnDestroy", [p = c.get()] { p->OnDestroy(); });
            }
        auto dead = [](const Component* c) { return c->removing_; };
        components_.erase(std::remove_if(components_.begin(), components_.end(), dead), components_.end());
        updaters_.erase(std::remove_if(updaters_.begin(), updaters_.end(), dead), updaters_.end());
        fixedUpdaters_.erase(std::remove_if(fixedUpdaters_.begin(), fixedUpdaters_.end(), dead), fixedUpdaters_.end());
        drawables_.erase(
            std::remove_if(drawables_.begin(), drawables_.end(), [&](const Drawable& d) { return dead(d.component); }),
            drawables_.end());
        pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), dead), pendingStart_.end());
        waitingForActive_.erase(std::remove_if(waitingForActive_.begin(), waitingForActive_.end(), dead),
                                waitingForActive_.end());
        pendingAwake_.erase(std::remove_if(pendingAwake_.begin(), pendingAwake_.end(), dead), pendingAwake_.end());
        calls_.erase(
            std::remove_if(calls_.begin(), calls_.end(), [&](const PendingCall& p) { return dead(p.component); }),
            calls_.end());
        endOfFrame_.erase(std::remove_if(endOfFrame_.begin(), endOfFrame_.end(),
                                         [&](const EndOfFrameCall& p) { return dead(p.component); }),
                          endOfFrame_.end());
        // A removed body ends its contacts without an exit.
        std::vector<std::uint64_t>& deadBodies = flushDeadBodies_;
        deadBodies.clear();
        for (Object* o : doomed)
            for (auto& c : o->components_)
                if (auto* body = dynamic_cast<TriggerBody*>(c.get())) {
                    body->removing_ = true;
                    deadBodies.push_back(c->order_);
                    bodiesById_.erase(c->order_);
                }
        if (!deadBodies.empty()) {
            std::sort(deadBodies.begin(), deadBodies.end());
            auto gone = [&](std::uint64_t id) { return std::binary_search(deadBodies.begin(), deadBodies.end(), id); };
            bodies_.erase(std::remove_if(bodies_.begin(), bodies_.end(), dead), bodies_.end());
            contacts_.erase(std::remove_if(contacts_.begin(), contacts_.end(),
                                           [&](const Pair& p) { return gone(p.first) || gone(p.second); }),
                            contacts_.end());
        }
        for (Object* o : doomed) {
            if (!o->parent_ || !o->parent_->removing_) o->DetachFromParent();
        }
        objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                      [](const std::shared_ptr<Object>& p) { return p->removing_; }),
                       objects_.end());
    }
}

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

std::vector<Object*> Engine::RootObjects() const {
    std::vector<Object*> out;
    for (const auto& o : objects_)
        if (!o->parent_) out.push_back(o.get());
    return out;
}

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
        while (accumulator_ + TIME_EPSILON >= FIXED_STEP && steps < MAX_FIXED_STEPS_PER_FRAME) {
            FixedStep();
            accumulator_ -= FIXED_STEP;
            ++steps;
        }
        if (steps > 0)
            fixedStepSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - stepsFrom).count();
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
        const std::string next = requestedScreen_;
        requestedScreen_.clear();
        ClearScreen();
        BuildScreen(next);
    }
}

void Engine::RenderIfChanged() {
    if (!alwaysDraw && hasRendered_ && drawList_.SameLook(lastRendered_)) return;
    backend_.Render(drawList_);
    ++framesDrawn_;
    if (!alwaysDraw) {
        lastRendered_ = drawList_;
        hasRendered_ = true;
    }
}

void Engine::FixedStep() {
    inFixedStep_ = true;
    fixedTime_ += FIXED_STEP;
    ++fixedSteps_;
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
    if (dropped)
        list.erase(std::remove_if(list.begin(), list.end(), [has](const Component* c) { return !(c->*has); }),
                   list.end());
}

void Engine::UpdatePhase() {
    RunPendingStarts();
    RunEach(updaters_, &Component::hasUpdate_, "Update", &Component::Update);
    RunDueCalls();
    if (!delayedDestroy_.empty()) {
        std::vector<DelayedDestroy> due;
        auto it = std::stable_partition(delayedDestroy_.begin(), delayedDestroy_.end(),
                                        [&](const DelayedDestroy& d) { return d.due > time_ + TIME_EPSILON; });
        due.assign(it, delayedDestroy_.end());
        delayedDestroy_.erase(it, delayedDestroy_.end());
        for (auto& d : due)
            if (Object* o = d.obj.get()) Destroy(o);
    }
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
    activationsSeen_ = Object::Activations();
    if (pendingStart_.empty()) return;
    // Kept between calls: components waiting for their object to turn active go round every step.
    std::vector<Component*>& snapshot = startScratch_;
    snapshot.clear();
    snapshot.swap(pendingStart_);
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        Component* c = snapshot[i];
        if (c->started_) continue;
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

// ---------------------------------------------------------------- named calls

void Engine::ScheduleCall(Component* c, const std::string& name, float delay, float interval, bool repeating) {
    calls_.push_back(
        {c, ObjectRef(&c->gameObject()), name, time_ + std::max(0.0f, delay), interval, repeating, nextCallSeq_++});
}

void Engine::CancelCalls(Component* c, const std::string* name) {
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                                [&](const PendingCall& p) { return p.component == c && (!name || p.name == *name); }),
                 calls_.end());
}

bool Engine::HasCall(const Component* c, const std::string& name) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const PendingCall& p) { return p.component == c && p.name == name; });
}

void Engine::RunDueCalls() {
    // Calls added while calls run wait for the next frame.
    const std::uint64_t limit = nextCallSeq_;
    for (;;) {
        auto best = calls_.end();
        for (auto it = calls_.begin(); it != calls_.end(); ++it) {
            if (it->seq >= limit || it->due > time_ + TIME_EPSILON) continue;
            if (best == calls_.end() || it->due < best->due || (it->due == best->due && it->seq < best->seq)) best = it;
        }
        if (best == calls_.end()) break;
        Component* c = best->component;
        const std::string name = best->name;
        const bool alive = best->owner && !best->owner->IsDestroying();
        if (best->repeating && best->interval > 0.0f) {
            best->due += best->interval;  // one run for every interval that has elapsed
        } else if (best->repeating) {
            // A zero interval would never let time pass: run once a frame at most.
            best->due = time_ + TIME_EPSILON * 10;
            best->seq = nextCallSeq_++;
        } else {
            calls_.erase(best);  // cleared before it runs, so it may schedule itself again
        }
        if (!alive) continue;
        const std::function<void()>* fn = nullptr;
        for (const auto& [n, f] : c->calls_)
            if (n == name) fn = &f;
        if (!fn) {
            Services::Get().log().Error("No named call '" + name + "' on " + c->TypeName());
            CancelCalls(c, &name);
            continue;
        }
        const std::function<void()> copy = *fn;
        Guard(c, name.c_str(), copy);
    }
}

void Engine::ScheduleEndOfFrame(Component* c, std::function<void()> fn) {
    endOfFrame_.push_back({c, ObjectRef(&c->gameObject()), std::move(fn)});
}

void Engine::RunEndOfFrame() {
    if (endOfFrame_.empty()) return;
    std::vector<EndOfFrameCall> run;
    run.swap(endOfFrame_);
    for (auto& e : run)
        if (e.owner && !e.owner->IsDestroying()) Guard(e.component, "EndOfFrame", e.fn);
    FlushDestroyed();
}

// ---------------------------------------------------------------- contacts

void Engine::Contacts() {
    std::vector<ContactBox>& entries = boxScratch_;
    std::vector<float>& sizes = sizeScratch_;
    // Sized for every body and cut back after, so filling them checks no capacity.
    entries.resize(bodies_.size());
    sizes.resize(bodies_.size());
    std::size_t used = 0;
    for (TriggerBody* body : bodies_) {
        if (!body->IsActiveAndEnabled()) continue;
        const Rect b = body->WorldBox();
        if (b.w <= 0.0f || b.h <= 0.0f) continue;
        entries[used] = {b.x, b.y, b.x + b.w, b.y + b.h, body->object_, body->order_};
        sizes[used] = std::max(b.w, b.h);
        ++used;
    }
    entries.resize(used);
    sizes.resize(used);
    // The same boxes as last step (a paused game, a still screen) give the same contacts: none begin or end.
    if (entries == lastBoxes_) return;
    // Uniform grid: every box goes into the cells it covers and only boxes sharing a cell are compared, so the
    // cost grows with bodies plus overlaps, even when many bodies line up along one axis (the wall's columns).
    std::vector<Pair>& now = contactScratch_;
    now.clear();
    if (entries.size() > 1) {
        // Cells twice the median box: a few screen-wide bodies would make a mean-sized cell hold half the wall.
        std::nth_element(sizes.begin(), sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2), sizes.end());
        const float cell = std::max(1e-3f, 2.0f * sizes[sizes.size() / 2]);
        const float perCell = 1.0f / cell;
        constexpr long MAX_CELLS_PER_BOX = 64;
        std::vector<std::uint32_t>& huge = hugeScratch_;  // boxes far larger than the rest: compared with everyone
        huge.clear();
        long gx0 = 0, gx1 = -1, gy0 = 0, gy1 = -1;
        std::size_t slots = 0;
        std::vector<CellSpan>& spans = spanScratch_;  // each box's cells, worked out once
        spans.clear();
        for (std::uint32_t i = 0; i < entries.size(); ++i) {
            const ContactBox& b = entries[i];
            // Any mapping of coordinates to cells that never decreases puts overlapping boxes in a shared cell:
            // a product for the quotient and truncation for the floor do (the cell about zero is twice as wide).
            const CellSpan s =
                spans.emplace_back(CellSpan{static_cast<long>(b.x0 * perCell), static_cast<long>(b.x1 * perCell),
                                            static_cast<long>(b.y0 * perCell), static_cast<long>(b.y1 * perCell)});
            const long cells = (s.x1 - s.x0 + 1) * (s.y1 - s.y0 + 1);
            if (cells > MAX_CELLS_PER_BOX) {
                huge.push_back(i);
                continue;
            }
            slots += static_cast<std::size_t>(cells);
            if (gx1 < gx0) {
                gx0 = s.x0, gx1 = s.x1, gy0 = s.y0, gy1 = s.y1;
            } else {
                gx0 = std::min(gx0, s.x0), gx1 = std::max(gx1, s.x1);
                gy0 = std::min(gy0, s.y0), gy1 = std::max(gy1, s.y1);
            }
        }
        std::vector<std::uint8_t>& isHuge = isHugeScratch_;
        isHuge.assign(entries.size(), 0);
        for (std::uint32_t i : huge) isHuge[i] = 1;
        const ContactBox* box = entries.data();
        auto test = [box, &now](std::uint32_t i, std::uint32_t j) {
            const ContactBox& a = box[i];
            const ContactBox& b = box[j];
            if (b.x0 < a.x1 && a.x0 < b.x1 && b.y0 < a.y1 && a.y0 < b.y1 && a.object != b.object)
                now.emplace_back(std::min(a.order, b.order), std::max(a.order, b.order));
        };
        const long gridW = gx1 - gx0 + 1, gridH = gy1 - gy0 + 1;
        if (gridW > 0 && gridH > 0 && gridW * gridH <= static_cast<long>(4 * entries.size() + 256)) {
            // The bodies crowd one area (the usual case): a counting sort into a dense grid, linear in bodies.
            const auto cellCount = static_cast<std::size_t>(gridW * gridH);
            std::vector<std::uint32_t>& start = cellStartScratch_;
            std::vector<std::uint32_t>& bodies = cellBodyScratch_;
            start.assign(cellCount + 1, 0);
            bodies.resize(slots);
            auto forCells = [&](std::uint32_t i, auto&& fn) {
                const CellSpan& s = spans[i];
                for (long y = s.y0; y <= s.y1; ++y)
                    for (long x = s.x0; x <= s.x1; ++x) fn(static_cast<std::size_t>((y - gy0) * gridW + (x - gx0)));
            };
            for (std::uint32_t i = 0; i < entries.size(); ++i)
                if (!isHuge[i]) forCells(i, [&](std::size_t c) { ++start[c + 1]; });
            for (std::size_t c = 0; c < cellCount; ++c) start[c + 1] += start[c];
            std::vector<std::uint32_t>& fill = cellFillScratch_;
            fill.assign(start.begin(), start.end() - 1);
            for (std::uint32_t i = 0; i < entries.size(); ++i)
                if (!isHuge[i]) forCells(i, [&](std::size_t c) { bodies[fill[c]++] = i; });
            // The test written out here rather than called: this loop is most of the step.
            for (std::size_t c = 0; c < cellCount; ++c) {
                const std::uint32_t end = start[c + 1];
                for (std::uint32_t a = start[c]; a < end; ++a) {
                    const ContactBox& p = box[bodies[a]];
                    for (std::uint32_t b = a + 1; b < end; ++b) {
                        const ContactBox& q = box[bodies[b]];
                        // All four sides at once: one branch, rarely taken, instead of four unpredictable ones.
                        const bool overlap = (q.x0 < p.x1) & (p.x0 < q.x1) & (q.y0 < p.y1) & (p.y0 < q.y1);
                        if (overlap && p.object != q.object)
                            now.emplace_back(std::min(p.order, q.order), std::max(p.order, q.order));
                    }
                }
            }
        } else {
            // Scattered bodies: sorted cell keys, so the cost does not follow the empty space between them.
            std::vector<std::pair<std::uint64_t, std::uint32_t>>& keyed = gridScratch_;
            keyed.clear();
            for (std::uint32_t i = 0; i < entries.size(); ++i) {
                if (isHuge[i]) continue;
                const CellSpan& s = spans[i];
                for (long y = s.y0; y <= s.y1; ++y)
                    for (long x = s.x0; x <= s.x1; ++x)
                        keyed.emplace_back((static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
                                               static_cast<std::uint32_t>(y),
                                           i);
            }
            std::sort(keyed.begin(), keyed.end());
            for (std::size_t s0 = 0; s0 < keyed.size();) {
                std::size_t s1 = s0 + 1;
                while (s1 < keyed.size() && keyed[s1].first == keyed[s0].first) ++s1;
                for (std::size_t a = s0; a < s1; ++a)
                    for (std::size_t b = a + 1; b < s1; ++b) test(keyed[a].second, keyed[b].second);
                s0 = s1;
            }
        }
        if (!huge.empty()) {
            for (std::uint32_t i : huge)
                for (std::uint32_t j = 0; j < entries.size(); ++j)
                    if (!isHuge[j] || j > i) test(i, j);
        }
    }
    // A pair sharing several cells was found once per cell.
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    std::vector<Pair>& entered = enteredScratch_;
    std::vector<Pair>& exited = exitedScratch_;
    entered.clear();
    exited.clear();
    std::set_difference(now.begin(), now.end(), contacts_.begin(), contacts_.end(), std::back_inserter(entered));
    std::set_difference(contacts_.begin(), contacts_.end(), now.begin(), now.end(), std::back_inserter(exited));
    contacts_.swap(now);
    lastBoxes_.swap(entries);

    auto deliver = [this](Object* self, Object* other, bool enter) {
        for (auto& c : self->components_) {
            Component* p = c.get();
            if (!p->IsActiveAndEnabled()) continue;
            if (enter)
                Guard(p, "OnTriggerEnter", [p, other] { p->OnTriggerEnter(*other); });
            else
                Guard(p, "OnTriggerExit", [p, other] { p->OnTriggerExit(*other); });
        }
    };
    auto usable = [](TriggerBody* b) { return b && b->IsActiveAndEnabled(); };
    for (const Pair& p : exited) {
        auto ia = bodiesById_.find(p.first), ib = bodiesById_.find(p.second);
        if (ia == bodiesById_.end() || ib == bodiesById_.end()) continue;
        // Only a contact ended by movement or resizing is reported; deactivation ends it silently.
        if (!usable(ia->second) || !usable(ib->second)) continue;
        Object* a = ia->second->object_;
        Object* b = ib->second->object_;
        deliver(a, b, false);
        deliver(b, a, false);
    }
    for (const Pair& p : entered) {
        auto ia = bodiesById_.find(p.first), ib = bodiesById_.find(p.second);
        if (ia == bodiesById_.end() || ib == bodiesById_.end()) continue;
        // An object destroyed by an earlier contact of this step makes no new contacts.
        if (!usable(ia->second) || !usable(ib->second)) continue;
        Object* a = ia->second->object_;
        Object* b = ib->second->object_;
        deliver(a, b, true);
        if (!usable(ib->second) || !usable(ia->second)) continue;
        deliver(b, a, true);
    }
}

// ---------------------------------------------------------------- guard

void Engine::GuardFailed(const Component* c, const char* callback, const std::exception* e) {
    ++guardedExceptions_;
    if (e) {
        const std::string where =
            c ? c->TypeName() + "." + callback + " on '" + c->gameObject().name() + "'" : callback;
        Services::Get().log().Error("Exception in " + where + ": " + e->what());
    } else {
        const std::string where = c ? c->TypeName() + "." + callback : callback;
        Services::Get().log().Error("Unknown exception in " + where);
    }
}

// ---------------------------------------------------------------- view

void Engine::UpdateWindowSize(int width, int height) {
    windowW_ = std::max(1, width);
    windowH_ = std::max(1, height);
    // Portrait from 9:16 to 9:21 fills the window; anything wider shows the portrait game between bars.
    const float maxW = static_cast<float>(windowH_) * 9.0f / 16.0f;
    const float w = std::min(static_cast<float>(windowW_), std::floor(maxW + 0.5f));
    viewport_ = {std::floor((static_cast<float>(windowW_) - w) / 2.0f), 0.0f, w, static_cast<float>(windowH_)};
}

Vec2 Engine::CanvasSize() const {
    return {Canvas::REFERENCE_WIDTH, Canvas::REFERENCE_WIDTH * viewport_.h / std::max(1.0f, viewport_.w)};
}

float Engine::CanvasScale() const { return viewport_.w / Canvas::REFERENCE_WIDTH; }

Vec2 Engine::WindowToScreen(float x, float y) const { return {x - viewport_.x, viewport_.h - (y - viewport_.y)}; }

Vec2 Engine::ScreenToWindow(Vec2 s) const { return {s.x + viewport_.x, viewport_.y + viewport_.h - s.y}; }

void Engine::PlaySound(const std::string& clip, float volume) {
    if (volume_ <= 0.0f || clip.empty()) return;
    backend_.PlaySound(clip, volume * volume_);
}

}  // namespace sumfall::platform
