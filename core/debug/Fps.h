#pragma once
// A draggable frame-rate badge: every `frequency` seconds it measures the mean frame rate and,
// one period later, shows it ("60.0 FPS") with the process's memory in use (thousands of bytes)
// and the device's memory (megabytes), white from 30 fps, red above 10, yellow below. A tap
// that is not the end of a drag hides or shows the text.
#include <string>

#include "plat/eventsystem.h"
#include "plat/math.h"
#include "plat/object.h"
#include "plat/ui.h"

class Fps : public plat::Component,
            public plat::IPointerClickHandler,
            public plat::IBeginDragHandler,
            public plat::IDragHandler,
            public plat::IEndDragHandler {
 public:
  bool updateColor = true;
  float frequency = 0.5f;
  int nbDecimal = 1;
  std::string serviceType;
  std::string version;
  std::string buildCode;
  int assetVersion = 0;
  plat::Ref<plat::Image> image;
  plat::Ref<plat::Text> text;  // the text of the child "Text"
  bool visible = true;
  bool isDrag = false;
  plat::Vec3 screenPoint{};
  float accum = 0;
  int frames = 0;
  plat::Color color = plat::Color::white();
  std::string strFPS;

  void SetVersion(std::string serviceType, std::string version, std::string buildCode, int assetVersion);

  void OnPointerClick(plat::PointerEventData& data) override;
  void OnBeginDrag(plat::PointerEventData& data) override;
  void OnDrag(plat::PointerEventData& data) override;
  void OnEndDrag(plat::PointerEventData& data) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Measure();
  void Show();
  float untilShow_ = -1;  // seconds left of the wait; below 0 before the first measurement
  bool dragEnded_ = false;
};
