#pragma once
// Start-up settings (frame rate, drag threshold, sleep policy) and the device's back key.
#include "core/MonoSingleton.h"

class ApplicationManager : public MonoSingleton<ApplicationManager> {
 public:
  static constexpr const char* kGameClosePopup = "GameClose";

  // Written by the slot screen's buttons; nothing in the core reads it.
  bool IsSpinReady = true;

  void Init() override;

 protected:
  void Start() override;
  // The back key, once per press: in the lobby it opens "GameClose"; in a machine that is ready
  // and interactable it runs the machine's cash-out; never while a popup or overlay shows.
  void Update() override;
};
