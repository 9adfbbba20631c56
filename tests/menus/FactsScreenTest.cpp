/*
 * Runs the Facts screen on a headless engine over a known record and a fixed clock, and checks it
 * from the player's side. Taps go in by object path; what comes out is read from label texts, from
 * the draw commands of the last frame, from the storage file and from a fake text export. Expected
 * numbers come from the same FactRecord the screen shows, or are written out where the wording
 * matters. Find passes over inactive objects, so a null result is how the tests see that a panel,
 * bar or toast is hidden.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/DrawList.h"
#include "platform/Image.h"
#include "platform/Object.h"

#include "facts/FactRecord.h"
#include "game/ScreenNames.h"
#include "menus/FactsScene.h"
#include "menus/FactsView.h"
#include "menus/MenuScreensFixture.h"
#include "screens/FactsScreen.h"
#include "support/KnownFacts.h"

namespace sumfall {
namespace {

using platform::DrawCommand;

// 24 December 2026, 15:00 UTC.
constexpr std::int64_t NOW_MS = 1'798'124'400'000;

// The real Facts screen over the known record, kept in the storage service as the game keeps it.
class FactsScreenTest : public testing::MenuScreensFixture {
protected:
    void SetUp() override {
        MenuScreensFixture::SetUp();
        exported = std::make_shared<platform::fakes::RecordingTextExport>();
        platform::Services::Get().SetTextExport(exported);
        engine->RegisterScreen(screens::FACTS_SCREEN, screens::BuildFactsScreen);
        clock = std::make_shared<facts::ManualFactClock>(NOW_MS);
        const auto known = testing::KnownRecord(clock, NOW_MS);
        // The file has to be in storage before the record's instance is reset below, so that the
        // new instance starts from it and not from an empty record.
        storage->files_[storage->PersistentDataPath() + facts::FactRecord::FILE_NAME] = known->ToJson();
        facts::FactRecord::ResetInstanceForTests(clock);
    }
    void TearDown() override {
        MenuScreensFixture::TearDown();
        // Drops the instance tied to this test's clock and storage, so the next test doesn't
        // inherit its record.
        facts::FactRecord::ResetInstanceForTests();
    }
    static facts::FactRecord& Record() { return facts::FactRecord::GetInstance(); }
    // The two digits are simply joined, so 7 and 8 give Cell78. That is unambiguous only while
    // both are 0 to 9.
    static std::string CellPath(int a, int b) { return "Canvas/Body/Map/Cell" + std::to_string(a) + std::to_string(b); }
    // What the last frame drew for an object.
    std::vector<DrawCommand> DrawnBy(const platform::Object* o) const {
        std::vector<DrawCommand> out;
        // Commands are matched by the object that issued them, so the result is empty for an
        // object that drew nothing in that frame.
        for (const DrawCommand& c : backend->last().commands)
            if (c.source == o) out.push_back(c);
        return out;
    }
    // Columns run from 0: attempts, share of right answers, typical time, and when the pair was
    // last seen.
    std::string Value(int column) {
        return TextOf("Canvas/Body/Detail/Numbers/Column" + std::to_string(column) + "/Value");
    }

    std::shared_ptr<facts::ManualFactClock> clock;
    std::shared_ptr<platform::fakes::RecordingTextExport> exported;
};

TEST_F(FactsScreenTest, EveryCellIsDrawnInItsLevelsColourWithItsLevelsMark) {
    Open(screens::FACTS_SCREEN);
    // Counts the cells met at each level. The check after the loop needs every count above zero,
    // as a level missing from the known record would leave its colour and mark untested.
    int seen[FactsView::LEVELS] = {};
    for (int a = 0; a < 10; ++a)
        for (int b = 0; b < 10; ++b) {
            SCOPED_TRACE(std::to_string(a) + " + " + std::to_string(b));
            const int level = testing::KnownLevel(a, b);
            // Asserts, not expects, because level is used as an index into the count, colour and
            // mark arrays below.
            ASSERT_EQ(static_cast<int>(Record().Stats({a, b}).level), level);
            ++seen[level];
            platform::Object* cell = Get(CellPath(a, b));
            ASSERT_NE(cell, nullptr);
            const std::vector<DrawCommand> face = DrawnBy(cell);
            ASSERT_EQ(face.size(), 1u);
            EXPECT_EQ(face[0].kind, DrawCommand::Kind::Fill);
            EXPECT_EQ(face[0].color, platform::Color::Hex(FACT_LEVEL_COLORS[static_cast<std::size_t>(level)]));
            // A new cell's mark is switched off (Find passes over it), so it is taken from the cell's children.
            ASSERT_EQ(cell->children().size(), 1u);
            const std::vector<DrawCommand> mark = DrawnBy(cell->children().front());
            if (level == 0) {
                EXPECT_TRUE(mark.empty());
            } else {
                ASSERT_EQ(mark.size(), 1u);
                EXPECT_EQ(mark[0].sprite, FACT_LEVEL_MARKS[static_cast<std::size_t>(level)]);
                // On its cell, so the shape reads where the colour does.
                EXPECT_GE(mark[0].rect.x, face[0].rect.x);
                // The small allowance absorbs float rounding in the layout.
                EXPECT_LE(mark[0].rect.x + mark[0].rect.w, face[0].rect.x + face[0].rect.w + 0.01f);
            }
        }
    for (int level = 0; level < FactsView::LEVELS; ++level) EXPECT_GT(seen[level], 0) << "level " << level;
    // Five marks and five colours differ pairwise, so neither alone is needed to tell the levels apart.
    for (int i = 0; i < FactsView::LEVELS; ++i)
        for (int j = i + 1; j < FactsView::LEVELS; ++j) {
            // Making one side a std::string compares the names by their characters, not by
            // address.
            EXPECT_NE(std::string(FACT_LEVEL_MARKS[static_cast<std::size_t>(i)]),
                      FACT_LEVEL_MARKS[static_cast<std::size_t>(j)]);
            EXPECT_NE(FACT_LEVEL_COLORS[static_cast<std::size_t>(i)], FACT_LEVEL_COLORS[static_cast<std::size_t>(j)]);
        }
}

TEST_F(FactsScreenTest, TappingACellShowsItsNumbersInEachLanguage) {
    Open(screens::FACTS_SCREEN);
    // Find passes over what is switched off.
    EXPECT_NE(engine->Find("Canvas/Body/Detail/Hint"), nullptr);
    EXPECT_EQ(engine->Find("Canvas/Body/Detail/Numbers"), nullptr);

    struct Case {
        int a, b;
        const char* lang;
        std::string title, attempts, right, seen;
    };
    // 7 + 8: one quick right answer 12 days ago, and a slow right one today. 3 + 3: a wrong answer, then two
    // quick right ones, the last 6 days ago. 6 + 6: never tried.
    ASSERT_GT(Record().Stats({7, 8}).medianMs, 0);
    // The share is rounded to a whole percent: two right of three is 66.7, shown as 67%. With no
    // attempts there is nothing to divide by, and a dash stands in its place. The cell 3 + 3 comes
    // three times to show the same numbers in each language.
    const Case cases[] = {
        {7, 8, "en", "7 + 8 = 15  ·  Learning", "2", "100%", "Today"},
        {3, 3, "en", "3 + 3 = 6  ·  Growing", "3", "67%", "6 days ago"},
        {3, 3, "ru", "3 + 3 = 6  ·  Растёт", "3", "67%", "6 дней назад"},
        {3, 3, "uz", "3 + 3 = 6  ·  Oʻsmoqda", "3", "67%", "6 kun oldin"},
        {6, 6, "ru", "6 + 6 = 12  ·  Новый", "0", "–", "Ещё не было"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang + std::string(" ") + c.title);
        // Changed before the tap, so the panel is filled in the new language when the cell is
        // selected.
        MultiLangList::GetInstance().ChangeLang(c.lang);
        Tap(CellPath(c.a, c.b));
        // The selection is one number, tens for the first digit and units for the second: 7 + 8 is
        // 78.
        EXPECT_EQ(engine->Find("FactsScene")->GetComponent<FactsScene>()->Selected(), c.a * 10 + c.b);
        EXPECT_EQ(engine->Find("Canvas/Body/Detail/Hint"), nullptr);
        EXPECT_EQ(TextOf("Canvas/Body/Detail/Title"), c.title);
        EXPECT_EQ(Value(0), c.attempts);
        EXPECT_EQ(Value(1), c.right);
        EXPECT_EQ(Value(2), FactsScene::SecondsText(Record().Stats({c.a, c.b}).medianMs));
        EXPECT_EQ(Value(3), c.seen);
        // The ring sits on the cell tapped.
        EXPECT_EQ(CentreOf("Canvas/Body/Map/Selection").x, CentreOf(CellPath(c.a, c.b)).x);
        EXPECT_EQ(CentreOf("Canvas/Body/Map/Selection").y, CentreOf(CellPath(c.a, c.b)).y);
    }
}

TEST_F(FactsScreenTest, LastSeenAndSecondsReadAsAPlayerSaysThem) {
    struct Case {
        const char* lang;
        int ago;
        const char* text;
    };
    // The Russian rows cover the three plural forms: 21 takes the form of 1, and 22 that of 2 to
    // 4. The teens are the exception, so 11 and 112 take the form of 5 although they end in 1 and
    // 2.
    const Case cases[] = {
        {"en", 0, "Today"},
        {"en", 1, "Yesterday"},
        {"en", 2, "2 days ago"},
        {"en", -1, "Not yet"},
        {"ru", 1, "Вчера"},
        {"ru", 3, "3 дня назад"},
        {"ru", 5, "5 дней назад"},
        {"ru", 11, "11 дней назад"},
        {"ru", 21, "21 день назад"},
        {"ru", 22, "22 дня назад"},
        {"ru", 112, "112 дней назад"},
        {"uz", 0, "Bugun"},
        {"uz", 4, "4 kun oldin"},
        {"uz", 1, "Kecha"},
    };
    for (const Case& c : cases) {
        MultiLangList::GetInstance().ChangeLang(c.lang);
        // Days are passed as whole day numbers; 3 days ago is 19997 against 20000. A last day of
        // -1 stands for a pair that was never answered.
        const int today = 20000;
        EXPECT_EQ(FactsScene::LastSeenText(c.ago < 0 ? -1 : today - c.ago, today), c.text) << c.lang << " " << c.ago;
    }
    // A clock set back never shows a day in the future.
    MultiLangList::GetInstance().ChangeLang("en");
    EXPECT_EQ(FactsScene::LastSeenText(20001, 20000), "Today");
    // Short times keep one decimal, so 2449 ms reads 2.4, while 12400 ms reads as a plain 12. The
    // number and its unit are joined by a no-break space, which a test must spell out to match.
    EXPECT_EQ(FactsScene::SecondsText(2449), "2.4\u00A0s");
    EXPECT_EQ(FactsScene::SecondsText(9949), "9.9\u00A0s");
    EXPECT_EQ(FactsScene::SecondsText(12400), "12\u00A0s");
    EXPECT_EQ(FactsScene::SecondsText(0), "–");
    MultiLangList::GetInstance().ChangeLang("ru");
    EXPECT_EQ(FactsScene::SecondsText(800), "0.8\u00A0с");
}

TEST_F(FactsScreenTest, ThresholdButtonsChangeAndSaveTheSetting) {
    Open(screens::FACTS_SCREEN);
    const std::string file = storage->PersistentDataPath() + facts::FactRecord::FILE_NAME;
    // Tells whether a button is the lit one by the picture on its face, since that is all the
    // player sees of the choice.
    auto chosen = [this](int seconds) {
        auto* face = Get("Canvas/Body/Threshold/Threshold" + std::to_string(seconds))->GetComponent<platform::Image>();
        return face->sprite == "chip_on";
    };
    EXPECT_TRUE(chosen(3));
    EXPECT_EQ(TextOf("Canvas/Body/Threshold/Threshold5/Text"), "5\u00A0s");
    // The setting starts at 3, so this order makes each tap a real change; tapping 3 first would
    // pass even if the button did nothing.
    for (const int seconds : {8, 5, 3}) {
        SCOPED_TRACE(seconds);
        Tap("Canvas/Body/Threshold/Threshold" + std::to_string(seconds));
        EXPECT_EQ(Record().ThresholdMs(), seconds * 1000);
        // Checks all three faces after each tap: the new choice must light up and the old one go
        // out.
        for (const int other : {3, 5, 8}) EXPECT_EQ(chosen(other), other == seconds) << other;
        // Saved: a new run reads it back from the file.
        facts::FactRecord saved(clock);
        std::string error;
        ASSERT_TRUE(saved.FromJson(storage->files_.at(file), error)) << error;
        EXPECT_EQ(saved.ThresholdMs(), seconds * 1000);
    }
    // The unit follows the language.
    MultiLangList::GetInstance().ChangeLang("ru");
    // No tap here: one frame has to be enough for the labels to follow the language.
    Frames(1);
    EXPECT_EQ(TextOf("Canvas/Body/Threshold/Threshold8/Text"), "8\u00A0с");
}

TEST_F(FactsScreenTest, ExportHandsOutTheRecordsCsvAndSaysWhereItWent) {
    Open(screens::FACTS_SCREEN);
    EXPECT_EQ(engine->Find("Canvas/Body/Toast"), nullptr);
    struct Case {
        platform::ExportOutcome outcome;
        const char* lang;
        const char* toast;
    };
    const Case cases[] = {
        {platform::ExportOutcome::Copied, "en", "Copied to the clipboard"},
        {platform::ExportOutcome::Downloaded, "uz", "Facts.csv fayliga saqlandi"},
        {platform::ExportOutcome::Failed, "ru", "Не удалось экспортировать"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast);
        MultiLangList::GetInstance().ChangeLang(c.lang);
        // Sets what the fake export will answer to the next tap. The reason is given only for a
        // failure and is looked for in the log at the end.
        exported->answer = {c.outcome, c.outcome == platform::ExportOutcome::Failed ? "no clipboard" : ""};
        // Emptied so that the count of one below belongs to this tap alone.
        exported->items.clear();
        Tap("Canvas/Body/Buttons/ExportButton");
        ASSERT_EQ(exported->items.size(), 1u);
        EXPECT_EQ(exported->items[0].fileName, "Facts.csv");
        EXPECT_EQ(exported->items[0].text, Record().ToCsv());
        // The row for 7 + 8 starts with its two digits and its 2 attempts, as in the detail panel.
        // The leading line break ties the match to the start of a row.
        EXPECT_NE(exported->items[0].text.find("\n7,8,2,0,"), std::string::npos);
        ASSERT_NE(engine->Find("Canvas/Body/Toast"), nullptr);
        EXPECT_EQ(TextOf("Canvas/Body/Toast/Text"), c.toast);
        // Runs just past the toast's time, which checks that it goes away and leaves the next case
        // to start without one.
        Seconds(FactsScene::TOAST_SECONDS + 0.1f);
        EXPECT_EQ(engine->Find("Canvas/Body/Toast"), nullptr);
    }
    EXPECT_TRUE(log->Contains("could not be exported: no clipboard"));
}

TEST_F(FactsScreenTest, PracticeStartsPracticeOnTheGameScreen) {
    Open(screens::FACTS_SCREEN);
    // Makes sure that practice isn't already on, so the check after the tap can't pass by itself.
    ASSERT_FALSE(Game::GetInstance().IsPractice());
    Tap("Canvas/Body/Buttons/PracticeButton");
    Frames(1);
    EXPECT_TRUE(Game::GetInstance().IsPractice());
    EXPECT_EQ(gameScreenLoads, 1);
}

TEST_F(FactsScreenTest, TheMenuOpensItAndBackReturnsToTheMenu) {
    Open(screens::MENU_SCREEN);
    Tap("Canvas/FactsButton");
    // Screens are told apart by their controller objects: FactsScene exists only while the Facts
    // screen is loaded, UIManager once the menu is back.
    Frames(2);
    ASSERT_NE(engine->Find("FactsScene"), nullptr);
    Tap("Canvas/Body/Buttons/BackButton");
    Frames(2);
    EXPECT_EQ(engine->Find("FactsScene"), nullptr);
    EXPECT_NE(engine->Find("UIManager"), nullptr);
}

TEST_F(FactsScreenTest, TheChartShowsTheLastFourteenDays) {
    Open(screens::FACTS_SCREEN);
    const std::vector<facts::DayStats> days = Record().LastDays();
    ASSERT_EQ(days.size(), 14u);
    // Starts at 1, not 0, so that a day without solved rows can't count as the busiest.
    int most = 1;
    for (const facts::DayStats& d : days) most = std::max(most, d.rowsSolved);
    float tallest = 0, busiest = 0;
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE("day " + std::to_string(i));
        const facts::DayStats& d = days[static_cast<std::size_t>(i)];
        const std::string at = "Canvas/Body/Chart/";
        EXPECT_EQ(TextOf(at + "Rows" + std::to_string(i)), d.rowsSolved > 0 ? std::to_string(d.rowsSolved) : "");
        platform::Object* bar = engine->Find(at + "Bar" + std::to_string(i));
        // Bars and points have separate conditions: a bar needs a solved row, a point needs only
        // an attempt. A day with answers but no finished row therefore has a point and no bar.
        EXPECT_EQ(bar != nullptr, d.rowsSolved > 0);
        if (bar) {
            const float h = DrawnBy(bar).at(0).rect.h;
            tallest = std::max(tallest, h);
            if (d.rowsSolved == most) busiest = h;
        }
        EXPECT_EQ(engine->Find(at + "Point" + std::to_string(i)) != nullptr, d.attempts > 0);
        if (d.attempts > 0) {
            std::string time = FactsScene::SecondsText(d.medianMs);
            // Cuts the unit off at the no-break space, so "2.4 s" becomes "2.4", as the chart
            // prints it. When there is no such space, find returns npos and min keeps the whole
            // text; resizing to npos would throw.
            time.resize(std::min(time.size(), time.find("\u00A0")));
            EXPECT_EQ(TextOf(at + "Time" + std::to_string(i)), time);
        }
    }
    EXPECT_GT(busiest, 0.0f);
    // Heights are compared with each other, not with fixed pixels, so the chart may be resized
    // freely. The greater-than-zero check before it rules out a pass with no bars at all.
    EXPECT_FLOAT_EQ(busiest, tallest);
    // Today is the last column: the 24th.
    EXPECT_EQ(TextOf("Canvas/Body/Chart/Day13"), "24");
    // Thirteen days before the 24th, as 24 - 13 = 11.
    EXPECT_EQ(TextOf("Canvas/Body/Chart/Day0"), "11");
    EXPECT_EQ(engine->Find("Canvas/Body/Chart/NoDays"), nullptr);

    // A fresh record: no bars, no points, and the chart says so.
    storage->files_.clear();
    // Emptying the storage isn't enough: the shared record still holds the old days in memory, so
    // it is replaced too, and the screen is opened again to build from it.
    facts::FactRecord::ResetInstanceForTests(clock);
    Open(screens::FACTS_SCREEN);
    EXPECT_EQ(TextOf("Canvas/Body/Chart/NoDays"), "No play in these 14 days");
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(engine->Find("Canvas/Body/Chart/Bar" + std::to_string(i)), nullptr);
        EXPECT_EQ(engine->Find("Canvas/Body/Chart/Point" + std::to_string(i)), nullptr);
    }
}

}  // namespace
}  // namespace sumfall
