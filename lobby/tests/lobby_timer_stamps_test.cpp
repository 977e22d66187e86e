// The time bonus countdown from damaged stored stamps: never more than one cooldown, never a
// malformed text.
#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include "lobby/tests/lobby_fixture.h"

namespace lobby_test {
namespace {

// Stores one stamp after another in the player record, shows the lobby again, runs one frame and
// reads back the ready flag, the timer and both countdown texts. The extreme stamps matter because
// a stamp's age is a difference: subtracting INT64_MIN from the current time would overflow a
// signed 64-bit value.
TEST_F(LobbyFixture, TimeBonusCountdownStaysWithinOneCooldownForAnyStoredStamp) {
  struct Case {
    const char* name;
    int64_t stamp;
    bool ready;
    const char* text;  // the countdown shown, when not ready
  };
  const int64_t now = core_test::kNowUnix;
  // The cooldown is 1200 s. A stamp 100 s old leaves 1100 s, or 18:20, and after the frame the
  // text reads 18:19; a stamp in the future is held to one full cooldown.
  const std::vector<Case> cases = {
      {"smallest stamp", INT64_MIN, true, nullptr},
      {"largest stamp", INT64_MAX, false, "19:59"},
      {"far in the future", now + 1'000'000'000, false, "19:59"},
      {"100 s ago", now - 100, false, "18:19"},
      {"just now", now, false, "19:59"},
  };
  const std::regex wellFormed("[0-9]{1,2}:[0-5][0-9]");
  const std::regex wellFormed2("[0-9]{1,2}M[0-5][0-9]S");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    me().time_bonus_last_time = c.stamp;
    Reshow();
    step();
    EXPECT_EQ(me().time_bonus, c.ready);
    EXPECT_GE(lobby->time_bonus_timer, 0.0f);
    EXPECT_LE(lobby->time_bonus_timer, 1200.0f);
    if (!c.ready) {
      EXPECT_EQ(lobby->time_bonus_text->text, c.text);
      EXPECT_TRUE(std::regex_match(lobby->time_bonus_text->text, wellFormed)) << lobby->time_bonus_text->text;
      EXPECT_TRUE(std::regex_match(lobby->time_bonus_text2->text, wellFormed2)) << lobby->time_bonus_text2->text;
    }
  }
}

}  // namespace
}  // namespace lobby_test
