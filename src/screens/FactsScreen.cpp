/*
 * Lays out the screen that shows how well the player knows the sums of two digits, as a single
 * column of parts on a fixed-size body. BuildFactsScreen takes the data and the button actions
 * from the player's record, and BuildFactsScreenFrom builds the same screen from a view and hooks
 * handed to it. The static parts are filled in here, while whatever changes with a tap, a
 * threshold or a message is stored as a pointer in the FactsScene component, which the builders
 * share. That component must hold its view before the parts are built, because the chart is drawn
 * from it once. Presses travel back through button listeners to the FactsScene, which holds the
 * hooks.
 */
#include "screens/FactsScreen.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"
#include "platform/TextLabel.h"

#include "facts/FactRecord.h"
#include "game/Game.h"
#include "game/ScreenNames.h"
#include "menus/FactsScene.h"
#include "menus/Toast.h"
#include "screens/UiParts.h"

namespace sumfall::screens {

using platform::Object;
using platform::Vec2;

namespace {

// The body's parts, from its top, in canvas units; the body hangs under the title and is centred in what is left,
// so taller phones only widen the margins.
constexpr float BODY_W = 1080, BODY_H = 1690;
// The parts stack without overlap, so changing one height means moving the tops below it. The map,
// for example, ends at 60 + 40 + 10 * 68 = 780, just above the legend at 784, and the buttons end
// at 1566 + 120 = 1686 within the body's 1690.
constexpr float SUMMARY_TOP = 0, SUMMARY_H = 58;
constexpr float MAP_TOP = 60, HEADER = 40, CELL = 68, LABEL_W = 50;
constexpr float LEGEND_TOP = 784, LEGEND_ROW = 46;
constexpr float DETAIL_TOP = 882, DETAIL_H = 188;
constexpr float CHART_TOP = 1076, CHART_W = 1000, CHART_H = 300;
constexpr float THRESHOLD_TOP = 1380, THRESHOLD_H = 90;
constexpr float INFO_TOP = 1470, INFO_H = 88;
constexpr float BUTTONS_TOP = 1566, BUTTONS_H = 120;

// The chart's bands, from its top.
constexpr float BARS_TOP = 92, BARS_H = 104, BAR_W = 40, AXIS_W = 84;
// These three text rows follow the bars, which end at 92 + 104 = 196. With 34 units each they
// start at 198, 232 and 266 and end at 300, exactly CHART_H, so there is no room for a fourth.
constexpr float COUNT_TOP = 198, TIME_TOP = 232, DAY_TOP = 266, LABEL_ROW = 34;

// The bars and their legend entry share BAR, so the key keeps matching the chart. DIM is for what
// should recede: the baseline and the day numbers before the last one.
constexpr unsigned BAR = 0x6F8CF0;
constexpr unsigned DIM = 0x8C98C8;

// A child pinned by its top edge: x from the parent's centre, top from the parent's top.
Object* Top(platform::Engine& engine, Object* parent, const std::string& name, float x, float top, Vec2 size) {
    // Anchor and pivot are both the top centre and the y axis points up, so the distance down is
    // negated. A part with top 60 gets the offset -60 and its upper edge lies 60 units under the
    // parent's.
    return ui::AddRect(engine, parent, name, {0.5f, 1}, size, {x, -top}, {0.5f, 1});
}
// A child placed by its centre from the parent's top-left corner.
Vec2 FromTopLeft(float x, float y) { return {x, -y}; }

// A one-line label that shrinks instead of wrapping. The lower limit is 24, or the font size
// itself when that is smaller, so the minimum never exceeds the starting size. Callers that need
// another limit set minFontSize afterwards.
platform::TextLabel* Label(platform::Engine& engine, Object* parent, const std::string& name, const std::string& text,
                           float font, Vec2 anchor, Vec2 size, Vec2 offset, unsigned color = ui::WHITE) {
    platform::TextLabel* label = ui::AddLabel(engine, parent, name, text, font, anchor, size, offset, color);
    label->wrap = false;
    label->minFontSize = std::min(font, 24.0f);
    return label;
}

// The day of the month of a day number, for the chart's columns.
int DayOfMonth(int day) {
    // The day number counts from 1 January 1970, the epoch of sys_days: day 0 gives 1, day 30
    // gives 31, and day 31 is 1 February and gives 1 again.
    const std::chrono::sys_days d{std::chrono::days{day}};
    return static_cast<int>(static_cast<unsigned>(std::chrono::year_month_day{d}.day()));
}

// Only creates the label, with empty text; the scene keeps the pointer through which the line can
// be written.
void BuildSummary(platform::Engine& engine, Object* body, FactsScene* scene) {
    // One line, shrunk to fit: a wrapped list of sums would break a sum from its fellows.
    platform::TextLabel* summary =
        ui::AddLabel(engine, Top(engine, body, "Summary", 0, SUMMARY_TOP, {BODY_W - 40, SUMMARY_H}), "Text", "", 36,
                     {0.5f, 0.5f}, {BODY_W - 40, SUMMARY_H}, {});
    summary->wrap = false;
    summary->minFontSize = 24;
    scene->summary = summary;
}

// Builds the 10 by 10 grid with the first addend down the side and the second across the top. The
// hundred faces and marks get neither colour nor sprite here; they are stored in the scene in the
// same order, ready to be painted.
void BuildMap(platform::Engine& engine, Object* body, FactsScene* scene) {
    Object* map = Top(engine, body, "Map", 0, MAP_TOP, {LABEL_W + 10 * CELL, HEADER + 10 * CELL});
    const Vec2 corner{0, 1};
    Label(engine, map, "Plus", "+", 40, corner, {LABEL_W, HEADER}, FromTopLeft(LABEL_W / 2, HEADER / 2), ui::AMBER);
    for (int i = 0; i < 10; ++i) {
        // Half a cell is added because children are placed by their centres: column 0 is centred
        // at 50 + 34 = 84, column 9 at 50 + 646 = 696.
        const float across = LABEL_W + CELL * (static_cast<float>(i) + 0.5f);
        const float down = HEADER + CELL * (static_cast<float>(i) + 0.5f);
        Label(engine, map, "B" + std::to_string(i), std::to_string(i), 40, corner, {CELL, HEADER},
              FromTopLeft(across, HEADER / 2), ui::PALE);
        Label(engine, map, "A" + std::to_string(i), std::to_string(i), 40, corner, {LABEL_W, CELL},
              FromTopLeft(LABEL_W / 2, down), ui::PALE);
    }
    for (int a = 0; a < 10; ++a)
        for (int b = 0; b < 10; ++b) {
            // Row-major index, which ties a face and its mark to their pair: 7 + 8 is at 78 and 8
            // + 7 at 87. Code that reads cellFaces or cellMarks has to use the same formula.
            const std::size_t i = static_cast<std::size_t>(a) * 10 + static_cast<std::size_t>(b);
            const Vec2 at = FromTopLeft(LABEL_W + CELL * (static_cast<float>(b) + 0.5f),
                                        HEADER + CELL * (static_cast<float>(a) + 0.5f));
            platform::Image* face = ui::AddImage(engine, map, "Cell" + std::to_string(a) + std::to_string(b), "",
                                                 corner, {CELL - 6, CELL - 6}, at);
            // The face has to be a raycast target for the button on it to receive presses.
            face->raycastTarget = true;
            auto* press = face->gameObject().AddComponent<platform::Button>();
            press->AddListener([e = &engine] { e->PlaySound("click"); });
            // The listener holds a ComponentRef rather than the bare pointer and checks it on each
            // press, so a press that comes when the scene component is gone does nothing. The pair
            // is captured by value, since the loop variables do not outlive the loop.
            press->AddListener([ref = platform::ComponentRef<FactsScene>(scene), a, b] {
                if (FactsScene* s = ref.get()) s->SelectCell(a, b);
            });
            platform::Image* mark =
                ui::AddImage(engine, &face->gameObject(), "Mark", "", {0.5f, 0.5f}, {CELL * 0.6f, CELL * 0.6f});
            mark->preserveAspect = true;
            scene->cellFaces[i] = face;
            scene->cellMarks[i] = mark;
        }
    // The turnaround's ring first, so the tapped cell's is drawn over it where they meet.
    platform::Image* turned = ui::AddImage(engine, map, "Turned", "cell_frame", corner, {CELL + 8, CELL + 8});
    // Both rings start hidden and are not placed on a cell here, so they need a position before
    // they are activated. At CELL + 8 = 76 units they reach 7 units beyond each side of a 62-unit
    // face.
    turned->gameObject().SetActive(false);
    scene->selectionTurned = &turned->gameObject();
    platform::Image* frame = ui::AddImage(engine, map, "Selection", "cell_frame", corner, {CELL + 8, CELL + 8});
    frame->gameObject().SetActive(false);
    scene->selection = &frame->gameObject();
}

// Needs no scene, since nothing in it changes after it is built. It takes its colours, marks and
// names from the FACT_LEVEL tables, which must have an entry for each of the FactsView::LEVELS
// levels.
void BuildLegend(platform::Engine& engine, Object* body) {
    Object* legend = Top(engine, body, "Legend", 0, LEGEND_TOP, {BODY_W - 40, 2 * LEGEND_ROW});
    // Three a row, weakest first, read as the map's colours climb.
    constexpr int PER_ROW = (FactsView::LEVELS + 1) / 2;
    // Rounding PER_ROW up keeps an odd number of levels within the two rows that the legend's
    // height allows. With six levels it is (6 + 1) / 2 = 3, so level 4 goes to row 1, column 1.
    for (int level = 0; level < FactsView::LEVELS; ++level) {
        const int row = level / PER_ROW, column = level % PER_ROW;
        const float slot = (BODY_W - 40) / PER_ROW;
        // Centres the columns on the legend's middle: with three per row the slot is 1040 / 3,
        // about 347, and the columns stand at -347, 0 and 347.
        const float x = slot * (static_cast<float>(column) - static_cast<float>(PER_ROW - 1) / 2);
        Object* item = Top(engine, legend, std::string("Level") + std::to_string(level), x,
                           LEGEND_ROW * static_cast<float>(row), {slot, LEGEND_ROW});
        const auto l = static_cast<std::size_t>(level);
        platform::Image* swatch = ui::AddImage(engine, item, "Swatch", "", {0, 0.5f}, {40, 40}, {10, 0}, {0, 0.5f});
        swatch->color = platform::Color::Hex(FACT_LEVEL_COLORS[l]);
        // An empty name means the level has no mark and shows only its colour. The first character
        // is read directly, so a table entry may be empty but not null.
        if (*FACT_LEVEL_MARKS[l])
            ui::AddImage(engine, &swatch->gameObject(), "Mark", FACT_LEVEL_MARKS[l], {0.5f, 0.5f}, {26, 26})
                ->preserveAspect = true;
        platform::TextLabel* text =
            ui::AddLangLabel(engine, item, "Text", FACT_LEVEL_KEYS[l], 34, {0, 0.5f}, {slot - 64, LEGEND_ROW}, {60, 0});
        // The pivot moves to the left edge so that the offset of 60 says where the text begins,
        // whatever its width. The swatch ends at 10 + 40 = 50, which leaves a gap of 10.
        text->gameObject().GetComponent<platform::RectTransform>()->pivot = {0, 0.5f};
        text->align = platform::TextLabel::Align::Left;
        text->wrap = false;
        text->minFontSize = 24;
    }
}

// The hint and the title with its numbers occupy the same area of the panel. Nothing is hidden
// here: the scene receives all of them and has to show one or the other.
void BuildDetail(platform::Engine& engine, Object* body, FactsScene* scene) {
    platform::Image* panel = ui::AddImage(engine, body, "Detail", "panel_wide", {0.5f, 1}, {BODY_W - 40, DETAIL_H},
                                          {0, -DETAIL_TOP}, {0.5f, 1});
    Object* p = &panel->gameObject();
    platform::TextLabel* hint = ui::AddLangLabel(engine, p, "Hint", "facts_hint", 44, {0.5f, 0.5f},
                                                 {BODY_W - 170, DETAIL_H - 50}, {}, ui::PALE);
    hint->minFontSize = 30;
    scene->hint = hint;
    // "7 + 8 and 8 + 7 = 15 · Needs work" is long: it may shrink further than the numbers under it.
    platform::TextLabel* title = Label(engine, p, "Title", "", 48, {0.5f, 1}, {BODY_W - 190, 60}, {0, -46}, ui::AMBER);
    title->minFontSize = 32;
    scene->detailTitle = title;
    Object* numbers = ui::AddRect(engine, p, "Numbers", {0.5f, 0}, {920, 106}, {0, 68});
    scene->detailNumbers = numbers;
    // The order of the keys is also the order of detailValues: attempts, right, time, seen.
    // Reordering one without the other would put values under the wrong names.
    const char* keys[4] = {"fact_attempts", "fact_right", "fact_time", "fact_seen"};
    // "Birinchi urinishda" and "3 дня назад" are the longest name and value.
    const float widths[4] = {150, 290, 210, 270};
    // Runs along the row as the left edge of the next column: 0, 150, 440, 650. The widths add up
    // to 920, the width of the row, so widening one column means narrowing another.
    float left = 0;
    for (int i = 0; i < 4; ++i) {
        const float w = widths[i];
        Object* col = ui::AddRect(engine, numbers, std::string("Column") + std::to_string(i), {0, 0.5f}, {w, 106},
                                  {left + w / 2, 0});
        platform::TextLabel* name =
            ui::AddLangLabel(engine, col, "Name", keys[i], 28, {0.5f, 1}, {w - 10, 42}, {0, -21}, ui::PALE);
        name->wrap = false;
        name->minFontSize = 22;
        scene->detailValues[static_cast<std::size_t>(i)] =
            Label(engine, col, "Value", "", 46, {0.5f, 0}, {w - 10, 58}, {0, 31});
        left += w;
    }
}

// Draws the bars, counts, day numbers and accuracy line once from the scene's view, so the view
// must be set beforehand and later changes to it do not reach them. Only the time labels are left
// empty and handed to the scene.
void BuildChart(platform::Engine& engine, Object* body, FactsScene* scene) {
    const FactsView& view = scene->view;
    Object* chart = Top(engine, body, "Chart", 0, CHART_TOP, {CHART_W, CHART_H});
    const Vec2 corner{0, 1};
    ui::AddLangLabel(engine, chart, "Title", "facts_days", 44, {0.5f, 1}, {CHART_W, 56}, {0, -16})->wrap = false;

    // The legend: the bars' colour, the line's colour, the times' colour.
    Object* legend = Top(engine, chart, "Legend", 0, 46, {CHART_W, 40});
    struct Key {
        const char* key;
        const char* swatch;
        unsigned color;
    };
    // An empty swatch name and a null one differ: the empty one gives a plain coloured square, the
    // null one no swatch at all, and the text then starts at the left edge instead of at 40.
    const Key keys[3] = {
        {"facts_rows", "", BAR}, {"facts_accuracy", "mark_dot", ui::AMBER}, {"facts_times", nullptr, ui::PALE}};
    for (int i = 0; i < 3; ++i) {
        const float slot = CHART_W / 3;
        Object* item = ui::AddRect(engine, legend, std::string("Key") + std::to_string(i), {0, 0.5f}, {slot, 40},
                                   {slot * (static_cast<float>(i) + 0.5f), 0});
        float textLeft = 0;
        if (keys[i].swatch) {
            platform::Image* s =
                ui::AddImage(engine, item, "Swatch", keys[i].swatch, {0, 0.5f}, {28, 28}, {4, 0}, {0, 0.5f});
            s->color = platform::Color::Hex(keys[i].color);
            textLeft = 40;
        }
        platform::TextLabel* t = ui::AddLangLabel(engine, item, "Text", keys[i].key, 32, {0, 0.5f},
                                                  {slot - textLeft - 6, 40}, {textLeft, 0}, keys[i].color);
        t->gameObject().GetComponent<platform::RectTransform>()->pivot = {0, 0.5f};
        t->align = platform::TextLabel::Align::Left;
        t->wrap = false;
        t->minFontSize = 22;
    }

    const float columns = CHART_W - AXIS_W;
    // The columns share what the accuracy scale leaves free: 1000 - 84 = 916 units, about 65 for
    // each of 14 days. This keeps the scale clear of the last bar.
    const float pitch = columns / FactsView::DAYS;
    // Starting at 1 keeps the division for the bar heights valid when no day has a solved row.
    int most = 1;
    for (const FactsView::Day& d : view.days) most = std::max(most, d.rowsSolved);
    ui::AddImage(engine, chart, "Baseline", "", corner, {columns, 3}, FromTopLeft(columns / 2, BARS_TOP + BARS_H + 1))
        ->color = platform::Color::Hex(DIM);
    // The accuracy scale on the right, in the line's colour.
    Label(engine, chart, "Top", "100%", 28, corner, {AXIS_W, 30}, FromTopLeft(columns + AXIS_W / 2, BARS_TOP + 6),
          ui::AMBER);
    Label(engine, chart, "Bottom", "0%", 28, corner, {AXIS_W, 30},
          FromTopLeft(columns + AXIS_W / 2, BARS_TOP + BARS_H - 6), ui::AMBER);

    // One point of the accuracy line per day, collected while the bars are built and drawn after
    // them. A point that is not on belongs to a day without first tries, which has no accuracy to
    // show.
    struct Point {
        float x, y;
        bool on;
    };
    Point points[FactsView::DAYS];
    for (int i = 0; i < FactsView::DAYS; ++i) {
        const FactsView::Day& d = view.days[static_cast<std::size_t>(i)];
        const float x = pitch * (static_cast<float>(i) + 0.5f);
        const std::string n = std::to_string(i);
        if (d.rowsSolved > 0) {
            // A day with a row solved shows at least a sliver.
            const float h = std::max(4.0f, BARS_H * static_cast<float>(d.rowsSolved) / static_cast<float>(most));
            // The centre is raised by half the height so that the bar stands on the bottom of its
            // band. With 10 rows on a day and 20 on the best one, the bar is 52 high and centred
            // at 92 + 104 - 26 = 170.
            ui::AddImage(engine, chart, "Bar" + n, "", corner, {BAR_W, h}, FromTopLeft(x, BARS_TOP + BARS_H - h / 2))
                ->color = platform::Color::Hex(BAR);
        }
        // A day without solved rows gets an empty label rather than a zero, so the label object
        // exists for every day.
        Label(engine, chart, "Rows" + n, d.rowsSolved > 0 ? std::to_string(d.rowsSolved) : "", 34, corner,
              {pitch, LABEL_ROW}, FromTopLeft(x, COUNT_TOP + LABEL_ROW / 2));
        scene->dayTimes[static_cast<std::size_t>(i)] =
            Label(engine, chart, "Time" + n, "", 31, corner, {pitch, LABEL_ROW},
                  FromTopLeft(x, TIME_TOP + LABEL_ROW / 2), ui::PALE);
        Label(engine, chart, "Day" + n, std::to_string(DayOfMonth(d.day)), 31, corner, {pitch, LABEL_ROW},
              FromTopLeft(x, DAY_TOP + LABEL_ROW / 2), i == FactsView::DAYS - 1 ? ui::AMBER : DIM);
        // Without first tries the ratio would divide by zero; the 0 used instead is never drawn,
        // because such a point is not on.
        const float accuracy =
            d.firstTries > 0 ? static_cast<float>(d.firstTryRight) / static_cast<float>(d.firstTries) : 0.0f;
        // Positions count downwards, hence 1 - accuracy: 7 right out of 10 first tries lies at 92
        // + 104 * 0.3 = 123.2, and 100% lies at the top of the band.
        points[i] = {x, BARS_TOP + BARS_H * (1.0f - accuracy), d.firstTries > 0};
    }
    // An empty chart says why it is empty.
    const bool played = std::any_of(view.days.begin(), view.days.end(),
                                    [](const FactsView::Day& d) { return d.attempts > 0 || d.rowsSolved > 0; });
    if (!played)
        ui::AddLangLabel(engine, chart, "NoDays", "facts_no_days", 40, corner, {columns, BARS_H},
                         FromTopLeft(columns / 2, BARS_TOP + BARS_H / 2), ui::PALE)
            ->minFontSize = 28;
    // The accuracy line: dots between neighbouring days that both were played, then a point on each day.
    constexpr float STEP = 9, DOT = 6;
    // A day without first tries breaks the line on both sides; its neighbours are not joined
    // across the gap.
    for (int i = 1; i < FactsView::DAYS; ++i) {
        const Point& p = points[i - 1];
        const Point& q = points[i];
        if (!p.on || !q.on) continue;
        const float length = std::hypot(q.x - p.x, q.y - p.y);
        // Two days at equal height are about 65 units apart, which gives 65 / 9 = 7 steps. The
        // loop below skips both ends and so places six dots; a steeper stretch is longer and gets
        // more.
        const int dots = std::max(1, static_cast<int>(length / STEP));
        for (int k = 1; k < dots; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(dots);
            ui::AddImage(engine, chart, "Line" + std::to_string(i) + "_" + std::to_string(k), "", corner, {DOT, DOT},
                         FromTopLeft(p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t))
                ->color = platform::Color::Hex(ui::AMBER);
        }
    }
    // The points come after the dots, so they lie on top of the line. A played day whose
    // neighbours were not played still gets its point here.
    for (int i = 0; i < FactsView::DAYS; ++i)
        if (points[i].on)
            ui::AddImage(engine, chart, "Point" + std::to_string(i), "mark_dot", corner, {24, 24},
                         FromTopLeft(points[i].x, points[i].y))
                ->color = platform::Color::Hex(ui::AMBER);
}

// One chip for each entry of FACT_THRESHOLDS_MS. Faces and texts go into the scene under the
// entry's index, so that the chosen chip can be restyled later.
void BuildThreshold(platform::Engine& engine, Object* body, FactsScene* scene) {
    Object* row = Top(engine, body, "Threshold", 0, THRESHOLD_TOP, {BODY_W - 40, THRESHOLD_H});
    platform::TextLabel* caption =
        ui::AddLangLabel(engine, row, "Caption", "facts_threshold", 44, {0, 0.5f}, {380, THRESHOLD_H}, {200, 0});
    caption->minFontSize = 30;
    for (std::size_t i = 0; i < FACT_THRESHOLDS_MS.size(); ++i) {
        const int ms = FACT_THRESHOLDS_MS[i];
        // Whole seconds, used both as the chip's text and in its object name: 3000 ms becomes "3"
        // and "Threshold3". The thresholds have to be distinct multiples of 1000, as the division
        // drops the rest.
        const std::string seconds = std::to_string(ms / 1000);
        // The chips are centred 210 apart and 190 wide, leaving 20 between them. A third one ends
        // at 500 + 420 + 95 = 1015, inside the row's 1040; a fourth would not fit.
        Object* o = ui::AddRect(engine, row, "Threshold" + seconds, {0, 0.5f}, {190, THRESHOLD_H},
                                {500 + 210 * static_cast<float>(i), 0});
        auto* face = o->AddComponent<platform::Image>();
        face->sprite = "chip";
        auto* press = o->AddComponent<platform::Button>();
        press->AddListener([e = &engine] { e->PlaySound("click"); });
        // The listener takes the threshold in milliseconds by value, not the rounded seconds on
        // the chip, and does nothing once the scene component is gone.
        press->AddListener([ref = platform::ComponentRef<FactsScene>(scene), ms] {
            if (FactsScene* s = ref.get()) s->SetThreshold(ms);
        });
        // The number with the language's unit; the unit follows the language through a label of its own.
        Object* text = ui::AddRect(engine, o, "Text", {0.5f, 0.5f}, {160, 70}, {0, 4});
        auto* label = text->AddComponent<platform::TextLabel>();
        label->text = seconds;
        label->fontSize = 48;
        label->minFontSize = 30;
        scene->thresholdFaces[i] = face;
        scene->thresholdTexts[i] = label;
    }
    // Under the chips: what the chosen one asks of a known sum, and whom it suits.
    platform::TextLabel* info =
        ui::AddLabel(engine, Top(engine, body, "ThresholdInfo", 0, INFO_TOP, {BODY_W - 60, INFO_H}), "Text", "", 30,
                     {0.5f, 0.5f}, {BODY_W - 60, INFO_H}, {}, ui::PALE);
    info->minFontSize = 22;
    scene->thresholdInfo = info;
}

void BuildButtons(platform::Engine& engine, Object* body, FactsScene* scene) {
    Object* row = Top(engine, body, "Buttons", 0, BUTTONS_TOP, {BODY_W, BUTTONS_H});
    const Vec2 centre{0.5f, 0.5f};
    // Widths and offsets are matched by hand: the pills cover -530 to -110, -100 to 240 and 250 to
    // 530. That leaves 10 units between them and 10 at each side of the 1080 wide body, so a wider
    // pill needs the others moved.
    Object* buttons[3] = {
        ui::AddPillButton(engine, row, "PracticeButton", "icon_play", "practice", centre, {420, BUTTONS_H}, {-320, 0},
                          ui::Bind(scene, &FactsScene::Practice)),
        ui::AddPillButton(engine, row, "ExportButton", "icon_share", "export", centre, {340, BUTTONS_H}, {70, 0},
                          ui::Bind(scene, &FactsScene::Export)),
        ui::AddPillButton(engine, row, "BackButton", "icon_home", "back", centre, {280, BUTTONS_H}, {390, 0},
                          ui::Bind(scene, &FactsScene::GoBack)),
    };
    // Three pills share the row, so a long word ("Тренировка") may shrink a little further than on the menu.
    for (Object* b : buttons)
        if (Object* text = b->Find("Text"))
            if (auto* label = text->GetComponent<platform::TextLabel>()) label->minFontSize = 34;
}

// Built after the other parts so that the message is drawn over the chart it covers, from 1166 to
// 1296 units below the body's top. It stays inactive until there is something to say.
void BuildToast(platform::Engine& engine, Object* body, FactsScene* scene) {
    platform::Image* panel =
        ui::AddImage(engine, body, "Toast", "panel_wide", {0.5f, 1}, {820, 130}, {0, -(CHART_TOP + 90)}, {0.5f, 1});
    auto* toast = panel->gameObject().AddComponent<Toast>();
    toast->back = panel;
    toast->label = Label(engine, &panel->gameObject(), "Text", "", 44, {0.5f, 0.5f}, {760, 90}, {});
    // The fade is taken out of the total, so holding and fading together last TOAST_SECONDS.
    toast->holdSeconds = FactsScene::TOAST_SECONDS - Toast::FADE_SECONDS;
    panel->gameObject().SetActive(false);
    scene->toast = toast;
}

}  // namespace

// Touches no record itself: data comes in through the view, and actions go out through the hooks.
// This lets the screen be built from any view.
void BuildFactsScreenFrom(platform::Engine& engine, const FactsView& view, FactsHooks hooks) {
    ui::AddCameraAndBackground(engine);
    Object* canvas = ui::AddCanvas(engine);
    platform::Image* banner =
        ui::AddImage(engine, canvas, "Title", "title", {0.5f, 1}, {900, 190}, {0, -24}, {0.5f, 1});
    ui::AddLangLabel(engine, &banner->gameObject(), "Text", "facts", 96, {0.5f, 0.5f}, {600, 100}, {0, 6});

    Object* holder = engine.CreateObject("FactsScene");
    // The component exists before the parts because the builders write their pointers into it and
    // bind the buttons to it. Its view is filled in first as well, since BuildChart reads it.
    auto* scene = holder->AddComponent<FactsScene>();
    scene->view = view;
    scene->saveThreshold = std::move(hooks.saveThreshold);
    scene->exportCsv = std::move(hooks.exportCsv);
    scene->startPractice = std::move(hooks.startPractice);

    // The body is centred 105 units below the canvas centre, about half of the 24 + 190 = 214
    // units that the title takes from the top.
    Object* body = ui::AddRect(engine, canvas, "Body", {0.5f, 0.5f}, {BODY_W, BODY_H}, {0, -105});
    BuildSummary(engine, body, scene);
    BuildMap(engine, body, scene);
    BuildLegend(engine, body);
    BuildDetail(engine, body, scene);
    BuildChart(engine, body, scene);
    BuildThreshold(engine, body, scene);
    BuildButtons(engine, body, scene);
    BuildToast(engine, body, scene);
}

void BuildFactsScreen(platform::Engine& engine) {
    FactsHooks hooks;
    // The record is saved only when SetThresholdMs returns true, so a call that it turns down
    // causes no write.
    hooks.saveThreshold = [](int ms) {
        facts::FactRecord& record = facts::FactRecord::GetInstance();
        if (record.SetThresholdMs(ms)) record.SaveIfChanged();
    };
    hooks.exportCsv = [] { return facts::FactRecord::GetInstance().ToCsv(); };
    // As --practice starts it: practice on the game screen, which comes back here when it is left.
    hooks.startPractice = [&engine] {
        // The practice game is loaded before the switch, so that it is already in place when the
        // game screen is built. The engine is captured by reference and must outlive the hook.
        Game::GetInstance().LoadPractice();
        engine.LoadScreen(GAME_SCREEN);
    };
    // What another copy of the game (a second window, a tab) saved since this one read the file is shown too.
    facts::FactRecord& record = facts::FactRecord::GetInstance();
    // Has to come before FactsView::Of, because the view is taken once and the chart is not
    // redrawn from a later state of the record.
    record.Refresh();
    BuildFactsScreenFrom(engine, FactsView::Of(record), std::move(hooks));
}

}  // namespace sumfall::screens
