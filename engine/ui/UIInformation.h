#pragma once
// The base of every machine's information bar: the spin win line and the free-game figures (the
// free-game counter and the running free-game win). The machines tell it what to show; it keeps no
// game state. Its count-ups are named routines of the bar's object: they start only while the object
// is active (an inactive bar keeps the new target) and end with it.
#include <cstdint>
#include <string>

#include "plat/object.h"
#include "plat/routine.h"
#include "plat/ui.h"

class UIInformation : public plat::Component {
 public:
  // Character budgets of the win line.
  static constexpr int kShortLength = 9;
  static constexpr int kCountLength = 29;
  static constexpr int kSkipLength = 16;

  plat::Ref<plat::Text> spin_win_text;

  bool isCheckPressSpin = false;
  float waitingTimer = 0;
  bool isSpinWin = false;    // a spin-win count-up runs
  uint64_t oldWinChip = 0;   // shown before the current free-win count-up
  uint64_t winChip = 0;      // shown or counted to
  bool isFreeWin = false;    // a free-win count-up runs
  bool isFreeCount = false;  // a free-game counter count-up runs
  bool isOneTimeSoundPlay = false;
  int oldFreeCount = 0;
  int freeCount = 0;
  int oldCount = 0;           // last value reached by the free-game count-up
  float timer = 0;            // seconds into the running count-up
  std::string countingSound;  // empty: none
  float duration = 0;         // length of the spin-win (and free-win) count-up

  virtual void InitFreeGames();
  // Without a count the line shows "YOU WON! <win>" at once; with one it counts up over `duration`.
  virtual void SpinWin(uint64_t win, bool isNumberCount, float duration, std::string countingSound);
  virtual plat::Routine UpdateSpinWin();
  virtual void SkipWin();
  // Called with each new value the free-game counter reaches; the machines' bars show it.
  virtual void CountFreeGame(int count);
  virtual void CountFreeGames(int freeCount, std::string countingSound, bool isLooping, float duration, float startTime,
                              bool isOnlyCountSound);
  virtual plat::Routine UpdateFreeCount(std::string countingSound, bool isLooping, float duration, float startTime,
                                        bool isOnlyCountSound);
  virtual void SkipFreeWin();
  virtual void FreeWin(uint64_t win, std::string countingSound);
  virtual plat::Routine UpdateFreeWin();

 protected:
  void SetWinText(std::string text);
  // Starts the routine under `name` when the object is active; a count of the same name still
  // running is stopped first (two would advance the shared timer twice per frame).
  void Restart(plat::Routine routine, const char* name);
  void PlayCountingSound(bool loop) const;
  void StopCountingSound() const;

 private:
  std::string freeCountSound_;  // the sound of the running free-game count
};
