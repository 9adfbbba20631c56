/*
 * Runs the effect components inside a test engine and checks when their objects vanish, what they
 * play and what they show. A test builds an object, adds an effect and advances frames or seconds
 * through the fixture. It then reads the result from object references, the backend's list of
 * played sounds or the label's text. Simulated time is the only clock, so the expected moments are
 * exact to within a frame or two.
 */
#include <cmath>

#include "platform/AudioSource.h"
#include "platform/ParticleSystem.h"
#include "platform/SphereRenderer.h"
#include "platform/TextLabel.h"

#include "effects/Counter.h"
#include "effects/DestroyParticles.h"
#include "effects/Explosion.h"
#include "effects/FireBalls.h"
#include "effects/FloatingDestroy.h"
#include "screens/EffectTemplates.h"
#include "support/EngineFixture.h"

namespace sumfall::testing {
namespace {

class EffectsTest : public EngineFixture {
protected:
    // Adds one for each match, since the comparison yields 0 or 1. The list keeps growing during a
    // test, so callers compare counts from before and after.
    int Played(const std::string& clip) const {
        int n = 0;
        for (const auto& s : backend->played) n += s.clip == clip;
        return n;
    }
};

TEST_F(EffectsTest, TimedEffectsLeaveOnTheirDelayAfterTheyStart) {
    struct Case {
        const char* name;
        float lifetime;
        bool withSound;
    };
    for (const Case& c :
         {Case{"explosion", Explosion::LIFETIME, true}, Case{"floating", FloatingDestroy::LIFETIME, false}}) {
        SCOPED_TRACE(c.name);
        Frames(3);  // starts at a time other than zero
        auto* o = engine->CreateObject(c.name);
        // The clip is set before Explosion is added, so the source already has its sound when the
        // effect starts.
        if (c.withSound) {
            o->AddComponent<platform::AudioSource>()->clip = "explosion";
            o->AddComponent<Explosion>();
        } else {
            o->AddComponent<FloatingDestroy>();
        }
        // The reference turns false once the object is gone, so it can be tested where the raw
        // pointer could not.
        platform::ObjectRef ref(o);
        const int before = Played("explosion");
        // The two waits bracket the lifetime: still there 0.05 s before the end, gone 0.05 s after
        // it.
        Seconds(c.lifetime - 0.05f);
        EXPECT_TRUE(ref);
        Seconds(0.1f);
        EXPECT_FALSE(ref);
        EXPECT_EQ(Played("explosion") - before, c.withSound ? 1 : 0);
    }
}

TEST_F(EffectsTest, ParticlesLeaveInTheFirstFrameTheirBurstIsSpent) {
    auto* o = engine->CreateObject("Burst");
    auto* ps = o->AddComponent<platform::ParticleSystem>();
    o->AddComponent<DestroyParticles>();
    platform::ObjectRef ref(o);
    // Copied now, because the particle system goes away with its object and is needed after the
    // loop.
    const float lifetime = ps->lifetime;
    int frames = 0;
    // The cap of 600 frames, ten seconds at 60 a second, ends the loop if the object never leaves.
    while (ref && frames < 600) {
        // Still here means particles were left after the previous frame.
        EXPECT_TRUE(frames == 0 || !ps->particles().empty());  // ps lives while ref does
        Frames(1);
        ++frames;
    }
    EXPECT_FALSE(ref);
    EXPECT_NEAR(frames / 60.0f, lifetime, 2.0f / 60.0f);
}

TEST_F(EffectsTest, ParticleEffectWithoutParticleSystemStays) {
    platform::ObjectRef ref(engine->CreateObject("Empty"));
    ref->AddComponent<DestroyParticles>();
    Seconds(5);
    EXPECT_TRUE(ref);
}

TEST_F(EffectsTest, TemplatesRemoveThemselvesAndPlayTheirSound) {
    for (auto t : {screens::ExplosionTemplate(), screens::RicochetTemplate()}) {
        SCOPED_TRACE(t.name());
        const std::size_t objects = engine->ObjectCount();
        const std::size_t sounds = backend->played.size();
        engine->Instantiate(t, {1, 2, -0.5f});
        Seconds(2.1f);
        EXPECT_EQ(engine->ObjectCount(), objects);
        // Must stop here when nothing was played, because back() on an empty list is undefined.
        ASSERT_EQ(backend->played.size(), sounds + 1);
        EXPECT_EQ(backend->played.back().clip, t.name() == "Explosion" ? "explosion" : "ricochet");
    }
}

TEST_F(EffectsTest, FireBallsRingTurnsClockwiseTwoDegreesAStep) {
    auto* o = engine->CreateObject("Orb");
    o->SetPosition({0, 2, 0});
    o->AddComponent<platform::SphereRenderer>()->material->color = {1, 0, 0, 1};
    auto* fb = o->AddComponent<FireBalls>();
    // One physics step runs the start, then turns the ring by its first step.
    engine->Frame(platform::Engine::FIXED_STEP);
    // Angle of a ball around the orb's centre (0, 2), in degrees counterclockwise from the right.
    // It also checks the ring's radius of 0.8 on each call.
    auto angleOf = [&](int i) {
        const platform::Vec3 p = fb->Ball(i)->position();
        EXPECT_NEAR(std::hypot(p.x, p.y - 2.0f), 0.8f, 1e-4f);
        return std::atan2(p.y - 2.0f, p.x) / platform::DEG_TO_RAD;
    };
    // Compares angles modulo a full turn. Ball 4 is expected at 90 + 288 - 2 = 376 degrees while
    // atan2 gives 16, and remainder folds that difference to 0.
    auto near = [](float a, float b) { return std::abs(std::remainder(a - b, 360.0f)) < 1e-2f; };
    for (int i = 0; i < FireBalls::BALLS; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(near(angleOf(i), 90.0f + 72.0f * i - 2.0f));
        EXPECT_EQ(fb->Ball(i)->parent(), o);
        EXPECT_FLOAT_EQ(fb->Ball(i)->lossyScale().x, 0.2f);
        // Every sphere shares the orb's material, now white.
        EXPECT_EQ(fb->Ball(i)->GetComponent<platform::SphereRenderer>()->material,
                  o->GetComponent<platform::SphereRenderer>()->material);
    }
    EXPECT_EQ(o->GetComponent<platform::SphereRenderer>()->material->color, (platform::Color{1, 1, 1, 1}));
    // Together with the step above this makes 45 steps of 2 degrees, so ball 0 goes from 90 to 0
    // degrees.
    for (int s = 1; s < 45; ++s) engine->Frame(platform::Engine::FIXED_STEP);
    EXPECT_TRUE(near(angleOf(0), 0.0f));  // straight above, turned 90 degrees clockwise
    // The ring follows its object.
    o->SetPosition({1, 2, 0});
    // At angle 0 the ball sits one radius to the right of its object: 1 + 0.8 = 1.8.
    EXPECT_NEAR(fb->Ball(0)->position().x, 1.8f, 1e-3f);
}

TEST_F(EffectsTest, CounterShowsTheNearestWholeSecondLeftAndGoesBelowZero) {
    auto* o = engine->CreateObject("Count");
    auto* label = o->AddComponent<platform::TextLabel>();
    o->AddComponent<Counter>()->counter = 10.0f;
    int quarters = 0;
    // The first number is the total of quarter seconds since the start, so the inner loop runs
    // only the frames still lacking. After 44 quarters, 11 seconds have passed and 10 - 11 gives
    // -1.
    for (auto [at, shown] : {std::pair{1, "10"}, {20, "5"}, {40, "0"}, {44, "-1"}}) {
        for (; quarters < at; ++quarters) engine->Frame(0.25f);
        EXPECT_EQ(label->text, shown) << at;
    }
}

TEST_F(EffectsTest, CounterRoundsHalvesToEven) {
    auto* o = engine->CreateObject("Count");
    auto* label = o->AddComponent<platform::TextLabel>();
    auto* c = o->AddComponent<Counter>();
    // Halves go to the even neighbour: 2.5 to 2 but 3.5 to 4. The last case also requires "0"
    // rather than "-0".
    for (auto [counter, shown] : {std::pair{2.5f, "2"}, {3.5f, "4"}, {-0.5f, "0"}}) {
        c->counter = counter;
        // That brings the timer to exactly 0, so the time left equals the counter and the rounding
        // meets a true half.
        c->timer = -0.25f;  // the next frame adds a quarter second
        engine->Frame(0.25f);
        EXPECT_EQ(label->text, shown) << counter;
    }
}

}  // namespace
}  // namespace sumfall::testing
