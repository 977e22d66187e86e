#pragma once
// The lobby screen. Each time it is shown it refreshes its top bar and switches to the lobby music.
#include "plat/object.h"

class UIMyInfo;

class UILobby : public plat::Component {
 public:
  // Set when the lobby wakes; null once it is gone.
  static UILobby* Instance() { return instance_.get(); }
  plat::Ref<UIMyInfo> ui_myInfo;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  static inline plat::Ref<UILobby> instance_;
};
