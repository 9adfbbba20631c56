#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/ObjectRef.h"

#include "menus/FactsView.h"

namespace sumfall::platform {
class Image;
class TextLabel;
}  // namespace sumfall::platform

namespace sumfall {

class Toast;

// The Facts screen's controller: paints the 10 x 10 map of a + b and the last days' chart from its view, sums
// the map up in a line, shows the numbers of the pair tapped (a + b with b + a), explains the threshold chosen,
// and runs the threshold, Practice, Export and Back buttons.
class FactsScene : public platform::Component {
public:
    // How long the export's note stays up, its fade included.
    static constexpr float TOAST_SECONDS = 2.5f;
    // What the export is called where it becomes a file (the browser's download).
    static constexpr const char* EXPORT_FILE = "Facts.csv";

    FactsView view;
    // The record behind the view, set by the builder: keep a new threshold, the record as CSV, start practice.
    std::function<void(int thresholdMs)> saveThreshold;
    std::function<std::string()> exportCsv;
    std::function<void()> startPractice;

    // The line over the map: how many are mastered, and which need work.
    platform::ComponentRef<platform::TextLabel> summary;
    // The map's cells (a * 10 + b): the coloured face and the level's mark on it; the frames over the chosen
    // one and over its turnaround, whose figures the detail shows with it.
    std::array<platform::ComponentRef<platform::Image>, 100> cellFaces;
    std::array<platform::ComponentRef<platform::Image>, 100> cellMarks;
    platform::ObjectRef selection;
    platform::ObjectRef selectionTurned;
    // The detail panel: the pair and its level, then the four numbers; the hint shows until a cell is chosen.
    platform::ComponentRef<platform::TextLabel> detailTitle;
    platform::ComponentRef<platform::TextLabel> hint;
    platform::ObjectRef detailNumbers;
    // Attempts, right at first try, answer time (right first tries), last seen.
    std::array<platform::ComponentRef<platform::TextLabel>, 4> detailValues;
    // The chart's answer time under each day (in the language's unit).
    std::array<platform::ComponentRef<platform::TextLabel>, FactsView::DAYS> dayTimes;
    // The threshold choices (FACT_THRESHOLDS_MS order): face and caption.
    std::array<platform::ComponentRef<platform::Image>, 3> thresholdFaces;
    std::array<platform::ComponentRef<platform::TextLabel>, 3> thresholdTexts;
    // What the chosen threshold asks of a known sum, and whom it suits.
    platform::ComponentRef<platform::TextLabel> thresholdInfo;
    platform::ComponentRef<Toast> toast;

    void Start() override;
    void Update() override;

    void SelectCell(int a, int b);
    void SetThreshold(int ms);
    void Practice();
    void Export();
    void GoBack();

    // The chosen cell (a * 10 + b), -1 before any.
    [[nodiscard]] int Selected() const { return selected_; }

    // "today", "yesterday", "3 days ago" or "not yet" in the language in force.
    [[nodiscard]] static std::string LastSeenText(int lastSeenDay, int today);
    // A recall time in seconds with the language's unit: "2.4 s", "12 s"; "–" for none.
    [[nodiscard]] static std::string SecondsText(int ms);
    // "42 of 100 mastered; needs work: 7+8, 6+9" in the language in force: at most NAMED_WEAK pairs named, then
    // how many more; nothing of needs work when no sum needs it.
    [[nodiscard]] static std::string SummaryText(const FactsView& view);
    // The detail's heading of a cell: "7 + 8 and 8 + 7 = 15  ·  Needs work" ("3 + 3 = 6  ·  ..." for a double).
    [[nodiscard]] static std::string TitleText(const FactsView& view, int a, int b);
    // The text key that explains a threshold.
    [[nodiscard]] static std::string ThresholdInfoKey(int ms);

private:
    void Paint();
    void ShowTexts();
    void ShowThreshold();
    void ShowToast(const std::string& key);

    std::string lang_;
    int selected_ = -1;
    std::string toastKey_;
};

}  // namespace sumfall
