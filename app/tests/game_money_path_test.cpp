// The chips through a spin, on the engine's test machine and a machine of every family: the press
// takes the stake and opens the spin's journal with it, and from the press on, every frame, the
// player holds what they held before less the stakes plus every credit booked, whether the spin
// pays, loses or plays a feature, and at the top of the chips range (the credit saturates). A
// press on chips short of the stake is refused and takes nothing.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "core/SpinLedger.h"
#include "core/Util.h"
#include "engine/machine/Slot.h"
#include "entered_machine_fixture.h"
#include "game_fixture.h"
#include "machine_player.h"
#include "support/TestMachine.h"
#include "support/TestMachineMaths.h"

namespace {

using game_test::RegisterWithTestMachine;

constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
constexpr uint64_t kChips = 10'000'000;

MyInfo& Me() { return *DataManager::Instance()->myInfo; }
SpinLedger& Ledger() { return DataManager::Instance()->spinLedger; }

struct Machine {
  const char* name;
  int number;
  // Arms a feature on the next spin (the test panel's, or the test machine's streak prize).
  std::function<void(Slot&)> armFeature;
  // The ledger's name of that feature.
  const char* feature;
  // Why the top of the chips range is not played, or nullptr.
  const char* noTopOfRange = nullptr;
};

const Machine kMachines[] = {
    {"the test machine", test_machine::kNumber, [](Slot&) { test_machine::PlantedStreak().every = 1; }, "streak"},
    {"S021 (video)", 21, [](Slot& s) { s.is_free_cheat = true; }, "free games"},
    // The reference cabinet has no feature: its feature spin is the test panel's big win.
    {"S006 (cabinet)", 6, [](Slot& s) { s.is_win_cheat = true; }, nullptr},
    {"S012 (stacked)", 12, [](Slot& s) { s.is_free_cheat = true; }, "free games"},
    {"S003 (special)", 3, nullptr, nullptr},
    {"S005 (medals)", 5, nullptr, nullptr,
     "the tray's medals count above the chips: at the range's top the holdings leave it"},
};

// Stakes, credits and level-up bonuses of the spins from `first` on.
struct Booked {
  uint64_t stake = 0;
  uint64_t won = 0;
  uint64_t levelUpBonus = 0;
  bool feature = false;
};

Booked BookedSince(int64_t first, const char* feature) {
  Booked b;
  for (int64_t n = first; n < Ledger().SpinCount(); ++n) {
    const SpinOutcome* spin = Ledger().Spin(n);
    b.stake += spin->stake;
    b.won += spin->won;
    b.levelUpBonus += spin->levelUpBonus;
    b.feature = b.feature || (feature && spin->features.count(feature) > 0);
  }
  return b;
}

// What the player holds after `b`, from `before`: the credits saturate at the range's top.
uint64_t Expected(uint64_t before, const Booked& b) {
  if (b.stake > before) return 0;
  return Util::SaturatingAdd(Util::SaturatingAdd(before - b.stake, b.won), b.levelUpBonus);
}

class MoneyPathTest : public EnteredMachineTest<Slot, ::testing::TestWithParam<Machine>> {
 protected:
  MoneyPathTest()
      : EnteredMachineTest({.machine = GetParam().number, .seed = 5, .chips = kChips}, &RegisterWithTestMachine) {}

  void SetUp() override {
    test_machine::PlantedStreak() = {};
    EnteredMachineTest::SetUp();
  }
  void TearDown() override { test_machine::PlantedStreak() = {}; }

  // One press played until the machine is idle with no feature left; false (with a failure) when
  // the press books nothing, the machine does not come back, or on any frame the holdings are not
  // the holdings before less the stakes plus the credits booked, or the journal does not hold
  // the spin from the press until it is over.
  bool Play(Booked& booked) {
    const Machine& m = GetParam();
    const uint64_t before = Me().Holdings();
    const int64_t first = Ledger().SpinCount();
    std::string why;
    if (!player.PressSpin(why)) {
      ADD_FAILURE() << why;
      return false;
    }
    if (Ledger().SpinCount() != first + 1) {
      ADD_FAILURE() << "the press booked no spin";
      return false;
    }
    const std::optional<SpinJournal>& journal = Me().OpenSpin();
    if (!journal || journal->machine != m.number || journal->stake != Ledger().Spin(first)->stake) {
      ADD_FAILURE() << "the press did not journal its spin with its stake "
                    << (journal ? fmt::format("(machine {}, stake {})", journal->machine, journal->stake) : "(none)");
      return false;
    }
    int idle = 0;
    for (int frame = 0; frame < 60 * 600 && idle < 3; ++frame) {
      booked = BookedSince(first, m.feature);
      const uint64_t now = Me().Holdings();
      if (now != Expected(before, booked)) {
        ADD_FAILURE() << fmt::format(
            "frame {} after the press: holdings {}, expected {} (before {}, stake {}, won {}, "
            "level-up bonus {})",
            frame, now, Expected(before, booked), before, booked.stake, booked.won, booked.levelUpBonus);
        return false;
      }
      player.driver().frames(1);
      player.AnswerOnce();
      const bool over = player.Idle() && !info().IsRemainFreeGames && !info().IsRemainBonusGames;
      idle = over ? idle + 1 : 0;
    }
    booked = BookedSince(first, m.feature);
    if (idle < 3) {
      ADD_FAILURE() << "the machine did not come back to idle";
      return false;
    }
    if (Me().OpenSpin()) {
      ADD_FAILURE() << "the journal is still open with the machine idle";
      return false;
    }
    EXPECT_EQ(Me().Holdings(), Expected(before, booked));
    return true;
  }
};

TEST_P(MoneyPathTest, EveryFrameOfASpinHoldsTheChipsBeforeLessTheStakePlusTheCredits) {
  const Machine& m = GetParam();

  // Out of chips: the press is refused and takes and books nothing.
  {
    const uint64_t chips = Me().Chip;
    const uint64_t medals = Me().BetCoin;
    Me().Chip = m.number == 5 ? 0 : info().TotalBet - 1;
    Me().BetCoin = 0;
    const uint64_t short_ = Me().Chip;
    const int64_t spins = Ledger().SpinCount();
    std::string why;
    ASSERT_TRUE(player.PressSpin(why)) << why;
    player.driver().frames(2);
    EXPECT_EQ(Ledger().SpinCount(), spins) << "a spin was booked on chips short of the stake";
    EXPECT_EQ(Me().Chip, short_);
    EXPECT_FALSE(Me().OpenSpin().has_value());
    if (GUIManager* gui = GUIManager::Existing(); gui && gui->IsPopup()) gui->DestroyPopup();
    Me().Chip = chips;
    Me().BetCoin = medals;
    ASSERT_TRUE(player.driver().waitUntil([&] { return player.Idle(); }, 10.0f)) << "not ready after the refusal";
  }

  // Paid spins until one pays more than its stake and one less.
  bool paid = false;
  bool lost = false;
  for (int spin = 0; spin < 60 && !(paid && lost); ++spin) {
    SCOPED_TRACE(fmt::format("spin {}", spin));
    Booked b;
    ASSERT_TRUE(Play(b));
    paid = paid || b.won > b.stake;
    lost = lost || b.won < b.stake;
  }
  EXPECT_TRUE(paid) << "no spin paid more than its stake";
  EXPECT_TRUE(lost) << "no spin paid less than its stake";

  if (m.armFeature) {
    SCOPED_TRACE("the feature");
    m.armFeature(*machine);
    Booked b;
    ASSERT_TRUE(Play(b));
    if (m.feature) {
      EXPECT_TRUE(b.feature) << "the armed feature did not play";
    }
    EXPECT_GT(b.won, 0u);
    test_machine::PlantedStreak() = {};
  }

  if (m.noTopOfRange) {
    std::cout << "[ skipped  ] the top of the chips range: " << m.noTopOfRange << "\n";
    return;
  }
  // At the top of the range: a spin that wins more than its stake leaves the largest balance.
  bool saturated = false;
  for (int spin = 0; spin < 60 && !saturated; ++spin) {
    SCOPED_TRACE(fmt::format("spin {} at the top of the range", spin));
    Me().Chip = kMax;
    Booked b;
    ASSERT_TRUE(Play(b));
    saturated = b.won + b.levelUpBonus > b.stake;
    if (saturated) {
      EXPECT_EQ(Me().Chip, kMax);
    }
  }
  EXPECT_TRUE(saturated) << "no spin won more than its stake";
}

TEST_P(MoneyPathTest, APressUnderAPopupTakesAndBooksNothing) {
  GUIManager* gui = GUIManager::Existing();
  ASSERT_NE(gui, nullptr);
  gui->CreatePopup(Slot::kOptionPopup);
  ASSERT_TRUE(gui->IsPopup());
  const uint64_t holdings = Me().Holdings();
  const int64_t spins = Ledger().SpinCount();
  // Straight to the handler: the popup's blocker would stop a click before the machine's guard.
  machine->OnClickSpinButton();
  player.driver().frames(2);
  EXPECT_EQ(Ledger().SpinCount(), spins) << "a spin was booked under a popup";
  EXPECT_EQ(Me().Holdings(), holdings);
  EXPECT_FALSE(Me().OpenSpin().has_value());
  gui->DestroyPopup();
  Booked b;
  ASSERT_TRUE(Play(b)) << "the machine does not play once the popup is closed";
}

// What the journal holds on one frame of a spin.
struct JournalAt {
  bool open = false;
  uint64_t stake = 0;
  uint64_t credited = 0;
};

JournalAt Journal() {
  const std::optional<SpinJournal>& j = Me().OpenSpin();
  return j ? JournalAt{true, j->stake, j->credited} : JournalAt{};
}

uint64_t PendingLevelUpBonuses() {
  uint64_t sum = 0;
  for (uint64_t bonus : Me().LevelUpBonusList) sum += bonus;
  return sum;
}

// A kill at each phase of a paying spin: at the stake, while the reels turn, as the win is
// credited and just before the spin is over. Until the kill the journal holds the spin with its
// stake and what it has credited by that frame; the next start leaves the chips the whole spin
// leaves, paid once, with no spin left open. One game runs at a time: the whole run, then each cut.
TEST(MoneyPathKillTest, AKillAtEachPhaseOfASpinIsSettledOnTheNextStart) {
  for (const Machine& m : kMachines) {
    SCOPED_TRACE(m.name);
    test_machine::PlantedStreak() = {};
    // The whole spin: the first that pays, its journal recorded frame by frame from the press.
    int before = 0;
    uint64_t chipsBefore = 0;
    SpinOutcome whole;
    std::vector<JournalAt> frames;
    {
      machine_play::MachinePlayer player{&RegisterWithTestMachine, {.machine = m.number, .seed = 5, .chips = kChips}};
      std::string why;
      ASSERT_TRUE(player.Start(why) && player.Enter(why)) << why;
      for (; before < 40; ++before) {
        chipsBefore = Me().Holdings();
        const int64_t first = Ledger().SpinCount();
        ASSERT_TRUE(player.PressSpin(why)) << why;
        frames.clear();
        for (int idle = 0, f = 0; f < 60 * 600 && idle < 3; ++f) {
          frames.push_back(Journal());
          player.driver().frames(1);
          player.AnswerOnce();
          const SlotInfo& info = *DataManager::Instance()->slotInfo;
          idle = player.Idle() && !info.IsRemainFreeGames && !info.IsRemainBonusGames ? idle + 1 : 0;
        }
        ASSERT_EQ(Ledger().SpinCount(), first + 1);
        whole = *Ledger().Spin(first);
        if (whole.won > 0) break;
      }
    }
    ASSERT_LT(before, 40) << "no spin of 40 paid";
    const auto opened = std::find_if(frames.begin(), frames.end(), [](const JournalAt& j) { return j.open; });
    const auto credited = std::find_if(frames.begin(), frames.end(), [](const JournalAt& j) { return j.credited > 0; });
    const auto closed = std::find_if(opened, frames.end(), [](const JournalAt& j) { return !j.open; });
    ASSERT_NE(opened, frames.end()) << "the press opened no journal";
    ASSERT_NE(credited, frames.end()) << "the journal never held the win";
    ASSERT_NE(closed, frames.end()) << "the journal did not close";
    const int open = static_cast<int>(opened - frames.begin());
    const int paid = static_cast<int>(credited - frames.begin());
    const struct {
      const char* phase;
      int frame;
    } cuts[] = {{"at the stake", open},
                {"while the reels turn", std::max(open, std::min(open + 20, paid - 1))},
                {"as the win is credited", paid},
                {"just before the spin is over", static_cast<int>(closed - frames.begin()) - 1}};

    for (const auto& cut : cuts) {
      SCOPED_TRACE(fmt::format("a kill {} (frame {} after the press, spin {})", cut.phase, cut.frame, before));
      machine_play::MachinePlayer player{&RegisterWithTestMachine, {.machine = m.number, .seed = 5, .chips = kChips}};
      std::string why;
      ASSERT_TRUE(player.Start(why) && player.Enter(why)) << why;
      for (int i = 0; i < before; ++i) ASSERT_TRUE(player.Spin(why)) << why;
      ASSERT_EQ(Me().Holdings(), chipsBefore) << "the spins before the cut differ from the whole run";
      ASSERT_TRUE(player.PressSpin(why)) << why;
      for (int f = 0; f < cut.frame; ++f) {
        player.driver().frames(1);
        player.AnswerOnce();
      }
      const JournalAt at = Journal();
      ASSERT_TRUE(at.open) << "the journal is not open";
      EXPECT_EQ(Me().OpenSpin()->machine, m.number);
      EXPECT_EQ(at.stake, whole.stake);
      EXPECT_EQ(at.credited, frames[static_cast<size_t>(cut.frame)].credited)
          << "the journal holds another credit than the whole run's";
      // A level-up bonus is the player's whether it was collected before the kill or is still pending.
      const uint64_t bonus = PendingLevelUpBonuses() + Ledger().Spin(Ledger().SpinCount() - 1)->levelUpBonus;
      player.Kill();
      EXPECT_EQ(Me().Holdings(), Expected(chipsBefore, {whole.stake, whole.won, bonus}))
          << "stake " << whole.stake << ", won " << whole.won << ", level-up bonus " << bonus;
      EXPECT_FALSE(Me().OpenSpin().has_value());
      EXPECT_FALSE(Me().InterruptedSpin().has_value());
    }
  }
  test_machine::PlantedStreak() = {};
}

INSTANTIATE_TEST_SUITE_P(Machines, MoneyPathTest, ::testing::ValuesIn(kMachines),
                         [](const ::testing::TestParamInfo<Machine>& p) {
                           return fmt::format("S{:03}", p.param.number);
                         });

}  // namespace
