/*
 * Drives a GuideTap component through real pointer input and checks which page it leaves on show.
 * The fixture builds an inactive guide rectangle holding an Image and the GuideTap. A test fills
 * the page lists, activates the guide with Open and then alternates Press with Shown, which reads
 * the page from the active flags of the guide's children. The language comes from the shared
 * MultiLangList instance, so it is reset around each test. The last test needs no engine and
 * checks the guide's wording in TextTable.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/ObjectRef.h"

#include "lang/GuideTap.h"
#include "lang/MultiLangList.h"
#include "lang/TextTable.h"
#include "support/EngineFixture.h"

namespace sumfall {
namespace {

using platform::Object;
using platform::ObjectRef;

// A guide covering the canvas with pages per language; pressing it anywhere turns the page.
class GuideTapTest : public sumfall::testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        MultiLangList::ResetInstanceForTests();
        Object* canvas = MakeCanvas();
        guide = MakeRect(canvas, "Guide", 0, 0, 1080, 1920);
        guide->AddComponent<platform::Image>();
        tap = guide->AddComponent<GuideTap>();
        // Left inactive so that a test can fill the page lists before the first frame in which the
        // guide is active.
        guide->SetActive(false);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        MultiLangList::ResetInstanceForTests();
    }
    // Makes n inactive children of the guide, named by language and index: Pages("en", 3) gives
    // en0, en1 and en2. The names are what Shown reports, so they must differ between sets.
    std::vector<ObjectRef> Pages(const std::string& lang, int n) {
        std::vector<ObjectRef> pages;
        for (int i = 0; i < n; ++i) {
            Object* page = engine->CreateObject(lang + std::to_string(i), guide);
            page->SetActive(false);
            pages.emplace_back(page);
        }
        return pages;
    }
    // The page on show, as "<lang><index>", or "" when none is.
    std::string Shown() const {
        // Names of all active children are joined, so two pages left on together read as "en0en1"
        // and fail the comparison. An inactive guide gives "closed", whatever its children's own
        // flags say.
        std::string shown;
        for (Object* child : guide->children())
            if (child->activeSelf()) shown += child->name();
        return guide->activeSelf() ? shown : "closed";
    }
    void Open() {
        guide->SetActive(true);
        Frames(1);
    }
    void Press() {
        // Down and up each get a frame of their own, so the engine handles them as two steps of
        // one press.
        Pointer(platform::InputEvent::Type::PointerDown, 0, 270, 480);
        Frames(1);
        Pointer(platform::InputEvent::Type::PointerUp, 0, 270, 480);
        Frames(1);
    }

    Object* guide = nullptr;
    GuideTap* tap = nullptr;
};

TEST_F(GuideTapTest, PagesTurnOnePressAtATimeAndTheLastPressClosesTheGuide) {
    tap->textureEn = Pages("en", 3);
    // The second round shows that closing rewinds the guide: it must open at en0 again, not at the
    // page it closed on.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        Open();
        EXPECT_EQ(Shown(), "en0");
        Press();
        EXPECT_EQ(Shown(), "en1");
        Press();
        EXPECT_EQ(Shown(), "en2");
        Press();
        EXPECT_EQ(Shown(), "closed");
        EXPECT_EQ(tap->Current(), 0);
    }
}

TEST_F(GuideTapTest, CurrentLanguagePicksThePageSetAndAnyOtherCodeGetsEnglish) {
    tap->textureEn = Pages("en", 2);
    tap->textureRu = Pages("ru", 3);
    tap->textureUz = Pages("uz", 1);
    // Entry i of a list is what must be on show after i presses. "de" has no page list, so it
    // expects the English one.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"en", {"en0", "en1", "closed"}},
        {"ru", {"ru0", "ru1", "ru2", "closed"}},
        {"uz", {"uz0", "closed"}},
        {"de", {"en0", "en1", "closed"}},
    };
    for (const auto& [lang, shown] : cases) {
        SCOPED_TRACE(lang);
        MultiLangList::GetInstance().ChangeLang(lang);
        Open();
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(Shown(), shown[i]) << "after " << i << " presses";
            // No press follows "closed", so the next language starts from a closed guide that Open
            // activates again.
            if (shown[i] != "closed") Press();
        }
    }
}

TEST_F(GuideTapTest, EmptyPageSetLeavesThePanelAsItIsAndTheFirstPressCloses) {
    // This child is active and belongs to no page list, so its name in Shown proves that opening
    // hid nothing.
    engine->CreateObject("picture", guide);
    Open();
    EXPECT_EQ(Shown(), "picture");
    Press();
    EXPECT_EQ(Shown(), "closed");
}

TEST(GuideTextTest, EveryPageHasATitleAndCaptionInEachLanguage) {
    std::vector<std::string> keys = {"tap", "reward_life", "reward_bullet", "reward_timer", "reward_shield"};
    for (const char* lang : {"en", "ru", "uz"})
        for (int page = 1; page <= TextTable::GUIDE_PAGE_COUNT; ++page) {
            EXPECT_FALSE(TextTable::PageTitle(page, lang).empty()) << lang << page;
            EXPECT_FALSE(TextTable::PageText(page, lang).empty()) << lang << page;
            // Page keys don't depend on the language, so one pass of the three is enough to
            // collect them.
            if (std::string(lang) == "en") {
                keys.push_back("page" + std::to_string(page) + "_title");
                keys.push_back("page" + std::to_string(page) + "_text");
            }
        }
    for (const std::string& key : keys)
        EXPECT_EQ(TextTable::Get(key, "uz").find('`'), std::string::npos) << key << ": oʻ and gʻ take U+02BB";
    EXPECT_EQ(TextTable::Get("tap", "de"), "");
}

}  // namespace
}  // namespace sumfall
