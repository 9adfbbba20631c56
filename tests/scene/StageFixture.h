#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/MemoryStorage.h"
#include "platform/Object.h"
#include "platform/TextLabel.h"

#include "equations/RowStringGenerator.h"
#include "game/Game.h"
#include "lang/MultiLangList.h"
#include "scene/Scene.h"
#include "screens/ControlTemplates.h"
#include "screens/GameScreen.h"
#include "support/EngineFixture.h"
#include "wall/Symbol.h"
#include "wall/Target.h"
#include "wall/TargetsRow.h"
#include "wall/Wall.h"

namespace sumfall::testing {

// The real game screen on the headless engine, with recording services; the menu and credits are empty
// stand-ins so their loads can be seen.
class StageFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ads = std::make_shared<platform::fakes::FakeAds>();
        analytics = std::make_shared<platform::fakes::RecordingAnalytics>();
        storage = std::make_shared<platform::MemoryStorage>();
        auto& services = platform::Services::Get();
        services.SetAds(ads);
        services.SetAnalytics(analytics);
        services.SetStorage(storage);
        Game::ResetInstanceForTests();
        MultiLangList::ResetInstanceForTests();
        RowStringGenerator::ResetInstanceForTests();
        engine->RegisterScreen("Scenes/GameScene", [this](platform::Engine& e) {
            ++gameScreenLoads;
            screens::BuildGameScreen(e);
        });
        engine->RegisterScreen("Scenes/MenuScene", [](platform::Engine&) {});
        engine->RegisterScreen("Scenes/CreditsScene", [](platform::Engine&) {});
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Game::ResetInstanceForTests();
        MultiLangList::ResetInstanceForTests();
        RowStringGenerator::ResetInstanceForTests();
    }

    // Loads the stage and the game screen; after two frames the wall holds its first row.
    void StartStage(int stage) {
        Game::GetInstance().Load(stage);
        engine->LoadScreenNow("Scenes/GameScene");
        Frames(2);
    }
    // Steps until the quick entry has filled the wall (its lowest row is below 0.7 of the screen).
    void FillWall() {
        for (int i = 0; i < 500 && LowestHeight() >= Wall::QUICK_ENTRY_HEIGHT; ++i) Frames(1);
    }

    Scene& scene() { return *engine->Find("Scene")->GetComponent<Scene>(); }
    Wall& wall() { return *scene().GetWall()->GetComponent<Wall>(); }
    std::vector<platform::Object*> rows() { return wall().Rows(); }
    const platform::Camera& camera() { return *engine->MainCamera(); }
    float Height(const platform::Object* o) { return camera().WorldToViewport(o->position()).y; }
    float LowestHeight() { return Height(rows().front()); }
    std::vector<Target*> Targets(platform::Object* row) {
        std::vector<Target*> out;
        for (auto& t : row->GetComponent<TargetsRow>()->targets) out.push_back(t->GetComponent<Target>());
        return out;
    }
    std::vector<Target*> Hidden(platform::Object* row) {
        std::vector<Target*> out;
        for (Target* t : Targets(row))
            if (!t->isDisplayed) out.push_back(t);
        return out;
    }
    // Puts the lowest row at a viewport height, the rows above keeping their pitch.
    void MoveLowestTo(float height) {
        const float dy = camera().ViewportToWorld({0, height, 0}).y - rows().front()->position().y;
        for (platform::Object* r : rows()) {
            platform::Vec3 p = r->position();
            r->SetPosition({p.x, p.y + dy, p.z});
        }
    }
    // A real symbol bullet (or the universal one) touching a target, as the contact of a shot delivers it.
    void Hit(Target* target, char16_t symbol) {
        platform::Object* bullet = engine->Instantiate(
            symbol ? screens::BulletTemplate(scene()) : screens::UniversalBulletTemplate(scene()), {0, -100, 0});
        if (symbol) bullet->GetComponent<Symbol>()->symbol = symbol;
        target->OnTriggerEnter(*bullet);
        engine->Destroy(bullet);
    }
    std::string Text(const std::string& path) {
        platform::Object* o = engine->Find(path);
        auto* label = o ? o->GetComponentInChildren<platform::TextLabel>() : nullptr;
        return label ? label->text : "<none>";
    }
    int Played(const std::string& clip) const {
        int n = 0;
        for (const auto& s : backend->played) n += s.clip == clip;
        return n;
    }

    std::shared_ptr<platform::fakes::FakeAds> ads;
    std::shared_ptr<platform::fakes::RecordingAnalytics> analytics;
    std::shared_ptr<platform::MemoryStorage> storage;
    int gameScreenLoads = 0;
};

}  // namespace sumfall::testing
