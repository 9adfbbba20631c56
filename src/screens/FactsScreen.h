#pragma once

#include <functional>
#include <string>

#include "menus/FactsView.h"

namespace sumfall::platform {
class Engine;
}

namespace sumfall::screens {

// What the Facts screen's buttons do to the record behind it.
struct FactsHooks {
    std::function<void(int thresholdMs)> saveThreshold;
    std::function<std::string()> exportCsv;
    std::function<void()> startPractice;
};

// The Facts screen from a view: the title, the summary line ("Body/Summary"), the map of a + b
// ("Body/Map/Cell<a><b>", each with its "Mark"; the rings "Selection" and "Turned"), the legend of the six levels,
// the detail panel of the chosen pair, the last 14 days' chart ("Body/Chart"), the threshold choices
// ("Body/Threshold/Threshold3" .. "Threshold8") with the line that explains them ("Body/ThresholdInfo"), and
// Practice, Export and Back ("Body/Buttons/...Button").
// "Scenes/FactsScene" from the player's record, as it is on the disk now (another copy's answers taken in).
void BuildFactsScreen(platform::Engine& engine);

void BuildFactsScreenFrom(platform::Engine& engine, const FactsView& view, FactsHooks hooks);

}  // namespace sumfall::screens
