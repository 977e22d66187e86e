// Play scripts: parsing and running.
#include "plat/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <unordered_set>

#include <fmt/format.h>

#include "kernel_internal.h"
#include "plat/application.h"
#include "plat/device.h"
#include "plat/engine.h"
#include "plat/eventsystem.h"
#include "plat/input.h"
#include "plat/log.h"
#include "plat/log_capture.h"
#include "plat/object.h"
#include "plat/scene.h"
#include "plat/sdk.h"
#include "plat/time.h"
#include "plat/ui.h"

namespace plat::script {

namespace {

// ---- parsing ----

// Splits a line into words; "..." keeps spaces, \" and \\ escape inside quotes, '#' outside
// quotes starts a comment. False (with why) on an unterminated quote.
bool Tokenize(std::string_view line, std::vector<std::string>& out, std::string& why) {
  // Words are appended to out. The line `expect-text a/b "say \"hi\"" # note` gives three words:
  // expect-text, a/b and say "hi". A pair of quotes with nothing between gives an empty word,
  // which is why ParseCommand() tests for empty paths.
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    // '\r' counts as space, so files with Windows line endings parse alike.
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // Only a '#' where a word could begin starts a comment; inside a bare word, as in a#b, it is
    // an ordinary character.
    if (c == '#') break;
    std::string word;
    if (c == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        // A backslash before any other character is kept as it stands, so \n inside quotes is two
        // characters and not a line break.
        if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
          word += line[i++];
          continue;
        }
        word += d;
      }
      if (!closed) {
        why = "unterminated quote";
        return false;
      }
      // Something like "a"b is refused instead of being silently split or joined. A '#' may follow
      // directly and starts a comment.
      if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') {
        why = "text right after a closing quote";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
    }
    out.push_back(std::move(word));
  }
  return true;
}

// The whole word must be a number, so "1.5s" fails. from_chars() accepts "inf" and "nan", hence
// the finite test. out may already hold the refused value when this returns false.
bool ParseSeconds(const std::string& s, float& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end && std::isfinite(out) && out >= 0 && out <= 86400.0f;
}

// A distance in screen pixels, either way.
bool ParsePixels(const std::string& s, float& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end && std::isfinite(out) && std::fabs(out) <= 100000.0f;
}

// Takes the whole word or nothing. A number too large for T is refused, not wrapped, and a minus
// sign is refused when T is unsigned.
template <class T>
bool ParseWhole(const std::string& s, T& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

// One row of the command table; the argument counts leave out the command word itself.
struct Syntax {
  std::string_view name;
  Op op;
  int minArgs;
  int maxArgs;
  std::string_view usage;
};

// The table gives the names, the argument limits and the usage texts. A new command also needs its
// case in ParseCommand() and in Runner::Execute(). The player row stands for two operations;
// ParsePlayerLine() sets the right one from the first argument.
constexpr Syntax kSyntax[] = {
    {"click", Op::Click, 1, 1, "click PATH"},
    {"hold", Op::Hold, 2, 2, "hold PATH SECONDS"},
    {"drag", Op::Drag, 3, 4, "drag PATH DX DY [SECONDS]"},
    {"wait", Op::Wait, 1, 1, "wait SECONDS"},
    {"frames", Op::Frames, 1, 1, "frames COUNT"},
    {"expect-text", Op::ExpectText, 2, 2, "expect-text PATH TEXT"},
    {"expect-active", Op::ExpectActive, 1, 2, "expect-active PATH [true|false]"},
    {"back", Op::Back, 0, 1, "back [FRAMES]"},
    {"seed", Op::Seed, 1, 1, "seed N"},
    {"clock", Op::Clock, 1, 1, "clock YYYY-MM-DDTHH:MM:SSZ"},
    {"shot", Op::Shot, 1, 2, "shot NAME [blank-ok]"},
    {"allow-error", Op::AllowError, 1, 1, "allow-error TEXT"},
    {"player", Op::PlayerLevel, 2, 2, "player level N | player chips N"},
    {"turn", Op::Turn, 1, 1, "turn portrait|landscape"},
};

constexpr float kDefaultDragSeconds = 0.25f;

// drag PATH DX DY [SECONDS]: empty string on success, else what is wrong.
std::string ParseDrag(const std::vector<std::string>& w, Command& cmd) {
  // w[0] is the command and w[1] the path, so the distances start at index 2.
  if (!ParsePixels(w[2], cmd.dx)) return fmt::format("drag: '{}' is not a distance in pixels (DX)", w[2]);
  if (!ParsePixels(w[3], cmd.dy)) return fmt::format("drag: '{}' is not a distance in pixels (DY)", w[3]);
  // Set first, so that a line without the fourth argument keeps it; five words mean that the
  // duration was written.
  cmd.seconds = kDefaultDragSeconds;
  if (w.size() == 5 && !ParseSeconds(w[4], cmd.seconds))
    return fmt::format("drag: '{}' is not a number of seconds (0 to 86400)", w[4]);
  return {};
}

// player level N / player chips N; empty string on success, else what is wrong.
std::string ParsePlayerLine(const std::vector<std::string>& w, Command& cmd) {
  if (w[1] == "level") {
    cmd.op = Op::PlayerLevel;
    if (!ParseWhole(w[2], cmd.count) || cmd.count < 1)
      return fmt::format("player level: '{}' is not a level (a whole number from 1)", w[2]);
    return {};
  }
  if (w[1] == "chips") {
    cmd.op = Op::PlayerChips;
    if (!ParseWhole(w[2], cmd.chips))
      return fmt::format("player chips: '{}' is not a number of chips (0 to 18446744073709551615)", w[2]);
    return {};
  }
  return fmt::format("player: '{}' is neither level nor chips (usage: player level N | player chips N)", w[1]);
}

// One command from its words; empty string on success, else what is wrong.
std::string ParseCommand(const std::vector<std::string>& w, Command& cmd) {
  const Syntax* syn = nullptr;
  for (const Syntax& s : kSyntax)
    if (s.name == w[0]) syn = &s;
  if (!syn) return fmt::format("unknown command '{}'", w[0]);
  const int args = static_cast<int>(w.size()) - 1;
  // This check is what allows the code below to index w by the command's least number of arguments
  // without testing the size again.
  if (args < syn->minArgs || args > syn->maxArgs)
    return fmt::format("{} takes {} (usage: {})", syn->name,
                       syn->minArgs == syn->maxArgs
                           ? fmt::format("{} argument{}", syn->minArgs, syn->minArgs == 1 ? "" : "s")
                           : fmt::format("{} to {} arguments", syn->minArgs, syn->maxArgs),
                       syn->usage);
  cmd.op = syn->op;
  // The first switch takes the path shared by the pointer and expect commands; the second takes
  // what is special to each command.
  switch (syn->op) {
    case Op::Click:
    case Op::ExpectText:
    case Op::ExpectActive:
    case Op::Hold:
    case Op::Drag:
      if (w[1].empty()) return fmt::format("{} needs a non-empty path", syn->name);
      cmd.path = w[1];
      break;
    default:
      break;
  }
  switch (syn->op) {
    case Op::Hold:
      if (!ParseSeconds(w[2], cmd.seconds))
        return fmt::format("hold: '{}' is not a number of seconds (0 to 86400)", w[2]);
      break;
    case Op::Drag:
      if (std::string why = ParseDrag(w, cmd); !why.empty()) return why;
      break;
    case Op::Wait:
      if (!ParseSeconds(w[1], cmd.seconds))
        return fmt::format("wait: '{}' is not a number of seconds (0 to 86400)", w[1]);
      break;
    case Op::Frames:
      if (!ParseWhole(w[1], cmd.count) || cmd.count < 0 || cmd.count > 1'000'000)
        return fmt::format("frames: '{}' is not a count of frames (0 to 1000000)", w[1]);
      break;
    case Op::Back:
      // A bare "back" holds the key for one frame.
      cmd.count = 1;
      if (args == 1 && (!ParseWhole(w[1], cmd.count) || cmd.count < 1 || cmd.count > 100'000))
        return fmt::format("back: '{}' is not a count of frames (1 to 100000)", w[1]);
      break;
    case Op::ExpectText:
      cmd.text = w[2];
      break;
    case Op::ExpectActive:
      // With the path alone, the flag keeps the default that Command gives it.
      if (args == 2) {
        if (w[2] == "true") {
          cmd.active = true;
        } else if (w[2] == "false") {
          cmd.active = false;
        } else {
          return fmt::format("expect-active: '{}' is neither true nor false", w[2]);
        }
      }
      break;
    case Op::Seed:
      if (!ParseWhole(w[1], cmd.seed))
        return fmt::format("seed: '{}' is not a whole number from 0 to 4294967295", w[1]);
      break;
    case Op::Clock: {
      auto t = DateTimeUtc::ParseIso(w[1]);
      if (!t) return fmt::format("clock: '{}' is not a UTC time like 2025-01-01T09:00:00Z", w[1]);
      cmd.time = *t;
      break;
    }
    case Op::Shot:
      // Checked while parsing, so a bad name is reported before any line of the script has run.
      if (!IsValidShotName(w[1]))
        return fmt::format("shot: '{}' is not a valid name (letters, digits, '_', '-', '.'; not starting with '.')",
                           w[1]);
      cmd.text = w[1];
      if (args == 2) {
        if (w[2] != "blank-ok") return fmt::format("shot: '{}' is not blank-ok (usage: shot NAME [blank-ok])", w[2]);
        cmd.blankOk = true;
      }
      break;
    case Op::AllowError:
      if (w[1].empty()) return "allow-error needs a non-empty text";
      cmd.text = w[1];
      break;
    case Op::PlayerLevel:
    case Op::PlayerChips:
      // Also replaces cmd.op, which the table set to PlayerLevel for both forms.
      return ParsePlayerLine(w, cmd);
    case Op::Turn:
      if (w[1] == "portrait") {
        cmd.orientation = DeviceOrientation::Portrait;
      } else if (w[1] == "landscape") {
        cmd.orientation = DeviceOrientation::LandscapeLeft;
      } else {
        return fmt::format("turn: '{}' is neither portrait nor landscape", w[1]);
      }
      break;
    default:
      break;
  }
  return {};
}

// ---- paths ----

std::vector<std::string_view> Split(std::string_view path) {
  // Empty segments are kept: "a//b" gives "a", "" and "b", and FindPath() refuses the path because
  // of the empty one. The views point into the argument.
  std::vector<std::string_view> out;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    out.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// Adds t's subtree to `out` in pre-order, skipping what `seen` holds: a node in `seen` came with
// its whole subtree, so overlapping subtrees cost nothing twice.
void AddSubtree(Transform* t, std::vector<Transform*>& out, std::unordered_set<Transform*>& seen) {
  // A node seen before is left at once, together with everything below it.
  if (!seen.insert(t).second) return;
  out.push_back(t);
  for (Transform* c : t->children()) AddSubtree(c, out, seen);
}

// The objects the segments reach from `level`, level by level, each object at most once per level,
// in the order a depth-first walk meets them. Repeated "**" were collapsed by the caller.
std::vector<Transform*> Match(std::vector<Transform*> level, const std::vector<std::string_view>& segs) {
  for (size_t i = 0; i < segs.size() && !level.empty(); ++i) {
    std::vector<Transform*> next;
    std::unordered_set<Transform*> seen;
    if (segs[i] == "**") {
      if (i + 1 == segs.size()) return {};  // a trailing "**" names nothing
      for (Transform* t : level) AddSubtree(t, next, seen);
    } else {
      const bool last = i + 1 == segs.size();
      for (Transform* t : level) {
        if (t->gameObject().name != segs[i]) continue;
        // The last segment yields the named objects themselves; an earlier one yields their
        // children, which the next segment tests.
        if (last) {
          if (seen.insert(t).second) next.push_back(t);
        } else {
          for (Transform* c : t->children())
            if (seen.insert(c).second) next.push_back(c);
        }
      }
    }
    level = std::move(next);
  }
  return level;
}

// Roots of the loaded scenes: the active scene's first, then those of other loaded scenes that
// hold objects (the ones kept across loads), in creation order.
std::vector<Transform*> LoadedRoots() {
  Engine* e = Engine::currentOrNull();
  if (!e) return {};
  std::vector<Scene*> scenes{&e->activeScene()};
  // Only loaded scenes with roots can hold a component: once each has been met the walk stops,
  // which is near its start (what is kept across loads is made first), not after every component.
  size_t others = 0;
  for (const auto& scene : CurrentWorld().scenes)
    if (scene.get() != scenes.front() && scene->isLoaded() && scene->rootCount() > 0) ++others;
  for (Component* c : detail::AllComponents()) {
    // scenes holds the active scene plus those met so far, so with two others to find the walk
    // ends once it holds three.
    if (scenes.size() > others) break;
    if (!c) continue;
    Scene* s = &c->gameObject().scene();
    if (s->isLoaded() && std::find(scenes.begin(), scenes.end(), s) == scenes.end()) scenes.push_back(s);
  }
  std::vector<Transform*> roots;
  for (Scene* s : scenes)
    for (GameObject* go : s->roots()) roots.push_back(&go->transform());
  return roots;
}

// ---- running ----

// The errors logged while a script runs, against the texts its allow-error lines allow.
class ErrorWatch {
 public:
  ErrorWatch(const Script& script, const LogCapture* log) : log_(log ? log : &OwnCapture()) {
    // Gathered before the run, so an allow-error line holds for the whole script wherever it
    // stands, even for errors logged above it.
    for (const Command& c : script.commands)
      if (c.op == Op::AllowError) allowed_.push_back(c.text);
  }

  // The first error logged since the last call that no allow-error line names, if any.
  std::optional<std::string> NextUnexpected() {
    const std::vector<LogEntry>& entries = log_->entries();
    std::optional<std::string> found;
    // Runs to the end of the log even after a hit, so each entry is judged once. Of several
    // unexpected errors since the last call only the first is returned; the others are passed
    // over.
    for (; seen_ < entries.size(); ++seen_) {
      const LogEntry& e = entries[seen_];
      if (found || e.level != LogLevel::Error || Allowed(e.text)) continue;
      found = e.text;
    }
    return found;
  }

  static std::string Describe(const std::string& error) {
    return fmt::format("the game logged an error: {} (allow-error TEXT allows it)", error);
  }

 private:
  // Matches anywhere in the message and is case-sensitive.
  bool Allowed(const std::string& text) const {
    return std::any_of(allowed_.begin(), allowed_.end(),
                       [&](const std::string& a) { return text.find(a) != std::string::npos; });
  }

  // When the host passed no capture: one of errors alone.
  LogCapture& OwnCapture() {
    KeepOnlyFrom(own_.emplace(), LogLevel::Error);
    return *own_;
  }

  // Has to stay declared before log_: the constructor's initialiser for log_ fills own_ through
  // OwnCapture(), and members are initialised in the order of their declaration.
  std::optional<LogCapture> own_;
  const LogCapture* log_;
  std::vector<std::string> allowed_;
  size_t seen_ = 0;
};

// The first player line when the engine runs without the developer setting, else nullptr.
const Command* PlayerLineWithoutDeveloper(const Script& script) {
  // In developer mode player lines are allowed, so there is nothing to look for.
  if (Application::developerMode()) return nullptr;
  for (const Command& c : script.commands)
    if (c.op == Op::PlayerLevel || c.op == Op::PlayerChips) return &c;
  return nullptr;
}

// The engine's player record handler (see SetPlayerRecordHandler).
struct PlayerRecordSlot {
  std::unique_ptr<PlayerRecordHandler> handler;
};

std::string RunPlayerLine(Engine& engine, const Command& c) {
  const char* what = c.op == Op::PlayerLevel ? "player level" : "player chips";
  PlayerRecordSlot* slot = engine.findService<PlayerRecordSlot>();
  if (!slot || !slot->handler) return fmt::format("{}: the game registered no player record handler", what);
  // The handler answers with an empty string on success, otherwise with the reason, which gets the
  // command's name put in front.
  const std::string why = c.op == Op::PlayerLevel ? slot->handler->SetLevel(c.count) : slot->handler->SetChips(c.chips);
  return why.empty() ? std::string() : fmt::format("{}: {}", what, why);
}

// Records the pointer events of the running engine while a run listens.
struct PointerLog {
  bool listening = false;
  std::vector<PointerRecord> records;
};

// Carries out one script's commands against a host. The methods that return a string use the same
// convention as the parser: empty means success, anything else is the reason the line failed.
struct Runner {
  const Script& script;
  Host& host;
  // Shared, because the pointer listener that Run() adds keeps a weak reference to it and may be
  // called after the runner is gone.
  std::shared_ptr<PointerLog> log = std::make_shared<PointerLog>();

  std::string Where(const Command& c) const { return fmt::format("{}:{}", script.source, c.line); }

  void Frames(int n) {
    // A quit ends the stepping early without an error; Run() notices it before the next command.
    for (int i = 0; i < n && !host.engine().hasQuit(); ++i) host.StepFrame();
  }
  void Seconds(float seconds) {
    double elapsed = 0;
    // A tiny allowance so that 1.0 s at 1/60 is 60 frames, not 61.
    while (elapsed < static_cast<double>(seconds) - 1e-5 && !host.engine().hasQuit()) {
      const float dt = host.StepFrame();
      // A step of zero counts as 1 ms, so a wait of 1 s then ends after 1000 frames.
      elapsed += dt > 0 ? dt : 1e-3;  // a host reporting no time still ends
    }
  }

  // The object for a pointer command, or why there is none.
  GameObject* Target(const Command& c, std::string& why) {
    // An object that exists but is inactive gets its own reason, so the message tells a wrong path
    // from a hidden object.
    GameObject* go = FindPath(c.path);
    if (!go) {
      why = fmt::format("no object at '{}'", c.path);
    } else if (!go->activeInHierarchy()) {
      why = fmt::format("'{}' is not active", c.path);
      go = nullptr;
    }
    return go;
  }

  // Whether the press reached the target: what the ray hit, or what took the press, lies in the
  // target's subtree or the target lies in theirs (a button's label, or a button under its label).
  static bool Reached(const PointerRecord& r, const GameObject& target) {
    const Transform& t = target.transform();
    for (GameObject* g : {r.hit.get(), r.target.get()}) {
      if (!g) continue;
      if (g->transform().IsChildOf(&t) || t.IsChildOf(&g->transform())) return true;
    }
    return false;
  }

  // Why a player could not press anything of the game now, or empty: an SDK dialog covers it.
  static std::string CoveredBySdkDialog(const Command& c) {
    const std::string_view dialog = OpenSdkDialog();
    if (dialog.empty()) return {};
    if (dialog == SdkPaths::kLoginDialog)
      return fmt::format(
          "'{}' cannot be pressed: the social login dialog covers the game (answer it first: click {} or {})", c.path,
          SdkPaths::kLogin, SdkPaths::kCancel);
    return fmt::format("'{}' cannot be pressed: an advert covers the game (wait for its end or click {})", c.path,
                       SdkPaths::kSkip);
  }

  // Why a player could not press the object's centre `at`, or empty: it lies off the screen (a
  // press there would still reach the object through the event system, but no finger can).
  static std::string OffScreen(const Command& c, Vec2 at) {
    const int w = Screen::width();
    const int h = Screen::height();
    // The upper limits are exclusive: on a screen 1080 wide, x = 1079.5 is inside and x = 1080 is
    // not.
    if (at.x >= 0 && at.y >= 0 && at.x < static_cast<float>(w) && at.y < static_cast<float>(h)) return {};
    return fmt::format("'{}' cannot be pressed: its centre ({:.0f}, {:.0f}) lies outside the {}x{} screen", c.path,
                       at.x, at.y, w, h);
  }

  // Presses at `at` for one frame; empty when the press reached the target, else why not.
  std::string Press(const GameObject& target, Vec2 at) {
    // Emptied so that the search below finds only what this press caused. The press is queued
    // first and the frame after it lets the event system handle it, which fills the records
    // through the listener.
    log->records.clear();
    InputQueue::Of(host.engine()).PointerDown(at);
    host.StepFrame();
    const auto press = std::find_if(log->records.begin(), log->records.end(),
                                    [](const PointerRecord& r) { return r.kind == PointerEventKind::Press; });
    // No record at all differs from a press that hit nothing: here no event system reported a
    // press.
    if (press == log->records.end())
      return fmt::format("the press at ({:.0f}, {:.0f}) reached no event system", at.x, at.y);
    if (Reached(*press, target)) return {};
    GameObject* hit = press->hit.get();
    return hit ? fmt::format("the press at ({:.0f}, {:.0f}) hit '{}' instead", at.x, at.y, PathOf(*hit))
               : fmt::format("nothing to hit at ({:.0f}, {:.0f})", at.x, at.y);
  }

  // Click and hold share this. The target, a covering dialog and the screen bounds are checked
  // before any input is queued, so those failures leave the input untouched.
  std::string Pointer(const Command& c, float holdSeconds, bool isClick) {
    std::string why;
    GameObject* go = Target(c, why);
    if (!go) return why;
    if (std::string covered = CoveredBySdkDialog(c); !covered.empty()) return covered;
    // Measured once: the release goes to the same point even if the object moves during the hold.
    const Vec2 at = ScreenCenterOf(*go);
    if (std::string off = OffScreen(c, at); !off.empty()) return off;
    const std::string blocked = Press(*go, at);
    if (!isClick) Seconds(holdSeconds);
    // The release is sent even when the press missed, so that the pointer is not left down for the
    // next command. A click takes two frames, one for the press and one for the release; a hold
    // adds its seconds between them.
    InputQueue::Of(host.engine()).PointerUp(at);
    host.StepFrame();
    return blocked;
  }

  // Press at the object's centre, move by (dx, dy) in even steps, one a frame, over the
  // command's seconds, release where the move ended.
  std::string Drag(const Command& c) {
    std::string why;
    GameObject* go = Target(c, why);
    if (!go) return why;
    if (std::string covered = CoveredBySdkDialog(c); !covered.empty()) return covered;
    const Vec2 from = ScreenCenterOf(*go);
    if (std::string off = OffScreen(c, from); !off.empty()) return off;
    const Vec2 to = from + Vec2{c.dx, c.dy};
    const std::string blocked = Press(*go, from);
    // Without a positive fixed step in the configuration, 60 frames a second are assumed.
    const double frame = host.engine().config().fixedDelta > 0 ? host.engine().config().fixedDelta : 1.0 / 60;
    // The default 0.25 s at 1/60 gives 15 steps. The small amount taken off keeps a result a hair
    // above 15 from becoming 16, and the lower limit lets a drag of 0 seconds still move once.
    const int steps = std::max(1, static_cast<int>(std::ceil(static_cast<double>(c.seconds) / frame - 1e-6)));
    InputQueue& q = InputQueue::Of(host.engine());
    for (int i = 1; i <= steps && !host.engine().hasQuit(); ++i) {
      // The last step has i equal to steps, so the pointer is at the end point before it is
      // released there.
      q.PointerMove(Vec2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
      host.StepFrame();
    }
    q.PointerUp(to);
    host.StepFrame();
    return blocked;
  }

  // A shot, and the check that its picture shows something.
  std::string Shot(const Command& c) {
    std::string err;
    ShotResult result;
    if (!host.Shot(c.text, result, err)) return fmt::format("shot {}: {}", c.text, err);
    // Applies only when the host delivered a picture. blank-ok waives this check alone;
    // placeholders below still fail the shot.
    if (result.picture && result.flatShare >= kFlatShare && !c.blankOk)
      return fmt::format(
          "shot {}: the picture is one flat colour (#{:06x} over {:.1f} % of it), which shows nothing to check; "
          "write 'shot {} blank-ok' where a blank screen is meant",
          c.text, result.flatColour, result.flatShare * 100.0, c.text);
    if (!result.placeholders.empty()) {
      constexpr size_t kNamed = 8;
      std::string named;
      // At most eight names are written out: with ten placeholders the message lists eight and
      // adds "and 2 more".
      for (size_t i = 0; i < result.placeholders.size() && i < kNamed; ++i)
        named += fmt::format("{}{}", i ? ", " : "", result.placeholders[i]);
      if (result.placeholders.size() > kNamed)
        named += fmt::format(" and {} more", result.placeholders.size() - kNamed);
      return fmt::format(
          "shot {}: {} drawn as a placeholder, not from art: {}", c.text,
          result.placeholders.size() == 1 ? "1 picture is" : fmt::format("{} pictures are", result.placeholders.size()),
          named);
    }
    return {};
  }

  std::string Execute(const Command& c) {
    Engine& engine = host.engine();
    std::string err;
    switch (c.op) {
      case Op::Frames:
        Frames(c.count);
        return {};
      case Op::Wait:
        Seconds(c.seconds);
        return {};
      case Op::Click: {
        bool handled = false;
        // The dialogs' buttons are answered through the SDK and not looked up as scene objects.
        // True means the dialog was answered; false with handled set means the path is such a
        // button but its dialog is not open, and only other paths become pointer clicks.
        if (AnswerSdkDialog(c.path, handled)) {
          Frames(1);
          return {};
        }
        if (handled) return fmt::format("no SDK dialog is open for '{}'", c.path);
        return Pointer(c, 0, true);
      }
      case Op::Hold:
        return Pointer(c, c.seconds, false);
      case Op::Drag:
        return Drag(c);
      case Op::Turn:
        InputQueue::Of(engine).SetDeviceOrientation(c.orientation);
        Frames(1);
        return {};
      case Op::Back: {
        InputQueue& q = InputQueue::Of(engine);
        // The key stays down for the given number of frames, and one more frame follows the
        // release so that the game can see it.
        q.KeyDown(KeyCode::Escape);
        Frames(c.count);
        q.KeyUp(KeyCode::Escape);
        Frames(1);
        return {};
      }
      case Op::ExpectText: {
        GameObject* go = FindPath(c.path);
        if (!go) return fmt::format("no object at '{}'", c.path);
        const std::optional<std::string> got = TextOf(*go);
        if (!got) return fmt::format("'{}' shows no text", c.path);
        // The text has to match exactly, including case and spaces.
        if (*got != c.text) return fmt::format("'{}' shows \"{}\", expected \"{}\"", c.path, *got, c.text);
        return {};
      }
      case Op::ExpectActive: {
        GameObject* go = FindPath(c.path);
        // A missing object counts as not active, so "expect-active X false" passes when nothing
        // exists at X.
        const bool active = go && go->activeInHierarchy();
        if (active == c.active) return {};
        if (!go) return fmt::format("no object at '{}'", c.path);
        return fmt::format("'{}' is {}active", c.path, active ? "" : "not ");
      }
      case Op::Seed:
        if (!host.Reseed(c.seed, err)) return fmt::format("seed: {}", err);
        // Reached only when the host accepted the seed, so a refused seed leaves this stream as it
        // was.
        host.engine().ReseedResultStream(c.seed);
        return {};
      case Op::Clock:
        if (!host.SetClock(c.time, err)) return fmt::format("clock: {}", err);
        return {};
      case Op::Shot:
        return Shot(c);
      case Op::AllowError:
        return {};  // read once before the run (ErrorWatch)
      case Op::PlayerLevel:
      case Op::PlayerChips:
        return RunPlayerLine(engine, c);
    }
    return "unknown command";
  }
};

}  // namespace

std::vector<std::string_view> CommandNames() {
  std::vector<std::string_view> names;
  for (const Syntax& s : kSyntax) names.push_back(s.name);
  return names;
}

// Goes through all lines and collects an error for each bad one, so an author sees them together.
// The script is set only when there are no errors at all; a caller never gets half a script.
ParseResult Parse(std::string_view text, std::string_view sourceName) {
  ParseResult result;
  Script s;
  s.source = std::string(sourceName);
  // Editors may start a UTF-8 file with a byte-order mark; it is not part of the first command.
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
  int lineNo = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // The last line may lack its line break.
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Counted before blank and comment lines are skipped, so the numbers in messages agree with an
    // editor.
    ++lineNo;
    std::vector<std::string> words;
    std::string why;
    if (!Tokenize(line, words, why)) {
      result.errors.push_back(fmt::format("{}:{}: {}", sourceName, lineNo, why));
      continue;
    }
    if (words.empty()) continue;
    Command cmd;
    cmd.line = lineNo;
    why = ParseCommand(words, cmd);
    if (!why.empty()) {
      result.errors.push_back(fmt::format("{}:{}: {}", sourceName, lineNo, why));
      continue;
    }
    s.commands.push_back(std::move(cmd));
  }
  // A script that does nothing would pass without testing anything.
  if (result.errors.empty() && s.commands.empty())
    result.errors.push_back(fmt::format("{}: holds no command (an empty script tests nothing)", sourceName));
  if (result.errors.empty()) result.script = std::move(s);
  return result;
}

ParseResult ParseFile(const std::filesystem::path& file) {
  ParseResult r;
  const auto fail = [&](std::string_view why) {
    r.errors.push_back(fmt::format("{}: {}", file.string(), why));
    return r;
  };
  // Checked before opening: opening a FIFO would wait for a writer, and a device never ends.
  std::error_code ec;
  // status() follows symbolic links, so a link is judged by what it points to.
  const std::filesystem::file_status st = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::exists(st)) return fail("cannot read the script (no such file)");
  if (std::filesystem::is_directory(st)) return fail("is a folder, not a script");
  if (!std::filesystem::is_regular_file(st)) return fail("is not a regular file (a FIFO, a device or a socket)");
  const uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) return fail("cannot read the script");
  if (size > kMaxScriptBytes)
    return fail(fmt::format("is {} bytes, over the {} a script may hold", size, kMaxScriptBytes));
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail("cannot read the script");
  // Read no more than the cap even if the file grew since its size was taken.
  std::string text(static_cast<size_t>(kMaxScriptBytes) + 1, '\0');
  // The buffer is one byte longer than the limit; if that byte gets filled, the file is too big.
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  // Only bad() is tested, because a file shorter than the buffer normally ends the read with the
  // fail and end-of-file flags set.
  if (in.bad()) return fail("cannot read the script");
  if (text.size() > kMaxScriptBytes)
    return fail(fmt::format("holds more than the {} bytes a script may hold", kMaxScriptBytes));
  return Parse(text, file.string());
}

bool IsValidShotName(std::string_view name) {
  // Up to 100 characters and no leading dot, which also rules out "." and "..". The ranges below
  // are plain ASCII, so the locale does not matter, and neither slashes nor spaces pass.
  if (name.empty() || name.size() > 100 || name.front() == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
  });
}

// Runs the commands in order and stops at the first failure. A line fails through its own result
// or through an unexpected error logged while it ran.
Outcome Run(const Script& script, Host& host, const LogCapture* log) {
  // Looked up over the whole script, so nothing has run when this refuses it.
  if (const Command* c = PlayerLineWithoutDeveloper(script))
    return {
        false, 0, c->line,
        fmt::format("{}:{}: player lines need the developer setting (run with --developer)", script.source, c->line)};
  ErrorWatch errors(script, log);
  // Errors already in the capture the host passed are judged here, so they are not blamed on the
  // first command. The failed line is 0 because no line caused them.
  if (const auto error = errors.NextUnexpected())
    return {false, 0, 0, fmt::format("{}: before the first line, {}", script.source, ErrorWatch::Describe(*error))};

  Runner r{script, host};
  // The listener holds only this weak pointer: once the run is over and the runner gone, a late
  // event finds nothing to write to.
  std::weak_ptr<PointerLog> weak = r.log;
  r.log->listening = true;
  PointerEvents().AddListener([weak](const PointerRecord& rec) {
    if (auto l = weak.lock(); l && l->listening) l->records.push_back(rec);
  });
  Outcome out;
  for (const Command& c : script.commands) {
    // Tested before each line, so a script whose last command makes the game quit still passes.
    if (host.engine().hasQuit()) {
      out.ok = false;
      out.failedLine = c.line;
      out.message = fmt::format("{}: the game quit before this line", r.Where(c));
      break;
    }
    std::string failure = r.Execute(c);
    // Counts the failing command as well.
    ++out.commandsRun;
    // Asked after failed commands too: the logged error is often the cause, so the message then
    // carries both reasons.
    if (const auto error = errors.NextUnexpected()) {
      failure = failure.empty() ? ErrorWatch::Describe(*error)
                                : fmt::format("{}; and {}", failure, ErrorWatch::Describe(*error));
    }
    if (!failure.empty()) {
      out.ok = false;
      out.failedLine = c.line;
      out.message = fmt::format("{}: {}", r.Where(c), failure);
      break;
    }
  }
  r.log->listening = false;
  return out;
}

GameObject* FindPath(std::string_view path) {
  if (path.empty()) return nullptr;
  std::vector<std::string_view> segs = Split(path);
  for (std::string_view s : segs)
    if (s.empty()) return nullptr;
  // "**/**" reaches what one "**" does.
  segs.erase(std::unique(segs.begin(), segs.end(),
                         [](std::string_view a, std::string_view b) { return a == "**" && b == "**"; }),
             segs.end());
  const std::vector<Transform*> found = Match(LoadedRoots(), segs);
  // An active match is preferred over an earlier inactive one. If all matches are inactive the
  // first is returned, which lets callers report "not active" instead of "no object".
  for (Transform* t : found)
    if (t->gameObject().activeInHierarchy()) return &t->gameObject();
  return found.empty() ? nullptr : &found.front()->gameObject();
}

std::string PathOf(const GameObject& go) {
  std::vector<const std::string*> names;
  // Collects names from the object up to its root; the loop below writes them the other way round.
  // Siblings may share a name, so FindPath() on the result can return a different object.
  for (const Transform* t = &go.transform(); t; t = t->parent()) names.push_back(&t->gameObject().name);
  std::string out;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (!out.empty()) out += '/';
    out += **it;
  }
  return out;
}

std::optional<std::string> TextOf(const GameObject& go) {
  // The object's own text wins over one found among its children.
  if (const Text* t = go.GetComponent<Text>()) return t->text;
  if (const Text* t = go.GetComponentInChildren<Text>()) return t->text;
  return std::nullopt;
}

std::string_view OpenSdkDialog() {
  if (!Engine::currentOrNull()) return {};
  // Only the local SDK classes have dialogs a script can see; with any other implementation the
  // cast gives null and no dialog is reported. The login dialog is tested first, so it is the one
  // named if an advert shows as well.
  if (auto* social = dynamic_cast<LocalSocialSdk*>(&Sdks::social())) {
    const std::shared_ptr<PendingLogin> pending = social->pendingLogin();
    if (pending && !pending->answered()) return SdkPaths::kLoginDialog;
  }
  if (auto* ads = dynamic_cast<LocalAds*>(&Sdks::ads()); ads && ads->showing()) return SdkPaths::kAdvertDialog;
  return {};
}

bool AnswerSdkDialog(std::string_view path, bool& handled) {
  // Set before any return, so the caller can rely on it even when the answer is false.
  handled = path == SdkPaths::kLogin || path == SdkPaths::kCancel || path == SdkPaths::kSkip;
  if (!handled || !Engine::currentOrNull()) return false;
  if (path == SdkPaths::kSkip) {
    auto* ads = dynamic_cast<LocalAds*>(&Sdks::ads());
    if (!ads || !ads->showing()) return false;
    ads->Dismiss();
    return true;
  }
  auto* social = dynamic_cast<LocalSocialSdk*>(&Sdks::social());
  if (!social) return false;
  const std::shared_ptr<PendingLogin> pending = social->pendingLogin();
  // A login that was already answered cannot be answered again.
  if (!pending || pending->answered()) return false;
  if (path == SdkPaths::kLogin) {
    pending->Accept();
  } else {
    pending->Cancel();
  }
  return true;
}

void SetPlayerRecordHandler(Engine& engine, std::unique_ptr<PlayerRecordHandler> handler) {
  // Replaces the handler set before; passing null removes it, and player lines then fail with a
  // message.
  engine.service<PlayerRecordSlot>().handler = std::move(handler);
}

DateTimeUtc ScriptClock::UtcNow() {
  // base_ is the script's time at engine time zero, so the clock moves on with unscaled time.
  // Without an engine it stands still at base_.
  return base_.AddSeconds(Engine::currentOrNull() ? Time::unscaledTimeAsDouble() : 0.0);
}

void ScriptClock::SetNow(DateTimeUtc now) {
  // Takes off the time already passed, so that UtcNow() returns exactly now at this moment. Set to
  // 09:00:00 when 10 s have passed, base_ becomes 08:59:50, and 5 s later the clock reads
  // 09:00:05.
  base_ = now.AddSeconds(-(Engine::currentOrNull() ? Time::unscaledTimeAsDouble() : 0.0));
}

}  // namespace plat::script
