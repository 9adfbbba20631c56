#include <gtest/gtest.h>

#include "app/GameStart.h"
#include "controls/GameScreenFixture.h"

namespace sumfall::testing {
namespace {

class GameStartTest : public GameScreenFixture {};

// The desktop and the browser start through this one path; the browser reports a refused screen and shows the
// default, so the default must follow the stage asked for.
TEST_F(GameStartTest, BuildsTheScreenAskedForOrTheDefaultAndSaysWhatItRefused) {
    struct Case {
        const char* screen;
        int stage;
        const char* built;
        bool refused;
    };
    for (const Case& c :
         {Case{"", 0, screens::MENU_SCREEN, false}, Case{"", 3, screens::GAME_SCREEN, false},
          Case{screens::STAGES_SCREEN, 2, screens::STAGES_SCREEN, false},
          Case{"Scenes/NoSuch", 0, screens::MENU_SCREEN, true}, Case{"Scenes/NoSuch", 2, screens::GAME_SCREEN, true}}) {
        SCOPED_TRACE(std::string(c.screen) + " stage " + std::to_string(c.stage));
        Game::ResetInstanceForTests();
        const app::Started started = app::StartGame(*engine, {"ru", c.stage, c.screen});
        EXPECT_EQ(started.screen, c.built);
        EXPECT_EQ(engine->CurrentScreenName(), c.built);
        EXPECT_EQ(MultiLangList::GetInstance().Lang(), "ru");
        if (c.stage > 0) {
            EXPECT_EQ(Game::GetInstance().GetCurStageID(), c.stage);
        }
        const std::string refusal = "not 'Scenes/NoSuch'; showing " + std::string(c.built);
        EXPECT_EQ(started.problem.find(refusal) != std::string::npos, c.refused) << started.problem;
    }
}

}  // namespace
}  // namespace sumfall::testing
