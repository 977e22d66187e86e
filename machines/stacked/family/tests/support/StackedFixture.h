#pragma once
// A stacked-reel machine entered from the lobby scene by GUIManager.CreateSlot, on a fixed frame,
// with the machine's tables, sounds and cheat switches copied from the game's resources and the
// result draws scripted cell by cell. Each machine's tests derive from it:
//
//   class S012Test : public stacked_test::StackedFixture {
//     S012Test() : StackedFixture(&stacked_test::WithScene<RegisterS012>, 12) {}
//   };
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/GUIManager.h"
#include "core/SoundManager.h"
#include "engine/PayLineTemplates.h"
#include "engine/UIButton.h"
#include "engine/UIInformationTemplates.h"
#include "lobby/GuiBoot.h"
#include "StackedDraws.h"
#include "StackedReelMachine.h"
#include "StackedReelMachineBig.h"
#include "StackedSlot.h"
#include "plat/random.h"
#include "support/SlotFixture.h"

namespace stacked_test {

template <void (*Member)(plat::Registries&)>
void WithScene(plat::Registries& r) {
  RegisterGui(r);
  RegisterPayLinesPool(r);
  RegisterInformationPanels(r);
  Member(r);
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

class StackedFixture : public slot_test::SlotFixture {
 public:
  // A resource of the test's copy, written before the machine opens (from `beforeBoot`).
  void WriteResource(const std::string& relative, std::string_view text) { writeResource(relative, text); }

 protected:
  StackedFixture(RegisterFn registerGame, int machineNumber,
                 const std::function<void(StackedFixture&)>& beforeBoot = {}, float frame = 1.0f / 60.0f)
      : SlotFixture(frame, registerGame) {
    Copy(fmt::format("Json/Slot_Win_Info/SymbolWin_Info{}.json", machineNumber));
    Copy(fmt::format("Sounds/{:03}/clips.json", machineNumber));
    Copy("Json/Slot_Free_SymbolList.json");
    Copy("Json/Cheat_Info.json");
    // A first level no spin leaves, so no level-up waits unless a test asks for one.
    writeResource("Json/level_Info.json", R"([{"EXP":2000000000,"BC":10},{"EXP":2100000000,"BC":20}])");
    writeResource("Json/SlotList.json", fmt::format(R"([{{"SI":{},"J":1,"L":0,"LL":1}}])", machineNumber));
    if (beforeBoot) beforeBoot(*this);
    plat::EngineConfig cfg = config();
    cfg.fixedDelta = frame;
    cfg.registerGame = registerGame;
    restart(std::move(cfg));
    plat::ResultRandom::SetSource(&results);
    engine().LoadScene(kLobbyScene);
    step();
    data = DataManager::Instance();
    sound = SoundManager::Instance();
    me = data->myInfo.get();
    info = data->slotInfo.get();
    gui = GUIManager::Instance();
    me->Chip = 100'000'000'000ull;
    gui->CreateSlot(machineNumber);
    EXPECT_TRUE(engine().RunUntil([&] { return gui->IsInGame() && gui->CurrentSlot(); }, 10.0f));
    machine = dynamic_cast<StackedSlot*>(gui->CurrentSlot());
    reels = machine ? machine->reelMachine.get() : nullptr;
    step(2);
  }
  ~StackedFixture() override { plat::ResultRandom::SetSource(nullptr); }

  bool WaitReady(float seconds = 20.0f) {
    if (!machine) return false;
    return engine().RunUntil(
        [&] { return info->IsReadyPlay && info->IsStartSpin && !gui->IsPopup() && SpinButton()->interactable; },
        seconds);
  }
  plat::Button* SpinButton() const { return machine->uiButton->arrSpinButton[UIButton::kSpin].get(); }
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

  void Copy(const std::string& relative) {
    std::ifstream in(std::filesystem::path(SLOT_RESOURCES_DIR) / relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    writeResource(relative, text.str());
  }

  plat::ScriptedSource results{plat::ScriptedSource::Fallback::Seeded, 3};
  GUIManager* gui = nullptr;
  StackedSlot* machine = nullptr;
  StackedReelMachine* reels = nullptr;
};

}  // namespace stacked_test
