// The daily bonus wheel in the lobby: the login streak over UTC days, the draw and the wheel's
// resting place, the booking of the claim with the lobby's wheel button, and the prize popup.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/UIWheelBonusWin.h"
#include "game_popups_fixture.h"
#include "lobby/BonusWheel.h"
#include "plat/anim.h"

namespace game_test {
namespace {

// Drives the real lobby and wheel popup through a fixed sequence: set the clock, show the lobby
// again, press its wheel button, queue a random draw, spin, then read the player's record and the
// popup's texts. The draw has to be queued before the spin press that uses it. Chips are compared
// with the balance read just before the spin, so a claim must add exactly the wheel's prize plus
// the streak's bonus. Streak and last claim time live in the player's record, which the tests set
// first to choose the bonus they expect.
plat::DateTimeUtc At(int y, unsigned m, unsigned d, int h = 10) { return *plat::DateTimeUtc::FromParts(y, m, d, h); }

class WheelTest : public PopupGameTest {
 protected:
  WheelTest() { BootIntoLobby(); }

  // The lobby is shown again on `day` (its refresh decides the wheel's availability), and its
  // wheel button opens the wheel.
  BonusWheel* OpenWheelOn(plat::DateTimeUtc day) {
    // The clock has to move before the lobby is shown again, because that refresh compares the new
    // day with the last claim.
    d().clock().Set(day);
    lobby()->gameObject().SetActive(false);
    lobby()->gameObject().SetActive(true);
    // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and cannot
    // stand in a function returning a pointer. Callers check the returned wheel themselves.
    EXPECT_TRUE(me().wheel_bonus);
    lobby()->OnClickBonusWheelButton();
    d().frames(1);
    return Open<BonusWheel>();
  }
  // The wheel's z rotation in [0, 360).
  float WheelAngle(const BonusWheel* wheel) {
    // fmod keeps the sign of its dividend, so a wheel turned backwards gives a negative remainder:
    // -126 becomes 234.
    const float z = std::fmod(wheel->wheel->localEulerAngles().z, 360.0f);
    return z < 0 ? z + 360 : z;
  }
  // The wheel has come to rest and its result is on show (counting, or shown at once when skipped).
  static bool ResultShown(const BonusWheel* wheel) {
    // rfind with position 0 tests for a prefix, so longer state names beginning the same way count
    // as well.
    return wheel->ani && wheel->ani->CurrentState().rfind("wheel_rolling_win", 0) == 0;
  }
  // Ten segments of 36 degrees, with segment 0 resting at 18: segment 4 gives 378 - 144 = 234 and
  // segment 9 gives 54. Each result lies 18 degrees past a multiple of 36, well away from the
  // 0/360 seam, so WheelAngle can be compared with it directly.
  static float RestAngle(int segment) {
    const float a = std::fmod(378.0f - 36.0f * static_cast<float>(segment), 360.0f);
    return a < 0 ? a + 360 : a;
  }
};

TEST_F(WheelTest, ConsecutiveUtcDaysRaiseTheStreakBonusToItsLastStepAndAMissedDayStartsAgain) {
  // A record as new: no streak yet, the last claim the day before the first day.
  me().SetContinueBonusCount(-1);
  me().SetLastWheelBonusTime(At(2025, 1, 9));
  // The hours vary on purpose: 13 January at 0:00 and 14 January at 23:00 are 47 hours apart yet
  // still consecutive days, so dates count and not elapsed time. 18 January is left out to break
  // the streak.
  const std::vector<std::pair<plat::DateTimeUtc, uint64_t>> days = {
      {At(2025, 1, 10), 6'000},     {At(2025, 1, 11), 10'000},     {At(2025, 1, 12), 15'000},
      {At(2025, 1, 13, 0), 20'000}, {At(2025, 1, 14, 23), 25'000}, {At(2025, 1, 15), 30'000},
      {At(2025, 1, 16), 50'000},    {At(2025, 1, 17), 50'000},     {At(2025, 1, 19), 6'000}};
  int32_t streak = 0;
  for (const auto& [day, bonus] : days) {
    SCOPED_TRACE(day.ToIso());
    ASSERT_NE(OpenWheelOn(day), nullptr);
    const uint64_t before = me().Chip;
    PlayDailyWheel(99);  // segment 9: 20,000 chips
    EXPECT_EQ(me().Chip, before + 20'000 + bonus);
    EXPECT_EQ(SavedChips(), me().Chip);
    EXPECT_EQ(me().LastWheelBonusTime(), day);
    // A bonus of 6,000 marks a streak starting at 0. The count keeps rising after the bonus has
    // reached its last step: 16 and 17 January both pay 50,000, with streaks 6 and 7.
    streak = bonus == 6'000 ? 0 : streak + 1;
    EXPECT_EQ(me().ContinueBonusCount(), streak);
  }
  EXPECT_EQ(d().log().errors(), 0) << d().log().dump();
}

TEST_F(WheelTest, OpeningAndClosingTheWheelOnOneDayLeavesTheStreakAsItWas) {
  me().SetContinueBonusCount(2);
  me().SetLastWheelBonusTime(At(2025, 1, 4));
  for (int opening = 0; opening < 3; ++opening) {
    BonusWheel* wheel = OpenWheelOn(At(2025, 1, 5));
    ASSERT_NE(wheel, nullptr);
    // The candidate is the streak a claim would give, here 2 + 1; the record keeps 2 until the
    // prize is booked.
    EXPECT_EQ(wheel->CandidateStreak(), 3);
    ASSERT_TRUE(d().click(InPopup("BonusWheel", "btn_close")).invoked);
    EXPECT_FALSE(gui()->IsPopup());
    EXPECT_EQ(me().ContinueBonusCount(), 2) << "nothing is claimed";
    EXPECT_TRUE(me().wheel_bonus);
  }
  ASSERT_NE(OpenWheelOn(At(2025, 1, 5)), nullptr);
  const uint64_t before = me().Chip;
  PlayDailyWheel(99);
  EXPECT_EQ(me().Chip, before + 20'000 + 20'000) << "streak 3";
  EXPECT_EQ(me().ContinueBonusCount(), 3);
}

TEST_F(WheelTest, ASkipRightAfterTheSpinBooksTheDrawnPrizeOnceAndDisablesTheLobbyButton) {
  me().SetContinueBonusCount(0);
  me().SetLastWheelBonusTime(At(2025, 1, 4));
  BonusWheel* wheel = OpenWheelOn(At(2025, 1, 5, 18));
  ASSERT_NE(wheel, nullptr);
  ASSERT_TRUE(d().waitUntil([&] { return d().interactable(kWheelSpin); }, 2.0f));
  const uint64_t before = me().Chip;
  d().random().PushInt(3);  // segment 0: 600,000 chips
  ASSERT_TRUE(d().clickDirect(kWheelSpin));
  // Once the spin has started, the wheel can no longer be closed to abandon the draw.
  EXPECT_FALSE(Active(InPopup("BonusWheel", "btn_close")));
  d().frames(1);  // the skip button shows once the wheel knows its segment
  ASSERT_TRUE(d().clickDirect(kWheelSkip));
  d().frames(3);
  EXPECT_EQ(wheel->targetPrice, 0);
  EXPECT_NEAR(WheelAngle(wheel), RestAngle(0), 1e-3);
  // One day after a streak of 0 makes streak 1, worth 10,000 on top of the wheel's 600,000. The
  // skip books it at once, before collect is pressed.
  EXPECT_EQ(me().Chip, before + 600'000 + 10'000);
  EXPECT_EQ(d().text(InPopup("BonusWheel", "result/txt_total")), "610,000");
  EXPECT_FALSE(me().wheel_bonus);
  EXPECT_EQ(me().LastWheelBonusTime(), At(2025, 1, 5, 18));
  EXPECT_TRUE(lobby()->time_wheel_check);
  // From 18:00 to midnight is six hours, 21,600 seconds; the tolerance of one second absorbs the
  // frames run since the clock was set.
  EXPECT_NEAR(lobby()->next_day_time, 6 * 3'600, 1.0f) << "the countdown to midnight, UTC";
  EXPECT_EQ(lobby()->time_wheel_bonus_ani->CurrentState(), "bonus_wheel_disabled");
  lobby()->OnClickBonusWheelButton();
  EXPECT_EQ(Open<BonusWheel>(), wheel) << "a claimed wheel's button opens nothing";
  ASSERT_TRUE(d().click(kWheelCollect).invoked);
  d().seconds(0.5f);
  ASSERT_TRUE(d().click(kPrizeSkip).invoked);
  ASSERT_TRUE(d().waitUntil([&] { return !gui()->IsPopup(); }, 5.0f));
  // Collecting and skipping the prize popup only close what the wheel's skip already booked, so
  // the balance must not move again.
  EXPECT_EQ(me().Chip, before + 610'000) << "booked once";
}

TEST_F(WheelTest, TheWheelRestsExactlyOnTheDrawnSegmentWhateverTheFrameTimes) {
  const std::vector<std::vector<float>> steps = {{1.0f / 60}, {1.0f / 30, 1.0f / 144}, {0.25f}, {0.09f, 0.31f, 0.02f}};
  for (int segment : {0, 4, 9}) {
    for (const std::vector<float>& pattern : steps) {
      SCOPED_TRACE(::testing::Message() << "segment " << segment << ", first step " << pattern[0]);
      // Set back on each pass so that the wheel is available again on 1 February, whatever the
      // pass before left in the record.
      me().SetLastWheelBonusTime(At(2025, 1, 1));
      BonusWheel* wheel = OpenWheelOn(At(2025, 2, 1));
      ASSERT_NE(wheel, nullptr);
      d().seconds(1.1f);
      // One draw for each segment, indexed by segment: segment 4 uses 21. Other tests draw 3 for
      // segment 0 and 80 for segment 8, so 4 and 81 here sit right on a boundary.
      const int draws[10] = {0, 4, 9, 15, 21, 28, 36, 46, 61, 81};
      d().random().PushInt(draws[segment]);
      ASSERT_TRUE(d().clickDirect(kWheelSpin));
      float elapsed = 0;
      // Steps the engine by hand to control each frame's length, cycling through the pattern. The
      // limit of 60 simulated seconds ends the loop if the wheel never settles.
      for (size_t i = 0; elapsed < 60 && !ResultShown(wheel); ++i) {
        const float dt = pattern[i % pattern.size()];
        d().engine().Step(dt);
        elapsed += dt;
      }
      ASSERT_TRUE(ResultShown(wheel)) << "settled within a minute";
      EXPECT_EQ(wheel->targetPrice, segment);
      EXPECT_NEAR(WheelAngle(wheel), RestAngle(segment), 1e-3);
      // The popup is dropped without collecting, so the next pass opens a new wheel.
      gui()->DestroyPopup();
      d().frames(1);
    }
  }
}

TEST_F(WheelTest, TheResultCountsItsThreeLinesThenOffersCollectAndThePrizePopupWaitsForItsSkip) {
  me().SetContinueBonusCount(1);
  me().SetLastWheelBonusTime(At(2025, 1, 4));
  BonusWheel* wheel = OpenWheelOn(At(2025, 1, 5));
  ASSERT_NE(wheel, nullptr);
  d().seconds(1.1f);
  // From the opening the right half holds the result panel, its figures still to come and its
  // collect greyed.
  EXPECT_TRUE(Active(InPopup("BonusWheel", "result")));
  for (const char* line : {"result/txt_login", "result/txt_wheel", "result/txt_total"})
    EXPECT_EQ(d().text(InPopup("BonusWheel", line)), "?") << line;
  EXPECT_FALSE(d().interactable(kWheelCollect));
  d().random().PushInt(80);  // segment 8: 40,000 chips
  const uint64_t before = me().Chip;
  ASSERT_TRUE(d().click(kWheelSpin).invoked);
  d().frames(30);
  EXPECT_TRUE(Active(InPopup("BonusWheel", "result"))) << "while the wheel turns";
  ASSERT_TRUE(d().waitUntil([&] { return ResultShown(wheel); }, 60.0f));
  EXPECT_EQ(wheel->ani->CurrentState(), "wheel_rolling_win");
  EXPECT_EQ(d().text(InPopup("BonusWheel", "result/txt_login")), "");
  EXPECT_FALSE(d().interactable(kWheelCollect));
  // The lines finish one after another, so they are read at about 3.1, 4.1 and 5.1 seconds into
  // the result: 15,000 for streak 2, 40,000 from the wheel, then their sum.
  d().seconds(3.1f);
  EXPECT_EQ(d().text(InPopup("BonusWheel", "result/txt_login")), "15,000");
  d().seconds(1.0f);
  EXPECT_EQ(d().text(InPopup("BonusWheel", "result/txt_wheel")), "40,000");
  EXPECT_EQ(me().Chip, before) << "booked only when the total has counted";
  d().seconds(1.0f);
  EXPECT_EQ(d().text(InPopup("BonusWheel", "result/txt_total")), "55,000");
  EXPECT_TRUE(d().interactable(kWheelCollect));
  EXPECT_EQ(me().Chip, before + 55'000);

  // The prize popup counts for 5 s and then waits; its skip closes the wheel through "IsSkip".
  ASSERT_TRUE(d().click(kWheelCollect).invoked);
  // A plain pointer into the wheel's own popup, used only while the wheel is still open.
  UIWheelBonusWin* prize = wheel->uiWin.get();
  d().seconds(2.5f);
  EXPECT_NE(d().text(InPopup("BonusWheel", "prize/txt_win")), "55,000");
  d().seconds(2.6f);
  EXPECT_EQ(d().text(InPopup("BonusWheel", "prize/txt_win")), "55,000");
  d().seconds(5.0f);
  ASSERT_NE(Open<BonusWheel>(), nullptr) << "no automatic close";
  EXPECT_TRUE(d().playingSounds().size() > 0);
  ASSERT_TRUE(d().click(kPrizeSkip).invoked);
  // Brackets the delay between the skip press and the flag: still unset after 1.4 seconds, set by
  // 1.6.
  d().seconds(1.4f);
  EXPECT_FALSE(prize->ani->GetBool("IsSkip"));
  d().seconds(0.2f);
  EXPECT_TRUE(prize->ani->GetBool("IsSkip"));
  ASSERT_TRUE(d().waitUntil([&] { return !gui()->IsPopup(); }, 2.0f));
  d().frames(2);
  // Closing has to hand the sound back: the result's sound has stopped, and the lobby music plays
  // exactly once, not doubled.
  const std::vector<std::string> sounds = d().playingSounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "local/daily_result"), 0);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "local/bgm_lobby"), 1);
  EXPECT_EQ(me().Chip, before + 55'000);
}

TEST_F(WheelTest, ThePrizePopupsEndRunsItsCallbackOnce) {
  BonusWheel* wheel = OpenWheelOn(At(2025, 1, 2));
  ASSERT_NE(wheel, nullptr);
  UIWheelBonusWin* prize = wheel->uiWin.get();
  // Shown by hand because no spin or collect leads here; the test needs only ShowWin and End.
  prize->gameObject().SetActive(true);
  int calls = 0;
  prize->ShowWin(
      WinType::BonusWin, 1'000, std::string(), [&] { ++calls; }, 30);
  prize->End();
  // A second End must find the callback already spent, or whatever the caller does on closing
  // would run twice.
  prize->End();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(Active(InPopup("BonusWheel", "prize/btn_skip")));
}

}  // namespace
}  // namespace game_test
