/*
 * Plays stages on the game screen and checks what the scene does with them: where it places
 * things, how it scores and rewards, which options it offers, and how a stage is won, lost, paused
 * or left. The tests start a stage through the fixture, set up the shared Game singleton by hand,
 * call the scene's own methods and let simulated time run. Results are read from labels, the
 * option views and the recorded sounds, events and ads. Since lives, stocks and score live in Game
 * and not in the scene, a test sets those it depends on after StartStage.
 */
#include <algorithm>
#include <set>

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/RectTransform.h"
#include "platform/TextLabel.h"
#include "platform/TextMetrics.h"

#include "controls/ControlSymbolView.h"
#include "hud/InvaderLife.h"
#include "scene/StageFixture.h"

namespace sumfall::testing {
namespace {

// A frame of this length advances the game by exactly one fixed step.
constexpr float STEP = platform::Engine::FIXED_STEP;

class SceneTest : public StageFixture {
protected:
    // What the five option views carry, in slot order. The scene keeps its own list in
    // optionsSymbols, and tests compare the two to see that a draw reached the screen.
    std::vector<char16_t> Shown() {
        std::vector<char16_t> out;
        for (platform::Object* o :
             {scene().option1, scene().option2, scene().option3, scene().option4, scene().option5})
            out.push_back(o->GetComponentInChildren<ControlSymbolView>(true)->symbol);
        return out;
    }
    // Empties each stock before filling it, so the counts are exact whatever an earlier part of
    // the test left.
    void Abilities(int bullets, int freezes, int shields) {
        Game& g = Game::GetInstance();
        g.universalBullet.Clear();
        g.freezeTime.Clear();
        g.shield.Clear();
        for (int i = 0; i < bullets; ++i) g.universalBullet.Add();
        for (int i = 0; i < freezes; ++i) g.freezeTime.Add();
        for (int i = 0; i < shields; ++i) g.shield.Add();
    }
    // Wins the stage by solving every row after the invader's life is spent.
    void WinStage() {
        // Far more than the invader's life, so that only the rows still stand between the player
        // and the win. The wall needs rows beforehand, which the caller gets from FillWall.
        scene().lifeBar->MinusLife(100000);
        // Each pass answers the hidden cells of the front row and gives the wall one step to drop
        // it. The bound of 200 stops the loop if rows never run out.
        for (int i = 0; i < 200 && wall().HasRows(); ++i) {
            for (Target* t : Hidden(rows().front())) Hit(t, t->symbol);
            Frames(1, STEP);
        }
        // One more step after the last row has gone, for the scene to see the empty wall.
        Frames(1, STEP);
        ASSERT_TRUE(scene().IsWon());
    }
};

TEST_F(SceneTest, StageStartShowsTheTitleForOneSecondAndPlacesLauncherAndWall) {
    StartStage(3);
    EXPECT_EQ(Text("StageTitle"), "Stage 3");
    EXPECT_EQ(scene().stageText->text, "Stage 3");
    EXPECT_EQ(Text("LifeText"), "1000");
    EXPECT_EQ(scene().heartCountText->text, "3");
    // The bottom edge is negative, as the camera looks at height 0. With an edge at -5 the
    // launcher stands at -2.5, a quarter of the way up, and with a launcher 1 high the wall's
    // origin is at 5 - 1 = 4.
    const platform::Vec3 bottom = camera().ViewportToWorld({0, 0, 0});
    EXPECT_NEAR(scene().GetCatapult()->position().y, bottom.y * 0.5f, 1e-4f);
    EXPECT_NEAR(scene().GetWall()->position().y, -bottom.y - scene().GetCatapult()->localScale().y, 1e-4f);
    EXPECT_NE(engine->Find("StageTitle"), nullptr);
    Seconds(1.05f);
    EXPECT_EQ(engine->Find("StageTitle"), nullptr);
}

TEST_F(SceneTest, LauncherRowSitsAtAQuarterOfTheScreenAboveTheOptionBandOnEveryPortraitAspect) {
    for (int h : {960, 1050, 1260}) {  // 9:16 to 9:21 at 540 wide
        SCOPED_TRACE(h);
        // The window is resized before the stage starts, so that the scene places the launcher for
        // this aspect.
        engine->UpdateWindowSize(540, h);
        StartStage(1);
        const float launcherY = Height(scene().GetCatapult());
        EXPECT_NEAR(launcherY, 0.25f, 1e-4f);
        const float canvasH = engine->MainCanvas()->Size().y;
        // At a quarter of the height, less 48.2, the launcher clears 400 units on any canvas
        // taller than 1792.8 units.
        EXPECT_GT(launcherY * canvasH - 0.5f * 96.4f, 400.0f) << "the launcher stands clear of the option band";
    }
}

TEST_F(SceneTest, ScoringAddsToTheRunsScoreGrantsOneCappedRewardDrainsTheInvaderAndFloatsThePoints) {
    StartStage(1);
    Game& g = Game::GetInstance();
    // A reward comes when the score passes a multiple of 256. From 250 the ten points below lead
    // to 260, which passes the first one.
    g.AddScore(250);
    // Every stock full and ten lives: whatever is drawn, nothing grows past ten.
    Abilities(10, 10, 10);
    g.userLifeCount = 10;
    platform::Object* canvas = &scene().canvas->gameObject();
    scene().AddPoints(10);
    EXPECT_EQ(scene().scoreText->text, "260");
    EXPECT_EQ(g.universalBullet.GetCount() + g.freezeTime.GetCount() + g.shield.GetCount(), 30);
    EXPECT_EQ(g.userLifeCount, 10);
    EXPECT_EQ(Played("reward"), 1);
    // The points float first among the canvas's children, the reward marker just after.
    EXPECT_EQ(canvas->children()[0]->GetComponentInChildren<platform::TextLabel>()->text, "+10");
    EXPECT_NE(canvas->children()[1]->name().find("Floating"), std::string::npos);
    // The points scored are also taken off the invader's life: 1000 - 10.
    EXPECT_EQ(scene().lifeBar->GetCurLife(), 990);

    // Below the next multiple of 256 no reward comes.
    Abilities(0, 0, 0);
    // The score goes from 260 to 265, still short of 512. The stocks were emptied first, so even
    // one reward would show.
    scene().AddPoints(5);
    EXPECT_EQ(g.universalBullet.GetCount() + g.freezeTime.GetCount() + g.shield.GetCount(), 0);
    EXPECT_EQ(Played("reward"), 1);
}

TEST_F(SceneTest, LevelUpRewardGrowsExactlyOneStockOrLifeByOne) {
    // The reward is drawn at random, so twenty seeds try different draws; the stage varies with
    // them and stays within 1 to 16.
    for (int seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        platform::Services::Get().random().Seed(seed);
        StartStage(1 + seed % 16);
        Game& g = Game::GetInstance();
        Abilities(0, 0, 0);
        const int before = g.userLifeCount;
        // Brings the score to one below the next multiple of 256, so that the single point after
        // it earns the reward. A score of 0 gets 255 added; a score of 300 gets 256 - 44 - 1 = 211
        // and stands at 511.
        g.AddScore(256 - g.GetScore() % 256 - 1);
        scene().AddPoints(1);
        // The stocks started empty, so their sum is pure growth; lives did not, so the count from
        // before is taken off.
        const int grown =
            g.universalBullet.GetCount() + g.freezeTime.GetCount() + g.shield.GetCount() + g.userLifeCount - before;
        EXPECT_EQ(grown, 1);
        EXPECT_EQ(scene().heartCountText->text, std::to_string(g.userLifeCount));
    }
}

TEST_F(SceneTest, LosingTheLastLifeEndsTheGame) {
    StartStage(1);
    Game::GetInstance().userLifeCount = 1;
    scene().minusPlayerLife();
    EXPECT_EQ(scene().heartCountText->text, "0");
    EXPECT_TRUE(scene().IsLose());
    // A further hit after the loss must not report the loss a second time.
    scene().minusPlayerLife();
    EXPECT_EQ(analytics->Count("Player Lose"), 1);
}

TEST_F(SceneTest, OptionInvariantsHoldOverManySeededDraws) {
    StartStage(1);
    for (int seed = 0; seed < 400; ++seed) {
        SCOPED_TRACE(seed);
        auto& random = platform::Services::Get().random();
        random.Seed(seed + 1);
        std::vector<char16_t> hidden;
        // The upper end of Range is left out, so this gives one to three digits, which may repeat.
        // Three digits and one ability just fill the first four options; more would be refused.
        const int n = 1 + random.Range(0, 3);
        for (int i = 0; i < n; ++i) hidden.push_back(static_cast<char16_t>(u'0' + random.Range(0, 10)));
        const int b = random.Range(0, 2), t = random.Range(0, 2), s = random.Range(0, 2);
        Abilities(b, t, s);
        scene().GenerateRandomSymbols(hidden);
        const auto o = scene().optionsSymbols;
        ASSERT_EQ(o.size(), 5u);
        EXPECT_EQ(Shown(), o);
        EXPECT_EQ(std::set<char16_t>(o.begin(), o.end()).size(), 5u) << "no repeats";
        // The search stops after the fourth option, so a hidden digit found only in the fifth
        // fails here.
        for (char16_t h : hidden) EXPECT_NE(std::find(o.begin(), o.begin() + 4, h), o.begin() + 4) << "hidden in 1-4";
        EXPECT_TRUE(o[4] >= u'0' && o[4] <= u'9');
        EXPECT_EQ(std::find(hidden.begin(), hidden.end(), o[4]), hidden.end()) << "option 5 is a filler";
        // One ability at most is offered, in the order B, T, S. With no B but both T and S in
        // stock, T appears and S does not.
        const char16_t ability = b ? u'B' : (t ? u'T' : (s ? u'S' : 0));
        for (char16_t letter : {u'B', u'T', u'S'})
            EXPECT_EQ(std::count(o.begin(), o.end(), letter), letter == ability ? 1 : 0);
        // The largest digit left over is never drawn as a filler.
        char16_t largest = 0;
        // Counting upwards, the last digit that is not hidden stays. For hidden 9 and 3 that is 8,
        // and since 8 answers nothing, its presence among the options could only be as a filler.
        for (char16_t d = u'0'; d <= u'9'; ++d)
            if (std::find(hidden.begin(), hidden.end(), d) == hidden.end()) largest = d;
        EXPECT_EQ(std::count(o.begin(), o.end(), largest), 0);
    }
}

TEST_F(SceneTest, OptionViewsShowTheDigitOrTheAbilityIconAndKeepTheirSymbolsOnAnEmptyInput) {
    StartStage(1);
    Abilities(1, 0, 0);
    scene().GenerateRandomSymbols({u'4'});
    Frames(1);
    // The fifth option is left out, as it holds a filler digit and never the ability.
    for (platform::Object* o : {scene().option1, scene().option2, scene().option3, scene().option4}) {
        const auto* view = o->GetComponentInChildren<ControlSymbolView>(true);
        EXPECT_EQ(view->bullet->activeSelf(), view->symbol == u'B');
        EXPECT_EQ(view->number->activeSelf(), view->symbol != u'B');
        if (view->symbol != u'B') {
            EXPECT_EQ(view->number->GetComponentInChildren<platform::TextLabel>()->text,
                      std::string(1, static_cast<char>(view->symbol)));
        }
    }
    const auto before = Shown();
    // An empty list leaves the old options standing. This differs from a wall without rows, which
    // blanks them, as the win test shows.
    scene().GenerateRandomSymbols({});
    EXPECT_EQ(Shown(), before);
}

TEST_F(SceneTest, MoreSymbolsThanSlotsAreRefusedBeforeAnyFillerIsDrawnAndTheOptionsStay) {
    StartStage(1);
    Abilities(0, 0, 0);
    scene().GenerateRandomSymbols({u'4'});
    const auto before = scene().optionsSymbols;
    const auto shown = Shown();
    struct Case {
        const char* what;
        std::vector<char16_t> hidden;
        int freezes;
    };
    // The last case has 9 twice, so it comes to four different digits; with the freeze that makes
    // five symbols for four slots.
    const Case cases[] = {
        {"every digit: no filler left at all", {u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9'}, 0},
        {"six digits: four fillers for five draws", {u'1', u'2', u'3', u'4', u'5', u'6'}, 0},
        {"five digits", {u'1', u'2', u'3', u'4', u'5'}, 0},
        {"four digits and an ability", {u'9', u'2', u'9', u'3', u'4'}, 1},
    };
    auto& random = platform::Services::Get().random();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Abilities(0, c.freezes, 0);
        random.Seed(11);
        // Notes the first number this seed gives, then seeds again. If the refused call had drawn
        // anything, the generator would have moved on and the next number would differ.
        const int untouched = random.Range(0, 1000000);
        random.Seed(11);
        EXPECT_THROW(scene().GenerateRandomSymbols(c.hidden), std::logic_error);
        EXPECT_EQ(random.Range(0, 1000000), untouched) << "a filler was drawn first";
        EXPECT_EQ(scene().optionsSymbols, before);
        EXPECT_EQ(Shown(), shown);
    }
}

TEST_F(SceneTest, WinSavesProgressAndLoadsTheNextStageOrTheCreditsFiveSecondsLater) {
    struct Case {
        int stage;
        const char* next;
    };
    // Stage 16 is the last one, so its win leads to the credits.
    for (const Case& c : {Case{2, "Scenes/GameScene"}, Case{16, "Scenes/CreditsScene"}}) {
        SCOPED_TRACE(c.stage);
        analytics->events.clear();
        StartStage(c.stage);
        FillWall();
        WinStage();
        EXPECT_TRUE(Game::GetInstance().isPaused);
        EXPECT_NE(engine->Find("WinPanel"), nullptr);
        EXPECT_EQ(Shown(), std::vector<char16_t>(5, u' ')) << "an empty wall blanks the options";
        ASSERT_EQ(analytics->Count("Player Win"), 1);
        EXPECT_EQ(analytics->events.back().values.at("Level"), c.stage);
        // Nothing may load at 4.9 seconds; 0.2 more brings the time to 5.1, just past the delay.
        const int loads = gameScreenLoads;
        Seconds(4.9f);
        EXPECT_EQ(gameScreenLoads, loads);
        Seconds(0.2f);
        EXPECT_EQ(engine->CurrentScreenName(), c.next);
        EXPECT_EQ(Game::GetInstance().GetUserProgress(), c.stage + 1);
        // After the last stage progress still goes up, to 17, but there is no next stage to be on.
        if (c.stage < 16) {
            EXPECT_EQ(Game::GetInstance().GetCurStageID(), c.stage + 1);
        }
    }
}

// The last life lost as the last row goes: the wall then holds no row, as after a win, and the stage must stay
// lost: no win, no progress, no next stage under the loss panel.
TEST_F(SceneTest, AStageLostAsItsLastRowGoesIsLostNotAlsoWon) {
    StartStage(3);
    FillWall();
    // With the invader's life spent, an empty wall would be enough to win, so only the loss can
    // hold the win back.
    scene().lifeBar->MinusLife(100000);
    const int progress = Game::GetInstance().GetUserProgress();
    Game::GetInstance().userLifeCount = 1;
    scene().minusPlayerLife();
    ASSERT_TRUE(scene().IsLose());
    while (wall().HasRows()) wall().RemoveRow();
    Seconds(1.0f, STEP);
    EXPECT_FALSE(scene().IsWon());
    EXPECT_EQ(analytics->Count("Player Win"), 0);
    EXPECT_EQ(analytics->Count("Player Lose"), 1);
    EXPECT_EQ(Game::GetInstance().GetUserProgress(), progress);
    // Longer than the five seconds after which a win loads the next stage.
    Seconds(6.0f);
    EXPECT_EQ(Game::GetInstance().GetCurStageID(), 3) << "the next stage did not load under the loss panel";
}

TEST_F(SceneTest, LossReturnsToTheMenuAfterTenSecondsUnlessThePlayerPlaysAgain) {
    StartStage(1);
    scene().GameOver();
    EXPECT_NE(engine->Find("GameOverPanel"), nullptr);
    Seconds(3.0f);
    // Ten seconds less the three that have passed. The 7.1 below bring the total to 10.1, just
    // past the end of the count.
    EXPECT_EQ(Text("GameOverPanel/Counter"), "7");
    Seconds(7.1f);
    EXPECT_EQ(engine->CurrentScreenName(), "Scenes/MenuScene");

    struct Case {
        int progress;
        int stage;
        bool ad;  // only on the frontier stage, and never before the player has won a stage
    };
    // Progress 1 on stage 1 is the frontier but nothing has been won yet; progress 2 on stage 2 is
    // the frontier after a win; progress 5 on stage 1 is an old stage. Only the middle one shows
    // an ad.
    for (const Case& c : {Case{1, 1, false}, Case{2, 2, true}, Case{5, 1, false}}) {
        SCOPED_TRACE(c.progress);
        Game::GetInstance().SaveUserProgress(c.progress);
        ads->ready = true;
        ads->shown.clear();
        StartStage(c.stage);
        Game::GetInstance().userLifeCount = 1;
        scene().minusPlayerLife();
        // The countdown is already running when the player chooses to play again. Ten more seconds
        // after that go beyond its end, so a return to the menu that was still pending would show.
        Seconds(2.0f);
        scene().PlayAgain();
        EXPECT_EQ(Game::GetInstance().userLifeCount, 3);
        EXPECT_FALSE(Game::GetInstance().isPaused);
        EXPECT_EQ(ads->shown.size(), c.ad ? 1u : 0u);
        Frames(1);
        EXPECT_EQ(engine->CurrentScreenName(), "Scenes/GameScene");
        Seconds(10.0f);
        EXPECT_EQ(engine->CurrentScreenName(), "Scenes/GameScene") << "the return to the menu was cancelled";
    }
}

TEST_F(SceneTest, PauseShowsTheMenuOverTheFadingOverlayAndContinueTakesBothAway) {
    StartStage(1);
    scene().PauseButtonClick();
    EXPECT_TRUE(Game::GetInstance().isPaused);
    EXPECT_NE(engine->Find("PauseMenu"), nullptr);
    EXPECT_NE(engine->Find("Overlay"), nullptr);
    Seconds(0.5f);
    scene().ContinueGame();
    EXPECT_FALSE(Game::GetInstance().isPaused);
    EXPECT_EQ(engine->Find("PauseMenu"), nullptr);
    EXPECT_EQ(engine->Find("Overlay"), nullptr);
}

TEST_F(SceneTest, TheSoundButtonNamesWhatTheNextPressDoes) {
    StartStage(1);
    Frames(1);
    // The label tells the action and not the state: while sound is on it reads "Sound Off".
    EXPECT_EQ(Text("SoundButton/Text"), "Sound Off");
    scene().SoundButtonClick();
    EXPECT_EQ(engine->Volume(), 0.0f);
    EXPECT_EQ(Text("SoundButton/Text"), "Sound On");
    scene().SoundButtonClick();
    EXPECT_EQ(engine->Volume(), 1.0f);
    EXPECT_EQ(Text("SoundButton/Text"), "Sound Off");
}

TEST_F(SceneTest, EveryLabelFitsAtFortyUnitsOrMoreAndEveryButtonIsAFingerWideInAllLanguages) {
    for (const char* lang : {"en", "ru", "uz"}) {
        SCOPED_TRACE(lang);
        MultiLangList::GetInstance().ChangeLang(lang);
        StartStage(1);
        for (const char* panel : {"PauseMenu", "GameOverPanel", "WinPanel"}) {
            platform::Object* o = nullptr;
            // The panels are picked by name from the canvas's children and switched on by hand, so
            // one pass measures them all together.
            for (platform::Object* c : engine->MainCanvas()->gameObject().children())
                if (c->name() == panel) o = c;
            ASSERT_NE(o, nullptr) << panel;
            o->SetActive(true);
        }
        Frames(2);
        platform::EstimatedTextMetrics metrics;
        const float scale = engine->MainCanvas()->ScaleFactor();
        for (auto* label : engine->MainCanvas()->gameObject().GetComponentsInChildren<platform::TextLabel>()) {
            if (label->text.empty()) continue;
            SCOPED_TRACE(label->gameObject().name() + ": " + label->text);
            const platform::Rect r = label->gameObject().GetComponent<platform::RectTransform>()->ScreenRect();
            // Label sizes are in canvas units and the rectangle is in screen pixels, so the font
            // sizes are scaled up for the fit and the result is divided back before it is compared
            // with 40 units.
            const auto fit = platform::TextLabel::Fit(label->text, r.w, r.h, label->fontSize * scale,
                                                      label->minFontSize * scale, label->wrap, metrics);
            EXPECT_GE(fit.fontPx / scale, 40.0f - 0.01f);
            EXPECT_LE(fit.lineHeight * static_cast<float>(fit.lines.size()), r.h + 0.5f);
            for (const auto& line : fit.lines) EXPECT_LE(line.width, r.w + 0.5f);
        }
        for (auto* button : engine->MainCanvas()->gameObject().GetComponentsInChildren<platform::Button>()) {
            const platform::Rect r = button->gameObject().GetComponent<platform::RectTransform>()->ScreenRect();
            // The shorter side counts, so a wide but flat button fails. The 0.01 allows for
            // rounding in the scaling.
            EXPECT_GE(std::min(r.w, r.h) / scale, 140.0f - 0.01f) << button->gameObject().name();
        }
    }
}

}  // namespace
}  // namespace sumfall::testing
