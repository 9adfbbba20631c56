/*
 * Builds the tutorial guide as a tree of objects under a canvas: a veil, a panel on it, and on the
 * panel a set of pages for each of three languages. BuildGuidePanel creates the pages and files
 * them in the GuideTap lists, while BuildPage lays out one page's texts and picks the function
 * that draws its picture. Those functions compose still images from small helpers, placing them by
 * offsets from the middle of the picture area, with y growing upward. The guide and its pages are
 * left inactive, so showing one takes activating both.
 */
#include "screens/GuidePanel.h"

#include <string>

#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"
#include "platform/TextLabel.h"

#include "lang/GuideTap.h"
#include "lang/TextTable.h"
#include "screens/UiParts.h"

namespace sumfall::screens {

namespace {

using platform::Engine;
using platform::Object;
using platform::Vec2;

constexpr Vec2 CENTRE{0.5f, 0.5f};

// The sprite name doubles as the object name, so two hearts in one picture share a name and cannot
// be told apart by it.
void Sprite(Engine& e, Object* pic, const std::string& sprite, Vec2 at, float side) {
    ui::AddImage(e, pic, sprite, sprite, CENTRE, {side, side}, at)->preserveAspect = true;
}

// A wall cell as the game draws it: the frame, and the symbol over it ("?" in amber on a hidden cell).
void Cell(Engine& e, Object* pic, const std::string& symbol, Vec2 at, float side = 110) {
    const bool hidden = symbol == "?";
    platform::Image* cell = ui::AddImage(e, pic, "Cell", hidden ? "cell_hidden" : "cell", CENTRE, {side, side}, at);
    // A blank keeps its frame and gets no label.
    if (!symbol.empty() && symbol != " ")
        ui::AddLabel(e, &cell->gameObject(), "Symbol", symbol, side * 0.62f, CENTRE, {side, side}, {},
                     hidden ? ui::AMBER : ui::WHITE);
}

// A row of cells centred on y; " " is a blank cell.
void Row(Engine& e, Object* pic, const std::string& symbols, float y, float pitch = 120) {
    // Seven symbols at a pitch of 120 start at -120 * 6 / 2 = -360 and end at 360, the same places
    // Column gives.
    const float left = -pitch * static_cast<float>(symbols.size() - 1) * 0.5f;
    // Each byte becomes one cell, so the symbols must be plain ASCII.
    for (std::size_t i = 0; i < symbols.size(); ++i)
        Cell(e, pic, std::string(1, symbols[i]), {left + pitch * static_cast<float>(i), y});
}

void Bullet(Engine& e, Object* pic, const std::string& digit, Vec2 at) {
    platform::Image* b = ui::AddImage(e, pic, "Bullet", "bullet", CENTRE, {110, 110}, at);
    b->preserveAspect = true;
    ui::AddLabel(e, &b->gameObject(), "Symbol", digit, 56, CENTRE, {110, 110});
}

// A drawing of a button: it has no press handler.
void OptionButton(Engine& e, Object* pic, const std::string& digit, Vec2 at) {
    platform::Image* b = ui::AddImage(e, pic, "Option", "button", CENTRE, {140, 140}, at);
    ui::AddLabel(e, &b->gameObject(), "Symbol", digit, 80, CENTRE, {140, 140});
}

// Column x of cell i in a row of 7 with a pitch of 120.
float Column(int i) { return -360.0f + 120.0f * static_cast<float>(i); }

// Rows are padded with blanks to seven symbols so that Column fits them. The lowest row has its
// "?" at index 4, x = 120, and the launcher stands under it.
void PictureWall(Engine& e, Object* pic) {
    Sprite(e, pic, "face_calm", {0, 300}, 140);
    Row(e, pic, " 2+5=? ", 150);
    Row(e, pic, "  1+1=?", 30);
    Row(e, pic, "4+3=?  ", -90);
    Sprite(e, pic, "launcher", {Column(4), -290}, 150);
}

void PictureFire(Engine& e, Object* pic) {
    // The row above waits its turn; the lowest one, framed as in the game, is the one the shot reaches.
    Row(e, pic, "  1+1=?", 310);
    // Seven cells of 120 plus 24 leave a margin around the row. Added before the cells, the mark
    // lies behind them.
    ui::AddImage(e, pic, "RowMark", "row_mark", CENTRE, {7 * 120 + 24, 132}, {0, 180});
    Row(e, pic, "4+3=?  ", 180);
    // 7 answers 4+3, and column 4 is where that row's "?" stands.
    Bullet(e, pic, "7", {Column(4), 40});
    Sprite(e, pic, "launcher", {Column(4), -110}, 150);
    const char* digits[] = {"2", "7", "5", "9", "1"};
    // The buttons stand at x = -320, -160, 0, 160 and 320. The star below is placed by hand on the
    // second, so "7" must stay second in the list.
    for (int i = 0; i < 5; ++i) OptionButton(e, pic, digits[i], {-320.0f + 160.0f * static_cast<float>(i), -285});
    // The pressed button is ringed by a star, not told apart by colour alone.
    Sprite(e, pic, "star", {-160 + 52, -285 + 52}, 70);
}

void PictureLives(Engine& e, Object* pic) {
    Sprite(e, pic, "heart", {-130, 300}, 110);
    Sprite(e, pic, "heart", {0, 300}, 110);
    Sprite(e, pic, "heart_empty", {130, 300}, 110);
    // A wrong digit: the invader laughs.
    Cell(e, pic, "?", {-230, 140});
    Bullet(e, pic, "5", {-230, 10});
    Sprite(e, pic, "face_calm", {-80, 140}, 110);
    Sprite(e, pic, "launcher", {-230, -220}, 150);
    // A skull reaching the launcher.
    Sprite(e, pic, "skull", {230, 60}, 140);
    Sprite(e, pic, "launcher", {230, -220}, 150);
}

// The one picture with translated words in it, hence the language parameter.
void PictureRewards(Engine& e, Object* pic, const std::string& lang) {
    struct Reward {
        const char* icon;
        const char* key;
        Vec2 at;
    };
    const Reward rewards[] = {{"icon_life", "reward_life", {-220, 180}},
                              {"icon_bullet", "reward_bullet", {220, 180}},
                              {"icon_timer", "reward_timer", {-220, -190}},
                              {"icon_shield", "reward_shield", {220, 180 - 370}}};
    for (const Reward& r : rewards) {
        // The point in the table is the middle of an entry: for y = 180 the icon sits at 240 and
        // its caption at 80.
        Sprite(e, pic, r.icon, {r.at.x, r.at.y + 60}, 170);
        ui::AddLabel(e, pic, r.key, TextTable::Get(r.key, lang), 46, CENTRE, {420, 110}, {r.at.x, r.at.y - 100},
                     ui::PALE);
    }
}

void PictureWin(Engine& e, Object* pic) {
    // The bar's back without a fill stands for a life run down to nothing.
    ui::AddImage(e, pic, "LifeBar", "lifebar_back", CENTRE, {600, 75}, {0, 330});
    Sprite(e, pic, "face_rip", {0, 140}, 240);
    for (int i = -1; i <= 1; ++i) Sprite(e, pic, "star", {180.0f * static_cast<float>(i), -80}, 140);
    platform::Image* next = ui::AddImage(e, pic, "NextStage", "stage_button", CENTRE, {170, 170}, {0, -270});
    ui::AddLabel(e, &next->gameObject(), "Text", "2", 90, CENTRE, {170, 170});
    Sprite(e, &next->gameObject(), "marker_play", {70, 70}, 90);
}

Object* BuildPage(Engine& e, Object* panel, int page, const std::string& lang) {
    Object* o = e.CreateObject("Page" + std::to_string(page) + "_" + lang, panel);
    // Stretched over the panel, so the top and bottom anchors below mean the panel's own edges.
    o->AddComponent<platform::RectTransform>()->Stretch();
    const Vec2 top{0.5f, 1};
    const Vec2 pivotTop{0.5f, 1};
    // The number and the title keep under the panel's highlight, every text inside its gold line.
    ui::AddLabel(e, o, "Number", std::to_string(page) + " / " + std::to_string(TextTable::GUIDE_PAGE_COUNT), 44, top,
                 {300, 60}, {0, -170}, ui::PALE);
    ui::AddLabel(e, o, "Title", TextTable::PageTitle(page, lang), 72, top, {860, 110}, {0, -245}, ui::AMBER);
    // With the pivot at the top, the offset sets the upper edge: the picture spans 285 to 1025
    // units below the panel's top.
    Object* pic = ui::AddRect(e, o, "Picture", top, {900, 740}, {0, -285}, pivotTop);
    switch (page) {
        case 1:
            PictureWall(e, pic);
            break;
        case 2:
            PictureFire(e, pic);
            break;
        case 3:
            PictureLives(e, pic);
            break;
        case 4:
            PictureRewards(e, pic, lang);
            break;
        // Any page past the fourth lands here, so a sixth page would repeat the win picture until
        // it gets a case of its own.
        default:
            PictureWin(e, pic);
            break;
    }
    platform::TextLabel* caption =
        ui::AddLabel(e, o, "Caption", TextTable::PageText(page, lang), 54, top, {860, 320}, {0, -1180});
    caption->wrap = true;
    ui::AddLabel(e, o, "Hint", TextTable::Get("tap", lang), 42, {0.5f, 0}, {900, 70}, {0, 105}, ui::PALE);
    o->SetActive(false);
    return o;
}

}  // namespace

platform::Object* BuildGuidePanel(Engine& engine, Object& canvas) {
    Object* guide = engine.CreateObject("Guide", &canvas);
    guide->AddComponent<platform::RectTransform>()->Stretch();
    // A dim veil over the screen beneath; it takes every press so nothing behind the guide reacts.
    auto* veil = guide->AddComponent<platform::Image>();
    veil->color = platform::Color::Hex(0x050A1C, 0.88f);
    auto* tap = guide->AddComponent<GuideTap>();

    Object* panel = &ui::AddImage(engine, guide, "Panel", "panel", {0.5f, 0.5f}, {1000, 1520})->gameObject();
    for (const char* lang : {"en", "ru", "uz"}) {
        // A reference to GuideTap's own list, so the pages go straight into it. Any other language
        // code falls through to the English list, so a new language needs a branch here as well as
        // an entry in the loop.
        auto& set = std::string(lang) == "ru"   ? tap->textureRu
                    : std::string(lang) == "uz" ? tap->textureUz
                                                : tap->textureEn;
        // Pages are added in order, so in a list that starts empty page n sits at index n - 1.
        for (int page = 1; page <= TextTable::GUIDE_PAGE_COUNT; ++page)
            set.emplace_back(BuildPage(engine, panel, page, lang));
    }
    guide->SetActive(false);
    return guide;
}

}  // namespace sumfall::screens
