/*
 * Tests calls that a component registers under a name and then schedules by that name, once or
 * repeatedly. Ticker registers its calls in Awake and counts their runs; the tests schedule them,
 * move the engine's time on frame by frame and compare the counters.
 */
#include "support/EngineFixture.h"

namespace sumfall::testing {
namespace {

class Ticker : public platform::Component {
public:
    int ticks = 0;
    int once = 0;
    int chained = 0;
    int limit = 100;
    void Awake() override {
        RegisterCall("Tick", [this] {
            // The call stops its own repetition from the inside: run number limit is the last,
            // even when more runs are due in the same frame.
            if (++ticks >= limit) CancelInvoke("Tick");
        });
        RegisterCall("Once", [this] { ++once; });
        RegisterCall("Chain", [this] {
            if (++chained < 3) Invoke("Chain", 0.1f);  // may schedule itself again
        });
    }
};

class NamedCallsTest : public EngineFixture {};

TEST_F(NamedCallsTest, HundredTicksOfTenMillisecondsTakeAboutOneSecondAtAnyFrameRate) {
    for (float fps : {30.0f, 240.0f}) {
        SCOPED_TRACE(fps);
        auto* t = engine->CreateObject("Ticker")->AddComponent<Ticker>();
        t->InvokeRepeating("Tick", 0.01f, 0.01f);
        // At 30 fps a frame lasts 33.3 ms, so about three ticks fall due in each; at 240 fps it
        // lasts 4.2 ms and more than half the frames have none. The bound of 10000 frames ends the
        // loop if ticks stop coming.
        int frames = 0;
        while (t->ticks < 100 && frames < 10000) {
            engine->Frame(1.0f / fps);
            ++frames;
        }
        EXPECT_NEAR(frames / fps, 1.0f, 0.05f);
        EXPECT_FALSE(t->IsInvoking("Tick"));
        Seconds(0.5f);
        EXPECT_EQ(t->ticks, 100);
        engine->Destroy(&t->gameObject());
        Frames(1);
    }
}

TEST_F(NamedCallsTest, DelayedCallRunsOnceAfterItsDelayAndCanBeCancelled) {
    auto* t = engine->CreateObject("Ticker")->AddComponent<Ticker>();
    t->Invoke("Once", 1.0f);
    Seconds(0.9f);
    EXPECT_EQ(t->once, 0);
    EXPECT_TRUE(t->IsInvoking("Once"));
    Seconds(0.2f);
    EXPECT_EQ(t->once, 1);
    t->Invoke("Once", 0.5f);
    t->CancelInvoke("Once");
    Seconds(1.0f);
    EXPECT_EQ(t->once, 1);
}

TEST_F(NamedCallsTest, CallMayScheduleItselfAgain) {
    auto* t = engine->CreateObject("Ticker")->AddComponent<Ticker>();
    // The runs fall due at about 0, 0.1 and 0.2 s; the third brings chained to 3 and schedules
    // nothing more.
    t->Invoke("Chain", 0.0f);
    Seconds(1.0f);
    EXPECT_EQ(t->chained, 3);
}

TEST_F(NamedCallsTest, PendingCallsDieWithComponentAndScreen) {
    auto* t = engine->CreateObject("Ticker")->AddComponent<Ticker>();
    t->Invoke("Once", 0.1f);
    engine->Destroy(&t->gameObject());
    Seconds(0.5f);  // would crash or run if the call outlived its component

    auto* u = engine->CreateObject("Ticker")->AddComponent<Ticker>();
    u->InvokeRepeating("Tick", 0.1f, 0.1f);
    engine->RegisterScreen("Next", [](platform::Engine&) {});
    engine->LoadScreen("Next");
    Seconds(1.0f);
    EXPECT_EQ(engine->CurrentScreenName(), "Next");
    // The new screen's builder makes nothing, so a count of zero shows that the old screen's
    // Ticker went with it.
    EXPECT_EQ(engine->ObjectCount(), 0u);
}

TEST_F(NamedCallsTest, UnknownNameIsLogged) {
    auto* t = engine->CreateObject("Ticker")->AddComponent<Ticker>();
    t->Invoke("NoSuchCall", 0.0f);
    Frames(2);
    EXPECT_TRUE(log->Contains("No named call 'NoSuchCall' on Ticker"));
}

}  // namespace
}  // namespace sumfall::testing
