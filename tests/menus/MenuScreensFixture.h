#pragma once

#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/MemoryStorage.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"
#include "platform/TextLabel.h"

#include "game/Game.h"
#include "lang/MultiLangList.h"
#include "menus/LinkAddresses.h"
#include "screens/CreditsScreen.h"
#include "screens/MenuScreen.h"
#include "screens/StagesScreen.h"
#include "support/EngineFixture.h"

namespace sumfall::testing {

// The real menu, stage selection and credits screens on the headless engine, with recording services and
// an empty stand-in for the game screen (so loads of it can be counted).
class MenuScreensFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        app = std::make_shared<platform::fakes::FakeApp>();
        ads = std::make_shared<platform::fakes::FakeAds>();
        analytics = std::make_shared<platform::fakes::RecordingAnalytics>();
        storage = std::make_shared<platform::MemoryStorage>();
        auto& services = platform::Services::Get();
        services.SetApp(app);
        services.SetAds(ads);
        services.SetAnalytics(analytics);
        services.SetStorage(storage);
        Game::ResetInstanceForTests();
        MultiLangList::ResetInstanceForTests();
        engine->RegisterScreen("Scenes/MenuScene", screens::BuildMenuScreen);
        engine->RegisterScreen("Scenes/StagesScene", screens::BuildStagesScreen);
        engine->RegisterScreen("Scenes/CreditsScene", screens::BuildCreditsScreen);
        engine->RegisterScreen("Scenes/GameScene", [this](platform::Engine&) { ++gameScreenLoads; });
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Game::ResetInstanceForTests();
        MultiLangList::ResetInstanceForTests();
        LinkAddresses::ResetForTests();
    }

    // Two frames: the screen's components start in the first, what they instantiate in the second.
    void Open(const std::string& screen) {
        engine->LoadScreenNow(screen);
        Frames(2);
    }
    // A new run of the app with no progress saved.
    void FreshRun() {
        storage->files_.clear();
        Game::ResetInstanceForTests();
    }
    void SetProgress(int stage) {
        Game::GetInstance().SaveUserProgress(stage);
        ASSERT_EQ(Game::GetInstance().GetUserProgress(), stage);
    }

    platform::Object* Get(const std::string& path) {
        platform::Object* o = engine->Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    std::string TextOf(const std::string& path) {
        platform::Object* o = Get(path);
        auto* label = o ? o->GetComponent<platform::TextLabel>() : nullptr;
        return label ? label->text : "<no label>";
    }
    // The window pixel at the centre of an object's rect.
    platform::Vec2 CentreOf(const std::string& path) {
        platform::Object* o = Get(path);
        if (!o) return {-1, -1};
        const platform::Rect r = o->GetComponent<platform::RectTransform>()->ScreenRect();
        return engine->ScreenToWindow({r.x + r.w / 2, r.y + r.h / 2});
    }
    // A finger down and up at a window pixel, one frame each.
    void TapAt(platform::Vec2 p) {
        Pointer(platform::InputEvent::Type::PointerDown, 0, p.x, p.y);
        Frames(1);
        Pointer(platform::InputEvent::Type::PointerUp, 0, p.x, p.y);
        Frames(1);
    }
    void Tap(const std::string& path) { TapAt(CentreOf(path)); }
    // Shown: the object is there and active with all its parents.
    bool Shown(const std::string& path) {
        platform::Object* o = engine->Find(path);
        return o && o->ActiveInHierarchy();
    }

    std::shared_ptr<platform::fakes::FakeApp> app;
    std::shared_ptr<platform::fakes::FakeAds> ads;
    std::shared_ptr<platform::fakes::RecordingAnalytics> analytics;
    std::shared_ptr<platform::MemoryStorage> storage;
    int gameScreenLoads = 0;
};

}  // namespace sumfall::testing
