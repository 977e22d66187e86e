#pragma once
// The title screen's decorative reel machine: one spin, every visible cell of every reel stops on
// one randomly chosen symbol, then the game logo shows and, 3 s later, the extras and the title music.
// Nothing is staked, evaluated or paid.
//
// The reels and their cells are the template's children: child i of this object is reel i, and
// child j of a reel is its cell j (reelRows + 2 of them: the hidden slot below, the rows, the
// hidden slot above).
#include <vector>

#include "engine/machine/ReelMachine.h"
#include "plat/object.h"

class TitleReelMachine : public ReelMachine {
 public:
  enum class State { None = 0, CheckPay = 1, Result = 2 };

  static constexpr float kExtrasDelay = 3.0f;  // from the logo to the extras and the music

  // ---- template values ----
  plat::Ref<plat::GameObject> etc;
  plat::Ref<plat::GameObject> gamelogo_obj;
  std::vector<plat::Ref<plat::GameObject>> arr_reelLine_effect;  // one per reel

  int SymbolIndex = 0;  // the symbol every visible cell stops on (0 to 2)

  void Init(Slot* owner, int index, int payLines) override;
  void CreateReelAndSymbol() override;
  // Fills the strips with normal symbols; the mode is not used.
  void RandomReelSymbols(int mode) override;
  // Starts the one spin; refused while reels still turn or when no reels were built.
  void Spin() override;
  void StartSpin() override;

  // The effect object of reel `reelIndex`, or nullptr.
  plat::GameObject* ReelLineEffect(int reelIndex) const;
  // The reel whose landing stops the looping rolling sound: reel 2, or the last one if fewer.
  int RollingSoundStopReel() const { return lastReelIndex < 2 ? lastReelIndex : 2; }

  static constexpr const char* kRollingSound = "se_title_rolling";
  static constexpr const char* kReelStopSound = "se_reelstop";
  static constexpr const char* kTitleMusic = "bgm_title";

 protected:
  void Update() override;
  // A machine hidden while its reels turn stops the looping rolling sound with them.
  void OnDisable() override;

 private:
  void ShowExtras();
};
