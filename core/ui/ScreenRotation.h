#pragma once
// Switches the UI between landscape and portrait: on request it waits for the player to turn the
// device (vibrating once a second meanwhile), then sets the canvas reference resolution and the
// screen orientation, runs the stored callback and hides itself 2.8 seconds later.
#include "plat/event.h"
#include "plat/input.h"
#include "plat/object.h"
#include "plat/ui.h"
#include "plat/video.h"

class ScreenRotation : public plat::Component {
 public:
  enum class State { None = 0, Start = 1, Loop = 2, End = 3 };
  enum class Rotation { Width = 0, Height = 1 };

  plat::Ref<plat::CanvasScaler> canvasScaler;  // the scaler of the object "Canvas", taken at start
  State state = State::None;
  Rotation rotation = Rotation::Width;
  float timer = 0;
  plat::Action callBack;
  // The turn-the-device video: played from Init, then the Loop wait.
  const plat::VideoClip* start_video = nullptr;
  const plat::VideoClip* loop_video = nullptr;
  const plat::VideoClip* end_video = nullptr;
  plat::Ref<plat::VideoPlayer> videoPlayer;
  plat::Ref<plat::GameObject> loop_img;
  plat::Ref<plat::Text> text;
  bool is_play = false;             // the Start state runs only while set
  plat::Gyroscope* gyro = nullptr;  // the device's gyroscope, taken at start; the posture test reads
                                    // the device orientation, not this
  plat::Action start_callBack;
  plat::Action end_callBack;

  // The portrait UI at once (1080 x 1920, portrait).
  void SetRotation();
  // Puts the start video on the player and waits for it (state None until is_play is set and the
  // state becomes Start).
  void Init();

  // Back to the landscape UI at once (1920 x 1080, landscape-left).
  void ReturnRotation();
  // Waits for the device to be held in `target`'s posture, then switches the UI and runs callback.
  void RotationStart(Rotation target, plat::Action callback);

 protected:
  void Start() override;
  void Update() override;

 private:
  void SetReferenceResolution(float w, float h);
};
