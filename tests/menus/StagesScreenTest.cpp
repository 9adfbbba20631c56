/*
 * Drives the stage selection screen by taps and by direct calls to its scene component, and checks
 * the page of sixteen buttons, where a press leads and what paging rebuilds. OpenAt saves the
 * progress before it opens the screen, because the look of the buttons depends on it. Stages up to
 * the progress are open, and the stage equal to it is the frontier. Results are read from the
 * object tree, the ads, the played sounds and the count of game screen loads.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/ObjectRef.h"
#include "platform/Services.h"

#include "menus/MenuScreensFixture.h"
#include "menus/StageButton.h"
#include "menus/StagesScene.h"

namespace sumfall {
namespace {

using platform::Object;

class StagesScreenTest : public testing::MenuScreensFixture {
protected:
    void OpenAt(int progress) {
        SetProgress(progress);
        Open("Scenes/StagesScene");
    }
    int Played(const std::string& clip) const {
        int n = 0;
        // Counts over the whole test so far, so callers compare a count from before a press with
        // one from after it.
        for (const auto& s : backend->played) n += s.clip == clip;
        return n;
    }
    static std::string Button(int n) { return "StageButton" + std::to_string(n); }
    // Every stage button on the canvas, alive and not on its way out.
    std::vector<Object*> Buttons() {
        std::vector<Object*> out;
        // Buttons marked for destruction can still be children of the canvas; counting them would
        // make a rebuilt page look as if it had duplicates.
        for (Object* child : engine->Find("Canvas")->children())
            if (!child->IsDestroying() && child->GetComponent<StageButton>()) out.push_back(child);
        return out;
    }
};

TEST_F(StagesScreenTest, GridShowsOpenStagesLockedOnesAndTheFrontierMarker) {
    struct Case {
        int progress;
        int frontierMarker;  // 0: none
    };
    // Progress 1 shows no marker although stage 1 is the frontier. Progress 17 lies past the
    // sixteen stages, so all are open and none is marked.
    for (const Case c : {Case{1, 0}, Case{5, 5}, Case{17, 0}}) {
        SCOPED_TRACE("progress " + std::to_string(c.progress));
        FreshRun();
        OpenAt(c.progress);
        EXPECT_EQ(TextOf("CounterPanel/Counter"), "1");
        ASSERT_EQ(Buttons().size(), 16u);
        for (int n = 1; n <= 16; ++n) {
            SCOPED_TRACE(Button(n));
            // At progress 5, buttons 1 to 5 show their numbers at full size, and 6 to 16 show "?"
            // at 0.8.
            const bool open = n <= c.progress;
            EXPECT_EQ(TextOf(Button(n) + "/Text"), open ? std::to_string(n) : "?");
            EXPECT_FLOAT_EQ(Get(Button(n))->localScale().x, open ? 1.0f : 0.8f);
            // Buttons count from 1, so a frontierMarker of 0 matches none of them and demands that
            // no marker exists at all.
            EXPECT_EQ(engine->Find(Button(n) + "/Play") != nullptr, n == c.frontierMarker);
        }
    }
}

TEST_F(StagesScreenTest, ButtonsSitAtTheirInsetsOnA1080By1920Canvas) {
    OpenAt(1);
    // The top insets below are measured against this height, so another canvas size would make
    // them meaningless.
    ASSERT_FLOAT_EQ(engine->CanvasSize().y, 1920.0f);
    // Columns are 245 apart and rows 200. StageButton7 has i = 6, so column 2 and row 1: left
    // 612.5, top 680.
    const float left[] = {122.5f, 367.5f, 612.5f, 857.5f};
    const float top[] = {480, 680, 880, 1080};
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(Button(i + 1));
        const platform::Rect r = Get(Button(i + 1))->GetComponent<platform::RectTransform>()->RectInParent();
        EXPECT_FLOAT_EQ(r.x, left[i % 4]);
        // The rect's y runs upwards from the bottom, so the inset from the top is the height less
        // the upper edge. In the first row y is 1340, and 1920 - 1440 = 480.
        EXPECT_FLOAT_EQ(1920.0f - (r.y + r.h), top[i / 4]);
        EXPECT_FLOAT_EQ(r.w, 100.0f);
        EXPECT_FLOAT_EQ(r.h, 100.0f);
    }
    // Beneath the page buttons, on the layer of user-interface objects.
    EXPECT_EQ(engine->Find("Canvas")->children().front()->GetComponent<StageButton>() != nullptr, true);
    EXPECT_EQ(Get(Button(7))->layer(), StagesScene::UI_LAYER);
}

TEST_F(StagesScreenTest, OpenStagesLoadTheGameAndOnlyTheFrontierBeyondStageOneAsksForTheAd) {
    struct Case {
        int progress;
        int pressed;
        bool loads;
        bool ad;
    };
    // In turn: the frontier, a stage behind it, a frontier that is stage one, the last stage with
    // the frontier off the page, and a locked stage.
    const Case cases[] = {
        {5, 5, true, true}, {5, 3, true, false}, {1, 1, true, false}, {17, 16, true, false}, {5, 9, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("progress " + std::to_string(c.progress) + ", " + Button(c.pressed));
        FreshRun();
        // With an ad ready in every round, a round that shows none does so because of the stage
        // pressed.
        ads->ready = true;
        ads->shown.clear();
        analytics->events.clear();
        gameScreenLoads = 0;
        OpenAt(c.progress);
        Tap(Button(c.pressed));
        Frames(1);
        EXPECT_EQ(gameScreenLoads, c.loads ? 1 : 0);
        EXPECT_EQ(engine->CurrentScreenName(), c.loads ? "Scenes/GameScene" : "Scenes/StagesScene");
        EXPECT_EQ(ads->shown.size(), c.ad ? 1u : 0u);
        if (c.loads) {
            EXPECT_EQ(Game::GetInstance().GetCurStageID(), c.pressed);
        } else {
            // Throws only while no stage is loaded. FreshRun dropped the Game of the round before,
            // so its stage 16 cannot answer here.
            EXPECT_THROW((void)Game::GetInstance().GetCurStageID(), std::runtime_error)
                << "a locked press loads nothing";
        }
    }
}

TEST_F(StagesScreenTest, FrontierWithNoAdReadyStillLoadsTheGameOnce) {
    ads->ready = false;
    OpenAt(5);
    Tap(Button(5));
    Frames(1);
    // With no ad to wait for, the press goes straight to the game, and must not load it twice.
    EXPECT_EQ(gameScreenLoads, 1);
    EXPECT_TRUE(ads->shown.empty());
    EXPECT_TRUE(analytics->events.empty());
}

TEST_F(StagesScreenTest, OnTheOnlyPageBothArrowsLookDimmedAndTakeNoPress) {
    OpenAt(5);
    ASSERT_EQ(engine->Find("StagesScene")->GetComponent<StagesScene>()->PagesCount(), 1);
    for (const char* pager : {"NextPageButton", "PrevPageButton"}) {
        SCOPED_TRACE(pager);
        EXPECT_FALSE(Get(pager)->GetComponent<platform::Button>()->interactable);
        EXPECT_LT(Get(pager)->GetComponent<platform::Image>()->color.a, 0.5f);
        EXPECT_LT(Get(std::string(pager) + "/Icon")->GetComponent<platform::Image>()->color.a, 0.5f);
        // These references turn false once their object is destroyed, so they can be tested after
        // the tap where a plain pointer could not.
        std::vector<platform::ObjectRef> before;
        for (Object* b : Buttons()) before.emplace_back(b);
        const int clicks = Played("click");
        Tap(pager);
        EXPECT_EQ(Played("click"), clicks) << "no click for a press that does nothing";
        for (const auto& old : before) EXPECT_TRUE(old) << "the page is not rebuilt";
        EXPECT_EQ(Buttons().size(), 16u);
        EXPECT_EQ(TextOf("CounterPanel/Counter"), "1");
    }
    // The back button beside them stays at full strength.
    EXPECT_FLOAT_EQ(Get("BackButton")->GetComponent<platform::Image>()->color.a, 1.0f);
}

TEST_F(StagesScreenTest, PagingRebuildsTheOnlyPageWithoutDuplicates) {
    OpenAt(5);
    // Calls the scene directly, since the arrows take no press while there is only one page. Both
    // directions then lead back to page 1.
    auto* scene = engine->Find("StagesScene")->GetComponent<StagesScene>();
    for (const bool next : {true, false}) {
        SCOPED_TRACE(next ? "next" : "previous");
        std::vector<platform::ObjectRef> before;
        for (Object* b : Buttons()) before.emplace_back(b);
        if (next)
            scene->NextPage();
        else
            scene->PrevPage();
        // One frame for the new buttons to start and one for what they create, such as the text
        // and the marker.
        Frames(2);
        for (const auto& old : before) EXPECT_FALSE(old) << "the old buttons are destroyed";
        // The count alone would miss a button made twice in place of another: 16 objects with one
        // repeated name leave only 15 names in the set.
        std::set<std::string> names;
        for (Object* b : Buttons()) names.insert(b->name());
        EXPECT_EQ(Buttons().size(), 16u);
        EXPECT_EQ(names.size(), 16u);
        EXPECT_EQ(TextOf("CounterPanel/Counter"), "1");
        EXPECT_EQ(TextOf(Button(5) + "/Text"), "5");
        EXPECT_NE(engine->Find(Button(5) + "/Play"), nullptr);
        EXPECT_FALSE(Get("NextPageButton")->GetComponent<platform::Button>()->interactable);
    }
}

}  // namespace
}  // namespace sumfall
