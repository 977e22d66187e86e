// What a run leaves for the program's exit status: a stopped start-up is recorded, so that the
// headless program exits non-zero.
#include <gtest/gtest.h>

#include "core/DataManager.h"
#include "game_fixture.h"
#include "plat/run_status.h"

namespace game_test {
namespace {

TEST_F(GameTest, ABrokenLevelTableStopsStartUpAndTheRunRecordsIt) {
  writeResource("Json/level_Info.json", R"([{"EXP":100}])");
  Boot();
  d().seconds(2);
  EXPECT_TRUE(d().engine().hasQuit());
  EXPECT_NE(plat::RunStatus::StartupError().find("member \"BC\" is missing"), std::string::npos)
      << plat::RunStatus::StartupError();
}

TEST_F(GameTest, AGoodStartLeavesNothingForTheExitStatus) {
  Boot();
  d().seconds(2);
  EXPECT_EQ(plat::RunStatus::StartupError(), "");
  EXPECT_EQ(plat::RunStatus::SaveProblem(), "");
}

}  // namespace
}  // namespace game_test
