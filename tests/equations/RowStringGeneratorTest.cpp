/*
 * Checks that the row generator can serve each stage's task key and rejects keys it does not know.
 * The fixture restores the default services and drops the generator's instance before each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/Services.h"

#include "equations/RowStringGenerator.h"
#include "game/Game.h"

namespace sumfall {
namespace {

using platform::Services;

class RowStringGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Services::Get().ResetToDefaults();
        RowStringGenerator::ResetInstanceForTests();
    }
    void TearDown() override { Services::Get().ResetToDefaults(); }
};

TEST_F(RowStringGeneratorTest, EveryStageOfTheCatalogueHasItsKind) {
    Game::ResetInstanceForTests();
    Game& game = Game::GetInstance();
    for (int id = 1; id <= game.GetStagesCount(); ++id) {
        game.Load(id);
        SCOPED_TRACE(game.getTask());
        // A key without a kind would throw here, and the trace names the task.
        EXPECT_EQ(RowStringGenerator::GetInstance().GenerateRow(game.getTask()).size(), 15u);
    }
}

TEST_F(RowStringGeneratorTest, AnUnknownKeyIsAKeyNotFoundErrorNamingTheKey) {
    // Near misses: wrong case, a trailing space and one X too many must not match.
    for (const char* key : {"", "TaskBaseClass", "tasknplusnequalx", "TaskNPlusNEqualX ", "TaskNPlusNEqualXXX"}) {
        SCOPED_TRACE(key);
        try {
            (void)RowStringGenerator::GetInstance().GenerateRow(key);
            ADD_FAILURE() << "no exception";
        } catch (const std::out_of_range& e) {
            // Searching with the quotes keeps the check meaningful for the empty key, which must
            // appear as "".
            EXPECT_NE(std::string(e.what()).find("\"" + std::string(key) + "\""), std::string::npos) << e.what();
        }
    }
}

TEST_F(RowStringGeneratorTest, OneInstanceForTheWholeRun) {
    EXPECT_EQ(&RowStringGenerator::GetInstance(), &RowStringGenerator::getInstance());
}

}  // namespace
}  // namespace sumfall
