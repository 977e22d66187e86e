#pragma once
// Machine S001, the demonstration machine: a base view with one reel machine of five reels and
// three rows on 30 lines, and a free view with three more of the same shape, each spun by its own
// button. A spin takes no stake, adds no experience, credits and saves nothing: the base machine
// turns on freshly drawn strips, the window it stops on is evaluated, and the winning lines and
// symbols light up. A free machine keeps the strips it was built with, so it stops on the same
// window every time. The jackpot figure starts at 1,234,567,890 and grows by 11,111 per base spin.
//
// One spin runs at a time: SlotInfo.IsStartSpin is set by whichever reel machine starts and
// cleared by its result step; while it is set every press (spin, free spin, lobby, back key,
// free view shown or hidden) is ignored and every one of those buttons is drawn greyed.
//
// The symbol, effect animator and sound relay (S001Views.h) serve S002 as well.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/reels/Reel.h"
#include "engine/machine/ReelMachine.h"
#include "engine/machine/Slot.h"
#include "plat/object.h"
#include "plat/routine.h"
#include "plat/ui.h"
#include "S001Number.h"

namespace plat {
struct Registries;
}

class ScreenRotation;
class UISingleJackpot;
class S001ReelMachine;
class S001FreeReelMachine;

namespace s001 {
inline constexpr int kLines = 30;
inline constexpr int kNormalSymbols = 8;
// Registered after the normal symbols, in this order: pictures 8, 9 and 10.
inline constexpr int kSpecialSymbols[] = {20, 22, 23};
// What a line can reach: runs of 3 to 5 of the normal symbols and of the wild.
inline constexpr int kPaidSymbols[] = {0, 1, 2, 3, 4, 5, 6, 7, 20};
inline constexpr uint64_t kJackpotStart = 1'234'567'890;
inline constexpr uint64_t kJackpotStep = 11'111;
inline constexpr int kJackpotLength = 16;
}  // namespace s001

class S001 : public Slot {
 public:
  // ---- template references ----
  plat::Ref<plat::GameObject> normal_game_obj;
  plat::Ref<plat::GameObject> free_game_obj;
  plat::Ref<S001ReelMachine> reelMachine;
  std::vector<plat::Ref<S001FreeReelMachine>> arr_free_reelMachine;
  plat::Ref<UISingleJackpot> ui_jackpot;
  plat::Ref<ScreenRotation> sr;  // nothing uses it
  // The free machines' spin buttons, which act as the base spin button does, and the controls
  // that act only while nothing spins (lobby, free view, back): all drawn greyed during a spin.
  std::vector<plat::Ref<plat::Button>> arr_free_spin_button;
  std::vector<plat::Ref<plat::Button>> arr_idle_button;

  uint64_t testjackpot = s001::kJackpotStart;

  void Init() override;
  void OnClickSpinButton() override;
  void OnClickLobbyButton() override;
  // The back key leaves as the lobby button does.
  void OnClickCashOutButton() override { OnClickLobbyButton(); }
  // Both do nothing while a reel machine spins.
  void ShowFreegame();
  void HideFreegame();
  // The base machine's spin raises the jackpot figure by one step.
  void RaiseJackpot();
  // A reel machine of this machine spins.
  static bool IsSpinning();

 protected:
  void Start() override;
  // The spin buttons are interactable exactly while the machine is open and nothing spins, the
  // other controls while nothing spins.
  void Update() override;
};

// What the base and the free reel machines share: the set-up, the spin start, and the result
// steps run once all reels have stopped (read the window, evaluate it, show the lines).
class S001LineMachine : public ReelMachine {
 public:
  enum class State { None = 0, CheckPay = 1, Result = 2 };

  // The set-up found its data sound; false keeps the machine closed.
  bool setUpOk = false;

  void Init(Slot* owner, int index, int payLines) override;
  int PayTableNumber() const override { return s001::kNumber; }
  // Reads the strip table "Json/Slot_Normal_SymbolList" (or "Json/<assetName>"): one row per strip
  // position with reel c's symbol (a normal one) under "N<c + 1>", into jsonReelStrips [reel,
  // row]. The counts are not read, and no spin uses the table. False, logged naming the resource,
  // row and field, when it is missing or malformed; jsonReelStrips is then left as it was and the
  // set-up keeps the machine closed.
  bool SetReelStripsJson(int downCount, int upCount, const std::string& assetName = {}) override;
  void OnAllReelsStopped() override { ChangeState(State::CheckPay); }

 protected:
  void Update() override;
  // The shared start of a spin: false (nothing done) while any reel machine spins or the machine
  // is closed; otherwise the lines hidden and the reels reset, with the strips drawn by
  // `drawStrips`, the spin flag set, and the reels started after `beforeStart`.
  template <class Draw, class Before>
  bool StartLines(Draw drawStrips, Before beforeStart);
  // A losing window is dimmed (the free machines) or left as it stopped (the base machine).
  virtual bool DimsLosingWindow() const = 0;

 private:
  void CheckPay();
  void Result();
};

class S001ReelMachine : public S001LineMachine {
 public:
  plat::Ref<UISingleJackpot> ui_jackpot;

  void Init(Slot* owner, int index, int payLines) override;
  // The base machine checks the pay table whole; the free machines read the table it checked.
  std::optional<PayTableRules> PayRules() const override;
  // Fresh strips (any registered symbol in every cell), the jackpot one step up, the reels started.
  void Spin() override;

 protected:
  bool DimsLosingWindow() const override { return false; }
};

class S001FreeReelMachine : public S001LineMachine {
 public:
  // The strips it was built with, the reels started: the same window every spin.
  void Spin() override;

 protected:
  bool DimsLosingWindow() const override { return true; }
};

// A reel without bounce or sounds: it spins at the machine's speeds and lands on the strip cells
// after its stop index, bottom row first.
class S001Reel : public Reel {
 public:
  void StartSpin() override;
  plat::Routine Spin() override { return SpinUntilOwnStop(); }
  plat::Routine Stop() override { return LandAndBounce(); }
  void Stopping() override;
  // The cells on their slots; the last reel of its machine to stand starts the result steps.
  void BounceDown() override;
  void BounceUp() override {}
  void EndSpin() override {}
};

// Registers "Prefab/001" with its reel and symbol templates and clips. S001 stakes nothing and so
// has no maths entry.
void RegisterS001(plat::Registries& registries);
