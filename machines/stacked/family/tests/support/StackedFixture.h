#pragma once
// A stacked-reel machine entered from the lobby scene by GUIManager.CreateSlot, on a fixed frame,
// with the machine's tables, sounds and cheat switches copied from the game's resources and the
// result draws scripted cell by cell. Each machine's tests derive from it:
//
//   class S012Test : public stacked_test::StackedFixture {
//     S012Test() : StackedFixture(&stacked_test::WithScene<RegisterS012>, 12) {}
//   };
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/UIButton.h"
#include "StackedDraws.h"
#include "StackedReelMachine.h"
#include "StackedReelMachineBig.h"
#include "StackedSlot.h"
#include "plat/random.h"
#include "support/LobbyMachineFixture.h"

namespace stacked_test {

using Window = std::vector<std::vector<int>>;

// Base windows every member's tests play (rows top down).
// Every line pays "1_3": reels 1 to 3 show 1, reel 4 shows 2 and reel 5 shows 3.
inline const Window kLineWin{{1, 1, 1, 2, 3}, {1, 1, 1, 2, 3}, {1, 1, 1, 2, 3}};
// No two neighbouring reels share a symbol.
inline const Window kNoWin{{0, 3, 0, 3, 0}, {1, 4, 1, 4, 1}, {2, 3, 2, 3, 2}};
inline const Window kFree{{21, 0, 1, 2, 3}, {1, 21, 3, 4, 0}, {2, 3, 21, 0, 1}};
inline const Window kBonus{{22, 0, 1, 2, 3}, {1, 2, 22, 4, 0}, {2, 3, 4, 0, 22}};
inline const Window kJackpot{{23, 0, 1, 2, 3}, {1, 23, 23, 4, 23}, {2, 3, 4, 23, 1}};

template <void (*Member)(plat::Registries&)>
void WithScene(plat::Registries& r) {
  slot_test::WithLobby<Member>(r);
}

// One cell-by-cell script of a base window (rows top down), as the draw reads it.
inline void PushBaseWindow(plat::ScriptedSource& results, const stacked::DrawSettings& d,
                           const std::vector<std::vector<int>>& window) {
  for (int reel = 0; reel < d.reels; ++reel) {
    const size_t r = static_cast<size_t>(reel);
    bool free = false, bonus = false, jackpot = false;
    for (int row = 0; row < d.rows; ++row) {
      const int s = window[static_cast<size_t>(row)][r];
      if (d.freeReels[r] && !free) {
        results.PushInt(s == stacked::kFreeSymbol ? 0 : 99);
        if (s == stacked::kFreeSymbol) {
          free = true;
          continue;
        }
      }
      if (d.bonusReels[r] && !bonus) {
        results.PushInt(s == stacked::kBonusSymbol ? 0 : 99);
        if (s == stacked::kBonusSymbol) {
          bonus = true;
          continue;
        }
      }
      if (d.jackpotReels[r] && !jackpot) {
        results.PushInt(s == stacked::kJackpotSymbol ? 0 : 99);
        if (s == stacked::kJackpotSymbol) {
          jackpot = true;
          continue;
        }
      }
      results.PushInt(s);
    }
  }
}

// A free machine's window: reel 1, reels 2 to 4 (kept from reel 1 when equal), reel 5.
inline void PushFreeWindow(plat::ScriptedSource& results, int first, int middle, int last) {
  results.PushInt(first);
  if (middle == first) {
    results.PushInt(0);
  } else {
    results.PushInt(9);
    results.PushInt(middle);
  }
  results.PushInt(last);
}

class StackedFixture : public slot_test::LobbyMachineFixture<StackedSlot, StackedReelMachine> {
 public:
  // A resource of the test's copy, written before the machine opens (from `beforeBoot`).
  void WriteResource(const std::string& relative, std::string_view text) { writeResource(relative, text); }

 protected:
  StackedFixture(RegisterFn registerGame, int machineNumber,
                 const std::function<void(StackedFixture&)>& beforeBoot = {}, float frame = 1.0f / 60.0f)
      : LobbyMachineFixture(registerGame, frame) {
    Copy(fmt::format("Json/Slot_Win_Info/SymbolWin_Info{}.json", machineNumber));
    Copy(fmt::format("Sounds/{:03}/clips.json", machineNumber));
    Copy("Json/Slot_Free_SymbolList.json");
    Copy("Json/Cheat_Info.json");
    WriteCatalogue(machineNumber, true);
    if (beforeBoot) beforeBoot(*this);
    Restart();
    EnterFromLobby(
        machineNumber, [](MyInfo& me) { me.Chip = 100'000'000'000ull; }, 2);
  }

  bool WaitReady(float seconds = 20.0f) {
    if (!machine) return false;
    return engine().RunUntil(
        [&] { return info->IsReadyPlay && info->IsStartSpin && !gui->IsPopup() && SpinButton()->interactable; },
        seconds);
  }
  plat::Button* SpinButton() const { return machine->uiButton->arrSpinButton[UIButton::kSpin].get(); }
  // The names of the profile, PAYS, lobby, shop and bet buttons drawn live, in the bar's order.
  std::string LiveInfoButtons() const {
    const std::pair<size_t, const char*> named[] = {{0, "profile"}, {1, "pays"}, {2, "lobby"},
                                                    {5, "shop"},    {6, "bet+"}, {7, "bet-"}};
    std::string live;
    for (const auto& [k, name] : named)
      if (const plat::Button* b = machine->uiButton->arrInfoButton.at(k).get(); b && b->interactable)
        live += (live.empty() ? "" : " ") + std::string(name);
    return live;
  }
  StackedReelMachine* Free(int k) const { return machine->FreeMachine(k); }
  StackedReelMachineBig* Big() const { return machine->reelMachineBig.get(); }
  void ScriptBase(const std::vector<std::vector<int>>& window) { PushBaseWindow(results, reels->draw, window); }

  // The window reel machine `m`'s stopped reels show.
  static IntGrid Shown(const ReelMachine& m) {
    IntGrid out(m.reelRows, m.reelCols);
    for (int reel = 0; reel < m.reelCols; ++reel)
      for (int row = 0; row < m.reelRows; ++row) {
        const Symbol* cell = m.VisibleCell(reel, row);
        out(row, reel) = cell ? cell->Index : -99;
      }
    return out;
  }
};

}  // namespace stacked_test
