/*
 * Turns a filled FactsView into the pictures and words of the facts screen, and passes button
 * presses on to the callbacks and services. Start paints the map, then writes the texts; after
 * that Update rewrites the texts whenever the language in force differs from the one last drawn.
 * The map's cells, the chosen pair and the cell frames share one index, a * 10 + b. Widget
 * references are tested before use, so a screen built without some of them still works. The view
 * has to be filled before Start, since the map's colours are painted there only.
 */
#include "menus/FactsScene.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"
#include "platform/Services.h"
#include "platform/TextLabel.h"

#include "game/ScreenNames.h"
#include "lang/MultiLangList.h"
#include "menus/Toast.h"

namespace sumfall {

namespace {

std::string Text(const char* key) { return MultiLangList::GetInstance().GetText(key); }

// The table's "%d" filled with a number.
std::string WithNumber(const char* key, int n) {
    // Only the first "%d" is filled; a text without one comes back unchanged.
    std::string text = Text(key);
    if (const std::size_t at = text.find("%d"); at != std::string::npos) text.replace(at, 2, std::to_string(n));
    return text;
}

// Russian takes one of three forms after a number; the other languages use the same text for the last two.
const char* DaysAgoKey(int n) {
    // The last digit picks the form, except that 11 to 14 take the "many" one: 21 gives one, 22
    // few, 11 and 112 many. LastSeenText words 0 and 1 itself, so "one" is reached from 21 on.
    const int tens = n % 100, ones = n % 10;
    if (ones == 1 && tens != 11) return "days_ago_one";
    if (ones >= 2 && ones <= 4 && (tens < 12 || tens > 14)) return "days_ago_few";
    return "days_ago_many";
}

}  // namespace

std::string FactsScene::LastSeenText(int lastSeenDay, int today) {
    // Tested before the subtraction, which would otherwise turn a -1 into a large count of days.
    if (lastSeenDay < 0) return Text("seen_never");
    // A day ahead of today (the clock moved back) still reads as today.
    const int ago = std::max(0, today - lastSeenDay);
    if (ago == 0) return Text("seen_today");
    if (ago == 1) return Text("seen_yesterday");
    return WithNumber(DaysAgoKey(ago), ago);
}

// The switch comes at 9950 so that tenths never round up to "10.0": 9949 gives "9.9", while 9950
// goes through (9950 + 500) / 1000 and gives "10".
std::string FactsScene::SecondsText(int ms) {
    if (ms <= 0) return "–";
    char digits[32];
    // Tenths while they matter to a child's answer time; whole seconds beyond ten.
    if (ms < 9950)
        std::snprintf(digits, sizeof digits, "%.1f", static_cast<double>(ms) / 1000.0);
    else
        std::snprintf(digits, sizeof digits, "%d", (ms + 500) / 1000);
    // The no-break space keeps number and unit on one line, and ShowTexts looks for it to cut the
    // unit off.
    return std::string(digits) + "\u00A0" + Text("seconds_unit");
}

std::string FactsScene::SummaryText(const FactsView& view) {
    std::string text = WithNumber("facts_summary_mastered", view.mastered);
    if (view.needsWork.empty()) return text;
    std::string named;
    const std::size_t shown = std::min<std::size_t>(view.needsWork.size(), FactsView::NAMED_WEAK);
    for (std::size_t k = 0; k < shown; ++k) {
        const int pair = view.needsWork[k];
        if (k > 0) named += ", ";
        // The index splits back into its digits: 78 becomes "7+8".
        named += std::to_string(pair / 10) + "+" + std::to_string(pair % 10);
    }
    if (view.needsWork.size() > shown)
        named += " " + WithNumber("facts_summary_more", static_cast<int>(view.needsWork.size() - shown));
    std::string weak = Text("facts_summary_weak");
    if (const std::size_t at = weak.find("%s"); at != std::string::npos) weak.replace(at, 2, named);
    return text + "; " + weak;
}

// Both a and b must be 0 to 9; the index into the cells is not checked here.
std::string FactsScene::TitleText(const FactsView& view, int a, int b) {
    const FactsView::Cell& c = view.cells[static_cast<std::size_t>(a) * 10 + static_cast<std::size_t>(b)];
    const std::string sum = std::to_string(a) + " + " + std::to_string(b);
    // A pair is one fact to a child: both orders are named, the tapped one first.
    const std::string both =
        a == b ? sum : sum + " " + Text("fact_and") + " " + std::to_string(b) + " + " + std::to_string(a);
    // Clamped because the level indexes the key table.
    const int level = std::clamp(c.level, 0, FactsView::LEVELS - 1);
    return both + " = " + std::to_string(a + b) + "  ·  " + Text(FACT_LEVEL_KEYS[static_cast<std::size_t>(level)]);
}

std::string FactsScene::ThresholdInfoKey(int ms) { return "facts_threshold_" + std::to_string(ms / 1000); }

void FactsScene::Start() {
    Paint();
    ShowTexts();
}

void FactsScene::Update() {
    if (lang_ != MultiLangList::GetInstance().Lang()) ShowTexts();
}

void FactsScene::Paint() {
    for (std::size_t i = 0; i < view.cells.size(); ++i) {
        const int level = std::clamp(view.cells[i].level, 0, FactsView::LEVELS - 1);
        if (platform::Image* face = cellFaces[i].get())
            face->color = platform::Color::Hex(FACT_LEVEL_COLORS[static_cast<std::size_t>(level)]);
        if (platform::Image* mark = cellMarks[i].get()) {
            mark->sprite = FACT_LEVEL_MARKS[static_cast<std::size_t>(level)];
            // A level with no mark sprite hides the mark's object.
            mark->gameObject().SetActive(!mark->sprite.empty());
        }
    }
}

void FactsScene::ShowTexts() {
    // Noted first, so that Update stays quiet until the language changes again.
    lang_ = MultiLangList::GetInstance().Lang();
    if (summary) summary->text = SummaryText(view);
    ShowThreshold();
    for (std::size_t d = 0; d < dayTimes.size(); ++d)
        if (platform::TextLabel* label = dayTimes[d].get()) {
            // The unit is in the chart's legend; the column only carries the number, and nothing on a day off.
            std::string t = view.days[d].attempts > 0 ? SecondsText(view.days[d].medianMs) : std::string();
            // The dash for a missing time has no such space and stays whole.
            if (const std::size_t nb = t.find("\u00A0"); nb != std::string::npos) t.resize(nb);
            label->text = t;
        }
    // The note is kept as a key, so it can be worded again after a language change.
    if (toast && toast->label && !toastKey_.empty()) toast->label->text = Text(toastKey_.c_str());
    const bool chosen = selected_ >= 0;
    if (hint) hint->gameObject().SetActive(!chosen);
    if (detailNumbers) detailNumbers->SetActive(chosen);
    if (detailTitle) detailTitle->gameObject().SetActive(chosen);
    if (!chosen) return;
    const int a = selected_ / 10, b = selected_ % 10;
    const FactsView::Cell& c = view.cells[static_cast<std::size_t>(selected_)];
    if (detailTitle) detailTitle->text = TitleText(view, a, b);
    // Right means right at the first try: a sum put right after a wrong digit was not known.
    const int percent = c.FirstTryPercent();
    // The order must match that of detailValues.
    const std::string values[4] = {
        std::to_string(c.attempts),
        percent >= 0 ? std::to_string(percent) + "%" : "–",
        SecondsText(c.medianMs),
        LastSeenText(c.lastSeenDay, view.today),
    };
    for (std::size_t i = 0; i < detailValues.size(); ++i)
        if (platform::TextLabel* label = detailValues[i].get()) label->text = values[i];
}

void FactsScene::ShowThreshold() {
    for (std::size_t i = 0; i < FACT_THRESHOLDS_MS.size(); ++i) {
        // A threshold equal to none of the choices leaves all the chips off.
        const bool on = FACT_THRESHOLDS_MS[i] == view.thresholdMs;
        if (platform::Image* face = thresholdFaces[i].get()) face->sprite = on ? "chip_on" : "chip";
        if (platform::TextLabel* text = thresholdTexts[i].get()) {
            text->text = std::to_string(FACT_THRESHOLDS_MS[i] / 1000) + "\u00A0" + Text("seconds_unit");
            text->color = platform::Color::Hex(on ? 0xFFB020 : 0xFFFFFF);
        }
    }
    if (thresholdInfo) thresholdInfo->text = Text(ThresholdInfoKey(view.thresholdMs).c_str());
}

void FactsScene::SelectCell(int a, int b) {
    // A pair off the map is ignored and the earlier choice stays.
    if (a < 0 || a > 9 || b < 0 || b > 9) return;
    selected_ = a * 10 + b;
    // A frame takes a cell's place in the map, one size up so it rings the cell.
    const auto ring = [this](platform::Object* frame, int cell) {
        if (!frame) return;
        if (platform::Image* face = cellFaces[static_cast<std::size_t>(cell)].get()) {
            auto* cellRect = face->gameObject().GetComponent<platform::RectTransform>();
            auto* frameRect = frame->GetComponent<platform::RectTransform>();
            if (cellRect && frameRect) {
                // Only anchors and position are copied, so the frame keeps its own size.
                frameRect->anchorMin = cellRect->anchorMin;
                frameRect->anchorMax = cellRect->anchorMax;
                frameRect->anchoredPosition = cellRect->anchoredPosition;
            }
        }
        frame->SetActive(true);
    };
    ring(selection.get(), selected_);
    // The turnaround is rung too: the figures shown are the pair's.
    if (platform::Object* turned = selectionTurned.get()) {
        // For 7 + 8 the cells 78 and 87 are ringed. A double has no second cell, so a frame left
        // from an earlier pair is hidden.
        if (a != b)
            ring(turned, b * 10 + a);
        else
            turned->SetActive(false);
    }
    ShowTexts();
}

void FactsScene::SetThreshold(int ms) {
    // Only an exact match passes; a refused value reaches neither the view nor the callback.
    if (std::find(FACT_THRESHOLDS_MS.begin(), FACT_THRESHOLDS_MS.end(), ms) == FACT_THRESHOLDS_MS.end()) {
        platform::Services::Get().log().Error("The Facts screen offers no threshold of " + std::to_string(ms) + " ms");
        return;
    }
    // Set before ShowThreshold, which reads it from the view. The map is not repainted here, so
    // the levels shown stay as they were.
    view.thresholdMs = ms;
    if (saveThreshold) saveThreshold(ms);
    ShowThreshold();
}

void FactsScene::Practice() {
    // Calling an empty std::function would throw.
    if (startPractice) startPractice();
}

void FactsScene::Export() {
    platform::Services& services = platform::Services::Get();
    // With no exporter set, an empty text still goes to the export service, and its outcome picks
    // the note.
    const std::string csv = exportCsv ? exportCsv() : std::string();
    const platform::ExportResult result = services.textExport().Export(EXPORT_FILE, csv);
    switch (result.outcome) {
        case platform::ExportOutcome::Copied:
            services.log().Info("The facts record went to the clipboard");
            ShowToast("export_copied");
            break;
        case platform::ExportOutcome::Downloaded:
            services.log().Info(std::string("The facts record is downloading as ") + EXPORT_FILE);
            ShowToast("export_downloaded");
            break;
        case platform::ExportOutcome::Failed:
            services.log().Warning("The facts record could not be exported: " + result.error);
            ShowToast("export_failed");
            break;
    }
}

void FactsScene::GoBack() { engine().LoadScreen(screens::MENU_SCREEN); }

void FactsScene::ShowToast(const std::string& key) {
    // Kept even when there is no toast to show it.
    toastKey_ = key;
    if (toast) toast->Show(Text(key.c_str()));
}

}  // namespace sumfall
