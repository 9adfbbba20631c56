#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/Key.h"
#include "platform/PixelSnap.h"

#include "controls/ControlSymbol.h"
#include "controls/GameScreenFixture.h"
#include "wall/Symbol.h"

namespace sumfall::testing {
namespace {

class OptionPressTest : public GameScreenFixture {
protected:
    void SetUp() override {
        GameScreenFixture::SetUp();
        Play(1);
    }
    int Played(const std::string& clip) const {
        int n = 0;
        for (const auto& p : backend->played) n += p.clip == clip;
        return n;
    }
};

TEST_F(OptionPressTest, OnlyADigitFiresAndItsBulletLeavesTheLauncherCarryingIt) {
    struct Case {
        char16_t symbol;
        std::size_t bullets;
    };
    // The universal bullet icon ("B") with none owned, a blank, and a digit.
    for (Case c : {Case{u' ', 0}, {u'B', 0}, {u'7', 1}}) {
        Show(0, c.symbol);
        const int tones = Played("option2");
        Finger(Type::PointerDown, 0);
        EXPECT_EQ(Bullets(), c.bullets) << static_cast<int>(c.symbol);
        EXPECT_EQ(Played("option2") - tones, static_cast<int>(c.bullets));
        Finger(Type::PointerUp, 0);
    }
    platform::Object* bullet = engine->FindWithTag("Bullet");
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->GetComponentInChildren<Symbol>()->symbol, u'7');
    EXPECT_NEAR(bullet->position().x, Launcher()->position().x, 1e-5f);
    EXPECT_GT(bullet->position().y, Launcher()->position().y);  // already on its way up
    EXPECT_EQ(Played("fire"), 1);
}

// A new digit's swell and shot are made ready once the digit has popped in (the browser rasterises the swelled
// button and the bullet then, not in the frame that answers the press), and what is prepared is what the press
// draws: the button and its digit swelled while held, then at their own size just after the release (both as
// resized), and the bullet carrying the digit.
TEST_F(OptionPressTest, TheSwellAndShotOfANewDigitArePreparedAheadAsThePressDrawsThem) {
    struct Look {
        platform::DrawCommand::Kind kind;
        std::string sprite, text;
        float w, h, fontPx;
        bool operator==(const Look&) const = default;
    };
    auto under = [](const platform::Object* o, const platform::Object* root) {
        for (; o; o = o->parent())
            if (o == root) return true;
        return false;
    };
    // The looks drawn by root's tree (any root: null), on whole pixels as the backends draw them.
    auto looksOf = [&](const platform::DrawList& list, const platform::Object* root, std::vector<Look>& out) {
        for (platform::DrawCommand c : list.commands) {
            if (root && !under(c.source, root)) continue;
            platform::PixelSnap::Apply(c);
            out.push_back({c.kind, c.sprite, c.text, c.rect.w, c.rect.h, c.fontPx});
        }
    };
    backend->prepared.clear();
    Show(0, u'7');
    Seconds(ControlSymbolView::DEAL_SECONDS + 0.1f);
    std::vector<Look> swells, shots;
    for (const platform::DrawList& list : backend->prepared) {
        for (const platform::DrawCommand& c : list.commands) {
            const bool shot = c.source == nullptr;
            EXPECT_EQ(c.resizing, !shot) << c.sprite;
        }
        looksOf(list, Option(0), swells);
        if (!list.commands.empty() && !list.commands.front().source) looksOf(list, nullptr, shots);
    }
    std::vector<Look> rest, drawn, bullet;
    looksOf(backend->last(), Option(0), rest);
    Finger(Type::PointerDown, 0);
    looksOf(backend->last(), Option(0), drawn);
    platform::Object* fired = engine->FindWithTag("Bullet");
    ASSERT_NE(fired, nullptr);
    looksOf(backend->last(), fired, bullet);
    Finger(Type::PointerUp, 0);
    looksOf(backend->last(), Option(0), drawn);

    auto button = [](const std::vector<Look>& looks) {
        for (const Look& l : looks)
            if (l.sprite == "button") return l.w;
        return 0.0f;
    };
    ASSERT_GT(button(rest), 0.0f);
    EXPECT_GT(button(drawn), button(rest) * 1.1f);  // the press swelled it
    ASSERT_EQ(bullet.size(), 2u);                   // the bullet and the digit on it
    for (auto [looks, prepared] : {std::pair{&drawn, &swells}, std::pair{&bullet, &shots}})
        for (const Look& l : *looks)
            EXPECT_NE(std::find(prepared->begin(), prepared->end(), l), prepared->end())
                << l.sprite << l.text << " " << l.w << "x" << l.h << " at " << l.fontPx << " px was not prepared";
}

TEST_F(OptionPressTest, OneBulletPerOptionInTheAirAndOnePerPress) {
    Show(0, u'7');
    Show(1, u'8');
    Finger(Type::PointerDown, 0);
    Frames(30);  // held: still one
    EXPECT_EQ(Bullets(), 1u);
    Finger(Type::PointerUp, 0);
    Tap(0);  // its bullet still flies
    EXPECT_EQ(Bullets(), 1u);
    Tap(1);  // another option fires its own
    EXPECT_EQ(Bullets(), 2u);
    UntilBulletsAreGone();
    Tap(0);
    EXPECT_EQ(Bullets(), 1u);
}

TEST_F(OptionPressTest, PressWhilePausedFiresNothingAndTheNextOneAfterwardsFires) {
    Show(0, u'7');
    // The flag itself, as a win or a loss sets it: the pause menu would cover the options anyway.
    Game::GetInstance().isPaused = true;
    Tap(0);
    EXPECT_EQ(Bullets(), 0u);
    Game::GetInstance().isPaused = false;
    Tap(0);
    EXPECT_EQ(Bullets(), 1u);
}

TEST_F(OptionPressTest, MatchingBulletRevealsAndAWrongOneCostsALifeAndBuzzesUnlessTurnedOff) {
    backend->canVibrate = true;
    struct Case {
        bool matching;
        bool vibration;
    };
    for (Case c : {Case{true, true}, {false, true}, {false, false}}) {
        const bool matching = c.matching;
        SCOPED_TRACE(::testing::Message() << "matching " << matching << ", vibration " << c.vibration);
        engine->SetVibration(c.vibration);
        backend->vibrations.clear();
        Play(1);
        Target* target = HiddenTarget();
        ASSERT_NE(target, nullptr);
        StandUnder(target->gameObject().position().x);
        const char16_t wrong = target->symbol == u'9' ? u'0' : static_cast<char16_t>(target->symbol + 1);
        Show(4, matching ? target->symbol : wrong);
        const int lives = Game::GetInstance().userLifeCount;
        Tap(4);
        ASSERT_EQ(Bullets(), 1u);
        platform::ObjectRef cell(&target->gameObject());
        UntilBulletsAreGone();
        EXPECT_EQ(Bullets(), 0u);
        // A revealed cell may leave with its solved row; a wrong digit leaves it hidden.
        if (matching) {
            EXPECT_TRUE(!cell || target->isDisplayed);
            EXPECT_EQ(Game::GetInstance().userLifeCount, lives);
        } else {
            ASSERT_TRUE(cell);
            EXPECT_FALSE(target->isDisplayed);
            EXPECT_EQ(Game::GetInstance().userLifeCount, lives - 1);
        }
        // Only a wrong digit buzzes, once and briefly, and not once the player has turned it off.
        const bool buzzes = !matching && c.vibration;
        ASSERT_EQ(backend->vibrations.size(), buzzes ? 1u : 0u);
        if (buzzes) {
            EXPECT_LE(backend->vibrations[0], 100);
        }
    }
}

TEST_F(OptionPressTest, UniversalBulletFiresOnlyWhileOwnedAndItsFirstContactSpendsEveryAbility) {
    Play(16);  // three hidden digits: two are left to offer once the bullet has taken one
    Game& game = Game::GetInstance();
    Target* target = HiddenTarget();
    ASSERT_NE(target, nullptr);
    StandUnder(target->gameObject().position().x);
    Show(2, u'B');
    Tap(2);
    EXPECT_TRUE(engine->FindObjectsWithTag("UniversalBullet").empty());
    for (int i = 0; i < 3; ++i) game.universalBullet.Add();
    game.shield.Add();
    game.freezeTime.Add();
    Tap(2);
    ASSERT_EQ(engine->FindObjectsWithTag("UniversalBullet").size(), 1u);
    EXPECT_EQ(game.universalBullet.GetCount(), 3);  // firing spends nothing
    Tap(2);
    EXPECT_EQ(engine->FindObjectsWithTag("UniversalBullet").size(), 1u);
    platform::ObjectRef cell(&target->gameObject());
    while (game.universalBullet.GetCount() > 0 && !engine->FindObjectsWithTag("UniversalBullet").empty()) Frames(1);
    EXPECT_EQ(game.universalBullet.GetCount(), 0);
    EXPECT_EQ(game.shield.GetCount(), 0);
    EXPECT_EQ(game.freezeTime.GetCount(), 0);
    EXPECT_TRUE(!cell || target->isDisplayed);
    for (int i = 0; i < 5; ++i) EXPECT_NE(View(i)->symbol, u'B') << i;
}

TEST_F(OptionPressTest, FreezeAndShieldActOnPressAndTheirReleaseEmptiesTheWholeStock) {
    struct Case {
        char16_t icon;
        bool paused;
    };
    for (Case c : {Case{u'T', false}, {u'T', true}, {u'S', false}, {u'S', true}}) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c.icon)) + (c.paused ? " paused" : ""));
        Play(1);
        Game& game = Game::GetInstance();
        game.freezeTime.Add();
        game.freezeTime.Add();
        game.shield.Add();
        game.universalBullet.Add();
        Show(3, c.icon);
        game.isPaused = c.paused;
        const int abilitySounds = Played("ability") + Played("shield_up");
        Finger(Type::PointerDown, 3);
        const bool acted = !c.paused;
        EXPECT_EQ(TheWall().isSlowdown, acted && c.icon == u'T');
        EXPECT_EQ(LauncherShield().IsShieldEnabled(), acted && c.icon == u'S');
        EXPECT_EQ(Played("ability") + Played("shield_up") - abilitySounds, acted ? 1 : 0);
        EXPECT_EQ(game.freezeTime.GetCount(), 2);  // the press spends nothing
        // Lifted anywhere: the release still reaches the control that took the press.
        Pointer(Type::PointerUp, 5, 5, 5);
        Frames(1);
        EXPECT_EQ(game.freezeTime.GetCount() + game.shield.GetCount() + game.universalBullet.GetCount(), 0);
        game.isPaused = false;
        Frames(1);
        for (int i = 0; i < 5; ++i) EXPECT_TRUE(View(i)->symbol >= u'0' && View(i)->symbol <= u'9') << i;
    }
}

TEST_F(OptionPressTest, AReleaseReachesTheControlThatTookThePressWhenTheOptionsAreRedrawnUnderIt) {
    // How the press ends: the finger lifted, the key let go, or the window losing the focus.
    enum class End { Finger, Key, FocusLost };
    struct Case {
        End end;
        const char* what;
    };
    const platform::Key key4 = platform::Key::Num4;
    auto press = [&](End end) {
        if (end == End::Key) {
            Key(key4);
            Frames(2);  // the key's press reaches the button on the frame after it is read
        } else {
            Finger(Type::PointerDown, 3);
        }
    };
    auto release = [&](End end) {
        if (end == End::Finger) {
            Finger(Type::PointerUp, 3);
        } else if (end == End::Key) {
            Key(key4, false);
            Frames(2);
        } else {
            platform::InputEvent lost;
            lost.type = platform::InputEvent::Type::FocusLost;
            engine->PushInput(lost);
            Frames(1);
            platform::InputEvent back;
            back.type = platform::InputEvent::Type::FocusGained;
            engine->PushInput(back);
            Frames(1);
            TheScene().ContinueGame();  // losing the focus paused the stage
            Frames(1);
        }
    };
    for (Case c : {Case{End::Finger, "finger"}, {End::Key, "key"}, {End::FocusLost, "focus lost"}}) {
        SCOPED_TRACE(c.what);
        Play(1);
        Game& game = Game::GetInstance();
        game.freezeTime.Add();
        game.shield.Add();
        Show(3, u'T');
        press(c.end);
        ASSERT_TRUE(TheWall().isSlowdown);
        EXPECT_GT(Option(3)->localScale().x, 1.0f);  // swollen while held
        // A reward redraws the options under the held finger: the time freeze icon is hidden.
        Show(3, u'6');
        release(c.end);
        EXPECT_EQ(game.freezeTime.GetCount() + game.shield.GetCount(), 0) << "the abilities were not spent";
        EXPECT_FLOAT_EQ(Option(3)->localScale().x, 1.0f);

        // A digit held while the options turn to an ability letter: its next press fires all the same.
        Show(3, u'6');
        press(c.end);
        ASSERT_EQ(Bullets(), 1u);
        game.freezeTime.Add();
        Show(3, u'T');
        release(c.end);
        EXPECT_FLOAT_EQ(Option(3)->localScale().x, 1.0f);
        EXPECT_EQ(game.freezeTime.GetCount(), 1);  // the release goes to the press's control, not to the one shown now
        UntilBulletsAreGone();
        Show(3, u'6');
        press(c.end);
        EXPECT_EQ(Bullets(), 1u) << "the digit's next press did not fire";
        release(c.end);
    }
}

TEST_F(OptionPressTest, KeysMoveOneColumnPressOptionsAndPause) {
    StandUnder(0.0f);
    const float x0 = Launcher()->position().x;
    for (auto [key, dx] : {std::pair{platform::Key::Right, 0.7f},
                           {platform::Key::D, 1.4f},
                           {platform::Key::Left, 0.7f},
                           {platform::Key::A, 0.0f}}) {
        Key(key);
        Key(key, false);
        Frames(3);
        EXPECT_NEAR(Launcher()->position().x, x0 + dx, 1e-4f);
    }
    Show(1, u'5');
    Key(platform::Key::Num2);
    Frames(3);
    EXPECT_EQ(Bullets(), 1u);
    Key(platform::Key::Num2, false);
    Frames(3);
    UntilBulletsAreGone();
    Key(platform::Key::Num2);
    Key(platform::Key::Num2, false);
    Frames(3);
    EXPECT_EQ(Bullets(), 1u);  // down and up in one frame is still one whole press

    Key(platform::Key::Escape);
    Frames(1);
    EXPECT_TRUE(Game::GetInstance().isPaused);
    Key(platform::Key::P);
    Frames(1);
    EXPECT_FALSE(Game::GetInstance().isPaused);
}

TEST_F(OptionPressTest, LosingFocusPausesAndRegainingItDoesNotContinue) {
    platform::InputEvent lost;
    lost.type = platform::InputEvent::Type::FocusLost;
    engine->PushInput(lost);
    Frames(1);
    EXPECT_TRUE(Game::GetInstance().isPaused);
    platform::InputEvent back;
    back.type = platform::InputEvent::Type::FocusGained;
    engine->PushInput(back);
    Frames(5);
    EXPECT_TRUE(Game::GetInstance().isPaused);
}

}  // namespace
}  // namespace sumfall::testing
