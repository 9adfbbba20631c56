#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/TextLabel.h"

#include "controls/GameScreenFixture.h"
#include "facts/FactClock.h"
#include "facts/FactLadder.h"
#include "facts/FactRecord.h"
#include "facts/FactSchedule.h"
#include "game/ScreenNames.h"
#include "scene/PracticeSession.h"
#include "screens/ControlTemplates.h"
#include "wall/Symbol.h"

namespace sumfall::testing {

// Practice on the real game screen (the Facts screen registered to go back to), its record on a fake clock.
class PracticeFixture : public GameScreenFixture {
protected:
    static constexpr std::int64_t START_MS = 1'750'000'000'000;

    void SetUp() override {
        GameScreenFixture::SetUp();
        clock = std::make_shared<facts::ManualFactClock>(START_MS);
        facts::FactRecord::ResetInstanceForTests(clock);
    }
    void TearDown() override {
        GameScreenFixture::TearDown();
        facts::FactRecord::ResetInstanceForTests();
    }
    static facts::FactRecord& Record() { return facts::FactRecord::GetInstance(); }

    void Practise() {
        Game::GetInstance().LoadPractice();
        engine->LoadScreenNow(screens::GAME_SCREEN);
        Frames(2);
    }
    // Every pair mastered by quick answers on four days, the last a day ago: nothing is due, and no fact is new.
    void MasterEveryFact() {
        const std::int64_t day = facts::FactLadder::DAY_MS;
        for (int d = 0; d < 4; ++d) {
            clock->Set(START_MS + d * day);
            for (int i = 0; i < facts::FACT_COUNT; ++i)
                Record().RecordAttempt(facts::Fact::FromIndex(i), false, true, 500, 1);
        }
        clock->Set(START_MS + 4 * day);
    }
    // Frames that also move the record's clock, as play moves the wall clock.
    void Run(int frames, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) {
            Frames(1, dt);
            clock->Advance(static_cast<std::int64_t>(dt * 1000.0f));
        }
    }

    platform::Object* Summary() { return engine->Find("Canvas/PracticeSummary"); }
    platform::Object* Done() { return engine->Find("Canvas/PracticeDone"); }
    std::string Text(const std::string& path) {
        platform::Object* o = engine->Find(path);
        auto* label = o ? o->GetComponent<platform::TextLabel>() : nullptr;
        return label ? label->text : "<none>";
    }
    // A press and release on a button's centre, as a finger gives it.
    void Press(const std::string& path) {
        platform::Object* button = engine->Find(path);
        ASSERT_NE(button, nullptr) << path;
        Press(button);
    }
    void Press(platform::Object* button) {
        const platform::Vec2 c = CentreOf(button);
        Pointer(Type::PointerDown, 1, c.x, c.y);
        Frames(1);
        Pointer(Type::PointerUp, 1, c.x, c.y);
        Frames(1);
    }
    // A digit shot reaching a cell, as the contact of a real shot delivers it.
    void Hit(Target* target, char16_t symbol) {
        platform::Object* bullet = engine->Instantiate(screens::BulletTemplate(TheScene()), {0, -100, 0});
        bullet->GetComponent<Symbol>()->symbol = symbol;
        target->OnTriggerEnter(*bullet);
        engine->Destroy(bullet);
    }
    // Solves the lowest row at once with its right digits; false when there was no hidden cell to answer.
    bool SolveLowest() {
        bool any = false;
        while (Target* t = HiddenTarget()) {
            Hit(t, t->symbol);
            any = true;
        }
        Frames(2);
        return any;
    }
    int Played(const std::string& clip) const {
        int n = 0;
        for (const auto& s : backend->played) n += s.clip == clip;
        return n;
    }
    float Height(const platform::Object* o) { return engine->MainCamera()->WorldToViewport(o->position()).y; }

    std::shared_ptr<facts::ManualFactClock> clock;
};

}  // namespace sumfall::testing
