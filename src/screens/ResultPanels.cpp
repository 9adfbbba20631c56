/*
 * Assembles four modal panels from a few shared parts: a backing image, caption-and-number rows
 * and a countdown. Each builder creates the backing first, hangs the labels and buttons under it,
 * and hides the whole tree as its last step. In three of them a component on the panel object
 * receives pointers to the labels that change from game to game, so the texts can be filled later
 * without searching the tree. The fourth has fixed wording and is returned as a plain object. What
 * a button does is supplied by the caller, so nothing here depends on the scene that uses the
 * panels.
 */
#include "screens/ResultPanels.h"

#include <string>

#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/TextLabel.h"

#include "effects/Counter.h"
#include "scene/PracticeSummary.h"
#include "scene/ResultPanel.h"
#include "screens/UiParts.h"

namespace sumfall::screens {

namespace {
using platform::Object;
using platform::TextLabel;
using platform::Vec2;

// Offsets below are measured from the panel's centre, with positive y upward. In a panel 900 wide,
// a row of 720 leaves 90 free on each side and a button of 740 leaves 80.
constexpr Vec2 MIDDLE{0.5f, 0.5f};
constexpr float WIDTH = 900.0f;
constexpr float ROW_WIDTH = 720.0f;
constexpr float BUTTON_WIDTH = 740.0f;
constexpr float BUTTON_HEIGHT = 160.0f;

// The panel comes back still active; the builder that called this adds the children and then
// deactivates it.
Object* Panel(platform::Engine& e, Object& canvas, const std::string& name, float height) {
    platform::Image* panel = ui::AddImage(e, &canvas, name, "panel", MIDDLE, {WIDTH, height}, {});
    // The panel takes presses, so nothing of the game beneath it can be hit through it.
    panel->raycastTarget = true;
    return &panel->gameObject();
}

// A line of the panel: its caption on the left, its number on the right. Returns the number's label.
TextLabel* PointsRow(platform::Engine& e, Object* panel, const std::string& name, const char* key, float y) {
    // The row is an invisible rect that gives both labels a common left and right edge. The
    // caption takes 0.62 of it and the number 0.36: of 720 units, 0 to 446.4 and 460.8 to 720, a
    // gap of 14.4. Each offset is half its label's width, because a label is placed by its centre;
    // change a width and its offset together.
    Object* row = ui::AddRect(e, panel, name, MIDDLE, {ROW_WIDTH, 80}, {0, y});
    TextLabel* caption = ui::AddLangLabel(e, row, "Caption", key, 56, {0, 0.5f}, {ROW_WIDTH * 0.62f, 80},
                                          {ROW_WIDTH * 0.31f, 0}, ui::PALE);
    caption->align = TextLabel::Align::Left;
    TextLabel* number =
        ui::AddLabel(e, row, "Points", "0", 64, {1, 0.5f}, {ROW_WIDTH * 0.36f, 80}, {-ROW_WIDTH * 0.18f, 0}, ui::AMBER);
    number->align = TextLabel::Align::Right;
    // A large total stays on one line, since the row has height for only one.
    number->wrap = false;
    return number;
}

// The seconds left before the panel goes on by itself, with a clock beside them.
void Countdown(platform::Engine& e, Object* panel, float seconds, float y) {
    auto* clock = ui::AddImage(e, panel, "TimerIcon", "icon_timer", MIDDLE, {90, 90}, {-70, y});
    clock->preserveAspect = true;
    TextLabel* counter = ui::AddLabel(e, panel, "Counter", "", 96, MIDDLE, {160, 120}, {72, y}, ui::AMBER);
    counter->align = TextLabel::Align::Left;
    // The cast drops any fraction, so 9.5 would first read "9", while the Counter receives the
    // unrounded seconds.
    counter->text = std::to_string(static_cast<int>(seconds));
    counter->gameObject().AddComponent<Counter>()->counter = seconds;
}
}  // namespace

ResultPanel* BuildWinPanel(platform::Engine& engine, Object& canvas, float waitSeconds, std::function<void()> onNext) {
    Object* panel = Panel(engine, canvas, "WinPanel", 1080);
    auto* result = panel->AddComponent<ResultPanel>();
    // The overlay code of the game screen finds this label by the name "Title" to fill its
    // winTitle, so the name must stay.
    ui::AddLangLabel(engine, panel, "Title", "you_win", 110, MIDDLE, {ROW_WIDTH, 140}, {0, 372}, ui::AMBER);
    // The x formula and the raised i == 1 assume three stars: i = 0, 1, 2 gives -190, 0, 190,
    // which leaves 40 between stars 150 wide. Another MAX_STARS would put the row off centre. The
    // stars are stored from left to right.
    for (int i = 0; i < StageResult::MAX_STARS; ++i) {
        // The middle star stands a little higher, as on a podium.
        const float x = 190.0f * static_cast<float>(i - 1);
        platform::Image* star = ui::AddImage(engine, panel, "Star" + std::to_string(i + 1), "star", MIDDLE, {150, 150},
                                             {x, i == 1 ? 250.0f : 225.0f});
        star->preserveAspect = true;
        result->stars.push_back(star);
    }
    result->stageText = ui::AddLabel(engine, panel, "Stage", "", 64, MIDDLE, {ROW_WIDTH, 80}, {0, 122});
    result->stagePointsText = PointsRow(engine, panel, "StagePoints", "stage_points", 32);
    result->totalPointsText = PointsRow(engine, panel, "TotalPoints", "total_points", -53);
    Countdown(engine, panel, waitSeconds, -178);
    // The callback was taken by value and is moved into the button, so onNext must not be used
    // after this call.
    ui::AddPillButton(engine, panel, "NextButton", "icon_next", "next", MIDDLE, {BUTTON_WIDTH, BUTTON_HEIGHT},
                      {0, -370}, std::move(onNext));
    panel->SetActive(false);
    return result;
}

ResultPanel* BuildLossPanel(platform::Engine& engine, Object& canvas, float waitSeconds,
                            std::function<void()> onTryAgain, std::function<void()> onMenu) {
    Object* panel = Panel(engine, canvas, "GameOverPanel", 1160);
    auto* result = panel->AddComponent<ResultPanel>();
    ui::AddLangLabel(engine, panel, "Title", "game_over", 96, MIDDLE, {ROW_WIDTH, 140}, {0, 412});
    // Why the stage was lost, one line for each cause; the panel shows the one that happened. A long
    // translation shrinks on its line rather than leaving a word alone on a second one.
    auto reason = [&](const char* name, const char* key) {
        // Both reasons occupy the same spot and both are left active here, so showing the two
        // together would print one over the other. The object is returned, not the label, so that
        // a whole line can be switched on or off.
        TextLabel* label =
            ui::AddLangLabel(engine, panel, name, key, 60, MIDDLE, {ROW_WIDTH, 100}, {0, 300}, ui::AMBER);
        label->wrap = false;
        return &label->gameObject();
    };
    result->noLivesReason = reason("ReasonNoLives", "lost_no_lives");
    result->wallReason = reason("ReasonWall", "lost_wall");
    result->stagePointsText = PointsRow(engine, panel, "StagePoints", "stage_points", 180);
    result->totalPointsText = PointsRow(engine, panel, "TotalPoints", "total_points", 95);
    Countdown(engine, panel, waitSeconds, -20);
    ui::AddPillButton(engine, panel, "PlayAgainButton", "icon_replay", "try_again", MIDDLE,
                      {BUTTON_WIDTH, BUTTON_HEIGHT}, {0, -200}, std::move(onTryAgain));
    ui::AddPillButton(engine, panel, "ExitButton", "icon_home", "menu", MIDDLE, {BUTTON_WIDTH, BUTTON_HEIGHT},
                      {0, -390}, std::move(onMenu));
    panel->SetActive(false);
    return result;
}

PracticeSummary* BuildPracticeSummaryPanel(platform::Engine& engine, Object& canvas, std::function<void()> onAgain,
                                           std::function<void()> onBack) {
    Object* panel = Panel(engine, canvas, "PracticeSummary", 1360);
    auto* summary = panel->AddComponent<PracticeSummary>();
    ui::AddLangLabel(engine, panel, "Title", "practice_well_done", 110, MIDDLE, {ROW_WIDTH, 140}, {0, 470}, ui::AMBER);
    // The count has two digits at most; its caption takes the rest of the line.
    Object* practised = ui::AddRect(engine, panel, "Practised", MIDDLE, {ROW_WIDTH, 80}, {0, 335});
    // Same scheme as PointsRow with a wider caption: 0 to 576 for the caption and 590.4 to 720 for
    // the count.
    TextLabel* caption = ui::AddLangLabel(engine, practised, "Caption", "practice_facts", 56, {0, 0.5f},
                                          {ROW_WIDTH * 0.8f, 80}, {ROW_WIDTH * 0.4f, 0}, ui::PALE);
    caption->align = TextLabel::Align::Left;
    TextLabel* count = ui::AddLabel(engine, practised, "Points", "0", 64, {1, 0.5f}, {ROW_WIDTH * 0.18f, 80},
                                    {-ROW_WIDTH * 0.09f, 0}, ui::AMBER);
    count->align = TextLabel::Align::Right;
    count->wrap = false;
    summary->practisedText = count;
    // A heading and the facts under it; a long list wraps onto a second line, never through a fact.
    auto list = [&](const char* name, const char* key, float y) {
        // The heading spans y - 40 to y + 40 and the facts y - 190 to y - 40, so a block is 230
        // high. The calls below use 235 and 5, exactly one block apart: the first ends at 45,
        // where the second begins. A taller facts box needs the second list, and perhaps the
        // buttons, moved down.
        TextLabel* heading = ui::AddLangLabel(engine, panel, std::string(name) + "Heading", key, 56, MIDDLE,
                                              {ROW_WIDTH, 80}, {0, y}, ui::PALE);
        heading->align = TextLabel::Align::Left;
        // Starts empty; the text comes later through the pointer kept in the summary.
        TextLabel* facts = ui::AddLabel(engine, panel, name, "", 60, MIDDLE, {ROW_WIDTH, 150}, {0, y - 115});
        facts->align = TextLabel::Align::Left;
        return facts;
    };
    summary->movedUpText = list("MovedUp", "practice_moved_up", 235);
    summary->needWorkText = list("NeedWork", "level_needs_work", 5);
    ui::AddPillButton(engine, panel, "AgainButton", "icon_replay", "practise_again", MIDDLE,
                      {BUTTON_WIDTH, BUTTON_HEIGHT}, {0, -310}, std::move(onAgain));
    ui::AddPillButton(engine, panel, "BackButton", "icon_back", "back", MIDDLE, {BUTTON_WIDTH, BUTTON_HEIGHT},
                      {0, -500}, std::move(onBack));
    panel->SetActive(false);
    return summary;
}

Object* BuildPracticeDonePanel(platform::Engine& engine, Object& canvas, std::function<void()> onReview,
                               std::function<void()> onBack) {
    Object* panel = Panel(engine, canvas, "PracticeDone", 1100);
    ui::AddLangLabel(engine, panel, "Title", "practice_all_done", 96, MIDDLE, {ROW_WIDTH, 220}, {0, 320}, ui::AMBER);
    ui::AddLangLabel(engine, panel, "Text", "practice_all_done_text", 56, MIDDLE, {ROW_WIDTH, 240}, {0, 70}, ui::PALE);
    ui::AddPillButton(engine, panel, "ReviewButton", "icon_play", "short_review", MIDDLE, {BUTTON_WIDTH, BUTTON_HEIGHT},
                      {0, -160}, std::move(onReview));
    ui::AddPillButton(engine, panel, "BackButton", "icon_back", "back", MIDDLE, {BUTTON_WIDTH, BUTTON_HEIGHT},
                      {0, -350}, std::move(onBack));
    panel->SetActive(false);
    // No component is attached because no text here changes; the caller keeps the object and
    // activates it when needed.
    return panel;
}

}  // namespace sumfall::screens
