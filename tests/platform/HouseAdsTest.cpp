/*
 * Plays the game's own ad card without a window or a font: tests show an ad, pass time in small
 * frames, draw the card into a command list and press points taken from that list. A recording
 * listener collects the starts and finishes that the assertions compare. Two times run separately
 * here: the countdown moves through Update, while the wait between ads follows a clock the test
 * sets by hand. Drawing comes before pressing, because the skip button cannot be pressed until it
 * has been drawn.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/HouseAds.h"
#include "platform/fakes/FakeServices.h"

#include "lang/TextTable.h"

namespace sumfall::testing {
namespace {

using platform::DrawCommand;
using platform::HouseAds;
using platform::ShowResult;

constexpr const char* PLACEMENT = "rewardedVideo";

// Every code point 0.6 em wide: close to the real font, and exact enough to check the layout.
class FixedMetrics : public platform::TextMetrics {
public:
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. Five Cyrillic
    // letters are ten bytes but five points, so at 40 px they measure 0.6 * 40 * 5 = 120.
    [[nodiscard]] float LineWidth(const std::string& utf8, float fontPx) override {
        int points = 0;
        for (unsigned char c : utf8) points += (c & 0xC0) != 0x80;
        return 0.6f * fontPx * static_cast<float>(points);
    }
};

// Keeps what it is told in order, so a test can check how often an ad ended as well as how.
class RecordingListener : public platform::AdsListener {
public:
    struct Finish {
        std::string placement;
        ShowResult result;
    };
    std::vector<std::string> starts;
    std::vector<Finish> finishes;
    std::function<void()> onFinish;
    void OnAdReady(const std::string&) override {}
    void OnAdError(const std::string&) override {}
    void OnAdStart(const std::string& placement) override { starts.push_back(placement); }
    void OnAdFinish(const std::string& placement, ShowResult result) override {
        // Recorded before the callback runs, so onFinish already finds this ending in finishes.
        finishes.push_back({placement, result});
        if (onFinish) onFinish();
    }
};

class HouseAdsTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Services::Get().SetLog(log); }
    // The log is installed in a global registry; resetting it keeps one test's log from receiving
    // the next test's lines.
    void TearDown() override { platform::Services::Get().ResetToDefaults(); }

    // The card as the engine would draw it, in a window with bars either side of the game.
    platform::DrawList Draw(HouseAds& a) {
        platform::DrawList list;
        list.viewport = viewport;
        a.AppendDraw(list, metrics);
        return list;
    }
    // The pointer leads into the list passed in, so callers keep the list in a local variable for
    // as long as they use the result.
    static const DrawCommand* FindSprite(const platform::DrawList& list, const std::string& sprite) {
        for (const auto& c : list.commands)
            if (c.kind == DrawCommand::Kind::Sprite && c.sprite == sprite) return &c;
        return nullptr;
    }
    static bool HasText(const platform::DrawList& list, const std::string& fragment) {
        for (const auto& c : list.commands)
            if (c.kind == DrawCommand::Kind::Text && c.text.find(fragment) != std::string::npos) return true;
        return false;
    }
    // Frames of 1/60 s of real time, as the engine passes them while the card is up.
    static void Run(HouseAds& a, float seconds) {
        // Adding 1/60 repeatedly is not exact and may give a frame more or less than expected, so
        // the tests stop a little before or after a countdown boundary and not on it.
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) a.Update(1.0f / 60.0f);
    }

    std::shared_ptr<platform::fakes::RecordingLog> log = std::make_shared<platform::fakes::RecordingLog>();
    FixedMetrics metrics;
    // The left edge is not 0, so a layout or hit test that forgot the viewport's offset would show
    // up.
    platform::Rect viewport{420.0f, 0.0f, 540.0f, 960.0f};
    RecordingListener listener;
    // The ads' clock, in seconds, moved by hand.
    double now = 1000.0;
    // Reads now at each call, so a test can move the time after the ads have been built.
    HouseAds::Clock clock = [this] { return now; };
};

TEST_F(HouseAdsTest, ReadyOnceInitialised) {
    HouseAds ads;
    EXPECT_FALSE(ads.IsReady(PLACEMENT));
    ads.Initialize("", false);
    EXPECT_TRUE(ads.IsReady(PLACEMENT));
    // An empty placement is refused even though the ads are initialised and idle.
    EXPECT_FALSE(ads.IsReady(""));
    EXPECT_FALSE(ads.IsShowing());
    EXPECT_FALSE(ads.IsActive());
    EXPECT_TRUE(Draw(ads).commands.empty());
}

TEST_F(HouseAdsTest, CardCoversTheGameAndFinishesWhenItsCountdownEnds) {
    HouseAds ads;
    ads.AddListener(&listener);
    ads.Initialize("1234567", false);
    ads.Show(PLACEMENT);
    EXPECT_EQ(listener.starts, std::vector<std::string>{PLACEMENT});
    EXPECT_TRUE(ads.IsShowing());
    EXPECT_TRUE(ads.IsActive());
    EXPECT_FALSE(ads.IsReady(PLACEMENT));

    auto list = Draw(ads);
    ASSERT_FALSE(list.commands.empty());
    EXPECT_EQ(list.commands.front().kind, DrawCommand::Kind::Fill);
    // The first command fills the whole viewport, so the card is drawn over a backdrop that covers
    // the game.
    EXPECT_EQ(list.commands.front().rect, viewport);
    EXPECT_NE(FindSprite(list, "panel"), nullptr);
    EXPECT_TRUE(HasText(list, "Sumfall"));
    EXPECT_TRUE(HasText(list, "Thanks for playing!"));
    EXPECT_TRUE(HasText(list, "Continue in 5"));

    // After 2.5 of 5 seconds 2.5 remain, shown as 3: the number is rounded up. At 4.9 seconds the
    // remaining 0.1 still reads 1, so 0 is not shown while the card is up.
    Run(ads, 2.5f);
    EXPECT_TRUE(HasText(Draw(ads), "Continue in 3"));
    Run(ads, 2.4f);
    EXPECT_TRUE(ads.IsShowing());
    EXPECT_TRUE(HasText(Draw(ads), "Continue in 1"));
    EXPECT_TRUE(listener.finishes.empty());

    // Brings the total to about 5.1 seconds, just past the end of the countdown.
    Run(ads, 0.2f);
    ASSERT_EQ(listener.finishes.size(), 1u);
    EXPECT_EQ(listener.finishes[0].placement, PLACEMENT);
    EXPECT_EQ(listener.finishes[0].result, ShowResult::Finished);
    EXPECT_FALSE(ads.IsActive());
    EXPECT_TRUE(Draw(ads).commands.empty());
    // Updates after the end must not report the same ad again.
    Run(ads, 10.0f);
    EXPECT_EQ(listener.finishes.size(), 1u);
}

TEST_F(HouseAdsTest, AtMostOneCardInFiveMinutesWhicheverWayTheLastEnded) {
    struct Case {
        const char* how;
        bool skip;
    };
    // Skipping must not be a way round the wait, so both endings are held to the same times.
    for (const Case c : {Case{"watched", false}, Case{"skipped at once", true}}) {
        SCOPED_TRACE(c.how);
        HouseAds ads(true, clock);
        ads.Initialize("", false);
        ads.Show(PLACEMENT);
        if (c.skip) {
            const auto card = Draw(ads);
            const DrawCommand* skip = FindSprite(card, "button");
            ASSERT_NE(skip, nullptr);
            ads.OnPointerDown(skip->rect.x + skip->rect.w / 2, skip->rect.y + skip->rect.h / 2);
        } else {
            // Moves the countdown but not now, so the clock still stands at the moment of Show
            // when shownAt is taken below.
            Run(ads, HouseAds::COUNTDOWN_SECONDS + 0.1f);
        }
        ASSERT_FALSE(ads.IsShowing());
        // From the moment the card came up: the countdown itself counts toward the five minutes.
        const std::pair<double, bool> later[] = {{1.0, false}, {290.0, false}, {299.0, false}, {300.0, true}};
        const double shownAt = now;
        for (const auto& [seconds, ready] : later) {
            now = shownAt + seconds;
            // The limit itself counts as ready: 299 seconds is still too soon, 300 is enough.
            EXPECT_EQ(ads.IsReady(PLACEMENT), ready) << seconds << " s later";
        }
        // The listener joins after the first ad has ended and the log is emptied, so what they
        // hold below comes from the refused Show alone.
        log->lines.clear();
        now = shownAt + 10.0;
        ads.AddListener(&listener);
        listener.finishes.clear();
        ads.Show(PLACEMENT);
        EXPECT_FALSE(ads.IsShowing());
        ASSERT_EQ(listener.finishes.size(), 1u);
        EXPECT_EQ(listener.finishes[0].result, ShowResult::Failed);
        EXPECT_TRUE(log->Contains("less than five minutes ago"));
        ads.RemoveListener(&listener);
        // Takes the clock well past the five minutes before the next case shows its own ad.
        now = shownAt + 1000.0;
    }
}

TEST_F(HouseAdsTest, TurnedOffNeverShowsHoweverLongItWaits) {
    HouseAds ads(false, clock);
    ads.Initialize("", false);
    // The waits add up: the clock stands 0, 300 and then 86700 seconds after its starting value,
    // and none of them makes a difference.
    for (double wait : {0.0, 300.0, 86400.0}) {
        now += wait;
        EXPECT_FALSE(ads.IsReady(PLACEMENT));
        ads.Show(PLACEMENT);
        EXPECT_FALSE(ads.IsShowing());
        EXPECT_TRUE(Draw(ads).commands.empty());
    }
}

TEST_F(HouseAdsTest, SkipButtonAtTopRightEndsTheAdSkipped) {
    HouseAds ads;
    ads.AddListener(&listener);
    ads.Initialize("", false);
    ads.Show(PLACEMENT);
    ads.OnPointerDown(viewport.x + viewport.w - 60.0f, 60.0f);  // not drawn yet: nothing there to press
    EXPECT_TRUE(ads.IsShowing());

    const auto list = Draw(ads);
    const DrawCommand* button = FindSprite(list, "button");
    ASSERT_NE(button, nullptr);
    EXPECT_GE(button->rect.w, HouseAds::MIN_SKIP_BUTTON_PX);
    EXPECT_GE(button->rect.h, HouseAds::MIN_SKIP_BUTTON_PX);
    // With this viewport the button must end at or before x = 960, begin right of x = 690 and have
    // its top above y = 240.
    EXPECT_LE(button->rect.x + button->rect.w, viewport.x + viewport.w);
    EXPECT_GT(button->rect.x, viewport.x + viewport.w / 2.0f);
    EXPECT_LT(button->rect.y, viewport.h / 4.0f);
    EXPECT_TRUE(HasText(list, "Skip"));

    ads.OnPointerDown(viewport.x + viewport.w / 2.0f, viewport.h / 2.0f);  // on the card
    // Five pixels left of the edge at a height inside the button, so the sideways bound of the hit
    // test decides.
    ads.OnPointerDown(button->rect.x - 5.0f, button->rect.y + 5.0f);       // just beside the button
    EXPECT_TRUE(listener.finishes.empty());
    ads.OnPointerDown(button->rect.x + button->rect.w / 2.0f, button->rect.y + button->rect.h / 2.0f);
    ASSERT_EQ(listener.finishes.size(), 1u);
    EXPECT_EQ(listener.finishes[0].result, ShowResult::Skipped);
    EXPECT_FALSE(ads.IsActive());
    // Longer than the countdown: a skipped ad must not also be reported as finished.
    Run(ads, 6.0f);
    EXPECT_EQ(listener.finishes.size(), 1u);
}

// A refused Show still reports one Failed ending, and does so before it returns, so a caller
// waiting for the end is not left hanging. No start is reported for it.
TEST_F(HouseAdsTest, ShowThatCannotBeServedFailsAtOnce) {
    struct Case {
        const char* what;
        bool enabled;
        bool initialise;
        const char* placement;
    };
    const Case cases[] = {
        {"before Initialize", true, false, PLACEMENT},
        {"turned off (--no-ads)", false, true, PLACEMENT},
        {"placement without a name", true, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HouseAds ads(c.enabled);
        RecordingListener l;
        ads.AddListener(&l);
        if (c.initialise) ads.Initialize("", false);
        EXPECT_FALSE(ads.IsReady(c.placement));
        ads.Show(c.placement);
        EXPECT_TRUE(l.starts.empty());
        ASSERT_EQ(l.finishes.size(), 1u);
        EXPECT_EQ(l.finishes[0].placement, c.placement);
        EXPECT_EQ(l.finishes[0].result, ShowResult::Failed);
        EXPECT_FALSE(ads.IsShowing());
        EXPECT_FALSE(ads.IsActive());
    }
}

// The refusal carries the second placement's name, which is how a listener tells it from the end
// of the ad still on screen. That ad keeps its own countdown and ends after its five seconds.
TEST_F(HouseAdsTest, SecondShowWhileOneIsUpFailsAndTheFirstRunsOn) {
    HouseAds ads;
    ads.AddListener(&listener);
    ads.Initialize("", false);
    ads.Show(PLACEMENT);
    ads.Show("other");
    ASSERT_EQ(listener.finishes.size(), 1u);
    EXPECT_EQ(listener.finishes[0].placement, "other");
    EXPECT_EQ(listener.finishes[0].result, ShowResult::Failed);
    EXPECT_TRUE(ads.IsShowing());
    Run(ads, 5.1f);
    ASSERT_EQ(listener.finishes.size(), 2u);
    EXPECT_EQ(listener.finishes[1].placement, PLACEMENT);
    EXPECT_EQ(listener.finishes[1].result, ShowResult::Finished);
}

// Changes the listener set from inside a notification. One listener is destroyed before its turn,
// so calling it from a stale copy of the set would touch freed memory; another removes itself, and
// one joins too late to hear of the ending under way.
TEST_F(HouseAdsTest, ListenersChangedWhileBeingToldAreHandledSafely) {
    HouseAds ads;
    ads.Initialize("", false);
    auto doomed = std::make_unique<RecordingListener>();
    RecordingListener removed;
    RecordingListener late;
    RecordingListener self;
    // The first listener's screen ends: it removes and destroys another listener and registers a new one.
    listener.onFinish = [&] {
        ads.RemoveListener(doomed.get());
        doomed.reset();
        ads.RemoveListener(&removed);
        ads.AddListener(&late);
    };
    self.onFinish = [&] { ads.RemoveListener(&self); };
    // Registered first so that its callback runs before doomed and removed would have their turn.
    ads.AddListener(&listener);
    ads.AddListener(&self);
    ads.AddListener(doomed.get());
    ads.AddListener(&removed);
    ads.AddListener(&listener);  // a second registration is not a second listener

    ads.Show(PLACEMENT);
    Run(ads, 5.1f);
    EXPECT_EQ(listener.finishes.size(), 1u);
    EXPECT_EQ(self.finishes.size(), 1u);
    EXPECT_TRUE(removed.finishes.empty());
    EXPECT_TRUE(late.finishes.empty());  // joined after this ad ended

    // Left in place, the callback would repeat its removals at the next ending, with doomed
    // already null.
    listener.onFinish = nullptr;
    ads.Show(PLACEMENT);
    Run(ads, 5.1f);
    EXPECT_EQ(listener.finishes.size(), 2u);
    // Still one: it took itself out during the first ending.
    EXPECT_EQ(self.finishes.size(), 1u);
    EXPECT_EQ(late.finishes.size(), 1u);
}

// Show is called from within the finish notification, so the ended ad must already be cleared by
// then, or the new one would be refused as a second card.
TEST_F(HouseAdsTest, ListenerMayShowTheNextAdFromTheEndOfTheLast) {
    HouseAds ads(true, clock);
    ads.AddListener(&listener);
    ads.Initialize("", false);
    listener.onFinish = [&] {
        // Lets just the first ending show another ad; without it each ending would start the next.
        if (listener.finishes.size() != 1) return;
        // Moves the clock past the required wait, which would otherwise refuse the new ad.
        now += HouseAds::MIN_SECONDS_BETWEEN;
        ads.Show(PLACEMENT);
    };
    ads.Show(PLACEMENT);
    Run(ads, 5.1f);
    EXPECT_EQ(listener.starts.size(), 2u);
    ASSERT_EQ(listener.finishes.size(), 1u);
    // The second card came up near the 5 second mark of the 5.1 second run, so most of its
    // countdown is left.
    EXPECT_TRUE(ads.IsShowing());
}

// Lays the card out in nine ways, three languages by three windows, and compares the text boxes
// with the card and the button. Widths come from FixedMetrics, so the result does not hang on an
// installed font.
TEST_F(HouseAdsTest, TextStaysReadableAndInsideTheCardInEveryLanguageOnSmallAndLargeWindows) {
    for (const char* lang : {"en", "ru", "uz"}) {
        for (const platform::Rect vp :
             {platform::Rect{0, 0, 360, 640}, platform::Rect{0, 0, 1080, 2520}, platform::Rect{700, 0, 540, 960}}) {
            SCOPED_TRACE(std::string(lang) + " " + std::to_string(vp.w));
            // Draw takes its viewport from the fixture, so the window under test has to be stored
            // there.
            viewport = vp;
            HouseAds ads;
            ads.SetTexts([lang](const std::string& key) { return TextTable::Get(key, lang); });
            ads.Initialize("", false);
            ads.Show(PLACEMENT);
            const auto list = Draw(ads);
            const DrawCommand* card = FindSprite(list, "panel");
            ASSERT_NE(card, nullptr);
            EXPECT_GE(card->rect.x, vp.x);
            EXPECT_LE(card->rect.x + card->rect.w, vp.x + vp.w);
            const DrawCommand* skip = FindSprite(list, "button");
            ASSERT_NE(skip, nullptr);
            EXPECT_LE(skip->rect.y + skip->rect.h, card->rect.y);  // the skip button does not cover the card
            EXPECT_GE(skip->rect.x, vp.x);
            const std::string skipText = TextTable::Get("ad_skip", lang);
            std::string continueText = TextTable::Get("ad_continue", lang);
            // Replaces the three characters of {n} with the number shown before any time has
            // passed. A translation without {n} makes replace throw and so fails the test.
            continueText.replace(continueText.find("{n}"), 3, "5");
            for (const std::string& text : {TextTable::Get("ad_thanks", lang), continueText, skipText})
                EXPECT_TRUE(HasText(list, text)) << text;
            for (const auto& c : list.commands) {
                if (c.kind != DrawCommand::Kind::Text) continue;
                SCOPED_TRACE(c.text);
                // The smallest size scales with the window: 40 px at a width of 1080, about 13.3
                // px at 360. The small allowance absorbs float rounding.
                EXPECT_GE(c.fontPx, 40.0f * vp.w / 1080.0f - 1e-3f);
                // The skip label has to fit its button; the other texts have to fit the card.
                const platform::Rect& box = c.text == skipText ? skip->rect : card->rect;
                EXPECT_GE(c.rect.x, box.x);
                EXPECT_LE(c.rect.x + c.rect.w, box.x + box.w);
                EXPECT_GE(c.rect.y, box.y);
                EXPECT_LE(c.rect.y + c.rect.h, box.y + box.h);
            }
        }
    }
}

}  // namespace
}  // namespace sumfall::testing
