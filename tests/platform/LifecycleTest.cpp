/*
 * Steps a headless engine frame by frame and checks when it calls components and when objects come
 * and go. Probe components write each callback into a shared journal, which the tests count or
 * compare in order. A frame runs the fixed steps that are due, then the updates, then the drawing
 * and the end-of-frame work; destruction waits for the end of a phase and a screen change for the
 * end of the frame. Object lookup, inherited transforms, pointer input and component names are
 * checked on the same engine.
 */
#include <algorithm>
#include <functional>

#include "platform/TriggerBody.h"

#include "support/EngineFixture.h"
#include "support/Probe.h"

namespace sumfall::testing {
namespace {

using platform::Object;
using platform::ObjectRef;
using platform::Template;

class LifecycleTest : public EngineFixture {
protected:
    std::vector<std::string> journal;
    // Matches whole entries, made of the probe's name, a colon and the callback. Probes added
    // without a name appear as p.
    int Count(const std::string& what) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), what));
    }
};

// Awake has run by the time Instantiate returns, but Start waits for the next frame. That gap lets
// a caller fill in fields: the 42 set after Instantiate is what Start finds.
TEST_F(LifecycleTest, AwakeInsideInstantiateStartSeesFieldsSetByCallerBeforeFirstUpdate) {
    Template t("Thing", [this](Object& root) { root.AddComponent<Probe>(&journal); });
    Object* o = engine->Instantiate(t, {1, 2, 0});
    ASSERT_EQ(journal, (std::vector<std::string>{"p:Awake"}));
    o->GetComponent<Probe>()->field = 42;  // as a caller does right after instantiating
    Frames(1);                             // 1/60 s: no fixed step yet, then the update phase
    EXPECT_EQ(o->GetComponent<Probe>()->fieldSeenAtStart, 42);
    ASSERT_GE(journal.size(), 3u);
    EXPECT_EQ(journal[1], "p:Start");
    EXPECT_EQ(journal[2], "p:Update");
    EXPECT_EQ(o->position(), (platform::Vec3{1, 2, 0}));
}

// Frames spent inactive are not made up for: after five of them, waking the object gives one Start
// and one Update.
TEST_F(LifecycleTest, StartWaitsUntilObjectIsActive) {
    Object* o = engine->CreateObject("Sleeper");
    o->SetActive(false);
    o->AddComponent<Probe>(&journal);
    Frames(5);
    EXPECT_EQ(Count("p:Start"), 0);
    EXPECT_EQ(Count("p:Update"), 0);
    o->SetActive(true);
    Frames(1);
    EXPECT_EQ(Count("p:Start"), 1);
    EXPECT_EQ(Count("p:Update"), 1);
}

TEST_F(LifecycleTest, WaitingStartsRunInCreationOrderOnceActiveAndEnabled) {
    // Three sleepers made in order a, b, c; b is also disabled. Waking them together starts a and c in the
    // order they were made; b starts only once it is enabled again, even though its object woke long before.
    Object* parent = engine->CreateObject("Parent");
    parent->SetActive(false);
    Object* a = engine->CreateObject("A", parent);
    Object* b = engine->CreateObject("B");
    b->SetActive(false);
    Object* c = engine->CreateObject("C", parent);
    a->AddComponent<Probe>(&journal, "a");
    auto* pb = b->AddComponent<Probe>(&journal, "b");
    c->AddComponent<Probe>(&journal, "c");
    // Set before the first frame, so b has two separate reasons to wait: its object is inactive
    // and the component is disabled.
    pb->enabled = false;
    Frames(3);
    EXPECT_EQ(Count("a:Start") + Count("b:Start") + Count("c:Start"), 0);
    // Woken before a and c, to show that the order of waking does not decide the order of the
    // Starts.
    b->SetActive(true);
    parent->SetActive(true);
    Frames(1);
    const auto starts = [&] {
        std::vector<std::string> out;
        for (const auto& j : journal)
            if (j.find(":Start") != std::string::npos) out.push_back(j);
        return out;
    };
    // B's object is active by now, so being disabled is the one thing that holds its Start back.
    EXPECT_EQ(starts(), (std::vector<std::string>{"a:Start", "c:Start"}));
    Frames(3);
    pb->enabled = true;
    Frames(1);
    EXPECT_EQ(starts(), (std::vector<std::string>{"a:Start", "c:Start", "b:Start"}));
}

TEST_F(LifecycleTest, ActiveInHierarchyFollowsEveryAncestorThroughMovesAndToggles) {
    // root > mid > leaf, and a second root to move mid under; after each change every object agrees with its
    // chain of active flags.
    Object* root = engine->CreateObject("Root");
    Object* other = engine->CreateObject("Other");
    Object* mid = engine->CreateObject("Mid", root);
    Object* leaf = engine->CreateObject("Leaf", mid);
    leaf->AddComponent<Probe>(&journal);
    // Works the answer out afresh by walking up the parents, so a stored flag that was not
    // refreshed after a move or a toggle shows as a difference.
    auto chainActive = [](const Object* o) {
        for (; o; o = o->parent())
            if (!o->activeSelf()) return false;
        return true;
    };
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"root off", [&] { root->SetActive(false); }},
        {"mid off under an inactive root", [&] { mid->SetActive(false); }},
        {"root on, mid still off", [&] { root->SetActive(true); }},
        {"mid on", [&] { mid->SetActive(true); }},
        {"other off", [&] { other->SetActive(false); }},
        {"mid moved under inactive other", [&] { mid->SetParent(other); }},
        {"leaf moved out to the top", [&] { leaf->SetParent(nullptr); }},
        {"leaf moved back under mid", [&] { leaf->SetParent(mid, false); }},
        {"other on", [&] { other->SetActive(true); }},
        {"leaf off and on again", [&] { leaf->SetActive(false), leaf->SetActive(true); }},
    };
    // The leaf's component starts once its whole chain is active and updates only in frames where it is.
    int activeFrames = 0;
    for (const auto& [what, change] : steps) {
        change();
        SCOPED_TRACE(what);
        // Compared before the frame runs: the state has to be right as soon as the change returns.
        for (const Object* o : {root, other, mid, leaf}) EXPECT_EQ(o->ActiveInHierarchy(), chainActive(o)) << o->name();
        const bool leafActive = chainActive(leaf);
        activeFrames += leafActive ? 1 : 0;
        Frames(1);
        // One Start in total, however often the leaf goes inactive and comes back.
        EXPECT_EQ(Count("p:Start"), activeFrames > 0 ? 1 : 0);
        EXPECT_EQ(Count("p:Update"), activeFrames);
    }
    // The leaf is active after five of the ten steps: mid on, other off, leaf moved to the top,
    // other on, and leaf toggled. The check keeps the loop from passing without having seen active
    // frames.
    EXPECT_GT(activeFrames, 2);
}

TEST_F(LifecycleTest, FixedStepsFollowRealTimeAndCapAfterStall) {
    Object* o = engine->CreateObject("Stepper");
    o->AddComponent<Probe>(&journal);
    Seconds(1.0f);  // 60 frames of 1/60 s: 50 steps of 0.02 s
    // One step either way is allowed, because sixty float frames need not add up to exactly one
    // second.
    EXPECT_NEAR(Count("p:FixedUpdate"), 50, 1);
    journal.clear();
    // Three seconds would be 150 steps of 0.02 s; the cap cuts that down, so a slow frame does not
    // cause an even slower one.
    engine->Frame(3.0f);  // a stall: only a few steps, no spiral
    EXPECT_EQ(Count("p:FixedUpdate"), platform::Engine::MAX_FIXED_STEPS_PER_FRAME);
}

// Destroys its victim from a fixed step and notes whether the object still answers straight after
// the call. Later steps return early, because the handle is empty by then.
class Destroyer : public platform::Component {
public:
    ObjectRef victim;
    bool sawVictimUsable = false;
    void FixedUpdate() override {
        if (!victim) return;
        Destroy(victim.get());
        // Still usable until the phase ends.
        sawVictimUsable = victim && victim->name() == "Victim";
    }
};

// Destroying the parent takes the child along, though nobody asked for the child. Each of them
// gets one Destroy callback, and handles to both turn empty instead of dangling.
TEST_F(LifecycleTest, DestructionIsDeferredToEndOfPhaseAndEmptiesHandles) {
    Object* victim = engine->CreateObject("Victim");
    Object* child = engine->CreateObject("Child", victim);
    victim->AddComponent<Probe>(&journal, "victim");
    child->AddComponent<Probe>(&journal, "child");
    ObjectRef childRef(child);
    auto* d = engine->CreateObject("Destroyer")->AddComponent<Destroyer>();
    d->victim = victim;
    Frames(2);  // the second frame holds the first fixed step
    EXPECT_TRUE(d->sawVictimUsable);
    EXPECT_FALSE(d->victim);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(Count("victim:Destroy"), 1);
    EXPECT_EQ(Count("child:Destroy"), 1);
    EXPECT_EQ(engine->Find("Victim"), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsItsSeconds) {
    Object* o = engine->CreateObject("Later");
    ObjectRef ref(o);
    engine->Destroy(o, 0.5f);
    // Two checks either side of the half second: at about 0.45 the object is there, at about 0.55
    // it is gone.
    Seconds(0.45f);
    EXPECT_TRUE(ref);
    Seconds(0.1f);
    EXPECT_FALSE(ref);
}

// The throwing object is made first, so an exception that escaped would also cost the second one
// its Update. The broken component is not switched off either: it is called, and throws, in each
// of the three frames.
TEST_F(LifecycleTest, ExceptionEndsOnlyThatCallback) {
    Object* a = engine->CreateObject("Broken");
    a->AddComponent<Probe>(&journal, "a")->throwInUpdate = true;
    engine->CreateObject("Fine")->AddComponent<Probe>(&journal, "b");
    Frames(3);
    EXPECT_EQ(Count("a:Update"), 3);
    EXPECT_EQ(Count("b:Update"), 3);
    EXPECT_EQ(engine->GuardedExceptions(), 3);
    EXPECT_TRUE(log->Contains("Probe.Update on 'Broken'"));
    EXPECT_TRUE(log->Contains("probe failure"));
}

TEST_F(LifecycleTest, LookupsByNamePathTagAndComponent) {
    Object* sound = engine->CreateObject("SoundButton");
    Object* text = engine->CreateObject("Text", sound);
    text->SetTag("Label");
    text->AddComponent<Probe>(&journal, "t");
    sound->AddComponent<Probe>(&journal, "s");
    EXPECT_EQ(engine->Find("SoundButton/Text"), text);
    EXPECT_EQ(engine->FindWithTag("Label"), text);
    // The search begins with the object itself, so its own probe is found before the one on its
    // child.
    EXPECT_EQ(sound->GetComponentInChildren<Probe>(), sound->GetComponent<Probe>());
    auto up = text->GetComponentsInParent<Probe>();
    // The upward search includes the starting object and lists it first, then its parent.
    ASSERT_EQ(up.size(), 2u);
    EXPECT_EQ(up[0], text->GetComponent<Probe>());
    sound->SetActive(false);
    // Text's own flag is still on; its inactive parent is enough to hide it from Find.
    EXPECT_EQ(engine->Find("SoundButton/Text"), nullptr);
    EXPECT_EQ(engine->Find("SoundButton"), nullptr);
}

TEST_F(LifecycleTest, ParentChainGivesWorldPositionScaleAndRotation) {
    Object* parent = engine->CreateObject("Parent");
    parent->SetPosition({2, 0, 0});
    parent->SetLocalScale({2, 2, 1});
    Object* child = engine->CreateObject("Child", parent);
    child->SetLocalPosition({1, 0, 0});
    // The child's local 1 is doubled by the parent's scale and shifted by its position: 2 + 2 * 1
    // = 4.
    EXPECT_FLOAT_EQ(child->position().x, 4.0f);
    parent->SetLocalRotation(90);
    // The quarter turn takes the scaled offset (2, 0) to (0, 2); with the parent at (2, 0) the
    // child lands on (2, 2).
    EXPECT_NEAR(child->position().x, 2.0f, 1e-5);
    EXPECT_NEAR(child->position().y, 2.0f, 1e-5);
    // With true the child keeps its place in the world, so the doubled scale it had from its
    // parent remains after leaving it.
    child->SetParent(nullptr, true);
    EXPECT_NEAR(child->position().y, 2.0f, 1e-5);
    EXPECT_FLOAT_EQ(child->lossyScale().x, 2.0f);
    // Turning about a point: a quarter turn of (1, 0) about the origin lands on (0, 1).
    Object* o = engine->CreateObject("Orbit");
    o->SetPosition({1, 0, 0});
    o->RotateAround({0, 0, 0}, 90);
    EXPECT_NEAR(o->position().x, 0.0f, 1e-5);
    EXPECT_NEAR(o->position().y, 1.0f, 1e-5);
    // Going round the point turns the object itself by the same angle.
    EXPECT_NEAR(o->rotation(), 90.0f, 1e-5);
}

TEST_F(LifecycleTest, ScreenChangeHappensAtEndOfFrameAndDropsEverything) {
    int built = 0;
    engine->RegisterScreen("Other", [&](platform::Engine& e) {
        ++built;
        e.CreateObject("OtherThing");
    });
    Object* old = engine->CreateObject("OldThing");
    old->AddComponent<Probe>(&journal, "old");
    ObjectRef ref(old);
    engine->LoadScreen("Other");
    // LoadScreen merely notes the request; the old screen's objects live on until the frame ends.
    EXPECT_TRUE(ref);
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(Count("old:Update"), 1);  // its last frame still ran
    EXPECT_EQ(Count("old:Destroy"), 1);
    EXPECT_NE(engine->Find("OtherThing"), nullptr);
    EXPECT_EQ(engine->CurrentScreenName(), "Other");
    // An unknown name is logged and the current screen stays, so a wrong name does not leave the
    // game without one.
    engine->LoadScreen("Nowhere");
    Frames(1);
    EXPECT_EQ(engine->CurrentScreenName(), "Other");
    EXPECT_TRUE(log->Contains("Unknown screen 'Nowhere'"));
}

// Counts the draws between its first Update and its end-of-frame callback. The starting -1 would
// remain if the callback never ran, which 0 could not tell from a callback run before drawing.
class EndOfFrameProbe : public platform::Component {
public:
    int drawsSeen = -1;
    bool asked = false;
    void Update() override {
        // Asks once, so later frames cannot overwrite the count.
        if (asked) return;
        asked = true;
        // The cast is unchecked and holds because the engine under test runs on the headless
        // backend; another backend would make it undefined.
        auto* b = static_cast<platform::HeadlessBackend*>(&engine().backend());
        const int before = b->renders();
        RunAtEndOfFrame([this, b, before] { drawsSeen = b->renders() - before; });
    }
};

TEST_F(LifecycleTest, EndOfFrameRunsAfterTheFrameIsDrawn) {
    auto* p = engine->CreateObject("Sharer")->AddComponent<EndOfFrameProbe>();
    Frames(1);
    EXPECT_EQ(p->drawsSeen, 1);
}

}  // namespace
}  // namespace sumfall::testing

namespace sumfall::testing {
namespace {

// Notes a press that arrives before Start, when a handler's fields may not be set up yet.
class StartedPress : public platform::Component {
public:
    bool started = false;
    bool pressedBeforeStart = false;
    int presses = 0;
    void Start() override { started = true; }
    [[nodiscard]] bool HandlesPointer() const override { return true; }
    void OnPointerDown(const platform::PointerEvent&) override {
        if (!started) pressedBeforeStart = true;
        ++presses;
    }
};

// The object is made and the press queued before the first frame, so the engine has to run Start
// ahead of the input within that frame.
TEST_F(LifecycleTest, PressInTheFirstFrameReachesAStartedHandler) {
    platform::Object* canvas = MakeCanvas();
    auto* p = MakeRect(canvas, "Pad", 0, 0, 1080, 1920)->AddComponent<StartedPress>();
    Pointer(platform::InputEvent::Type::PointerDown, 0, 100, 100);
    Frames(1);  // 1/60 s: no fixed step runs the Starts before input
    EXPECT_EQ(p->presses, 1);
    EXPECT_FALSE(p->pressedBeforeStart);
}

}  // namespace
}  // namespace sumfall::testing

// Outside any namespace: its name is a plain one.
class GlobalPart : public sumfall::platform::Component {};

namespace sumfall::testing {
namespace {

// A template, so that its full type name carries an argument the reported name has to leave out.
template <int N>
class Numbered : public platform::Component {};

// Error messages name a component by its class's own name.
TEST_F(LifecycleTest, AComponentIsNamedByItsClass) {
    // Four kinds of class name: in an unnamed namespace, a template with an argument, at global
    // scope, and in the platform's own namespace. Each must come back bare, without qualifiers.
    Object* o = engine->CreateObject("Parts");
    EXPECT_EQ(o->AddComponent<StartedPress>()->TypeName(), "StartedPress");
    EXPECT_EQ(o->AddComponent<Numbered<3>>()->TypeName(), "Numbered");
    EXPECT_EQ(o->AddComponent<GlobalPart>()->TypeName(), "GlobalPart");
    EXPECT_EQ(o->AddComponent<platform::TriggerBody>()->TypeName(), "TriggerBody");
}

}  // namespace
}  // namespace sumfall::testing
