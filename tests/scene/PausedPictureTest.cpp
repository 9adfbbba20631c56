// A paused game holds still: once the pause panel has come in, no frame differs from the one before, so a
// backend that skips unchanged frames (the browser's, the software painter) paints nothing while the game waits.
#include <string>

#include "platform/Services.h"

#include "controls/GameScreenFixture.h"

namespace sumfall::testing {
namespace {

class PausedPictureTest : public GameScreenFixture {};

TEST_F(PausedPictureTest, NothingChangesOnScreenWhilePausedAfterShotsOfEveryKind) {
    struct Case {
        const char* what;
        int stage;
        int taps;
        float gap;  // seconds between taps
    } cases[] = {
        {"no shot", 1, 0, 0.0f},
        {"three shots a while apart", 1, 3, 1.8f},
        {"quick shots, the last still flying", 8, 4, 0.15f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game::ResetInstanceForTests();
        platform::Services::Get().random().Seed(7);
        engine->alwaysDraw = false;
        Play(c.stage);
        Seconds(1.5f);
        for (int i = 0; i < c.taps; ++i) {
            Tap(0);
            Seconds(c.gap);
        }
        Key(platform::Key::Escape);
        Frames(1);
        Key(platform::Key::Escape, false);
        Seconds(1.0f);
        ASSERT_TRUE(Game::GetInstance().isPaused);
        const int before = backend->renders();
        Seconds(5.0f);
        EXPECT_EQ(backend->renders(), before) << "frames drawn while paused";
    }
}

}  // namespace
}  // namespace sumfall::testing
