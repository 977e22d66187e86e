/*
 * Averages the frame rate over a period and writes it, with two memory figures, to a child text.
 * Update feeds accum and frames; when untilShow_ runs out, Show prints what the previous Measure
 * stored, and Measure then stores new values and restarts the wait. The pointer handlers move the
 * badge or toggle its text, linked by dragEnded_.
 */
#include "core/debug/Fps.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include <fmt/format.h>

#include "plat/csformat.h"
#include "plat/device.h"
#include "plat/time.h"
#include "plat/transform.h"

namespace {

// Resident memory of the process in bytes, from /proc; 0 when it cannot be read.
double MemoryInUse() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    // Both fields count pages, hence the page size below. A partial read is reset to 0 so that
    // half-parsed data is not reported.
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

double SystemMemoryMegabytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long size = sysconf(_SC_PAGESIZE);
  // sysconf returns -1 when it does not know a value; that gives 0 instead of a product of error
  // codes.
  return pages > 0 && size > 0 ? static_cast<double>(pages) * static_cast<double>(size) / (1024.0 * 1024.0) : 0.0;
}

}  // namespace

void Fps::Awake() {
  image = GetComponent<plat::Image>();
  if (plat::Transform* child = transform().Find("Text")) text = child->gameObject().GetComponent<plat::Text>();
}

void Fps::SetVersion(std::string service, std::string ver, std::string build, int asset) {
  serviceType = std::move(service);
  version = std::move(ver);
  buildCode = std::move(build);
  assetVersion = asset;
}

void Fps::Measure() {
  // Before any frame there is nothing to average: 0 rather than 0 / 0.
  const float fps = frames > 0 ? accum / static_cast<float>(frames) : 0.0f;
  // The clamp keeps the precision valid for fmt, which rejects a negative one.
  strFPS = fmt::format("{:.{}f}", fps, std::clamp(nbDecimal, 0, 10));
  color = fps >= 30 ? plat::Color::white() : fps > 10 ? plat::Color(1, 0, 0, 1) : plat::Color(1, 1, 0, 1);
  accum = 0;
  frames = 0;
  untilShow_ = frequency;
}

void Fps::Show() {
  plat::Text* t = text.get();
  if (!t) return;
  if (updateColor) t->color = color;
  t->text = plat::cs::Format("{0} FPS\n{1:N0}k/{2:N0}m", strFPS, MemoryInUse() / 1000.0, SystemMemoryMegabytes());
}

void Fps::Update() {
  // With no frames counted yet this stores a rate of 0, which is what the first Show prints.
  if (untilShow_ < 0) Measure();  // the routine's first measurement, when the badge starts
  const float dt = plat::Time::deltaTime();
  if (dt > 0) accum += plat::Time::timeScale() / dt;
  frames += 1;
  untilShow_ -= plat::Time::deltaTime();
  if (untilShow_ <= 0) {
    // Show goes first because Measure overwrites strFPS and color.
    Show();
    Measure();
  }
}

void Fps::OnPointerClick(plat::PointerEventData& data) {
  (void)data;
  // The click that follows a drag is swallowed once; clearing the flag lets the next tap toggle
  // again.
  if (dragEnded_) {
    dragEnded_ = false;
    return;
  }
  visible = !visible;
  // The image only fades to an alpha of 1/255 and its object stays active; just the text object is
  // switched off.
  if (plat::Image* i = image.get())
    i->color = plat::Color(180 / 255.0f, 149 / 255.0f, 214 / 255.0f, (visible ? 100 : 1) / 255.0f);
  if (plat::Text* t = text.get()) t->gameObject().SetActive(visible);
}

void Fps::OnBeginDrag(plat::PointerEventData& data) {
  (void)data;
  isDrag = true;
}

void Fps::OnDrag(plat::PointerEventData& data) {
  plat::Camera* camera = plat::Camera::main();
  if (!camera) return;
  screenPoint = plat::Vec3(data.position.x, data.position.y, 0);
  plat::Vec3 world = camera->ScreenToWorldPoint(screenPoint);
  // Keeps the badge in the plane z = 0, whatever depth the camera's conversion returns.
  world.z = 0;
  transform().setPosition(world);
}

void Fps::OnEndDrag(plat::PointerEventData& data) {
  (void)data;
  isDrag = false;
  dragEnded_ = true;
}
