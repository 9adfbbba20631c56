#pragma once

#include "platform/Component.h"

namespace sumfall {

class Scene;

// The short note that says why a shot was stopped ("Only the lowest row can be hit"): shown for a few seconds
// the first few times in a stage, just under the lowest row so it never covers that row. It lives with the
// game screen, so a stage started again (or the next one) counts from zero.
class BlockedShotHint : public platform::Component {
public:
    static constexpr int TIMES_A_RUN = 3;
    static constexpr float SECONDS = 2.5f;
    // Canvas units between the lowest row's lower edge and the note.
    static constexpr float GAP = 24.0f;

    // Handed in by the screen's builder: where the lowest row is.
    Scene* scene = nullptr;

    // Shows the note again, unless it has already been shown TIMES_A_RUN times on this screen.
    void Show();
    void Update() override;
    [[nodiscard]] int TimesShown() const { return times; }

private:
    void Place();

    int times = 0;
    float left = 0.0f;
};

}  // namespace sumfall
