#include "lobby/UILobby.h"

#include "core/SoundManager.h"
#include "lobby/UIMyInfo.h"
#include "plat/engine.h"

void UILobby::Awake() {
  static const bool reset = plat::RegisterStaticReset([] { instance_.reset(); });
  (void)reset;
  instance_ = this;
}

void UILobby::OnEnable() {
  if (UIMyInfo* bar = ui_myInfo.get()) bar->SetMyInfo();
  SoundManager* sound = SoundManager::Instance();
  sound->StopBGM();
  sound->PlayLocalBGM("bgm_lobby", true);
}
