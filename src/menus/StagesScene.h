#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/ObjectRef.h"
#include "platform/Template.h"

namespace sumfall::platform {
class Button;
class TextLabel;
}  // namespace sumfall::platform

namespace sumfall {

// The stage selection grid: 16 stage buttons a page (4 columns by 4 rows) on the canvas, with paging.
class StagesScene : public platform::Component {
public:
    static constexpr int PER_PAGE = 16;
    // Layer of user-interface objects.
    static constexpr int UI_LAYER = 5;

    platform::Template stageButton;
    platform::ComponentRef<platform::TextLabel> counter;
    // The page arrows: each looks dimmed and takes no press where there is no page its way.
    platform::ComponentRef<platform::Button> prevButton;
    platform::ComponentRef<platform::Button> nextButton;

    void Start() override;
    void PrevPage();
    void NextPage();
    void GoBack();

    [[nodiscard]] int CurPage() const { return curPage; }
    [[nodiscard]] int PagesCount() const { return pagesCount; }

private:
    void DrawStages();
    void ReDrawStages();
    void ShowArrows();

    std::vector<platform::ObjectRef> stages;
    int pagesCount = 0;
    int curPage = 1;
};

}  // namespace sumfall
