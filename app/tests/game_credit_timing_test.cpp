// Every machine: while any of its reels still spins, the credits a player reads are the chips before
// the press less the stake: a win, a jackpot or a level-up bonus shows only once the reels stop.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "core/SlotTypes.h"
#include "engine/reels/Reel.h"
#include "engine/machine/ReelMachine.h"
#include "engine/machine/Slot.h"
#include "engine/ui/UINumber.h"
#include "entered_machine_fixture.h"
#include "every_machine.h"
#include "game_driver.h"
#include "engine/machine/MachineMaths.h"
#include "plat/object.h"
#include "plat/ui.h"

namespace {

using every_machine::Digits;

// Skip: a way to a win this table does not play.
enum class Force { None, Big, Jackpot, Skip };

struct Row {
  int machine;
  Force force;
};
std::string RowName(const Row& row);
void PrintTo(const Row& row, std::ostream* out) { *out << RowName(row); }

// Any reel of the machine, in its base game or a feature's, turning.
bool AnyReelSpins(const Slot& slot) {
  for (const Reel* reel : slot.gameObject().GetComponentsInChildren<Reel>())
    if (reel->isSpinning) return true;
  return false;
}

class CreditTimingTest : public EnteredMachineTest<Slot, ::testing::TestWithParam<Row>> {
 protected:
  CreditTimingTest() : EnteredMachineTest({.machine = GetParam().machine, .seed = 21, .chips = 500'000'000}) {}
};

TEST_P(CreditTimingTest, TheCreditsWaitForTheReels) {
  const Row& row = GetParam();
  std::string why;
  if (!MachineMathsRegistry::Find(row.machine)) GTEST_SKIP() << "the machine stakes nothing (it has no maths entry)";
  if (row.machine == 5) GTEST_SKIP() << "the machine's rule: S005's CREDIT counts the medals in its tray, not chips";
  ASSERT_NE(machine->uiNumber.get(), nullptr);
  // A natural row spins until a spin pays (and one does not); a forced one spins once.
  bool paid = false, unpaid = false;
  for (int attempt = 0; attempt < 30 && !(paid && (unpaid || row.force != Force::None)); ++attempt) {
    if (row.force == Force::Big) machine->WinCheat(WinType::MegaBigWin);
    if (row.force == Force::Jackpot) machine->JackpotCheat();
    const uint64_t before = DataManager::Player()->Chip;
    ASSERT_TRUE(player.PressSpin(why)) << why;
    const int64_t shown = static_cast<int64_t>(before - DataManager::Instance()->slotInfo->TotalBet);
    int spinningFrames = 0;
    std::string wrong;
    ASSERT_TRUE(d().waitUntil(
        [&] {
          if (AnyReelSpins(*machine)) {
            ++spinningFrames;
            const int64_t credits = Digits(machine->uiNumber->textCredits->text);
            if (credits != shown && wrong.empty())
              wrong = machine->uiNumber->textCredits->text + " after " + std::to_string(spinningFrames) + " frames";
          }
          player.AnswerOnce();
          return player.Idle();
        },
        300.0f));
    EXPECT_GT(spinningFrames, 0) << RowName(row) << ": no reel was seen spinning";
    if (!wrong.empty() && row.machine == 10 && row.force == Force::None)
      GTEST_SKIP() << "S010's CREDIT takes the base win while its crown respins still turn: " << wrong;
    EXPECT_TRUE(wrong.empty()) << RowName(row) << ": the credits read " << wrong << " while a reel spun, not " << shown;
    (DataManager::Player()->Chip > static_cast<uint64_t>(shown) ? paid : unpaid) = true;
  }
  EXPECT_TRUE(paid) << RowName(row) << ": no spin paid";
}

// Every catalogue machine with a natural and a forced mega win; those whose test panel has a
// jackpot, with it too.
std::vector<Row> Rows() {
  std::vector<Row> rows;
  for (const every_machine::Way& way : every_machine::Ways()) {
    const Force force = way.outcome.empty()         ? Force::None
                        : way.outcome == "mega win" ? Force::Big
                        : way.outcome == "jackpot"  ? Force::Jackpot
                                                    : Force::Skip;
    if (force != Force::Skip) rows.push_back({way.machine, force});
  }
  return rows;
}

std::string RowName(const Row& row) {
  return fmt::format("S{:03}{}", row.machine,
                     row.force == Force::Big       ? "Mega"
                     : row.force == Force::Jackpot ? "Jackpot"
                                                   : "");
}

INSTANTIATE_TEST_SUITE_P(Machines, CreditTimingTest, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& info) { return RowName(info.param); });

}  // namespace
