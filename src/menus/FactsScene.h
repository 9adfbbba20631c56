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

// The Facts screen's controller: paints the 10 x 10 map of a + b and the last days' chart from its view, shows
// the numbers of the cell tapped, and runs the threshold, Practice, Export and Back buttons.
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

    // The map's cells (a * 10 + b): the coloured face and the level's mark on it; the frame over the chosen one.
    std::array<platform::ComponentRef<platform::Image>, 100> cellFaces;
    std::array<platform::ComponentRef<platform::Image>, 100> cellMarks;
    platform::ObjectRef selection;
    // The detail panel: the sum and its level, then the four numbers; the hint shows until a cell is chosen.
    platform::ComponentRef<platform::TextLabel> detailTitle;
    platform::ComponentRef<platform::TextLabel> hint;
    platform::ObjectRef detailNumbers;
    std::array<platform::ComponentRef<platform::TextLabel>, 4> detailValues;  // attempts, right, time, last seen
    // The chart's answer time under each day (in the language's unit).
    std::array<platform::ComponentRef<platform::TextLabel>, FactsView::DAYS> dayTimes;
    // The threshold choices (FACT_THRESHOLDS_MS order): face and caption.
    std::array<platform::ComponentRef<platform::Image>, 3> thresholdFaces;
    std::array<platform::ComponentRef<platform::TextLabel>, 3> thresholdTexts;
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
