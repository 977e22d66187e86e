// Device services: screen, vibration, gravity, camera, web pages, and the log of device effects.
#include "plat/device.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fmt/format.h>

#include "plat/application.h"
#include "plat/engine.h"
#include "plat/input.h"
#include "plat/log.h"
#include "plat/time.h"

// POSIX leaves the declaration of environ to the program. SpawnProgram passes it on so that the
// child inherits this process's environment.
extern char** environ;

namespace plat {

int Screen::sleepTimeout = SleepTimeout::SystemSetting;
Vec3 Physics::gravity{0, -9.81f, 0};

namespace {

// The lambda repeats the initial values of the two statics above, so a new default has to be
// changed in both places. Initialising the bool is what performs the registration.
const bool kDeviceResets = RegisterStaticReset([] {
  Screen::sleepTimeout = SleepTimeout::SystemSetting;
  Physics::gravity = {0, -9.81f, 0};
});

struct DeviceState {
  bool ready = false;
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
  DeviceLog log;
};

// Fills in the engine's state on first use, choosing the starting orientation from the configured
// size. A square screen counts as landscape. Later calls leave the orientation alone, so a value
// from setOrientation is kept.
DeviceState& StateOf(Engine& e) {
  DeviceState& s = e.service<DeviceState>();
  if (!s.ready) {
    s.ready = true;
    const EngineConfig& cfg = e.config();
    s.orientation =
        cfg.logicalWidth >= cfg.logicalHeight ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
  }
  return s;
}

bool IsPortrait(ScreenOrientation o) {
  return o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown;
}

// Openers started and not yet waited for.
std::vector<pid_t>& Openers() {
  // One list serves the whole process, not one per engine. SpawnProgram adds to it;
  // ReapFinishedOpeners and WaitForOpeners remove from it.
  static std::vector<pid_t> pids;
  return pids;
}

// Collects children that have exited, without blocking, so they don't linger as zombies. waitpid
// returns 0 for one that is still running, which stays listed. ECHILD means there is no such child
// left to wait for, so its entry goes.
void ReapFinishedOpeners() {
  std::erase_if(Openers(), [](pid_t pid) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    return r == pid || (r < 0 && errno == ECHILD);
  });
}

// A URL for a log line: control and non-ASCII bytes escaped, long ones cut.
std::string Printable(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size() && out.size() < 200; ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // A newline comes out as the four characters \x0a, which keeps the message on one log line.
    if (c < 0x20 || c >= 0x7F)
      out += fmt::format("\\x{:02x}", c);
    else
      out.push_back(static_cast<char>(c));
  }
  if (out.size() >= 200) out += "...";
  return out;
}

bool IsUrlChar(unsigned char c) {
  if (std::isalnum(c)) return true;
  // strchr also matches the terminating null of the list, so a zero byte has to be excluded
  // separately.
  return std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr && c != 0;
}

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Accepts a bracketed IPv6 literal or a dotted name, and gives the reason for a refusal when why
// is not null. The literal is checked for length, brackets and permitted characters; its groups
// are not parsed.
bool ValidHost(std::string_view host, std::string* why) {
  auto fail = [&](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  if (host.empty()) return fail("no host");
  if (host.front() == '[') {  // an IPv6 literal
    if (host.size() < 4 || host.back() != ']') return fail("malformed IPv6 host");
    for (char c : host.substr(1, host.size() - 2))
      if (!IsHex(c) && c != ':' && c != '.') return fail("malformed IPv6 host");
    return true;
  }
  if (host.size() > 253) return fail("host name too long");
  size_t start = 0;
  // The loop also runs with start equal to the size, so the empty label after a trailing dot is
  // seen and refused.
  while (start <= host.size()) {
    size_t end = host.find('.', start);
    if (end == std::string_view::npos) end = host.size();
    const std::string_view label = host.substr(start, end - start);
    if (label.empty() || label.size() > 63) return fail("empty or oversized host label");
    if (label.front() == '-' || label.back() == '-') return fail("host label starts or ends with '-'");
    for (char c : label)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return fail("invalid character in host");
    start = end + 1;
    if (end == host.size()) break;
  }
  return true;
}

// The limit of five digits keeps value at 99999 or less before the range test. Port 0 and an empty
// port are refused.
bool ValidPort(std::string_view port) {
  if (port.empty() || port.size() > 5) return false;
  int value = 0;
  for (char c : port) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= 65535;
}

}  // namespace

// ---- Screen, Handheld ----

namespace {

// The logical screen's long and short sides (an engine's, else the defaults: made only then, as a
// default configuration builds paths and strings).
std::pair<int, int> ScreenSides() {
  auto sides = [](const EngineConfig& cfg) {
    return std::pair{std::max(cfg.logicalWidth, cfg.logicalHeight), std::min(cfg.logicalWidth, cfg.logicalHeight)};
  };
  if (Engine* e = Engine::currentOrNull()) return sides(e->config());
  return sides(EngineConfig{});
}

}  // namespace

int Screen::width() {
  const auto [longSide, shortSide] = ScreenSides();
  // The sides are sorted by length, so the orientation alone decides which one is the width. A
  // 1920x1080 and a 1080x1920 configuration both give a width of 1080 in portrait.
  return IsPortrait(orientation()) ? shortSide : longSide;
}

int Screen::height() {
  const auto [longSide, shortSide] = ScreenSides();
  return IsPortrait(orientation()) ? longSide : shortSide;
}

float Screen::dpi() {
  Engine* e = Engine::currentOrNull();
  return e ? e->config().dpi : EngineConfig{}.dpi;
}

ScreenOrientation Screen::orientation() {
  Engine* e = Engine::currentOrNull();
  return e ? StateOf(*e).orientation : ScreenOrientation::LandscapeLeft;
}

void Screen::setOrientation(ScreenOrientation o) {
  DeviceState& s = StateOf(Engine::current());
  // Setting the current orientation again records nothing, so each logged event is a real change.
  if (s.orientation == o) return;
  s.orientation = o;
  s.log.record(DeviceEventKind::ScreenOrientation, ToString(o));
}

void Handheld::Vibrate() { DeviceLog::Current().record(DeviceEventKind::Vibrate, {}); }

const char* ToString(ScreenOrientation o) {
  switch (o) {
    case ScreenOrientation::Portrait:
      return "Portrait";
    case ScreenOrientation::PortraitUpsideDown:
      return "PortraitUpsideDown";
    case ScreenOrientation::LandscapeLeft:
      return "LandscapeLeft";
    case ScreenOrientation::LandscapeRight:
      return "LandscapeRight";
  }
  return "Unknown";
}

// ---- Camera ----

namespace {

// The enabled cameras of the engine, in creation order: Camera::main() is asked for every camera
// canvas, raycast and world object, so it looks through these rather than every component.
struct CameraState {
  // Kept sorted by instance id through OnEnable. An entry can read as null, so code walking the
  // list checks get() first.
  std::vector<Ref<Camera>> cameras;
};

// Goes through Engine::current(), so main and FollowScreenCameras first check that there is an
// engine.
CameraState& Cameras() { return Engine::current().service<CameraState>(); }

}  // namespace

// The first active camera tagged MainCamera wins. If none has the tag, the first active one in the
// list is used, and with no active camera the result is null.
Camera* Camera::main() {
  if (!Engine::currentOrNull()) return nullptr;
  Camera* first = nullptr;
  for (const Ref<Camera>& ref : Cameras().cameras) {
    Camera* c = ref.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    if (c->gameObject().CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

// orthographicSize is half the visible height in world units, so size 5 on a screen 1080 high
// gives 10 / 1080 units per pixel. The small floor keeps the result above zero, because
// WorldToScreenPoint divides by it.
float Camera::unitsPerPixel() const {
  const float h = static_cast<float>(Screen::height());
  const float size = orthographicSize > 0 ? orthographicSize : 1e-4f;
  return h > 0 ? 2.0f * size / h : 1.0f;
}

// Centres the camera on the screen and makes one world unit one pixel, since 2 * (h / 2) / h is 1.
// Without rotation, world and screen x and y then coincide. The z position is kept.
void Camera::FollowScreen() {
  if (!followsScreen) return;
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  Transform& t = transform();
  const Vec3 at = t.position();
  t.setPosition({w * 0.5f, h * 0.5f, at.z});
  if (h > 0) orthographicSize = h * 0.5f;
}

void Camera::OnEnable() {
  auto& list = Cameras().cameras;
  // Removing this camera first prevents a duplicate entry. Dropping null references in the same
  // pass is what allows the search below to dereference each r.
  std::erase_if(list, [this](const Ref<Camera>& r) { return !r.get() || r.get() == this; });
  const auto at =
      std::find_if(list.begin(), list.end(), [this](const Ref<Camera>& r) { return r->instanceId() > instanceId(); });
  // Inserts before the first larger id: 5 goes between 3 and 8. If there is no larger id, it goes
  // at the end.
  list.insert(at, this);
  // Placed with the canvases from now on.
  detail::EnsureInputHook(Engine::current());
  FollowScreen();
}

void Camera::OnDisable() {
  std::erase_if(Cameras().cameras, [this](const Ref<Camera>& r) { return !r.get() || r.get() == this; });
}

namespace detail {

void FollowScreenCameras() {
  if (!Engine::currentOrNull()) return;
  for (const Ref<Camera>& ref : Cameras().cameras)
    if (Camera* c = ref.get(); c && c->followsScreen && c->isActiveAndEnabled()) c->FollowScreen();
}

}  // namespace detail

// Takes the point into camera space, scales it to pixels and moves the origin from the screen
// centre to the corner. With size 5, a 1920x1080 screen and an unrotated camera at the origin, (5,
// 0, 0) maps to (1500, 540).
Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec3 local = Quat::Inverse(transform().rotation()) * (world - transform().position());
  const float k = 1.0f / unitsPerPixel();
  return {local.x * k + static_cast<float>(Screen::width()) * 0.5f,
          local.y * k + static_cast<float>(Screen::height()) * 0.5f};
}

// The projection is orthographic, so the direction is the same for each screen point and the
// origin is what moves. The screen centre gives the camera's own position.
void Camera::ScreenPointToRay(Vec2 screen, Vec3& origin, Vec3& direction) const {
  const float u = unitsPerPixel();
  const Quat rot = transform().rotation();
  const Vec3 offset{(screen.x - static_cast<float>(Screen::width()) * 0.5f) * u,
                    (screen.y - static_cast<float>(Screen::height()) * 0.5f) * u, 0};
  origin = transform().position() + rot * offset;
  direction = rot * Vec3::forward();
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Vec3 origin, dir;
  ScreenPointToRay({screen.x, screen.y}, origin, dir);
  // screen.z is the distance to travel from the camera's plane along its forward direction.
  return origin + dir * screen.z;
}

// ---- DeviceLog ----

int DeviceLog::count(DeviceEventKind kind) const {
  return static_cast<int>(
      std::count_if(events_.begin(), events_.end(), [kind](const DeviceEvent& e) { return e.kind == kind; }));
}

// Lists the accepted addresses in the order they were recorded, including those from headless
// runs, where nothing is launched.
std::vector<std::string> DeviceLog::urls() const {
  std::vector<std::string> out;
  for (const auto& e : events_)
    if (e.kind == DeviceEventKind::OpenURL) out.push_back(e.detail);
  return out;
}

// The engine pointer is filled in by Of. While it is null the answer is false.
bool DeviceLog::quitRequested() const { return engine_ && engine_->quitRequested(); }

void DeviceLog::record(DeviceEventKind kind, std::string detail) {
  events_.push_back({kind, std::move(detail), Time::frameCount()});
}

DeviceLog& DeviceLog::Of(Engine& engine) {
  DeviceLog& log = StateOf(engine).log;
  // The log is created inside DeviceState without knowing its engine, so the link is set on every
  // access.
  log.engine_ = &engine;
  return log;
}

DeviceLog& DeviceLog::Current() { return Of(Engine::current()); }

// ---- web pages ----

namespace detail {

// Checks the characters first, then the scheme, port and host, and reports the first failure
// through why when it is not null. Because the byte loop comes first, the later messages quote
// printable ASCII.
bool IsOpenableUrl(std::string_view url, std::string* why) {
  auto fail = [&](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  if (url.empty()) return fail("empty address");
  if (url.size() > 2048) return fail("address longer than 2048 characters");
  for (size_t i = 0; i < url.size(); ++i) {
    const auto c = static_cast<unsigned char>(url[i]);
    if (c <= 0x20 || c >= 0x7F) return fail("space, control or non-ASCII character");
    if (!IsUrlChar(c)) return fail(fmt::format("character '{}' is not allowed in an address", static_cast<char>(c)));
    // The length test comes before the two reads, so an address ending in "%4" is refused without
    // reading past its end.
    if (c == '%' && (i + 2 >= url.size() || !IsHex(url[i + 1]) || !IsHex(url[i + 2])))
      return fail("'%' not followed by two hex digits");
  }
  const size_t sep = url.find("://");
  if (sep == std::string_view::npos) return fail("not an absolute http or https address");
  std::string scheme(url.substr(0, sep));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (scheme != "http" && scheme != "https") return fail(fmt::format("scheme '{}' is not http or https", scheme));
  const std::string_view rest = url.substr(sep + 3);
  const size_t authEnd = rest.find_first_of("/?#");
  // The authority stops at the first '/', '?' or '#', or runs to the end if there is none. An '@'
  // further on, in the path or query, is therefore accepted.
  const std::string_view authority = rest.substr(0, authEnd);
  if (authority.find('@') != std::string_view::npos) return fail("user names in the address are not accepted");
  std::string_view host = authority;
  std::string_view port;
  bool hasPort = false;
  // An IPv6 literal contains colons itself, so its port is looked for after the bracket:
  // [::1]:8080 splits into [::1] and 8080.
  if (!host.empty() && host.front() == '[') {
    const size_t close = host.find(']');
    if (close == std::string_view::npos) return fail("malformed IPv6 host");
    const std::string_view after = host.substr(close + 1);
    host = host.substr(0, close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return fail("malformed port");
      port = after.substr(1);
      hasPort = true;
    }
  } else if (const size_t colon = host.find(':'); colon != std::string_view::npos) {
    port = host.substr(colon + 1);
    host = host.substr(0, colon);
    hasPort = true;
  }
  // hasPort separates a missing port, which is fine, from an empty one as in "host:", which is
  // refused.
  if (hasPort && !ValidPort(port)) return fail("malformed or out-of-range port");
  std::string hostWhy;
  if (!ValidHost(host, &hostWhy)) return fail(hostWhy);
  return true;
}

bool ProgramOnPath(std::string_view program) {
  const char* path = std::getenv("PATH");
  if (!path || program.empty() || program.find('/') != std::string_view::npos) return false;
  std::string_view dirs(path);
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string_view::npos) end = dirs.size();
    std::string dir(dirs.substr(start, end - start));
    // An empty PATH entry means the current directory by POSIX convention. A leading, trailing or
    // doubled colon produces one.
    if (dir.empty()) dir = ".";
    const std::string full = dir + "/" + std::string(program);
    struct stat st {};
    // Directories can carry the execute bit too, so the entry must also be a regular file.
    if (stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(full.c_str(), X_OK) == 0) return true;
    start = end + 1;
    if (end == dirs.size()) break;
  }
  return false;
}

// Starts the program without waiting for it and returns its pid, or -1 with the reason in error.
// No shell is involved, so each argument reaches the program as it is. Success means the child was
// started, not that it did its work.
int SpawnProgram(const std::string& program, const std::vector<std::string>& args, std::string* error) {
  std::vector<std::string> owned;
  owned.reserve(args.size() + 1);
  owned.push_back(program);
  owned.insert(owned.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers refer to the strings in owned, so they are taken once that vector is complete and
  // it must outlive the spawn call.
  for (auto& a : owned) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    // posix_spawnp returns the error number directly, so rc is used here and not errno.
    if (error) *error = std::strerror(rc);
    return -1;
  }
  Openers().push_back(pid);
  return static_cast<int>(pid);
}

// Blocks until every listed child has ended, then empties the list. The result counts entries,
// including one whose wait failed; openers already reaped are not in it.
int WaitForOpeners() {
  int n = 0;
  for (pid_t pid : Openers()) {
    int status = 0;
    // A signal can interrupt the wait before the child has ended, so EINTR means trying again.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ++n;
  }
  Openers().clear();
  return n;
}

}  // namespace detail

void Application::OpenURL(std::string url) {
  std::string why;
  if (!detail::IsOpenableUrl(url, &why)) {
    // A refused address may hold control bytes, so it is escaped for the log. The messages further
    // down use the address as it is, since it has passed the character checks by then.
    Log::Warning(fmt::format("Application.OpenURL():: refused '{}': {}", Printable(url), why));
    return;
  }
  Engine& engine = Engine::current();
  // Recorded before the headless test, so a headless run still shows which pages were requested.
  // Refused addresses are not recorded.
  DeviceLog::Of(engine).record(DeviceEventKind::OpenURL, url);
  if (engine.config().headless) return;
  ReapFinishedOpeners();
  // Looking for the opener first lets a system without one log the address for the user instead of
  // a failed start.
  if (!detail::ProgramOnPath("xdg-open")) {
    Log::Info(fmt::format("Application.OpenURL():: no desktop opener; open {} in a browser", url));
    return;
  }
  std::string error;
  if (detail::SpawnProgram("xdg-open", {url}, &error) < 0)
    Log::Warning(fmt::format("Application.OpenURL():: could not start xdg-open for {}: {}", url, error));
}

}  // namespace plat
