/*
 * Starts the lobby's intro by restarting the video and queuing a delay tween on this object that
 * later enables the animator; unset references are skipped.
 */
#include "lobby/UILobbyIntro.h"

#include <memory>

#include "core/tween/Tween.h"
#include "core/tween/Tweener.h"

void UILobbyIntro::ShowLobbyIntro() {
  if (plat::Image* bg = lobby_bg.get()) bg->setEnabled(false);
  if (plat::VideoPlayer* video = videoPlayer.get()) {
    video->Stop();
    video->Play();
  }
  auto delay = std::make_unique<TweenDelay>(kAnimationDelay);
  delay->EndEvent(plat::Bind(this, [this] {
    if (plat::Animator* a = ani.get()) a->setEnabled(true);
  }));
  AddTween(&gameObject(), std::move(delay));
}
