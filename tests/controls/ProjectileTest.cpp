/*
 * Checks how a shot ends near the top of the camera's view and how an option's sound is picked by
 * index from the sources around a control. Both tests build bare objects by hand instead of
 * playing a stage, and share only the freshly loaded Game and the camera.
 */
#include "platform/AudioSource.h"

#include "controls/OptionSoundList.h"
#include "controls/Undershoot.h"
#include "game/Game.h"
#include "screens/EffectTemplates.h"
#include "support/EngineFixture.h"

namespace sumfall::testing {
namespace {

class ProjectileTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Game is a single shared instance, so without the reset a pause flag set by one test
        // would reach the next.
        Game::ResetInstanceForTests();
        Game::GetInstance().Load(1);
        MakeCamera();
    }
};

TEST_F(ProjectileTest, BulletPastTheLineBelowTheTopLeavesExactlyOneExplosionEvenWhilePaused) {
    const float top = engine->MainCamera()->ViewportToWorld({1, 1, 0}).y;
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused);
        Game::GetInstance().isPaused = paused;
        auto* bullet = engine->CreateObject("Bullet");
        // The line lies one unit below the top edge: at 1.05 below the bullet survives a step, at
        // 0.95 it is gone.
        bullet->SetPosition({1.4f, top - 1.05f, 0});
        bullet->AddComponent<Undershoot>()->explosion = screens::ExplosionTemplate();
        // The reference turns false once the object is destroyed, where the raw pointer would
        // dangle.
        platform::ObjectRef ref(bullet);
        engine->Frame(platform::Engine::FIXED_STEP);
        EXPECT_TRUE(ref);
        EXPECT_EQ(engine->Find("Explosion"), nullptr);
        bullet->SetPosition({1.4f, top - 0.95f, 0});
        // Several frames run so that a second explosion would show up in the count.
        Frames(5);
        EXPECT_FALSE(ref);
        auto booms = engine->FindObjectsWithTag("Untagged");
        int explosions = 0;
        for (auto* o : booms)
            if (o->name() == "Explosion") {
                ++explosions;
                EXPECT_FLOAT_EQ(o->position().x, 1.4f);
                EXPECT_FLOAT_EQ(o->position().z, -0.5f);
            }
        EXPECT_EQ(explosions, 1);
        // Lets the explosion run out, since the next pass first expects to find none.
        Seconds(2.5f);
    }
}

TEST_F(ProjectileTest, OptionSoundListRunsFromTheControlOutwardOverActiveObjects) {
    auto* root = engine->CreateObject("Option");
    for (const char* clip : {"option3", "option4"}) root->AddComponent<platform::AudioSource>()->clip = clip;
    auto* off = engine->CreateObject("Off", root);
    off->AddComponent<platform::AudioSource>()->clip = "wrong";
    auto* icon = engine->CreateObject("Icon", root);
    icon->AddComponent<platform::AudioSource>()->clip = "option1";
    icon->AddComponent<platform::AudioSource>()->clip = "option2";
    auto* control = icon->AddComponent<platform::AudioSource>();  // any component of the icon
    control->clip = "click";
    // Inactive, so its clip takes no index: the icon's sources are 0 to 2 and the root's follow as
    // 3 and 4.
    off->SetActive(false);
    for (auto [entry, clip] : {std::pair{0, "option1"}, {1, "option2"}, {2, "click"}, {3, "option3"}, {4, "option4"}}) {
        PlayOptionSound(*control, entry);
        ASSERT_FALSE(backend->played.empty());
        EXPECT_EQ(backend->played.back().clip, clip) << entry;
    }
    const std::size_t n = backend->played.size();
    // One past the last source: nothing plays.
    PlayOptionSound(*control, 5);
    EXPECT_EQ(backend->played.size(), n);
}

}  // namespace
}  // namespace sumfall::testing
