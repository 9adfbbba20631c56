#pragma once

#include <functional>

namespace sumfall {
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

}  // namespace sumfall::screens
