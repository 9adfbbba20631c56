/*
 * Checks that a LangItem keeps the TextLabel beside it filled with the text for its key in the
 * current language. Each test builds labels, runs frames, and changes the language through the
 * shared MultiLangList; the text follows only once a frame has run.
 */
#include <gtest/gtest.h>

#include "platform/TextLabel.h"

#include "lang/LangItem.h"
#include "lang/MultiLangList.h"
#include "support/EngineFixture.h"

namespace sumfall {
namespace {

using platform::LogLevel;
using platform::Object;
using platform::TextLabel;

class LangItemTest : public sumfall::testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        MultiLangList::ResetInstanceForTests();
    }
    // The key is set after the component is added but before any frame runs, so the first fill
    // already finds it.
    TextLabel* MakeLabel(const std::string& key) {
        Object* o = engine->CreateObject("Label");
        auto* label = o->AddComponent<TextLabel>();
        o->AddComponent<LangItem>()->id = key;
        return label;
    }
    int Errors() const {
        int n = 0;
        // The comparison adds 1 for an error line and 0 for any other.
        for (const auto& line : log->lines) n += line.first == LogLevel::Error;
        return n;
    }
};

TEST_F(LangItemTest, LabelFillsItselfAndFollowsTheLanguageByTheNextFrame) {
    TextLabel* exit = MakeLabel("exit");
    TextLabel* play = MakeLabel("play_game");
    Frames(1);
    EXPECT_EQ(exit->text, "Exit");
    EXPECT_EQ(play->text, "Play");

    MultiLangList::GetInstance().ChangeLang("ru");
    Frames(1);
    EXPECT_EQ(exit->text, "Выход");
    EXPECT_EQ(play->text, "Играть");

    // One step on from "ru" is "uz".
    MultiLangList::GetInstance().StepLang();
    Frames(1);
    EXPECT_EQ(exit->text, "Chiqish");
}

TEST_F(LangItemTest, LabelIsLeftAloneWhileTheLanguageStays) {
    TextLabel* label = MakeLabel("exit");
    Frames(1);
    // A text that no key holds: if it survives three frames, nothing was written over it.
    label->text = "set by the screen";
    Frames(3);
    EXPECT_EQ(label->text, "set by the screen") << "one comparison a frame, no refill";
}

TEST_F(LangItemTest, UnknownKeyOrLanguageEmptiesTheLabel) {
    TextLabel* unknown = MakeLabel("no_such_key");
    TextLabel* exit = MakeLabel("exit");
    Frames(1);
    EXPECT_EQ(unknown->text, "");
    MultiLangList::GetInstance().ChangeLang("de");
    Frames(1);
    EXPECT_EQ(exit->text, "");
}

TEST_F(LangItemTest, LabelStartedInAnotherLanguageShowsIt) {
    // Chosen before the label exists, so the first fill, not a later change, must pick Uzbek.
    MultiLangList::GetInstance().ChangeLang("uz");
    TextLabel* label = MakeLabel("guide");
    Frames(1);
    EXPECT_EQ(label->text, "Qoʻllanma");
}

TEST_F(LangItemTest, MissingLabelIsReportedOncePerLanguageNotEveryFrame) {
    Object* o = engine->CreateObject("Bare");
    o->AddComponent<LangItem>()->id = "exit";
    Frames(10);
    EXPECT_EQ(Errors(), 1);
    EXPECT_TRUE(log->Contains("Bare"));
    MultiLangList::GetInstance().ChangeLang("ru");
    Frames(10);
    // The log isn't cleared in between: one error for English plus one for Russian.
    EXPECT_EQ(Errors(), 2);
}

}  // namespace
}  // namespace sumfall
