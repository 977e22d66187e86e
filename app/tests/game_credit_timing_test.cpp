// While any reel of a stacked machine's base machine still spins, the credits a player reads are the chips before
// the press less the stake: a win, a jackpot or a level-up bonus shows only once the reels stop.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>

#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "core/SlotTypes.h"
#include "engine/Reel.h"
#include "engine/ReelMachine.h"
#include "engine/Slot.h"
#include "engine/UINumber.h"
#include "game_driver.h"
#include "game_registry.h"
#include "every_machine.h"
#include "machine_player.h"
#include "plat/ui.h"
#include "StackedReelMachine.h"
#include "StackedSlot.h"

namespace {

using every_machine::Digits;

enum class Force { None, Big, Jackpot };

struct Row {
  const char* name;
  int machine;
  Force force;
};

bool AnyReelSpins(const StackedSlot& slot) {
  const ReelMachine* reels = slot.reelMachine.get();
  if (!reels) return false;
  for (const auto& ref : reels->GetReels())
    if (const Reel* reel = ref.get(); reel && reel->isSpinning) return true;
  return false;
}

class CreditTimingTest : public ::testing::TestWithParam<Row> {};

TEST_P(CreditTimingTest, TheCreditsWaitForTheReels) {
  const Row& row = GetParam();
  machine_play::MachinePlayer player(&RegisterGame, {.machine = row.machine, .seed = 21, .chips = 500'000'000});
  std::string why;
  ASSERT_TRUE(player.Start(why)) << why;
  ASSERT_TRUE(player.Enter(why)) << why;
  auto* slot = dynamic_cast<StackedSlot*>(player.machine());
  ASSERT_NE(slot, nullptr);
  ASSERT_NE(slot->uiNumber.get(), nullptr);
  plat::testing::GameDriver& d = player.driver();
  // A natural row spins until a spin pays (and one does not); a forced one spins once.
  bool paid = false, unpaid = false;
  for (int attempt = 0; attempt < 30 && !(paid && (unpaid || row.force != Force::None)); ++attempt) {
    if (row.force == Force::Big) slot->WinCheat(WinType::MegaBigWin);
    if (row.force == Force::Jackpot) slot->JackpotCheat();
    const uint64_t before = DataManager::Player()->Chip;
    ASSERT_TRUE(player.PressSpin(why)) << why;
    const int64_t shown = static_cast<int64_t>(before - DataManager::Instance()->slotInfo->TotalBet);
    int spinningFrames = 0;
    std::string wrong;
    ASSERT_TRUE(d.waitUntil(
        [&] {
          if (AnyReelSpins(*slot)) {
            ++spinningFrames;
            const int64_t credits = Digits(slot->uiNumber->textCredits->text);
            if (credits != shown && wrong.empty())
              wrong = slot->uiNumber->textCredits->text + " after " + std::to_string(spinningFrames) + " frames";
          }
          player.AnswerOnce();
          return player.Idle();
        },
        300.0f));
    EXPECT_GT(spinningFrames, 0) << row.name << ": no reel was seen spinning";
    EXPECT_TRUE(wrong.empty()) << row.name << ": the credits read " << wrong << " while a reel spun, not " << shown;
    (DataManager::Player()->Chip > static_cast<uint64_t>(shown) ? paid : unpaid) = true;
  }
  EXPECT_TRUE(paid) << row.name << ": no spin paid";
}

INSTANTIATE_TEST_SUITE_P(Machines, CreditTimingTest,
                         ::testing::Values(Row{"S012", 12, Force::None}, Row{"S012Mega", 12, Force::Big},
                                           Row{"S012Jackpot", 12, Force::Jackpot}, Row{"S015", 15, Force::None},
                                           Row{"S015Jackpot", 15, Force::Jackpot}, Row{"S002Mega", 2, Force::Big}),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
