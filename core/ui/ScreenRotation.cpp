/*
 * Drives a change of screen orientation as a state machine stepped by Update. RotationStart enters
 * Loop, which polls the device posture until it matches, and End then runs the callback and
 * schedules the hiding. SetRotation and ReturnRotation switch the screen directly and leave the
 * state alone. Start deactivates the object and RotationStart does not activate it, so the caller
 * has to do so for Update to run.
 */
#include "core/ui/ScreenRotation.h"

#include <memory>

#include <fmt/format.h>

#include "core/tween/Tweener.h"
#include "plat/device.h"
#include "plat/input.h"
#include "plat/log.h"
#include "plat/time.h"

void ScreenRotation::Start() {
  gyro = &plat::Input::gyro();
  plat::GameObject* canvas = plat::GameObject::Find("Canvas");
  canvasScaler = canvas ? canvas->GetComponent<plat::CanvasScaler>() : nullptr;
  if (!canvasScaler) plat::Log::Warning("ScreenRotation.Start():: no canvas scaler on an object named \"Canvas\"");
  gameObject().SetActive(false);
}

void ScreenRotation::SetReferenceResolution(float w, float h) {
  if (plat::CanvasScaler* s = canvasScaler.get()) s->referenceResolution = plat::Vec2(w, h);
}

void ScreenRotation::ReturnRotation() {
  SetReferenceResolution(1920, 1080);
  plat::Screen::setOrientation(plat::ScreenOrientation::LandscapeLeft);
}

void ScreenRotation::SetRotation() {
  SetReferenceResolution(1080, 1920);
  plat::Screen::setOrientation(plat::ScreenOrientation::Portrait);
}

void ScreenRotation::Init() {
  plat::VideoPlayer* player = videoPlayer.get();
  if (player) player->clip = start_video;
  // The length is read after the clip is set, so it belongs to the new clip; without a player the
  // wait is 0.
  timer = player ? static_cast<float>(player->length()) : 0.0f;
  state = State::None;
}

void ScreenRotation::RotationStart(Rotation target, plat::Action callback) {
  rotation = target;
  callBack = std::move(callback);
  timer = 1;
  state = State::Loop;
}

void ScreenRotation::Update() {
  // Loop sets End in one frame and it is handled in the next, so the callback runs a frame after
  // the orientation was requested.
  if (state == State::End) {
    if (callBack) callBack();
    state = State::None;
    // The delay runs on this object's own tween driver, so it advances only while the object is
    // active.
    auto hide = std::make_unique<TweenDelay>(2.8f);
    hide->EndEvent(plat::Bind(this, [this] { gameObject().SetActive(false); }));
    AddTween(&gameObject(), std::move(hide));
  } else if (state == State::Start) {
    if (!is_play) return;
    timer -= plat::Time::deltaTime();
    plat::VideoPlayer* player = videoPlayer.get();
    // The video must have both run out its time and stopped playing; without a player the timer
    // alone decides.
    if (timer <= 0 && !(player && player->isPlaying())) {
      if (player) {
        player->Stop();
        player->gameObject().SetActive(false);
      }
      is_play = false;
      timer = 1;
      state = State::Loop;
    }
  } else if (state == State::Loop) {
    timer -= plat::Time::deltaTime();
    // The overshoot is dropped: a timer of 0.01 less a 0.03 frame gives -0.02 and restarts at 1,
    // so pulses are at least a second apart.
    if (timer <= 0) {
      timer = 1;
      plat::Handheld::Vibrate();
    }
    const plat::DeviceOrientation held = plat::Input::deviceOrientation();
    // Width accepts only landscape-left, while Height accepts portrait either way up and turns the
    // screen to match. Any other posture keeps the state in Loop.
    if (rotation == Rotation::Width) {
      if (held == plat::DeviceOrientation::LandscapeLeft) {
        SetReferenceResolution(1920, 1080);
        plat::Screen::setOrientation(plat::ScreenOrientation::LandscapeLeft);
        state = State::End;
      }
    } else if (held == plat::DeviceOrientation::Portrait || held == plat::DeviceOrientation::PortraitUpsideDown) {
      SetReferenceResolution(1080, 1920);
      plat::Screen::setOrientation(held == plat::DeviceOrientation::Portrait
                                       ? plat::ScreenOrientation::Portrait
                                       : plat::ScreenOrientation::PortraitUpsideDown);
      state = State::End;
    }
  }
}
