#include "autoplay/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"

#include "controls/ControlSymbolView.h"
#include "controls/Move.h"
#include "facts/ColumnFacts.h"
#include "game/Game.h"
#include "scene/Scene.h"
#include "screens/Screens.h"
#include "wall/Target.h"
#include "wall/TargetsRow.h"
#include "wall/Wall.h"

namespace sumfall {

using platform::InputEvent;
using platform::Object;
using platform::Vec2;
using platform::Vec3;

namespace {
constexpr const char* BOT_OBJECT = "AutoplayBot";
// How long a finger rests on a button before lifting.
constexpr double PRESS_SECONDS = 0.08;

// The object must carry a RectTransform, as the pointer is used unchecked. A rect at x 100 that is
// 50 wide gives a centre at x 125.
Vec2 RectCentre(const Object& o) {
    const auto* rt = o.GetComponent<platform::RectTransform>();
    const platform::Rect r = rt->ScreenRect();
    return {r.x + r.w / 2.0f, r.y + r.h / 2.0f};
}

bool IsDigit(char16_t s) { return s >= u'0' && s <= u'9'; }

Scene* SceneOf(const platform::Component& bot) {
    Object* sceneObj = bot.Find("Scene");
    return sceneObj ? sceneObj->GetComponent<Scene>() : nullptr;
}

// The hidden cell of the lowest row nearest to the launcher: the one the bot goes for.
Target* NearestHidden(const TargetsRow& row, float launcherX) {
    Target* aim = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& ref : row.targets) {
        Object* t = ref.get();
        Target* target = t ? t->GetComponent<Target>() : nullptr;
        if (!target || target->isDisplayed) continue;
        const float d = std::fabs(t->position().x - launcherX);
        if (d < best) {
            best = d;
            aim = target;
        }
    }
    return aim;
}

bool Under(const Target& aim, float launcherX) {
    return std::fabs(Move::ColumnX(aim.gameObject().position().x) - launcherX) <= Move::COLUMN_PITCH / 2.0f;
}
}  // namespace

AutoplayBot::AutoplayBot(const AutoplayOptions& o) : options(o), rng(static_cast<std::mt19937::result_type>(o.seed)) {}

float AutoplayBot::NextPause() { return std::uniform_real_distribution<float>(MIN_PAUSE, MAX_PAUSE)(rng); }

Vec2 AutoplayBot::WorldToWindow(Vec3 world) const {
    const platform::Camera* cam = engine().MainCamera();
    const Vec3 s = cam->WorldToScreen(world);
    return engine().ScreenToWindow({s.x, s.y});
}

// The due time is absolute engine time, fixed when the event is queued; nothing reaches the engine
// until Update finds it due.
void AutoplayBot::Queue(double delay, InputEvent::Type type, int pointer, Vec2 window) {
    InputEvent e;
    e.type = type;
    e.pointerId = pointer;
    e.x = window.x;
    e.y = window.y;
    pending.push_back({engine().Time() + delay, e});
}

void AutoplayBot::PressAt(Vec2 window, int pointer) {
    Queue(0.0, InputEvent::Type::PointerDown, pointer, window);
    Queue(PRESS_SECONDS, InputEvent::Type::PointerUp, pointer, window);
}

void AutoplayBot::PressNow(Vec2 window, int pointer) {
    InputEvent e;
    e.type = InputEvent::Type::PointerDown;
    e.pointerId = pointer;
    e.x = window.x;
    e.y = window.y;
    engine().PushInput(e);
    Queue(PRESS_SECONDS, InputEvent::Type::PointerUp, pointer, window);
}

// Down at 0 s, move at 0.08 s and up at 0.16 s. The move is an event of its own, so the drag
// surface sees the target column before the finger lifts.
void AutoplayBot::DragTo(Vec2 from, Vec2 to) {
    Queue(0.0, InputEvent::Type::PointerDown, DRAG_POINTER, from);
    Queue(PRESS_SECONDS, InputEvent::Type::PointerMove, DRAG_POINTER, to);
    Queue(2 * PRESS_SECONDS, InputEvent::Type::PointerUp, DRAG_POINTER, to);
}

// False means that nothing was queued, which lets the caller try again on the next frame instead
// of starting a pause.
bool AutoplayBot::PressNamed(const std::string& name) {
    Object* o = Find(name);
    if (!o || !o->GetComponent<platform::RectTransform>()) return false;
    PressAt(engine().ScreenToWindow(RectCentre(*o)), PRESS_POINTER);
    return true;
}

void AutoplayBot::Update() {
    // Hand over the finger's due moves first; a press under way is finished before anything new.
    const double now = engine().Time();
    auto due = std::stable_partition(pending.begin(), pending.end(), [now](const Pending& p) { return p.due > now; });
    for (auto it = due; it != pending.end(); ++it) engine().PushInput(it->event);
    pending.erase(due, pending.end());
    const std::string& screen = engine().CurrentScreenName();
    const bool inStage = screen == screens::GAME_SCREEN;
    // Watched while the drag's finger is still down: the launcher arrives before it lifts.
    if (inStage) WatchAim();
    // A press timed to the think time is the other hand's: it need not wait for the drag's finger to lift.
    const bool thinking = inStage && options.thinkMs.has_value();
    const bool dragOnly =
        std::all_of(pending.begin(), pending.end(), [](const Pending& p) { return p.event.pointerId == DRAG_POINTER; });
    if (!pending.empty() && !(thinking && dragOnly)) return;

    if (pending.empty()) wait -= DeltaTime();
    const bool rested = pending.empty() && wait <= 0.0f;
    if (!rested && !thinking) return;

    bool acted = false;
    if (inStage) {
        // Practice's panels: another sitting, or the short review when nothing is due, so practice goes on.
        acted = rested && (PressNamed("PracticeSummary/AgainButton") || PressNamed("PracticeDone/ReviewButton"));
        if (!acted) acted = PlayStage(rested);
    } else if (screen == screens::MENU_SCREEN) {
        acted = PressNamed("NewGameButton");
    } else if (screen == screens::STAGES_SCREEN) {
        Game& game = Game::GetInstance();
        const int frontier = std::clamp(game.GetUserProgress(), 1, game.GetStagesCount());
        acted = PressNamed("StageButton" + std::to_string(frontier));
    } else if (screen == screens::CREDITS_SCREEN) {
        PressAt(engine().ScreenToWindow({engine().ScreenWidth() / 2.0f, engine().ScreenHeight() / 2.0f}),
                PRESS_POINTER);
        acted = true;
    }
    if (acted) {
        ++actions;
        wait = NextPause();
    }
}

void AutoplayBot::WatchAim() {
    Scene* scene = SceneOf(*this);
    Object* launcher = scene ? scene->GetCatapult() : nullptr;
    Object* wallObj = scene ? scene->GetWall() : nullptr;
    const Wall* wall = wallObj ? wallObj->GetComponentInChildren<Wall>() : nullptr;
    const auto rows = wall ? wall->Rows() : std::vector<Object*>{};
    const auto* row = rows.empty() ? nullptr : rows.front()->GetComponentInChildren<TargetsRow>();
    Target* aim = row && launcher ? NearestHidden(*row, launcher->position().x) : nullptr;
    if (!aim || !Under(*aim, launcher->position().x)) {
        thinkCell = {};
        return;
    }
    // The pause stops the child's clock as it stops the game.
    if (Game::GetInstance().isPaused) thinkSince += DeltaTime();
    if (thinkCell.get() == &aim->gameObject()) return;
    thinkCell = &aim->gameObject();
    // What is seen now came about in this frame's fixed steps, which ran at the frame's start.
    thinkSince = engine().Time() - DeltaTime();
}

bool AutoplayBot::PlayStage(bool rested) {
    Scene* scene = SceneOf(*this);
    // A won or lost stage moves on by itself; a pause is the player's own.
    if (!scene || Game::GetInstance().isPaused) return false;
    Object* launcher = scene->GetCatapult();
    Object* wallObj = scene->GetWall();
    Wall* wall = wallObj ? wallObj->GetComponentInChildren<Wall>() : nullptr;
    if (!launcher || !wall) return false;

    Object* options5[Scene::OPTIONS_COUNT] = {scene->option1, scene->option2, scene->option3, scene->option4,
                                              scene->option5};
    auto viewOf = [](Object* o) { return o ? o->GetComponentInChildren<ControlSymbolView>() : nullptr; };

    // Time freeze and shield act at once; the universal bullet wants a column like any shot.
    int universal = -1;
    for (int i = 0; i < Scene::OPTIONS_COUNT; ++i) {
        ControlSymbolView* v = viewOf(options5[i]);
        if (!v) continue;
        if (rested && (v->symbol == u'T' || v->symbol == u'S')) {
            PressAt(engine().ScreenToWindow(RectCentre(*options5[i])), PRESS_POINTER);
            return true;
        }
        if (v->symbol == u'B') universal = i;
    }

    // One shot in the air at a time, as a player watching it would.
    if (engine().FindWithTag("Bullet") || engine().FindWithTag("UniversalBullet")) return false;

    const auto rows = wall->Rows();
    if (rows.empty()) return false;
    auto* row = rows.front()->GetComponentInChildren<TargetsRow>();
    if (!row) return false;
    const float launcherX = launcher->position().x;
    Target* aim = NearestHidden(*row, launcherX);
    if (!aim) return false;

    if (!Under(*aim, launcherX)) {
        if (!rested) return false;
        const float column = Move::ColumnX(aim->gameObject().position().x);
        const float y = launcher->position().y + 0.8f;
        DragTo(WorldToWindow({launcherX, y, 0}), WorldToWindow({column, y, 0}));
        return true;
    }
    if (options.thinkMs) {
        // The child is still recalling the digit.
        if (thinkCell.get() != &aim->gameObject()) return false;
        if (engine().Time() < thinkSince + *options.thinkMs / 1000.0) return false;
    } else if (!rested) {
        return false;
    }

    bool wrong = options.alwaysWrong;
    if (!wrong && !options.wrongFirst.empty()) {
        std::erase_if(wrongFired, [](const platform::ObjectRef& r) { return !r; });
        const bool done = std::find(wrongFired.begin(), wrongFired.end(), platform::ObjectRef(&aim->gameObject())) !=
                          wrongFired.end();
        if (!done) {
            std::vector<char16_t> symbols;
            int index = -1;
            for (const auto& ref : row->targets) {
                const Target* t = ref ? ref->GetComponent<Target>() : nullptr;
                if (t == aim) index = static_cast<int>(symbols.size());
                symbols.push_back(t ? t->symbol : u' ');
            }
            const auto columns = facts::DecomposeRow(std::span<const char16_t>(symbols));
            // A digit copied down or a carry alone asks no fact of the child: nothing there to get wrong.
            if (index >= 0 && columns[static_cast<std::size_t>(index)] &&
                columns[static_cast<std::size_t>(index)]->IsFact()) {
                const facts::Fact f = columns[static_cast<std::size_t>(index)]->fact;
                // A child who does not know 7 + 8 does not know 8 + 7 either.
                wrong = std::any_of(options.wrongFirst.begin(), options.wrongFirst.end(), [f](facts::Fact w) {
                    return w == f || w == facts::Fact{f.b, f.a};
                });
            }
        }
    }
    int choice = wrong ? -1 : universal;
    if (choice < 0) {
        for (int i = 0; i < Scene::OPTIONS_COUNT && choice < 0; ++i) {
            ControlSymbolView* v = viewOf(options5[i]);
            if (!v || !IsDigit(v->symbol)) continue;
            if ((v->symbol == aim->symbol) != wrong) choice = i;
        }
    }
    if (choice < 0) return false;
    if (wrong && !options.alwaysWrong) wrongFired.emplace_back(&aim->gameObject());
    const Vec2 at = engine().ScreenToWindow(RectCentre(*options5[choice]));
    if (options.thinkMs)
        PressNow(at, PRESS_POINTER);
    else
        PressAt(at, PRESS_POINTER);
    return true;
}

void InstallAutoplay(platform::Engine& engine) { InstallAutoplay(engine, AutoplayOptions{}); }

void InstallAutoplay(platform::Engine& engine, const AutoplayOptions& options, int* screenChecked) {
    const int screen = engine.ScreenLoadCount();
    // The screen load count identifies the screen, so repeated calls on the same one end here,
    // before the walk over the objects.
    if (screenChecked && *screenChecked == screen) return;
    if (screenChecked) *screenChecked = screen;
    if (engine.Find(BOT_OBJECT)) return;
    AutoplayOptions o = options;
    // A new seed on every screen, still fixed by the run's seed.
    o.seed = options.seed * 1000003u + static_cast<std::uint64_t>(screen);
    // With seed 1 the screen with load count 2 gets 1000003 + 2 = 1000005, so equal runs repeat
    // the same pauses on each screen.
    engine.CreateObject(BOT_OBJECT)->AddComponent<AutoplayBot>(o);
}

}  // namespace sumfall
