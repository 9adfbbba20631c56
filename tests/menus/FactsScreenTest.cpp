#include <gtest/gtest.h>

#include <cmath>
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
        storage->files_[storage->PersistentDataPath() + facts::FactRecord::FILE_NAME] = known->ToJson();
        facts::FactRecord::ResetInstanceForTests(clock);
    }
    void TearDown() override {
        MenuScreensFixture::TearDown();
        facts::FactRecord::ResetInstanceForTests();
    }
    // Another record in the file, read afresh as a new run reads it.
    void UseRecord(const facts::FactRecord& record) {
        storage->files_[storage->PersistentDataPath() + facts::FactRecord::FILE_NAME] = record.ToJson();
        facts::FactRecord::ResetInstanceForTests(clock);
    }
    static facts::FactRecord& Record() { return facts::FactRecord::GetInstance(); }
    FactsScene& Scene() { return *engine->Find("FactsScene")->GetComponent<FactsScene>(); }
    // The colour the last frame filled a cell with.
    platform::Color FaceColour(int a, int b) {
        const std::vector<DrawCommand> face = DrawnBy(engine->Find(CellPath(a, b)));
        return face.empty() ? platform::Color{} : face[0].color;
    }
    // The sprite the last frame drew on a cell; "" for none.
    std::string MarkOf(int a, int b) {
        const std::vector<DrawCommand> mark = DrawnBy(engine->Find(CellPath(a, b))->children().front());
        return mark.empty() ? std::string() : mark[0].sprite;
    }
    static std::string CellPath(int a, int b) { return "Canvas/Body/Map/Cell" + std::to_string(a) + std::to_string(b); }
    // What the last frame drew for an object.
    std::vector<DrawCommand> DrawnBy(const platform::Object* o) const {
        std::vector<DrawCommand> out;
        for (const DrawCommand& c : backend->last().commands)
            if (c.source == o) out.push_back(c);
        return out;
    }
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
    // Six marks and six colours differ pairwise, so neither alone is needed to tell the levels apart.
    for (int i = 0; i < FactsView::LEVELS; ++i)
        for (int j = i + 1; j < FactsView::LEVELS; ++j) {
            // Making one side a std::string compares the names by their characters, not by
            // address.
            EXPECT_NE(std::string(FACT_LEVEL_MARKS[static_cast<std::size_t>(i)]),
                      FACT_LEVEL_MARKS[static_cast<std::size_t>(j)]);
            EXPECT_NE(FACT_LEVEL_COLORS[static_cast<std::size_t>(i)], FACT_LEVEL_COLORS[static_cast<std::size_t>(j)]);
        }
}

// The record of a child who struggles with 6 + 9 and 7 + 8: what a parent reads on tapping a sum. A sum's
// figures are its pair's, both orders together; right means right at the first try, and the answer time is
// that of the right first tries only.
TEST_F(FactsScreenTest, TappingACellShowsItsPairsFirstTryFiguresInEachLanguage) {
    UseRecord(*testing::StruggleRecord(clock, NOW_MS));
    Open(screens::FACTS_SCREEN);
    // Find passes over what is switched off.
    EXPECT_NE(engine->Find("Canvas/Body/Detail/Hint"), nullptr);
    EXPECT_EQ(engine->Find("Canvas/Body/Detail/Numbers"), nullptr);

    struct Case {
        int a, b;
        const char* lang;
        std::string title, attempts, right, time, seen;
    };
    const Case cases[] = {
        // 83 tries, 41 wrong: needs work, not new. 9 + 6 was never asked, and reads the same as 6 + 9.
        {6, 9, "en", "6 + 9 and 9 + 6 = 15  ·  Needs work", "83", "51%", "2.5\u00A0s", "Today"},
        {9, 6, "en", "9 + 6 and 6 + 9 = 15  ·  Needs work", "83", "51%", "2.5\u00A0s", "Today"},
        // Half its first tries wrong, each put right at once: 12 of 18 answers were right, 6 of 12 first tries.
        // The quick right first tries set the time (2.5 s), not the slow second ones (9 s).
        {7, 8, "en", "7 + 8 and 8 + 7 = 15  ·  Needs work", "18", "50%", "2.5\u00A0s", "Today"},
        {8, 7, "ru", "8 + 7 и 7 + 8 = 15  ·  Повторить", "18", "50%", "2.5\u00A0с", "Сегодня"},
        {7, 8, "uz", "7 + 8 va 8 + 7 = 15  ·  Takrorlash", "18", "50%", "2.5\u00A0s", "Bugun"},
        {3, 8, "en", "3 + 8 and 8 + 3 = 11  ·  New", "0", "–", "–", "Not yet"},
        {8, 3, "ru", "8 + 3 и 3 + 8 = 11  ·  Новый", "0", "–", "–", "Ещё не было"},
        {2, 2, "uz", "2 + 2 = 4  ·  Oʻzlashtirilgan", "4", "100%", "1.2\u00A0s", "Kecha"},
        {2, 1, "en", "2 + 1 and 1 + 2 = 3  ·  Mastered", "4", "100%", "1.2\u00A0s", "Yesterday"},
        {4, 5, "en", "4 + 5 and 5 + 4 = 9  ·  Learning", "1", "100%", "4.0\u00A0s", "Today"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang + std::string(" ") + c.title);
        MultiLangList::GetInstance().ChangeLang(c.lang);
        Tap(CellPath(c.a, c.b));
        EXPECT_EQ(Scene().Selected(), c.a * 10 + c.b);
        EXPECT_EQ(engine->Find("Canvas/Body/Detail/Hint"), nullptr);
        EXPECT_EQ(TextOf("Canvas/Body/Detail/Title"), c.title);
        EXPECT_EQ(Value(0), c.attempts);
        EXPECT_EQ(Value(1), c.right);
        EXPECT_EQ(Value(2), c.time);
        EXPECT_EQ(Value(3), c.seen);
        // The ring sits on the cell tapped, a second one on its turnaround; a double has one.
        EXPECT_EQ(CentreOf("Canvas/Body/Map/Selection").x, CentreOf(CellPath(c.a, c.b)).x);
        EXPECT_EQ(CentreOf("Canvas/Body/Map/Selection").y, CentreOf(CellPath(c.a, c.b)).y);
        if (c.a != c.b) {
            EXPECT_EQ(CentreOf("Canvas/Body/Map/Turned").x, CentreOf(CellPath(c.b, c.a)).x);
            EXPECT_EQ(CentreOf("Canvas/Body/Map/Turned").y, CentreOf(CellPath(c.b, c.a)).y);
        } else {
            EXPECT_EQ(engine->Find("Canvas/Body/Map/Turned"), nullptr);
        }
    }
}

// A sum answered, however badly, never looks like one never tried; both orders of a sum always look alike.
TEST_F(FactsScreenTest, TriedSumsStandApartFromNewOnesAndPairsAgree) {
    UseRecord(*testing::StruggleRecord(clock, NOW_MS));
    Open(screens::FACTS_SCREEN);
    const auto colour = [](facts::FactLevel level) {
        return platform::Color::Hex(FACT_LEVEL_COLORS[static_cast<std::size_t>(level)]);
    };
    const auto mark = [](facts::FactLevel level) {
        return std::string(FACT_LEVEL_MARKS[static_cast<std::size_t>(level)]);
    };
    struct Case {
        int a, b;
        facts::FactLevel level;
    };
    const Case cases[] = {
        {6, 9, facts::FactLevel::NeedsWork}, {9, 6, facts::FactLevel::NeedsWork}, {7, 8, facts::FactLevel::NeedsWork},
        {8, 7, facts::FactLevel::NeedsWork}, {3, 8, facts::FactLevel::New},       {8, 3, facts::FactLevel::New},
        {4, 5, facts::FactLevel::Learning},  {1, 2, facts::FactLevel::Mastered},  {2, 2, facts::FactLevel::Mastered},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " + " + std::to_string(c.b));
        EXPECT_EQ(FaceColour(c.a, c.b), colour(c.level));
        EXPECT_EQ(MarkOf(c.a, c.b), mark(c.level));
    }
    EXPECT_NE(FaceColour(6, 9), FaceColour(3, 8));
    EXPECT_NE(MarkOf(6, 9), MarkOf(3, 8));

    // Every pair of both records: the two cells in one colour with one mark, and the same figures.
    for (const bool known : {false, true}) {
        if (known) {
            UseRecord(*testing::KnownRecord(clock, NOW_MS));
            Open(screens::FACTS_SCREEN);
        }
        for (int a = 0; a < 10; ++a)
            for (int b = a + 1; b < 10; ++b) {
                SCOPED_TRACE(std::to_string(a) + " + " + std::to_string(b) + (known ? ", known record" : ""));
                EXPECT_EQ(FaceColour(a, b), FaceColour(b, a));
                EXPECT_EQ(MarkOf(a, b), MarkOf(b, a));
                Tap(CellPath(a, b));
                std::string figures[4];
                for (int i = 0; i < 4; ++i) figures[i] = Value(i);
                Tap(CellPath(b, a));
                for (int i = 0; i < 4; ++i) EXPECT_EQ(Value(i), figures[i]) << "column " << i;
            }
    }
}

// The line over the map: the mastered count of the hundred, then the pairs that need work, weakest first,
// each pair once, three at most.
TEST_F(FactsScreenTest, TheSummaryCountsMasteredAndNamesTheWeakestPairs) {
    UseRecord(*testing::StruggleRecord(clock, NOW_MS));
    Open(screens::FACTS_SCREEN);
    // 7 + 8 and 8 + 7 both need work, and are named once; 7 + 8 (6 of 12) is weaker than 6 + 9 (42 of 83).
    EXPECT_EQ(TextOf("Canvas/Body/Summary/Text"), "3 of 100 mastered; needs work: 7+8, 6+9");
    MultiLangList::GetInstance().ChangeLang("ru");
    Frames(1);
    EXPECT_EQ(TextOf("Canvas/Body/Summary/Text"), "Выучено 3 из 100; повторить: 7+8, 6+9");

    struct Case {
        const char* lang;
        int mastered;
        std::vector<int> weak;
        const char* text;
    };
    const Case cases[] = {
        {"en", 0, {}, "0 of 100 mastered"},
        {"en", 42, {78}, "42 of 100 mastered; needs work: 7+8"},
        {"en", 42, {78, 69, 58}, "42 of 100 mastered; needs work: 7+8, 6+9, 5+8"},
        {"en", 42, {78, 69, 58, 49, 39}, "42 of 100 mastered; needs work: 7+8, 6+9, 5+8 and 2 more"},
        {"ru", 100, {}, "Выучено 100 из 100"},
        {"ru", 7, {78, 69, 58, 49}, "Выучено 7 из 100; повторить: 7+8, 6+9, 5+8 и ещё 1"},
        {"uz", 42, {}, "Oʻzlashtirilgan: 42 / 100"},
        {"uz", 42, {78, 69, 58, 49, 39, 29}, "Oʻzlashtirilgan: 42 / 100; takrorlash: 7+8, 6+9, 5+8 va yana 3 ta"},
    };
    for (const Case& c : cases) {
        MultiLangList::GetInstance().ChangeLang(c.lang);
        FactsView view;
        view.mastered = c.mastered;
        view.needsWork = c.weak;
        EXPECT_EQ(FactsScene::SummaryText(view), c.text);
    }

    // Nothing needs work: the line on the screen says only the mastered count.
    facts::FactRecord none(clock);
    none.RecordAttempt({2, 3}, false, true, 1500, 1);
    UseRecord(none);
    MultiLangList::GetInstance().ChangeLang("en");
    Open(screens::FACTS_SCREEN);
    EXPECT_EQ(TextOf("Canvas/Body/Summary/Text"), "0 of 100 mastered");
}

// CIE L* of a colour, for telling the levels apart by brightness alone.
double Lightness(unsigned hex) {
    const auto linear = [](unsigned c) {
        const double v = static_cast<double>(c) / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const double y =
        0.2126 * linear((hex >> 16) & 0xFF) + 0.7152 * linear((hex >> 8) & 0xFF) + 0.0722 * linear(hex & 0xFF);
    return y > 0.008856 ? 116.0 * std::cbrt(y) - 16.0 : 903.3 * y;
}

// The legend shows the six levels, each in its colour with its mark and its name, all inside the window; the
// colours climb in brightness, so a child's map reads in grey too.
TEST_F(FactsScreenTest, TheLegendShowsSixLevelsApartByMarkColourAndBrightness) {
    for (const char* lang : {"en", "ru", "uz"}) {
        SCOPED_TRACE(lang);
        MultiLangList::GetInstance().ChangeLang(lang);
        Open(screens::FACTS_SCREEN);
        platform::Rect last{};
        for (int level = 0; level < FactsView::LEVELS; ++level) {
            SCOPED_TRACE(level);
            const auto l = static_cast<std::size_t>(level);
            const std::string item = "Canvas/Body/Legend/Level" + std::to_string(level);
            const std::vector<DrawCommand> swatch = DrawnBy(Get(item + "/Swatch"));
            ASSERT_EQ(swatch.size(), 1u);
            EXPECT_EQ(swatch[0].color, platform::Color::Hex(FACT_LEVEL_COLORS[l]));
            // Screen rects: the origin at the bottom left.
            const platform::Rect r = Get(item + "/Swatch")->GetComponent<platform::RectTransform>()->ScreenRect();
            EXPECT_GE(r.x, 0.0f);
            EXPECT_LE(r.x + r.w, static_cast<float>(width));
            // Reading order: along a row, then the next row below it.
            if (level > 0) {
                EXPECT_TRUE(r.x > last.x || r.y < last.y);
            }
            last = r;
            platform::Object* mark = engine->Find(item + "/Swatch/Mark");
            EXPECT_EQ(mark != nullptr, *FACT_LEVEL_MARKS[l] != '\0');
            if (mark) {
                EXPECT_EQ(DrawnBy(mark).at(0).sprite, FACT_LEVEL_MARKS[l]);
            }
            EXPECT_EQ(TextOf(item + "/Text"), MultiLangList::GetInstance().GetText(FACT_LEVEL_KEYS[l]));
            const platform::Rect text = Get(item + "/Text")->GetComponent<platform::RectTransform>()->ScreenRect();
            EXPECT_LE(text.x + text.w, static_cast<float>(width));
        }
    }
    for (int level = 1; level < FactsView::LEVELS; ++level) {
        const auto l = static_cast<std::size_t>(level);
        EXPECT_GE(Lightness(FACT_LEVEL_COLORS[l]) - Lightness(FACT_LEVEL_COLORS[l - 1]), 10.0)
            << FACT_LEVEL_KEYS[l] << " is not clearly lighter than " << FACT_LEVEL_KEYS[l - 1];
    }
}

// The screen takes in what another copy of the game saved since this one read the record: a second window
// shows the first one's answers.
TEST_F(FactsScreenTest, ItShowsAnswersAnotherCopyOfTheGameSaved) {
    Open(screens::FACTS_SCREEN);
    Tap(CellPath(3, 8));
    const std::string before = Value(0);

    // The other window: it reads the same file, plays, and saves.
    facts::FactRecord other(clock);
    other.Load(storage->PersistentDataPath() + facts::FactRecord::FILE_NAME);
    ASSERT_EQ(other.Loaded(), facts::FactRecord::LoadOutcome::Read);
    for (int i = 0; i < 3; ++i) other.RecordAttempt({3, 8}, false, i > 0, 1500, 2);
    other.SaveIfChanged();

    Open(screens::MENU_SCREEN);
    Open(screens::FACTS_SCREEN);
    Tap(CellPath(8, 3));
    EXPECT_EQ(Value(0), std::to_string(std::stoi(before) + 3));
    EXPECT_EQ(Record().Stats({3, 8}).attempts, other.Stats({3, 8}).attempts);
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
    auto chosen = [this](int seconds) {
        auto* face = Get("Canvas/Body/Threshold/Threshold" + std::to_string(seconds))->GetComponent<platform::Image>();
        return face->sprite == "chip_on";
    };
    EXPECT_TRUE(chosen(3));
    EXPECT_EQ(TextOf("Canvas/Body/Threshold/Threshold5/Text"), "5\u00A0s");
    const std::string info = "Canvas/Body/ThresholdInfo/Text";
    EXPECT_EQ(
        TextOf(info),
        "Known means right at the first try within 3 s, on separate days. 3 s suits fluent children of 8 and up.");
    for (const int seconds : {8, 5, 3}) {
        SCOPED_TRACE(seconds);
        Tap("Canvas/Body/Threshold/Threshold" + std::to_string(seconds));
        EXPECT_EQ(Record().ThresholdMs(), seconds * 1000);
        for (const int other : {3, 5, 8}) EXPECT_EQ(chosen(other), other == seconds) << other;
        // The line under the chips explains the one chosen: its seconds, and whom it suits.
        EXPECT_EQ(TextOf(info), MultiLangList::GetInstance().GetText(FactsScene::ThresholdInfoKey(seconds * 1000)));
        EXPECT_NE(TextOf(info).find(std::to_string(seconds) + " s"), std::string::npos);
        // Saved: a new run reads it back from the file.
        facts::FactRecord saved(clock);
        std::string error;
        ASSERT_TRUE(saved.FromJson(storage->files_.at(file), error)) << error;
        EXPECT_EQ(saved.ThresholdMs(), seconds * 1000);
    }
    // The unit follows the language.
    MultiLangList::GetInstance().ChangeLang("ru");
    Frames(1);
    EXPECT_EQ(TextOf("Canvas/Body/Threshold/Threshold8/Text"), "8\u00A0с");
    Tap("Canvas/Body/Threshold/Threshold5");
    EXPECT_EQ(TextOf(info),
              "Пример выучен, если в разные дни решён верно с первой попытки не дольше чем за 5 с. "
              "5 с — для детей 6–7 лет.");
    MultiLangList::GetInstance().ChangeLang("uz");
    Frames(1);
    EXPECT_NE(TextOf(info).find("6–7 yoshli"), std::string::npos);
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
        exported->answer = {c.outcome, c.outcome == platform::ExportOutcome::Failed ? "no clipboard" : ""};
        exported->items.clear();
        Tap("Canvas/Body/Buttons/ExportButton");
        ASSERT_EQ(exported->items.size(), 1u);
        EXPECT_EQ(exported->items[0].fileName, "Facts.csv");
        EXPECT_EQ(exported->items[0].text, Record().ToCsv());
        EXPECT_NE(exported->items[0].text.find("\n7,8,4,2,"), std::string::npos);
        ASSERT_NE(engine->Find("Canvas/Body/Toast"), nullptr);
        EXPECT_EQ(TextOf("Canvas/Body/Toast/Text"), c.toast);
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
