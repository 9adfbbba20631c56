// Every label of every screen, in every language, at a phone's window and a tall phone's: no text is set smaller
// than its label's least size, none spills out of its box, and none comes close to the frame it sits on (the
// button, pill or panel behind it). The walk reads the screen's own objects, so a new screen is covered by adding
// a view of it to the table below.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/MemoryStorage.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"
#include "platform/TextLabel.h"
#include "platform/TextMetrics.h"
#include "platform/fakes/FakeServices.h"
#include "platform/headless/HeadlessBackend.h"
#if SUMFALL_HAVE_SDL
#include "platform/sdl/FontCache.h"
#include "platform/sdl/SdlPaths.h"
#include "platform/sdl/SdlTextMetrics.h"
#endif

#include "facts/FactClock.h"
#include "facts/FactRecord.h"
#include "game/Game.h"
#include "game/ScreenNames.h"
#include "lang/MultiLangList.h"
#include "menus/FactsScene.h"
#include "menus/LinkAddresses.h"
#include "menus/Toast.h"
#include "menus/UIManager.h"
#include "scene/PracticeSession.h"
#include "scene/PracticeSummary.h"
#include "scene/Scene.h"
#include "screens/GameScreen.h"
#include "screens/Screens.h"
#include "support/KnownFacts.h"

namespace sumfall {
namespace {

using platform::Engine;
using platform::Object;
using platform::Rect;

// Text keeps this many canvas units clear of its frame's border on every side.
constexpr float FRAME_CLEARANCE = 8.0f;

// Where a frame's picture draws its border and highlights, as fractions of its rect (left, top, right, bottom),
// read from the art in assets/sprites: text must stay inside. The pill's round ends are a part of its height.
struct Border {
    const char* sprite;
    float left, top, right, bottom;
    float endsOfHeight;  // added on the left and right, times the rect's height
};
constexpr Border BORDERS[] = {
    {"panel", 0.054f, 0.09f, 0.054f, 0.054f, 0.0f},         // the gold inner line; the highlight under the top
    {"panel_wide", 0.019f, 0.104f, 0.019f, 0.104f, 0.0f},   // the gold inner line
    {"pill", 0.0f, 0.22f, 0.0f, 0.15f, 0.1f},               // under the highlight, above the shadow
    {"button", 0.055f, 0.145f, 0.055f, 0.117f, 0.0f},       // under the highlight, above the shadow
    {"button_round", 0.196f, 0.172f, 0.196f, 0.22f, 0.0f},  // the square inside the circle
    {"stage_button", 0.115f, 0.115f, 0.115f, 0.17f, 0.0f},  // the inner line
    {"title", 0.12f, 0.13f, 0.12f, 0.28f, 0.0f},            // inside the ribbon's band
    {"cell", 0.074f, 0.074f, 0.074f, 0.074f, 0.0f},
    {"cell_hidden", 0.17f, 0.17f, 0.17f, 0.17f, 0.0f},  // the amber inner line
};

// The part of a frame's rect (screen pixels, bottom-left origin) that text may use.
Rect Inside(const std::string& sprite, Rect r) {
    for (const Border& b : BORDERS) {
        if (sprite != b.sprite) continue;
        const float ends = b.endsOfHeight * r.h;
        return {r.x + b.left * r.w + ends, r.y + b.bottom * r.h, r.w * (1 - b.left - b.right) - 2 * ends,
                r.h * (1 - b.top - b.bottom)};
    }
    return r;
}

// A screen brought to the state to look at, from a fresh engine.
struct View {
    const char* name;
    std::function<void(Engine&)> open;
};

void Frames(Engine& e, int n) {
    for (int i = 0; i < n; ++i) e.Frame(1.0f / 60.0f);
}

void OpenScreen(Engine& e, const char* screen) {
    e.LoadScreenNow(screen);
    Frames(e, 3);
}

UIManager& Menu(Engine& e) { return *e.Find("UIManager")->GetComponent<UIManager>(); }
Scene& TheScene(Engine& e) { return *e.Find("Scene")->GetComponent<Scene>(); }

// A tap in the middle of the window (the guide turns its page on any press).
void TapMiddle(Engine& e, int width, int height) {
    for (auto type : {platform::InputEvent::Type::PointerDown, platform::InputEvent::Type::PointerUp}) {
        platform::InputEvent ev;
        ev.type = type;
        ev.x = static_cast<float>(width) / 2;
        ev.y = static_cast<float>(height) / 2;
        e.PushInput(ev);
        Frames(e, 1);
    }
}

std::vector<View> Views(int width, int height) {
    std::vector<View> views = {
        {"main menu", [](Engine& e) { OpenScreen(e, screens::MENU_SCREEN); }},
        {"main menu, copy note",
         [](Engine& e) {
             OpenScreen(e, screens::MENU_SCREEN);
             // The longer of its two notes.
             Menu(e).toast->Show(MultiLangList::GetInstance().GetText("copy_failed"));
             Frames(e, 1);
         }},
        {"privacy",
         [](Engine& e) {
             OpenScreen(e, screens::MENU_SCREEN);
             Menu(e).Privacy();
             Frames(e, 2);
         }},
        {"stages", [](Engine& e) { OpenScreen(e, screens::STAGES_SCREEN); }},
        {"credits", [](Engine& e) { OpenScreen(e, screens::CREDITS_SCREEN); }},
        {"game, stage title",
         [](Engine& e) {
             Game::GetInstance().Load(16);
             OpenScreen(e, screens::GAME_SCREEN);
         }},
        {"game HUD",
         [](Engine& e) {
             Game::GetInstance().Load(16);
             OpenScreen(e, screens::GAME_SCREEN);
             Frames(e, 90);
         }},
        {"pause",
         [](Engine& e) {
             Game::GetInstance().Load(3);
             OpenScreen(e, screens::GAME_SCREEN);
             TheScene(e).PauseButtonClick();
             Frames(e, 30);
         }},
        {"win panel",
         [](Engine& e) {
             Game::GetInstance().Load(3);
             OpenScreen(e, screens::GAME_SCREEN);
             TheScene(e).Win();
             Frames(e, 30);
         }},
        {"loss panel",
         [](Engine& e) {
             Game::GetInstance().Load(3);
             OpenScreen(e, screens::GAME_SCREEN);
             TheScene(e).GameOver();
             Frames(e, 30);
         }},
        {"facts, empty record", [](Engine& e) { OpenScreen(e, screens::FACTS_SCREEN); }},
        {"facts, a cell open",
         [](Engine& e) {
             // Two weeks of every level, so the chart's labels and the detail's longest words are there.
             const std::int64_t now = 20000 * testing::KNOWN_DAY_MS;
             auto clock = std::make_shared<facts::ManualFactClock>(now);
             const auto known = testing::KnownRecord(clock, now);
             auto& storage = platform::Services::Get().storage();
             (void)storage.WriteTextAtomic(storage.PersistentDataPath() + facts::FactRecord::FILE_NAME,
                                           known->ToJson());
             facts::FactRecord::ResetInstanceForTests(clock);
             OpenScreen(e, screens::FACTS_SCREEN);
             e.Find("FactsScene")->GetComponent<FactsScene>()->SelectCell(7, 8);
             Frames(e, 2);
         }},
        {"practice HUD",
         [](Engine& e) {
             Game::GetInstance().LoadPractice();
             OpenScreen(e, screens::GAME_SCREEN);
             Frames(e, 120);
         }},
        {"practice summary, long lists",
         [](Engine& e) {
             Game::GetInstance().LoadPractice();
             OpenScreen(e, screens::GAME_SCREEN);
             PracticeSession session;
             for (int i = 0; i < 6; ++i)
                 session.Answered({i + 2, 9 - i}, {facts::FactLevel::Learning, facts::FactLevel::Growing});
             for (int i = 0; i < 6; ++i)
                 session.Answered({i + 3, 8}, {facts::FactLevel::New, facts::FactLevel::NeedsWork});
             TheScene(e).practiceSummary->Show(session);
             Frames(e, 30);
         }},
        {"practice, all done for today",
         [](Engine& e) {
             // Every pair mastered by quick answers on four days, the last yesterday: nothing is due.
             auto clock = std::make_shared<facts::ManualFactClock>(20000 * testing::KNOWN_DAY_MS);
             facts::FactRecord record(clock);
             for (int day = 0; day < 4; ++day) {
                 clock->Set((20000 + day) * testing::KNOWN_DAY_MS);
                 for (int i = 0; i < facts::FACT_COUNT; ++i)
                     record.RecordAttempt(facts::Fact::FromIndex(i), false, true, 500, 1);
             }
             clock->Set(20004 * testing::KNOWN_DAY_MS);
             auto& storage = platform::Services::Get().storage();
             (void)storage.WriteTextAtomic(storage.PersistentDataPath() + facts::FactRecord::FILE_NAME,
                                           record.ToJson());
             facts::FactRecord::ResetInstanceForTests(clock);
             Game::GetInstance().LoadPractice();
             OpenScreen(e, screens::GAME_SCREEN);
             Frames(e, 30);
         }},
    };
    // The Facts screen with the pair that needs work most open, and the line under each quick-answer choice.
    for (const int ms : facts::THRESHOLDS_MS)
        views.push_back({"facts, a weak pair open, a threshold explained", [ms](Engine& e) {
                             const std::int64_t now = 20000 * testing::KNOWN_DAY_MS + 15 * 3'600'000LL;
                             auto clock = std::make_shared<facts::ManualFactClock>(now);
                             const auto record = testing::StruggleRecord(clock, now);
                             auto& storage = platform::Services::Get().storage();
                             (void)storage.WriteTextAtomic(storage.PersistentDataPath() + facts::FactRecord::FILE_NAME,
                                                           record->ToJson());
                             facts::FactRecord::ResetInstanceForTests(clock);
                             OpenScreen(e, screens::FACTS_SCREEN);
                             auto* scene = e.Find("FactsScene")->GetComponent<FactsScene>();
                             scene->SelectCell(6, 9);
                             scene->SetThreshold(ms);
                             Frames(e, 2);
                         }});
    for (int page = 1; page <= 5; ++page)
        views.push_back({"guide page", [page, width, height](Engine& e) {
                             OpenScreen(e, screens::MENU_SCREEN);
                             Menu(e).Guide();
                             Frames(e, 2);
                             for (int i = 1; i < page; ++i) TapMiddle(e, width, height);
                         }});
    return views;
}

std::string PathOf(const Object& o) {
    std::string path = o.name();
    for (const Object* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

// Screen rects (bottom-left origin) of a canvas object; false when it is not laid out on the canvas.
bool ScreenRectOf(const Object& o, Rect& out) {
    auto* rt = o.GetComponent<platform::RectTransform>();
    if (!rt) return false;
    out = rt->ScreenRect();
    return true;
}

// The frame a label sits on: its own or its nearest ancestor's picture; none for labels straight on the canvas.
const Object* FrameOf(const Object& label) {
    for (const Object* o = &label; o; o = o->parent()) {
        if (o->GetComponent<platform::Canvas>()) return nullptr;
        auto* image = o->GetComponent<platform::Image>();
        if (image && image->enabled && !image->sprite.empty() && image->color.a > 0.0f) return o;
    }
    return nullptr;
}

void Collect(const Object& o, std::vector<const Object*>& out) {
    if (!o.activeSelf() || o.IsDestroying()) return;
    out.push_back(&o);
    for (const Object* c : o.children()) Collect(*c, out);
}

// Every fault of the shown canvas labels, one line each.
std::vector<std::string> Faults(Engine& engine, platform::TextMetrics& metrics, int width, int height) {
    std::vector<std::string> faults;
    std::vector<const Object*> objects;
    for (const Object* root : engine.RootObjects()) Collect(*root, objects);
    for (const Object* o : objects) {
        auto* label = o->GetComponent<platform::TextLabel>();
        if (!label || !label->enabled || label->text.empty() || label->color.a <= 0.0f) continue;
        Rect box;
        if (!ScreenRectOf(*o, box) || box.w <= 0 || box.h <= 0) continue;
        const float k = o->GetComponent<platform::RectTransform>()->PixelScale().y;
        const float minPx = label->minFontSize * k;
        const platform::TextLabel::Layout layout =
            platform::TextLabel::Fit(label->text, box.w, box.h, label->fontSize * k, minPx, label->wrap, metrics);
        float widest = 0;
        for (const auto& line : layout.lines) widest = std::max(widest, line.width);
        const float tall = layout.lineHeight * static_cast<float>(layout.lines.size());
        std::ostringstream what;
        what << PathOf(*o) << " \"" << label->text << "\": ";
        if (layout.fontPx < minPx - 0.01f)
            faults.push_back(what.str() + "shrunk to " + std::to_string(layout.fontPx) + " px, below its least " +
                             std::to_string(minPx));
        if (widest > box.w + 0.5f || tall > box.h + 0.5f) {
            faults.push_back(what.str() + "overflows its box");
            continue;
        }
        // Where the text itself stands inside the box, as the drawing places it.
        float x = box.x;
        if (label->align == platform::TextLabel::Align::Center) x += (box.w - widest) / 2;
        if (label->align == platform::TextLabel::Align::Right) x += box.w - widest;
        float y = box.y;  // bottom, screen pixels
        if (label->valign == platform::TextLabel::VAlign::Middle) y += (box.h - tall) / 2;
        if (label->valign == platform::TextLabel::VAlign::Top) y += box.h - tall;
        // The glyphs fill a line from about 0.2 em under its top (capitals, digits) to its baseline, 0.95 em down.
        const float px = layout.fontPx;
        const Rect ink{x, y + layout.lineHeight - 0.95f * px, widest, tall - layout.lineHeight + 0.75f * px};
        Rect frame{0, 0, static_cast<float>(width), static_cast<float>(height)};
        float clearance = 0;
        if (const Object* f = FrameOf(*o)) {
            ScreenRectOf(*f, frame);
            frame = Inside(f->GetComponent<platform::Image>()->sprite, frame);
            clearance = FRAME_CLEARANCE * k;
        }
        const bool clear = ink.x >= frame.x + clearance - 0.5f &&
                           ink.x + ink.w <= frame.x + frame.w - clearance + 0.5f &&
                           ink.y >= frame.y + clearance - 0.5f && ink.y + ink.h <= frame.y + frame.h - clearance + 0.5f;
        if (!clear) {
            std::ostringstream where;
            where << "touches or leaves its frame: text " << ink.x << "," << ink.y << " " << ink.w << "x" << ink.h
                  << ", room " << frame.x + clearance << "," << frame.y + clearance << " " << frame.w - 2 * clearance
                  << "x" << frame.h - 2 * clearance;
            faults.push_back(what.str() + where.str());
        }
    }
    return faults;
}

class LabelFitTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& services = platform::Services::Get();
        services.ResetToDefaults();
        services.SetLog(std::make_shared<platform::fakes::RecordingLog>());
        services.SetApp(std::make_shared<platform::fakes::FakeApp>());
        services.SetAds(std::make_shared<platform::fakes::FakeAds>());
        services.SetAnalytics(std::make_shared<platform::fakes::RecordingAnalytics>());
        services.SetShare(std::make_shared<platform::fakes::FakeShare>());
        // A data folder's path as long as a desktop's usually is.
        services.SetStorage(std::make_shared<platform::MemoryStorage>("/home/player/.local/share/sumfall/"));
        // Every link of a full build, so the buttons that only some builds have are looked at too.
        LinkAddresses::SetForTests({"https://example.org/", "https://example.org/privacy", "https://f.example/",
                                    "https://t.example/", "https://y.example/", "https://s.example/"});
    }
    void TearDown() override {
        LinkAddresses::ResetForTests();
        facts::FactRecord::ResetInstanceForTests();
        Game::ResetInstanceForTests();
        MultiLangList::ResetInstanceForTests();
        platform::Services::Get().ResetToDefaults();
    }

    // Every view in every language at both window sizes, measured with metrics.
    void WalkAll(platform::TextMetrics& metrics) {
        const std::pair<int, int> windows[] = {{540, 960}, {1080, 2340}};
        for (const auto& [w, h] : windows) {
            for (const View& view : Views(w, h)) {
                for (const char* lang : {"en", "ru", "uz"}) {
                    SCOPED_TRACE(std::string(view.name) + ", " + lang + ", " + std::to_string(w) + "x" +
                                 std::to_string(h));
                    Game::ResetInstanceForTests();
                    Game::GetInstance().SaveUserProgress(5);
                    MultiLangList::ResetInstanceForTests();
                    MultiLangList::GetInstance().ChangeLang(lang);
                    platform::HeadlessBackend backend(w, h);
                    Engine engine(backend);
                    screens::RegisterScreens(engine);
                    if (!engine.HasScreen(screens::GAME_SCREEN))
                        engine.RegisterScreen(screens::GAME_SCREEN, screens::BuildGameScreen);
                    view.open(engine);
                    for (const std::string& fault : Faults(engine, metrics, w, h)) ADD_FAILURE() << fault;
                }
            }
        }
    }
};

TEST_F(LabelFitTest, EveryLabelFitsWithTheHeadlessEstimate) {
    platform::EstimatedTextMetrics metrics;
    WalkAll(metrics);
}

#if SUMFALL_HAVE_SDL
// The font the players' windows draw with: its real widths, which the estimate only approaches.
TEST_F(LabelFitTest, EveryLabelFitsWithTheGamesFont) {
    const std::string font =
        platform::FindFontFile(platform::FindAssetDirectory(SUMFALL_ASSET_DIR), SUMFALL_SYSTEM_FONT);
    ASSERT_FALSE(font.empty()) << "the game's font is not found beside the build or in " << SUMFALL_SYSTEM_FONT;
    platform::FontCache fonts(font);
    platform::SdlTextMetrics metrics(fonts);
    WalkAll(metrics);
}
#endif

}  // namespace
}  // namespace sumfall
