/*
 * Runs the title screen from its video to the lobby. StartTitleVideo starts the video and a
 * countdown of its length; Update waits for both to end and then plays an animation, while a skip
 * ends the wait at once. Animation events show the title machine and spin it, and the start button
 * hides the title only when the reels stand still.
 */
#include "lobby/UITitle.h"

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "engine/machine/ReelMachine.h"
#include "engine/machine/Slot.h"
#include "lobby/StartScreens.h"
#include "plat/log.h"
#include "plat/time.h"

void UITitle::Start() {
  if (plat::Text* t = version_text.get()) t->text = DataManager::Instance()->Version;
}

void UITitle::OnDestroy() { ReleasePictures(gameObject()); }

void UITitle::StartTitleVideo() {
  plat::VideoPlayer* video = videoPlayer.get();
  if (!video) {
    plat::Log::Error("UITitle.StartTitleVideo():: the title screen has no video player");
    return;
  }
  video->gameObject().SetActive(true);
  video->Stop();
  timer = static_cast<float>(video->length());
  video->Play();
  is_play = true;
}

void UITitle::Update() {
  if (plat::Button* start = start_btn.get()) start->interactable = !IsTitleMachineTurning();
  if (!is_play) return;
  timer -= plat::Time::deltaTime();
  plat::VideoPlayer* video = videoPlayer.get();
  // Both must have ended: the countdown runs on frame time, so the player may still be playing at
  // 0. Without a player the countdown alone decides.
  if (timer <= 0 && (!video || !video->isPlaying())) {
    is_play = false;
    if (video) video->gameObject().SetActive(false);
    PlayAnimation("Title_fade_in");
  }
}

void UITitle::OnClickSkipButton() {
  if (plat::VideoPlayer* video = videoPlayer.get()) {
    video->Stop();
    video->gameObject().SetActive(false);
  }
  // Stops Update from playing its own animation over this one.
  is_play = false;
  PlayAnimation("Title_fade_out");
}

void UITitle::OnClickStartButton() {
  // Update refreshes the button once a frame, so a click may arrive before it is disabled.
  if (IsTitleMachineTurning()) return;
  GUIManager::Instance()->HideTitle();
}

void UITitle::FadeOutIn() { PlayAnimation("Title_fade_out"); }

void UITitle::FadeOutStart() {
  if (plat::GameObject* machine = title_slot.get()) machine->SetActive(true);
}

void UITitle::FadeOutEnd() {
  plat::GameObject* machine = title_slot.get();
  Slot* slot = machine ? machine->GetComponent<Slot>() : nullptr;
  if (!slot) {
    plat::Log::Error("UITitle.FadeOutEnd():: the title screen has no title machine to spin");
    return;
  }
  slot->OnClickSpinButton();
}

bool UITitle::IsTitleMachineTurning() const {
  const plat::GameObject* machine = title_slot.get();
  // A missing or hidden machine counts as standing still, which keeps the start button usable.
  if (!machine || !machine->activeInHierarchy()) return false;
  const ReelMachine* reels = machine->GetComponentInChildren<ReelMachine>();
  return reels && !reels->IsStoppedAllReels();
}

void UITitle::PlayAnimation(std::string_view state) {
  plat::Animator* a = ani.get();
  if (!a) {
    plat::Log::Error(fmt::format("UITitle.PlayAnimation():: the title screen has no animator for '{}'", state));
    return;
  }
  a->Play(state);
}
