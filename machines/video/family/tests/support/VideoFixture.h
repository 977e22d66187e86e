#pragma once
// A five-reel video machine entered from the lobby scene by GUIManager.CreateSlot, on a fixed
// frame, with the machine's pay table, sounds and cheat switches copied from the game's resources
// and the result draws scripted cell by cell. Every member's tests derive from it:
//
//   class S021Test : public video_test::VideoFixture {
//     S021Test() : VideoFixture(&video_test::WithScene<RegisterS021>, 21, 17) {}
//   };
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/GUIManager.h"
#include "core/SpinLedger.h"
#include "engine/machine/MachineMaths.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIWin.h"
#include "lobby/UILoading.h"
#include "BoxBonus.h"
#include "VideoDraws.h"
#include "VideoReelMachine.h"
#include "VideoSlot.h"
#include "support/LobbyMachineFixture.h"

namespace video_test {

// The lobby scene, the slot screen's panels and the member's own registration.
template <void (*Member)(plat::Registries&)>
void WithScene(plat::Registries& r) {
  slot_test::WithLobby<Member>(r);
}

class VideoFixture : public slot_test::LobbyMachineFixture<VideoSlot, VideoReelMachine> {
 protected:
  // `change`, when given, edits the resources before the engine starts over them.
  VideoFixture(RegisterFn registerGame, int catalogue, int machineNumber, float frame = 1.0f / 60.0f,
               const std::function<void()>& change = {})
      : LobbyMachineFixture(registerGame, frame) {
    Copy(fmt::format("Json/Slot_Win_Info/SymbolWin_Info{}.json", machineNumber));
    Copy(fmt::format("Sounds/{:03}/clips.json", machineNumber));
    Copy("Json/Cheat_Info.json");
    WriteCatalogue(catalogue, false);
    if (change) change();
    Restart();
    EnterFromLobby(catalogue, [](MyInfo& me) { me.Chip = 1'000'000; });
  }

  // Waits (game time) until the machine takes a press.
  bool WaitReady(float seconds = 10.0f) {
    if (!machine) return false;
    return engine().RunUntil([&] { return info->IsReadyPlay && info->IsStartSpin && SpinButton()->interactable; },
                             seconds);
  }
  plat::Button* SpinButton() const { return machine->uiButton->arrSpinButton[UIButton::kSpin].get(); }

  // Scripts the next base draw to land on `window` (row by row, top first): a scatter reel rolls
  // for its scatter until it holds one, every other cell draws its symbol.
  void ScriptBaseWindow(const std::vector<std::vector<int>>& window) {
    const video::DrawSettings& d = reels->settings.draw;
    for (int reel = 0; reel < d.reels; ++reel) {
      bool has = false;
      const bool scatterReel =
          reel < static_cast<int>(d.scatterReels.size()) && d.scatterReels[static_cast<size_t>(reel)];
      for (int row = 0; row < d.rows; ++row) {
        const int s = window[static_cast<size_t>(row)][static_cast<size_t>(reel)];
        if (scatterReel && !has) results.PushInt(s == d.scatter ? 0 : 99);
        if (s == d.scatter) {
          has = true;
        } else {
          results.PushInt(s);
        }
      }
    }
  }
  bool Idle() { return reels->IsStoppedAllReels() && info->IsStartSpin && SpinButton()->interactable; }

  // The base strips of a member stopping on a strip table, as its reel machine holds them.
  const IntGrid& Strips() const { return reels->GetJsonReelStrips(); }
  // The first base strip position of `symbol` on `reel` (-1: none).
  int Pos(int reel, int symbol) const {
    for (int p = 0; p < Strips().cols(); ++p)
      if (Strips()(reel, p) == symbol) return p;
    return -1;
  }
  // The next base spin of such a member: a shuffle that moves nothing, then the window read from
  // these positions.
  void ScriptStripWindow(const std::array<int, 5>& positions) {
    for (int r = 0; r < Strips().rows(); ++r)
      for (int j = 0; j < Strips().cols(); ++j) results.PushInt(j);
    for (int p : positions) results.PushInt(p);
  }

  // The test panel's free games with the box face dealt: the bonus once it waits for the first
  // pick (nullptr when it does not), and the chips just after the press.
  VideoBonusGame* StartBoxBonus(uint64_t& afterPress) {
    machine->is_free_cheat = true;
    machine->OnClickSpinButton();
    afterPress = me->Chip;
    if (!engine().RunUntil([&] { return !reels->AnswerPath().empty(); }, 15.0f)) return nullptr;
    results.PushInt(1);  // the box face
    reels->OnClickSelectBonusGame(1);
    VideoBonusGame* bonus = reels->bonusGame.get();
    if (!bonus || !engine().RunUntil([&] { return bonus->WaitingForPick(); }, 20.0f)) return nullptr;
    return bonus;
  }
  // Opens the first unopened box at every pick until the machine is idle after the bonus; the
  // picks made, or -1 when it does not end.
  int PickToTheEnd(VideoBonusGame* bonus) {
    int picks = 0;
    const bool ended = engine().RunUntil(
        [&] {
          if (bonus->WaitingForPick())
            for (size_t i = 0; i < bonus->arr_select_btn.size(); ++i)
              if (!bonus->arr_select_btn[i]->check_show) {
                bonus->OnClickSelect(static_cast<int>(i));
                ++picks;
                break;
              }
          return Idle() && !info->IsRemainBonusGames;
        },
        120.0f);
    return ended ? picks : -1;
  }

  // The lobby's timed loading screen is up.
  bool LoadingShown() const {
    const UILoading* loading = gui->ui_loading.get();
    const plat::GameObject* screen = loading ? loading->etc_obj.get() : nullptr;
    return screen && screen->activeInHierarchy();
  }
  // The big-win overlay on screen, if any.
  UIWin* Overlay() const {
    for (const auto& ref : gui->arr_ui_win_popup)
      if (UIWin* o = ref.get(); o && o->gameObject().activeSelf()) return o;
    return nullptr;
  }

  // The window the stopped reels show.
  IntGrid Shown() const {
    IntGrid out(reels->reelRows, reels->reelCols);
    for (int reel = 0; reel < reels->reelCols; ++reel)
      for (int row = 0; row < reels->reelRows; ++row) out(row, reel) = reels->VisibleCell(reel, row)->Index;
    return out;
  }
};

// `spins` spins of machine `catalogue`'s maths entry at `betIndex`, from its carried `state`,
// drawn from an Mt19937Source of `seed` and summed as a developer loop sums its own.
inline video::SimulatedSpins MathsSpins(int catalogue, std::string_view state, int betIndex, int spins, uint32_t seed) {
  video::SimulatedSpins sum;
  const MachineMathsEntry* entry = MachineMathsRegistry::Find(catalogue);
  if (!entry || !entry->prepare || !entry->prepare()) return sum;
  std::unique_ptr<MachineMaths> maths = entry->create();
  if (!maths || !maths->RestoreState(state)) return sum;
  plat::Mt19937Source source(seed);
  for (int k = 0; k < spins; ++k) {
    const SpinOutcome o = maths->Spin(source, betIndex);
    ++sum.spins;
    sum.stake += o.stake;
    sum.won += o.won;
    for (const auto& [name, count] : o.features)
      (name == VideoReelMachine::kFreeGames ? sum.freeGames : sum.bonuses) += count;
  }
  return sum;
}

}  // namespace video_test
