/*
 * Runs the real game screen on a headless engine so that a test can play a stage as a player does.
 * Set-up installs recording services and clears the singletons, Play loads a stage, and the
 * helpers then find live objects through the scene, press options by pointer events and step
 * frames until the effect can be seen. A helper looks its object up afresh on each call, so it
 * follows the stage loaded last. The derived fixture adds a learning record on a clock the test
 * controls.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/MemoryStorage.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"

#include "controls/Catapult.h"
#include "controls/ControlCatapult.h"
#include "controls/ControlSymbolView.h"
#include "facts/FactClock.h"
#include "facts/FactRecord.h"
#include "game/Game.h"
#include "lang/MultiLangList.h"
#include "scene/Scene.h"
#include "screens/GameScreen.h"
#include "screens/Screens.h"
#include "support/EngineFixture.h"
#include "wall/Target.h"
#include "wall/TargetsRow.h"
#include "wall/Wall.h"

namespace sumfall::testing {

// The real game screen (and the others) on the headless engine, with recording analytics and storage.
class GameScreenFixture : public EngineFixture {
protected:
    using Type = platform::InputEvent::Type;

    // The fake services go in before the singletons are reset, so a Game or language list created
    // afterwards finds these and not those of an earlier test.
    void SetUp() override {
        EngineFixture::SetUp();
        analytics = std::make_shared<platform::fakes::RecordingAnalytics>();
        storage = std::make_shared<platform::MemoryStorage>();
        platform::Services::Get().SetAnalytics(analytics);
        platform::Services::Get().SetStorage(storage);
        Game::ResetInstanceForTests();
        MultiLangList::ResetInstanceForTests();
        screens::RegisterScreens(*engine);
        // Registers the game screen only if RegisterScreens has not already done so.
        if (!engine->HasScreen(screens::GAME_SCREEN))
            engine->RegisterScreen(screens::GAME_SCREEN, screens::BuildGameScreen);
    }
    // The singletons outlive the fixture object, so they are cleared here too and the next test
    // does not inherit this one's stage or abilities.
    void TearDown() override {
        EngineFixture::TearDown();
        Game::ResetInstanceForTests();
        MultiLangList::ResetInstanceForTests();
    }

    // The stage is loaded before the screen, which is then built for it. Pointers taken from an
    // earlier stage should be fetched again after this call.
    void Play(int stage) {
        Game::GetInstance().Load(stage);
        engine->LoadScreenNow(screens::GAME_SCREEN);
        Frames(2);
    }
    Scene& TheScene() {
        auto* s = engine->Find("Scene")->GetComponent<Scene>();
        EXPECT_NE(s, nullptr);
        return *s;
    }
    // Counts from zero: Option(3) is the scene's option4, the one key Num4 presses. Only 0 to 4
    // are valid.
    platform::Object* Option(int i) {
        Scene& s = TheScene();
        platform::Object* all[] = {s.option1, s.option2, s.option3, s.option4, s.option5};
        return all[i];
    }
    ControlSymbolView* View(int i) { return Option(i)->GetComponentInChildren<ControlSymbolView>(); }
    // Shows a symbol on an option as the next generation of options would.
    void Show(int i, char16_t s) {
        View(i)->SetSymbol(s);
        Frames(1);
    }
    platform::Vec2 CentreOf(platform::Object* o) {
        const platform::Rect r = o->GetComponent<platform::RectTransform>()->ScreenRect();
        // Pointer events take window coordinates, while the rect is in screen ones.
        return engine->ScreenToWindow({r.x + r.w / 2, r.y + r.h / 2});
    }
    // Two fingers held at once need different pointer ids; a release must use the id of its press.
    void Finger(Type t, int i, int pointer = 5) {
        const platform::Vec2 c = CentreOf(Option(i));
        Pointer(t, pointer, c.x, c.y);
        Frames(1);
    }
    void Tap(int i) {
        Finger(Type::PointerDown, i);
        Finger(Type::PointerUp, i);
    }
    Wall& TheWall() { return *TheScene().GetWall()->GetComponentInChildren<Wall>(); }
    platform::Object* Launcher() { return TheScene().GetCatapult(); }
    Catapult& LauncherShield() { return *Launcher()->GetComponent<Catapult>(); }
    // The first hidden cell of the lowest row.
    Target* HiddenTarget() {
        auto rows = TheWall().Rows();
        if (rows.empty()) return nullptr;
        // Skips cells whose object is gone; null means the front row has nothing left to reveal.
        for (auto& ref : rows.front()->GetComponentInChildren<TargetsRow>()->targets)
            if (auto* t = ref ? ref->GetComponent<Target>() : nullptr; t && !t->isDisplayed) return t;
        return nullptr;
    }
    // Puts the launcher under a column, as a finger on the drag surface would.
    void StandUnder(float worldX) {
        engine->Find("ControlCatapult")->GetComponent<ControlCatapult>()->inputDirection = {worldX, 1.0f, 0.0f};
        Frames(2);
    }
    std::size_t Bullets() { return engine->FindObjectsWithTag("Bullet").size(); }
    // Runs until no bullet is left, at most a few seconds.
    void UntilBulletsAreGone() {
        // Gives up quietly after 600 frames, so a test that depends on an empty air checks Bullets
        // itself.
        for (int i = 0; i < 600 && (Bullets() || !engine->FindObjectsWithTag("UniversalBullet").empty()); ++i)
            Frames(1);
    }

    std::shared_ptr<platform::fakes::RecordingAnalytics> analytics;
    std::shared_ptr<platform::MemoryStorage> storage;
};

// The game screen with the learning record started afresh for each test, on a clock of its own.
class RecordedGameFixture : public GameScreenFixture {
protected:
    void SetUp() override {
        GameScreenFixture::SetUp();
        clock = std::make_shared<facts::ManualFactClock>(1'750'000'000'000);
        // The record shares this clock with the test.
        facts::FactRecord::ResetInstanceForTests(clock);
    }
    void TearDown() override {
        GameScreenFixture::TearDown();
        facts::FactRecord::ResetInstanceForTests();
    }
    std::shared_ptr<facts::ManualFactClock> clock;
};

}  // namespace sumfall::testing
