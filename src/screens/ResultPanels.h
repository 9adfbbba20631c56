#pragma once

#include <functional>

namespace sumfall {
class PracticeSummary;
class ResultPanel;
namespace platform {
class Engine;
class Object;
}  // namespace platform
}  // namespace sumfall

namespace sumfall::screens {

// The end-of-stage panels, hidden until their ResultPanel shows them. Each counts down the seconds it waits
// before going on by itself and offers buttons to go on at once; the operations are the caller's, so another
// mode of play can build the same panels around its own.
ResultPanel* BuildWinPanel(platform::Engine& engine, platform::Object& canvas, float waitSeconds,
                           std::function<void()> onNext);
ResultPanel* BuildLossPanel(platform::Engine& engine, platform::Object& canvas, float waitSeconds,
                            std::function<void()> onTryAgain, std::function<void()> onMenu);

// Practice's panels, hidden until shown; they wait for the child, with no countdown. The summary that closes a
// sitting (its PracticeSummary fills it), and the one that says nothing is due today and offers a short review.
PracticeSummary* BuildPracticeSummaryPanel(platform::Engine& engine, platform::Object& canvas,
                                           std::function<void()> onAgain, std::function<void()> onBack);
platform::Object* BuildPracticeDonePanel(platform::Engine& engine, platform::Object& canvas,
                                         std::function<void()> onReview, std::function<void()> onBack);

}  // namespace sumfall::screens
