// A monkey on the whole game: up to five fingers pressing, dragging and releasing anywhere (outside the window
// too), keys, resizes, focus changes and screen changes, with the game's invariants checked after every frame.
// SUMFALL_MONKEY_FRAMES sets the frames of a run (default 200000), SUMFALL_MONKEY_SEED its seed.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "platform/Button.h"
#include "platform/InputEvent.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"
#include "platform/TextLabel.h"

#include "controls/ControlSymbolView.h"
#include "hud/UserHearts.h"
#include "reliability/RealGameFixture.h"
#include "scene/Scene.h"
#include "wall/Wall.h"

namespace sumfall::testing {
namespace {

using platform::InputEvent;
using platform::Key;
using Type = InputEvent::Type;

// Drives the whole game with random input from one seeded generator and stops at the first frame
// that breaks a rule. The test's loop queues finger, key, window and forced-screen events, steps
// the engine once, then asks Broken for a complaint; on the game screen that goes on to
// BrokenOnGameScreen. Input, resizes and focus changes are also noted in a short history, which a
// failure prints with the log. After the last frame, the counts must show that the game reached
// its main screens without being forced there.
std::uint64_t FromEnv(const char* name, std::uint64_t fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    const unsigned long long n = std::strtoull(v, &end, 10);
    // The whole text must be digits: "12x" stops at the x and is refused, and so is "0". The
    // failure is recorded but the run goes on with the fallback.
    if (*end != '\0' || n == 0) {
        ADD_FAILURE() << name << "=" << v << " is not a positive whole number";
        return fallback;
    }
    return n;
}

constexpr Key KEYS[] = {Key::Left, Key::Right, Key::A,    Key::D,      Key::Num1, Key::Num2,
                        Key::Num3, Key::Num4,  Key::Num5, Key::Escape, Key::P};
// Pointer ids run from 1 to POINTERS, and finger id keeps its state in held[id - 1].
constexpr int POINTERS = 5;
// Portrait from 9:16 to 9:21 and beyond, square, landscape, and tiny.
constexpr int SIZES[][2] = {{540, 960}, {1080, 1920}, {360, 840}, {720, 1280}, {600, 600},
                            {960, 540}, {1920, 1080}, {800, 480}, {200, 200},  {1, 1}};
const char* const SCREENS[] = {screens::MENU_SCREEN, screens::STAGES_SCREEN, screens::GAME_SCREEN,
                               screens::CREDITS_SCREEN, screens::FACTS_SCREEN};
// Far more than one screen ever holds: a full wall, bullets, effects and the HUD stay well under it.
constexpr std::size_t MAX_OBJECTS = 3000;

class MonkeyTest : public RealGameFixture {
protected:
    void SetUp() override {
        // The inherited seed is set before the base SetUp runs, so the base already finds this
        // run's value.
        seed = FromEnv("SUMFALL_MONKEY_SEED", 2024);
        RealGameFixture::SetUp();
        // The generator uses only the low 32 bits of the seed, so seeds that differ by a multiple
        // of 2^32 give the same choices.
        rng.seed(static_cast<std::mt19937::result_type>(seed));
        engine->alwaysDraw = false;
        engine->LoadScreenNow(screens::MENU_SCREEN);
    }

    // Both ends are included, so a caller picking an index passes the size minus one, and b must
    // not be below a.
    int Uniform(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng); }

    void Push(Type type, int pointer, float x, float y) {
        InputEvent e;
        e.type = type;
        e.pointerId = pointer;
        e.x = x;
        e.y = y;
        engine->PushInput(e);
        if (type == Type::PointerDown || type == Type::PointerMove || type == Type::PointerUp) ++pointerEvents;
        Note(type, pointer, x, y);
    }
    // Keeps the last 24 events for the failure message. What a, x and y hold depends on the type:
    // a pointer id and its position, a key's number and zeros, or for a resize zero and the new
    // width and height.
    void Note(Type type, int a, float x, float y) {
        std::ostringstream s;
        s << "frame " << frame << " type " << static_cast<int>(type) << " " << a << " (" << x << ", " << y << ")";
        recent.push_back(s.str());
        if (recent.size() > 24) recent.pop_front();
    }
    // Anywhere, a little outside the window too.
    platform::Vec2 AnyPoint() {
        // The size is asked for each time because Window may have resized it. In a 540 wide window
        // x runs from -80 to 620.
        const auto size = backend->WindowSize();
        return {static_cast<float>(Uniform(-80, size.x + 80)), static_cast<float>(Uniform(-80, size.y + 80))};
    }
    // The centre of a button on the screen now, so taps reach the menus' buttons as a player's would.
    bool ButtonPoint(platform::Vec2& out) {
        const auto buttons = engine->FindComponents<platform::Button>();
        // On false, out is left as it was, so the caller keeps its random point. Without this
        // return, an empty list would ask Uniform for the range 0 to -1, which is not allowed.
        if (buttons.empty()) return false;
        const auto* rt = buttons[Uniform(0, static_cast<int>(buttons.size()) - 1)]
                             ->gameObject()
                             .GetComponent<platform::RectTransform>();
        if (!rt) return false;
        const platform::Rect r = rt->ScreenRect();
        // The button's rectangle is in screen coordinates while pointer events are pushed in
        // window ones, so the centre is converted first.
        out = engine->ScreenToWindow({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
        return true;
    }

    // Each finger is a small state machine, so a release or a drag only follows a press of the
    // same id. A lifted finger presses in 4% of frames. A held one lifts in 15%, drags in half of
    // the rest (42.5%) and otherwise rests, so a press that is not a quick tap lasts about seven
    // frames on average.
    void Fingers() {
        for (int id = 1; id <= POINTERS; ++id) {
            bool& down = held[id - 1];
            if (!down) {
                if (!Chance(0.04)) continue;
                platform::Vec2 p = AnyPoint();
                // ButtonPoint's result can be ignored: when it finds nothing, p is still the
                // random point.
                if (Chance(0.5)) ButtonPoint(p);
                Push(Type::PointerDown, id, p.x, p.y);
                down = true;
                // A quick tap releases in the same frame.
                if (Chance(0.3)) {
                    Push(Type::PointerUp, id, p.x, p.y);
                    down = false;
                }
            } else if (Chance(0.15)) {
                const platform::Vec2 p = AnyPoint();
                Push(Type::PointerUp, id, p.x, p.y);
                down = false;
            } else if (Chance(0.5)) {
                const platform::Vec2 p = AnyPoint();
                Push(Type::PointerMove, id, p.x, p.y);
            }
        }
    }
    // Unlike the fingers, keys keep no state: a release may come without a press, and a press may
    // repeat.
    void Keys() {
        if (!Chance(0.03)) return;
        InputEvent e;
        e.type = Chance(0.6) ? Type::KeyDown : Type::KeyUp;
        e.key = KEYS[Uniform(0, static_cast<int>(std::size(KEYS)) - 1)];
        engine->PushInput(e);
        ++keyEvents;
        Note(e.type, static_cast<int>(e.key), 0, 0);
    }
    void Window() {
        // One frame in a thousand, so about 200 resizes in a run of 200000 frames.
        if (Chance(0.001)) {
            const auto& s = SIZES[Uniform(0, static_cast<int>(std::size(SIZES)) - 1)];
            backend->Resize(s[0], s[1]);
            ++resizes;
            Note(Type::Resized, 0, static_cast<float>(s[0]), static_cast<float>(s[1]));
        }
        if (Chance(0.001)) {
            InputEvent e;
            // Flipping focused after each event makes losses and gains strictly alternate,
            // starting with a loss.
            e.type = focused ? Type::FocusLost : Type::FocusGained;
            focused = !focused;
            engine->PushInput(e);
            ++focusChanges;
            Note(e.type, 0, 0, 0);
        }
    }
    void ForcedVisit() {
        // About 50 visits in 200000 frames, rare enough to leave long stretches in which the game
        // finds its own way.
        if (!Chance(1.0 / 4000)) return;
        const char* screen = SCREENS[Uniform(0, static_cast<int>(std::size(SCREENS)) - 1)];
        // The stage is loaded into the game before its screen is asked for; the other screens need
        // no such step.
        if (std::string(screen) == screens::GAME_SCREEN) Game::GetInstance().Load(Uniform(1, 16));
        engine->LoadScreen(screen);
        ++forcedVisits;
        // Remembered so that the test's loop does not count this arrival as one the game made by
        // itself.
        forcedTo = screen;
    }

    // The first broken rule after this frame, or empty.
    std::string Broken() {
        if (engine->GuardedExceptions() > 0) return "an exception reached the engine's guard";
        if (engine->ObjectCount() > MAX_OBJECTS)
            return std::to_string(engine->ObjectCount()) + " live objects, more than " + std::to_string(MAX_OBJECTS);
        Game& game = Game::GetInstance();
        for (const UserAbility* a : {&game.universalBullet, &game.freezeTime, &game.shield})
            if (a->GetCount() < 0 || a->GetCount() > UserAbility::MAX_COUNT)
                return "an ability stock of " + std::to_string(a->GetCount());
        const int progress = game.GetUserProgress();
        // Progress may stay or rise but never fall from one frame to the next, so bestProgress is
        // simply the last value seen.
        if (progress < bestProgress)
            return "the progress went down from " + std::to_string(bestProgress) + " to " + std::to_string(progress);
        bestProgress = progress;
        // Reading the file in every frame would be slow; this does it about 200 times in 200000
        // frames. The file must hold exactly the digits of the progress, without even a line end.
        if (frame % 997 == 0) {
            std::ifstream in(game.UserProgressPath(), std::ios::binary);
            const std::string saved{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            if (saved != std::to_string(progress)) return "the progress file holds '" + saved + "'";
        }
        return engine->CurrentScreenName() == screens::GAME_SCREEN ? BrokenOnGameScreen() : std::string();
    }
    std::string BrokenOnGameScreen() {
        // The objects live as long as their screen; look them up again only after a change.
        if (engine->ScreenLoadCount() != screenLoad) {
            // Other screens raise the load count too, so coming back to the game screen also
            // refreshes the pointers kept from the earlier visit.
            screenLoad = engine->ScreenLoadCount();
            framesOnScreen = 0;
            platform::Object* s = engine->Find("Scene");
            platform::Object* h = engine->Find("Hearts");
            scene = s ? s->GetComponent<Scene>() : nullptr;
            hearts = h ? h->GetComponent<UserHearts>() : nullptr;
            // Built at the end of the last frame: its Start runs in the next one. Practice (from the Facts
            // screen) loses no life and shows no hearts.
            if (!scene) return "the game screen has no Scene";
            if (!hearts && !Game::GetInstance().IsPractice()) return "the game screen has no Hearts";
            if (hearts && Game::GetInstance().IsPractice()) return "practice shows the hearts";
            return {};
        }
        ++framesOnScreen;
        if (hearts) {
            // The label must show the number as it is, but the hearts are limited to those that
            // exist: with three heart objects and five lives, the label reads 5 and three hearts
            // show.
            const int lives = Game::GetInstance().userLifeCount;
            if (scene->heartCountText->text != std::to_string(lives))
                return "the lives label shows '" + scene->heartCountText->text + "' for " + std::to_string(lives) +
                       " lives";
            int shown = 0;
            for (const platform::Object* heart : hearts->hearts) shown += heart->ActiveInHierarchy() ? 1 : 0;
            if (shown != std::clamp(lives, 0, static_cast<int>(hearts->hearts.size())))
                return std::to_string(shown) + " hearts shown for " + std::to_string(lives) + " lives";
        }

        const Wall* wall = scene->GetWall() ? scene->GetWall()->GetComponentInChildren<Wall>() : nullptr;
        if (!wall) return {};  // the stage is over and the screen is about to change
        char16_t symbols[Scene::OPTIONS_COUNT];
        platform::Object* options[] = {scene->option1, scene->option2, scene->option3, scene->option4, scene->option5};
        for (int i = 0; i < Scene::OPTIONS_COUNT; ++i)
            symbols[i] = options[i]->GetComponentInChildren<ControlSymbolView>(true)->symbol;
        const int blanks = static_cast<int>(std::count(std::begin(symbols), std::end(symbols), u' '));
        // The wall asks for the first options when it starts, a frame after the scene made it.
        const int unset = static_cast<int>(std::count(std::begin(symbols), std::end(symbols), char16_t{0}));
        // Only all five unset, and only early, is excused. Later, five zeros fall through to the
        // pair check and are reported as options 1 and 2 showing the same symbol.
        if (unset == Scene::OPTIONS_COUNT && framesOnScreen <= 2) return {};
        // An empty wall blanks all five; otherwise every option is a different symbol.
        if (blanks == Scene::OPTIONS_COUNT && !wall->HasRows()) return {};
        // Compares each pair once, ten for five options. Five blanks over a wall that still has
        // rows also end up here, as equal symbols.
        for (int i = 0; i < Scene::OPTIONS_COUNT; ++i)
            for (int j = i + 1; j < Scene::OPTIONS_COUNT; ++j)
                if (symbols[i] == symbols[j])
                    return "options " + std::to_string(i + 1) + " and " + std::to_string(j + 1) + " both show '" +
                           static_cast<char>(symbols[i]) + "'";
        return {};
    }

    // Every random choice of the test draws from this one generator in order, so an added or
    // removed draw shifts all later ones and an old seed no longer replays the same run.
    std::mt19937 rng;
    std::uint64_t frame = 0;
    bool held[POINTERS] = {};
    bool focused = true;
    int bestProgress = 0;
    // Starts at -1, a value meant to differ from any load count, so the first check on the game
    // screen looks its objects up.
    int screenLoad = -1;
    int framesOnScreen = 0;
    Scene* scene = nullptr;
    UserHearts* hearts = nullptr;
    std::deque<std::string> recent;
    const char* forcedTo = nullptr;
    std::uint64_t pointerEvents = 0, keyEvents = 0, resizes = 0, focusChanges = 0, forcedVisits = 0;
};

TEST_F(MonkeyTest, NothingBreaksOnAnyScreenWhateverThePlayerDoes) {
    const std::uint64_t frames = FromEnv("SUMFALL_MONKEY_FRAMES", 200000);
    std::map<std::string, int> entered;  // screens the game itself went to, not the forced visits
    std::size_t mostObjects = 0;
    std::string lastScreen = engine->CurrentScreenName();
    for (frame = 1; frame <= frames; ++frame) {
        Fingers();
        Keys();
        Window();
        ForcedVisit();
        // Mostly a steady 60 Hz, now and then a stall.
        engine->Frame(Chance(0.01) ? 0.1f : 1.0f / 60.0f);

        if (engine->CurrentScreenName() != lastScreen) {
            lastScreen = engine->CurrentScreenName();
            // Clearing forcedTo after a change lets a later arrival at the same screen count as
            // the game's own.
            if (!forcedTo || lastScreen != forcedTo) ++entered[lastScreen];
            forcedTo = nullptr;
        }
        mostObjects = std::max(mostObjects, engine->ObjectCount());
        // Broken also updates the remembered progress and the kept pointers, so it is called once
        // per frame, after the engine's step. FAIL returns from the test, which leaves the history
        // ending at the broken frame.
        if (const std::string broken = Broken(); !broken.empty()) {
            std::string events;
            for (const auto& r : recent) events += "  " + r + "\n";
            std::string lines;
            for (const auto& l : log->errors) lines += "  error: " + l + "\n";
            for (const auto& l : log->latest) lines += "  " + l + "\n";
            FAIL() << "frame " << frame << " on " << lastScreen << ": " << broken << "\nlast events:\n"
                   << events << "log:\n"
                   << lines;
        }
    }

    std::printf(
        "[ monkey   ] %llu frames, %llu pointer events, %llu key events, %llu resizes, %llu focus changes, "
        "%llu forced visits, at most %zu objects, %d screen loads\n",
        static_cast<unsigned long long>(frames), static_cast<unsigned long long>(pointerEvents),
        static_cast<unsigned long long>(keyEvents), static_cast<unsigned long long>(resizes),
        static_cast<unsigned long long>(focusChanges), static_cast<unsigned long long>(forcedVisits), mostObjects,
        engine->ScreenLoadCount());
    for (const auto& [name, n] : entered) std::printf("[ monkey   ] reached %s %d times by itself\n", name.c_str(), n);
    RecordProperty("frames", static_cast<int>(frames));
    RecordProperty("pointer_events", static_cast<int>(pointerEvents));
    RecordProperty("most_objects", static_cast<int>(mostObjects));
    // Random presses on the menus' buttons must find their way into play, or the game screen went untried.
    EXPECT_GT(entered[screens::GAME_SCREEN], 0) << "the monkey never reached the game screen through the menus";
    // A screen never entered reads as 0 from the map and fails. These checks need a run long
    // enough for random taps to get there, so a very small SUMFALL_MONKEY_FRAMES can fail here
    // with no rule broken.
    EXPECT_GT(entered[screens::STAGES_SCREEN], 0);
    EXPECT_GT(entered[screens::FACTS_SCREEN], 0);
}

}  // namespace
}  // namespace sumfall::testing
