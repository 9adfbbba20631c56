// The rule that only the lowest row can be hit, as the game teaches it: the row's mark, the stopped shot's spark,
// clink and note, and the effects and floating scores that keep clear of that row. All on the real game screen,
// played through pointer events.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"

#include "autoplay/AutoplayBot.h"
#include "controls/GameScreenFixture.h"
#include "lang/TextTable.h"
#include "scene/BlockedShotHint.h"

namespace sumfall::testing {
namespace {

using platform::DrawCommand;
using platform::Rect;

bool Overlap(const Rect& a, const Rect& b, float slack = 0.5f) {
    return a.x + slack < b.x + b.w && b.x + slack < a.x + a.w && a.y + slack < b.y + b.h && b.y + slack < a.y + a.h;
}

// The name of the effect a draw command belongs to, or "" when it is not one of the short-lived effects.
std::string EffectOf(const DrawCommand& c) {
    static const std::set<std::string> effects = {"Explosion",      "Ricochet",       "Spark",
                                                  "FloatingText",   "FloatingLife",   "FloatingBullet",
                                                  "FloatingFreeze", "FloatingShield", "BlockedShotHint"};
    for (const platform::Object* o = c.source; o; o = o->parent())
        if (effects.count(o->name())) return o->name();
    return "";
}

class LowestRowTest : public GameScreenFixture {
protected:
    std::vector<platform::Object*> Rows() { return TheWall().Rows(); }
    platform::Vec2 WindowOf(platform::Vec3 world) {
        const platform::Vec3 s = engine->MainCamera()->WorldToScreen(world);
        return engine->ScreenToWindow({s.x, s.y});
    }
    // Lets the quick entry bring the wall down to where it is played.
    void FillWall() {
        for (int i = 0; i < 600; ++i) {
            const float y = engine->MainCamera()->WorldToViewport(Rows().front()->position()).y;
            if (y < Wall::QUICK_ENTRY_HEIGHT) return;
            Frames(1);
        }
    }
    // A finger on the drag surface under a world column, then lifted.
    void DragUnder(float worldX) {
        const platform::Vec2 at = WindowOf({worldX, Launcher()->position().y, 0.0f});
        Pointer(Type::PointerDown, 3, at.x, at.y);
        Frames(1);
        Pointer(Type::PointerUp, 3, at.x, at.y);
        Frames(2);
    }
    // Fires a digit from the first option at the column under the launcher.
    void Fire(char16_t digit) {
        Show(0, digit);
        Tap(0);
        UntilBulletsAreGone();
    }
    std::vector<Target*> LowestTargets() {
        std::vector<Target*> out;
        for (auto& ref : Rows().front()->GetComponent<TargetsRow>()->targets)
            out.push_back(ref->GetComponent<Target>());
        return out;
    }
    // The last blank (shown, empty) cell of the lowest row, or null.
    Target* BlankOfLowestRow() {
        Target* blank = nullptr;
        for (Target* t : LowestTargets())
            if (t->isDisplayed && t->symbol == u' ') blank = t;
        return blank;
    }
    std::vector<const DrawCommand*> Drawn(const std::string& sprite) {
        std::vector<const DrawCommand*> out;
        for (const DrawCommand& c : backend->last().commands)
            if (c.sprite == sprite) out.push_back(&c);
        return out;
    }
    int Played(const std::string& clip) const {
        int n = 0;
        for (const auto& s : backend->played) n += s.clip == clip;
        return n;
    }
    BlockedShotHint& Hint() { return *TheScene().blockedShotHint; }
    // The window rects of the lowest row's digits, operators and "?", and the index of the last one drawn.
    std::vector<Rect> LowestGlyphs(std::size_t* lastDrawn) {
        std::set<const platform::Object*> glyphs;
        if (!Rows().empty())
            for (Target* t : LowestTargets())
                if (t && (!t->isDisplayed || t->symbol != u' ')) glyphs.insert(t->gameObject().Find("Symbol"));
        std::vector<Rect> out;
        const auto& cmds = backend->last().commands;
        for (std::size_t i = 0; i < cmds.size(); ++i)
            if (glyphs.count(cmds[i].source)) {
                out.push_back(cmds[i].rect);
                *lastDrawn = i;
            }
        return out;
    }
};

TEST_F(LowestRowTest, TheMarkIsOnTheLowestRowAndMovesUpWhenThatRowIsCleared) {
    Play(1);
    FillWall();
    ASSERT_GE(Rows().size(), 2u);
    auto markIsOn = [&](platform::Object* row) {
        const auto marks = Drawn("row_mark");
        if (marks.size() != 1) return false;
        const platform::Vec2 centre = WindowOf(row->position());
        const Rect& r = marks.front()->rect;
        const auto& cells = row->GetComponent<TargetsRow>()->targets;
        const float left = WindowOf(cells.front()->position()).x, right = WindowOf(cells.back()->position()).x;
        // Centred on the row and reaching past its 15 cells.
        return std::abs(r.y + r.h / 2 - centre.y) < 1.0f && r.x < left && r.x + r.w > right;
    };
    platform::Object* lowest = Rows().front();
    platform::Object* next = Rows()[1];
    EXPECT_TRUE(markIsOn(lowest));

    // Answer every "?" of the lowest row with its digit, aimed and fired by finger.
    for (int guard = 0; guard < 5 && Rows().front() == lowest; ++guard) {
        Target* hidden = HiddenTarget();
        if (!hidden) break;
        DragUnder(hidden->gameObject().position().x);
        Fire(hidden->symbol);
    }
    Frames(2);
    ASSERT_FALSE(Rows().empty());
    ASSERT_EQ(Rows().front(), next) << "the lowest row was not cleared";
    EXPECT_TRUE(markIsOn(next));
}

TEST_F(LowestRowTest, AShotStoppedByABlankCellSparksClinksAndExplainsItselfThreeTimesARun) {
    auto blockedShots = [&](int shots) {
        FillWall();
        Target* blank = BlankOfLowestRow();
        ASSERT_NE(blank, nullptr);
        DragUnder(blank->gameObject().position().x);
        const std::string note = TextTable::Get("blocked_shot", "en");
        for (int shot = 1; shot <= shots; ++shot) {
            SCOPED_TRACE("shot " + std::to_string(shot));
            const int lives = Game::GetInstance().userLifeCount;
            const int clinks = Played("clink");
            const int timesBefore = Hint().TimesShown();
            Show(0, u'5');
            Tap(0);
            bool sparked = false, noted = false;
            for (int i = 0; i < 120 && (Bullets() || i < 3); ++i) {
                Frames(1);
                for (const DrawCommand* s : Drawn("spark")) {
                    sparked = true;
                    // Inside the blank cell: it covers no digit or "?" of the row.
                    std::size_t last = 0;
                    for (const Rect& glyph : LowestGlyphs(&last)) EXPECT_FALSE(Overlap(s->rect, glyph));
                }
                noted = noted || backend->Shows(note);
            }
            EXPECT_TRUE(sparked);
            EXPECT_EQ(Played("clink"), clinks + 1);
            EXPECT_EQ(Game::GetInstance().userLifeCount, lives);
            EXPECT_EQ(noted, shot <= BlockedShotHint::TIMES_A_RUN);
            EXPECT_EQ(Hint().TimesShown(), std::min(shot, BlockedShotHint::TIMES_A_RUN));
            if (timesBefore < BlockedShotHint::TIMES_A_RUN) {
                // The note sits under the lowest row, never over it, and goes by itself.
                const auto& cmds = backend->last().commands;
                std::size_t last = 0;
                const std::vector<Rect> glyphs = LowestGlyphs(&last);
                for (const DrawCommand& c : cmds) {
                    if (EffectOf(c) != "BlockedShotHint") continue;
                    for (const Rect& g : glyphs) EXPECT_FALSE(Overlap(c.rect, g));
                }
                Seconds(BlockedShotHint::SECONDS + 0.1f);
                EXPECT_FALSE(backend->Shows(note));
            }
        }
    };
    Play(1);
    blockedShots(4);
    // The next run of the stage starts counting again.
    Play(1);
    blockedShots(1);
}

TEST_F(LowestRowTest, OverBotPlayedStagesNoEffectCoversTheLowestRowAndFloatingScoresStayApart) {
    for (const int stage : {1, 8}) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        Game::ResetInstanceForTests();
        platform::Services::Get().random().Seed(11);
        Play(stage);
        int scoresSeen = 0, effectsOverTheWall = 0;
        for (int frame = 0; frame < 2400 && !TheScene().IsOver(); ++frame) {
            InstallAutoplay(*engine, {static_cast<std::uint64_t>(stage), false, {}});
            Frames(1);
            std::size_t lastGlyph = 0;
            const std::vector<Rect> glyphs = LowestGlyphs(&lastGlyph);
            const auto& cmds = backend->last().commands;
            std::vector<Rect> floating;
            for (std::size_t i = 0; i < cmds.size(); ++i) {
                const std::string effect = EffectOf(cmds[i]);
                if (effect.empty() || cmds[i].color.a <= 0.05f) continue;
                // Drawn before the row's symbols, an effect is under them and hides nothing.
                if (i > lastGlyph && !glyphs.empty()) {
                    ++effectsOverTheWall;
                    for (const Rect& g : glyphs)
                        ASSERT_FALSE(Overlap(cmds[i].rect, g))
                            << effect << " covers a cell of the lowest row at frame " << frame;
                }
                if (effect.rfind("Floating", 0) == 0) {
                    if (effect == "FloatingText") ++scoresSeen;
                    for (const Rect& other : floating)
                        ASSERT_FALSE(Overlap(cmds[i].rect, other)) << effect << " lies on another at frame " << frame;
                    floating.push_back(cmds[i].rect);
                }
            }
        }
        EXPECT_GT(scoresSeen, 0);
        EXPECT_GT(effectsOverTheWall, 0);
        EXPECT_EQ(engine->GuardedExceptions(), 0);
    }
}

TEST_F(LowestRowTest, AFloatingScoreStopsUnderALowRowInsteadOfRisingOverIt) {
    // A row with two "?" keeps standing after the first answer, just above the loss line.
    for (const int stage : {16, 12, 8, 4}) {
        Play(stage);
        FillWall();
        int hidden = 0;
        for (Target* t : LowestTargets()) hidden += !t->isDisplayed;
        if (hidden >= 2) break;
    }
    platform::Object* row = Rows().front();
    const float down = engine->MainCamera()->ViewportToWorld({0, Wall::LOSS_HEIGHT + 0.02f, 0}).y - row->position().y;
    for (platform::Object* r : Rows()) {
        const platform::Vec3 p = r->position();
        r->SetPosition({p.x, p.y + down, p.z});
    }
    Target* first = HiddenTarget();
    ASSERT_NE(first, nullptr);
    DragUnder(first->gameObject().position().x);
    Fire(first->symbol);
    ASSERT_EQ(Rows().front(), row) << "the row needs a second \"?\"";
    bool floated = false;
    for (int frame = 0; frame < 120; ++frame) {
        Frames(1);
        std::size_t last = 0;
        const std::vector<Rect> glyphs = LowestGlyphs(&last);
        for (const DrawCommand& c : backend->last().commands) {
            if (EffectOf(c) != "FloatingText" || c.color.a <= 0.05f) continue;
            floated = true;
            for (const Rect& g : glyphs) ASSERT_FALSE(Overlap(c.rect, g)) << "at frame " << frame;
        }
    }
    EXPECT_TRUE(floated);
}

// The label's lines as drawn this frame: none shrunk below the label's least size, all inside its box.
void ExpectFits(const platform::DrawList& list, const platform::TextLabel& label, std::size_t maxLines) {
    const auto* rect = label.gameObject().GetComponent<platform::RectTransform>();
    const float least = label.minFontSize * rect->PixelScale().y;
    const Rect s = rect->ScreenRect();
    // The box in window pixels (y down), as the commands are.
    const Rect box{list.viewport.x + s.x, list.viewport.y + list.viewport.h - s.y - s.h, s.w, s.h};
    std::size_t lines = 0;
    for (const DrawCommand& c : list.commands) {
        if (c.source != &label.gameObject() || c.kind != DrawCommand::Kind::Text) continue;
        ++lines;
        EXPECT_GE(c.fontPx, least - 0.01f) << "shrunk too far: \"" << c.text << "\"";
        EXPECT_GE(c.rect.x, box.x - 0.5f) << c.text;
        EXPECT_LE(c.rect.x + c.rect.w, box.x + box.w + 0.5f) << c.text;
        EXPECT_GE(c.rect.y, box.y - 0.5f) << c.text;
        EXPECT_LE(c.rect.y + c.rect.h, box.y + box.h + 0.5f) << c.text;
    }
    EXPECT_GE(lines, 1u);
    EXPECT_LE(lines, maxLines);
}

TEST_F(LowestRowTest, TheNoteAndTheGuidesFiringPageFitTheirBoxesInEveryLanguageOnPhones) {
    struct Size {
        int w, h;
    };
    for (const Size size : {Size{540, 960}, Size{1080, 2340}}) {
        backend->Resize(size.w, size.h);
        for (const char* lang : {"en", "ru", "uz"}) {
            SCOPED_TRACE(std::string(lang) + " at " + std::to_string(size.w) + "x" + std::to_string(size.h));
            MultiLangList::GetInstance().ChangeLang(lang);
            Play(1);
            FillWall();
            Target* blank = BlankOfLowestRow();
            ASSERT_NE(blank, nullptr);
            DragUnder(blank->gameObject().position().x);
            Show(0, u'5');
            Tap(0);
            const std::string note = TextTable::Get("blocked_shot", lang);
            for (int i = 0; i < 120 && !backend->Shows(note); ++i) Frames(1);
            ASSERT_TRUE(backend->Shows(note));
            ExpectFits(backend->last(),
                       *TheScene().blockedShotHint->gameObject().GetComponentInChildren<platform::TextLabel>(), 1);

            // The guide, opened from the game, turned to its firing page.
            const platform::Vec2 button = CentreOf(engine->Find("Canvas/GuideButton"));
            Pointer(Type::PointerDown, 4, button.x, button.y);
            Frames(1);
            Pointer(Type::PointerUp, 4, button.x, button.y);
            Frames(2);
            Pointer(Type::PointerDown, 4, size.w / 2.0f, size.h / 2.0f);
            Frames(1);
            Pointer(Type::PointerUp, 4, size.w / 2.0f, size.h / 2.0f);
            Frames(2);
            platform::Object* caption = engine->Find("Canvas/Guide/Panel/Page2_" + std::string(lang) + "/Caption");
            ASSERT_NE(caption, nullptr) << "the firing page is not on show";
            ExpectFits(backend->last(), *caption->GetComponent<platform::TextLabel>(), 5);
        }
    }
}

}  // namespace
}  // namespace sumfall::testing
