#pragma once
// S001 entered from the lobby on a 60 fps frame, with its tables and sounds copied from the game.
// `beforeBoot` may replace a resource before the game starts.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/SlotInfo.h"
#include "engine/reels/IntGrid.h"
#include "engine/machine/ReelMachine.h"
#include "engine/ui/UIButton.h"
#include "S001.h"
#include "plat/input.h"
#include "support/LobbyMachineFixture.h"

namespace s001_test {

inline constexpr const char* kPayTable = "Json/Slot_Win_Info/SymbolWin_Info1.json";

class S001Fixture : public slot_test::LobbyMachineFixture<S001, S001ReelMachine> {
 protected:
  explicit S001Fixture(const std::function<void(S001Fixture&)>& beforeBoot = {}, bool withSymbolList = true)
      : LobbyMachineFixture(&slot_test::WithLobby<RegisterS001>, 1.0f / 60.0f) {
    Copy(kPayTable);
    if (withSymbolList) Copy("Json/Slot_Normal_SymbolList.json");
    Copy("Sounds/001/clips.json");
    WriteCatalogue(s001::kNumber, false);
    if (beforeBoot) beforeBoot(*this);
    Restart();
    EnterFromLobby(
        s001::kNumber, [](MyInfo& me) { me.Chip = 1'000'000; }, 2);
  }

 public:
  void Write(const std::string& relative, std::string_view text) { writeResource(relative, text); }

 protected:
  S001FreeReelMachine* Free(size_t k) const { return machine->arr_free_reelMachine.at(k).get(); }
  plat::Button* SpinButton() const { return machine->uiButton->arrSpinButton[UIButton::kSpin].get(); }
  // Every reel of every reel machine stands and the last result step has run.
  bool Idle() const {
    auto still = [](const S001LineMachine* m) { return m && m->EqualsState(S001LineMachine::State::None); };
    bool idle = !info->IsStartSpin && still(reels);
    for (size_t k = 0; k < machine->arr_free_reelMachine.size(); ++k) idle = idle && still(Free(k));
    return idle;
  }
  bool RunUntilIdle(float seconds = 20.0f) {
    return engine().RunUntil([&] { return Idle(); }, seconds);
  }
  void PressBack() {
    plat::InputQueue::Of(engine()).KeyDown(plat::KeyCode::Escape);
    step();
    plat::InputQueue::Of(engine()).KeyUp(plat::KeyCode::Escape);
    step();
  }
  // The window the stopped reels of `m` show, [row, reel], row 0 on top.
  static IntGrid Shown(const ReelMachine& m) {
    IntGrid out(m.reelRows, m.reelCols);
    for (int reel = 0; reel < m.reelCols; ++reel)
      for (int row = 0; row < m.reelRows; ++row) {
        const Symbol* cell = m.VisibleCell(reel, row);
        out(row, reel) = cell ? cell->Index : -99;
      }
    return out;
  }
  // The window reel i's strip gives after its stop index: cell stopIndex + 1 in the bottom row.
  static IntGrid Landing(const ReelMachine& m) {
    IntGrid out(m.reelRows, m.reelCols);
    const IntGrid& strips = m.GetReelStrips();
    for (int reel = 0; reel < m.reelCols; ++reel) {
      const int stop = m.GetReel(reel)->stopIndex;
      for (int k = 0; k < m.reelRows; ++k) out(m.reelRows - 1 - k, reel) = strips(reel, (stop + k + 1) % strips.cols());
    }
    return out;
  }
  // Every visible cell of `m` in `state`.
  static bool AllIn(const ReelMachine& m, Symbol::States state) {
    for (int reel = 0; reel < m.reelCols; ++reel)
      for (int row = 0; row < m.reelRows; ++row)
        if (const Symbol* cell = m.VisibleCell(reel, row); !cell || !cell->Equals(state)) return false;
    return true;
  }
  // Sets the strips of `m` so that reel i lands on column i of `window` (rows top down).
  static void Script(ReelMachine& m, const std::vector<std::vector<int>>& window) {
    for (int reel = 0; reel < m.reelCols; ++reel) {
      const int stop = m.GetReel(reel)->stopIndex;
      for (int k = 0; k < m.reelRows; ++k)
        m.reelStrips(reel, (stop + k + 1) % m.reelStrips.cols()) =
            window[static_cast<size_t>(m.reelRows - 1 - k)][static_cast<size_t>(reel)];
    }
  }
};

}  // namespace s001_test
