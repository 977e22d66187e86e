#pragma once
// What the GUI manager and the cheat panel ask of the screens, overlays and machines that higher
// layers build. The core only forward-declares those classes: each implements the interface below
// beside its own base, and the GUI manager reaches it from its reference with `ScreenOf`.
//
// - ILoadingScreen: the loading screen and machine pager (lobby).
// - ITitleScreen: the title screen (lobby).
// - IBigWinOverlay, IWinBanner, ILevelUpOverlay: the win overlays and the level-up overlay (engine).
// - IMachine: the open machine's controller (engine's Slot and every machine derived from it).
// - CoinFountainHooks: the coin fountain (engine), built when the GUI manager starts and advanced
//   every frame; registered with the engine's content.
#include <cstdint>
#include <string>

#include "core/SlotTypes.h"
#include "plat/object.h"
#include "plat/routine.h"

class Slot;

class ILoadingScreen {
 public:
  virtual ~ILoadingScreen() = default;
  virtual void ShowLoading(int index, plat::Action action) = 0;
  virtual void ShowTimeLoading(int index, float loadDuration, plat::Action action) = 0;
  virtual void ShowSwapLoading(int position) = 0;
  virtual void SetProgress(float progress) = 0;
  // The machine's template has loaded (or failed to): the screen may close once its time is up.
  virtual void SetTemplateLoaded() = 0;
};

class ITitleScreen {
 public:
  virtual ~ITitleScreen() = default;
  virtual void StartTitleVideo() = 0;
};

class IBigWinOverlay {
 public:
  virtual ~IBigWinOverlay() = default;
  virtual void ShowVirticalWin(WinType type, uint64_t chip, std::string sound, plat::Action cb, bool vertical) = 0;
};

class IWinBanner {
 public:
  virtual ~IWinBanner() = default;
  virtual void ShowWin(uint64_t winChip, int length) = 0;
};

class ILevelUpOverlay {
 public:
  virtual ~ILevelUpOverlay() = default;
  virtual void Set(plat::Action cb) = 0;
};

class IMachine {
 public:
  virtual ~IMachine() = default;
  // The controller itself, for callers of the engine that know its class.
  virtual Slot* AsSlot() = 0;
  virtual void OnClickCashOutButton() = 0;
  virtual void WinCheat(WinType winType) = 0;
  // Whether a spin armed with the test panel's win of `tier` (BigWin, MegaBigWin, SuperBigWin)
  // shows a win of that very tier; the panel greys the tiers a machine cannot produce.
  virtual bool ProducesTestWin(WinType tier) const = 0;
  virtual void FreeCheat() = 0;
  virtual void BonusCheat() = 0;
  virtual void JackpotCheat() = 0;
};

struct CoinFountainHooks {
  void (*init)() = nullptr;
  void (*process)() = nullptr;
};

// The interface I of the live object behind `ref`, or nullptr (no object, or not an I).
template <class I, class T>
I* ScreenOf(const plat::Ref<T>& ref) {
  return dynamic_cast<I*>(ref.object());
}

// The game object of the live component behind `ref`, or nullptr.
template <class T>
plat::GameObject* GameObjectOf(const plat::Ref<T>& ref) {
  auto* component = dynamic_cast<plat::Component*>(ref.object());
  return component ? &component->gameObject() : nullptr;
}
