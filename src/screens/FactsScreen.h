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

// The Facts screen from a view: the title, the map of a + b ("Body/Map/Cell<a><b>", each with its "Mark"), the
// legend, the detail panel of the chosen cell, the last 14 days' chart ("Body/Chart"), the threshold choices
// ("Body/Threshold/Threshold3" .. "Threshold8"), and Practice, Export and Back ("Body/Buttons/...Button").
// "Scenes/FactsScene" from the player's record.
void BuildFactsScreen(platform::Engine& engine);

void BuildFactsScreenFrom(platform::Engine& engine, const FactsView& view, FactsHooks hooks);

}  // namespace sumfall::screens
