// The window, the frame loop, input mapping and the overlays.
#include "plat_sdl/frontend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "plat/application.h"
#include "plat/device.h"
#include "plat/files.h"
#include "plat/input.h"
#include "plat/log.h"
#include "plat/log_capture.h"
#include "plat/run_status.h"
#include "plat/time.h"
#include "plat/ui.h"
#include "plat_sdl/audio_mixer.h"
#include "plat_sdl/draw_list.h"
#include "plat_sdl/letterbox.h"
#include "plat_sdl/renderer.h"
#include "plat_sdl/shot.h"

namespace plat::sdl {

struct Frontend::Impl {
  WindowOptions options;
  SDL_Window* window = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<AudioMixer> mixer;

  bool closed = false;
  bool focused = true;
  bool debug = false;
  bool scriptMode = false;
  bool mouseDown = false;
  bool swallowedPress = false;  // a press answered an SDK dialog: its release is not the game's
  Vec2 mouseWindow{-1, -1};
  bool textInputOn = false;
  int screensaverOff = -1;  // unknown
  bool escapeByEsc = false;
  bool escapeByBackspace = false;
  bool shotRequested = false;
  // The window needs its picture again though the game's may not have changed (shown again,
  // resized, or an overlay of the front end's own changed).
  bool showAgain = true;
  std::string lastNotice;
  // The way the window is arranged: for a device held upright (taller than wide) or across;
  // unknown until the first frame reads it from the window.
  std::optional<bool> windowPortrait;
  // The size the window last had in each arrangement (across, upright), to turn back to.
  std::optional<SDL_Point> sizeWhen[2];
  int framesDrawn = 0;
  Uint64 lastCounter = 0;
  std::deque<double> frameSeconds;

  ~Impl() {
    mixer.reset();
    renderer.reset();
    if (sdl) SDL_DestroyRenderer(sdl);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  Letterbox Box() const {
    int w = 1, h = 1;
    SDL_GetRendererOutputSize(sdl, &w, &h);
    return Letterbox::Fit(w, h, Screen::width(), Screen::height(),
                          QuarterTurns(Input::deviceOrientation(), Screen::orientation()));
  }

  bool WindowIsPortrait() const {
    int w = 1, h = 1;
    SDL_GetWindowSize(window, &w, &h);
    return h > w;
  }

  // The window is the device's screen: a window made taller than wide is the device held
  // upright, and the other way round.
  void PostureFromWindow(Engine& engine) {
    const bool portrait = WindowIsPortrait();
    if (windowPortrait == portrait) return;
    windowPortrait = portrait;
    if (IsPortraitPosture(Input::deviceOrientation()) != portrait)
      InputQueue::Of(engine).SetDeviceOrientation(portrait ? DeviceOrientation::Portrait
                                                           : DeviceOrientation::LandscapeLeft);
  }

  // The device was turned (O, a script): the window turns with it, its sides swapped and, when
  // that does not fit the display, made smaller keeping its shape. A full-screen window stays.
  void WindowFromPosture() {
    const DeviceOrientation held = Input::deviceOrientation();
    const bool landscape = held == DeviceOrientation::LandscapeLeft || held == DeviceOrientation::LandscapeRight;
    if (!landscape && !IsPortraitPosture(held)) return;
    const bool portrait = !landscape;
    if (windowPortrait == portrait) return;
    windowPortrait = portrait;
    if (WindowIsPortrait() == portrait) return;
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) return;
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED) SDL_RestoreWindow(window);
    int w = 1, h = 1, x = 0, y = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetWindowPosition(window, &x, &y);
    sizeWhen[portrait ? 0 : 1] = SDL_Point{w, h};
    int nw = h, nh = w;
    if (const std::optional<SDL_Point>& before = sizeWhen[portrait ? 1 : 0]) nw = before->x, nh = before->y;
    SDL_Rect usable{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetDisplayUsableBounds(display, &usable) == 0 && usable.w > 0 && usable.h > 0) {
      int top = 0, left = 0, bottom = 0, right = 0;
      if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
      const double room = std::min(
          {1.0, static_cast<double>(usable.w - left - right) / nw, static_cast<double>(usable.h - top - bottom) / nh});
      if (room > 0 && room < 1) {
        nw = std::max(64, static_cast<int>(nw * room));
        nh = std::max(64, static_cast<int>(nh * room));
      }
      // About the same centre, inside the display.
      x = std::clamp(x + w / 2 - nw / 2, usable.x + left, std::max(usable.x + left, usable.x + usable.w - right - nw));
      y = std::clamp(y + h / 2 - nh / 2, usable.y + top, std::max(usable.y + top, usable.y + usable.h - bottom - nh));
    }
    SDL_SetWindowSize(window, nw, nh);
    SDL_SetWindowPosition(window, x, y);
  }

  // Window event coordinates are in points; the renderer's output may have more pixels.
  Vec2 ToPixels(int x, int y) const {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(sdl, &ow, &oh);
    return {static_cast<float>(x) * static_cast<float>(ow) / static_cast<float>(std::max(1, ww)),
            static_cast<float>(y) * static_cast<float>(oh) / static_cast<float>(std::max(1, wh))};
  }

  // Mouse: touch 0 and pointer events; a press on an open SDK dialog answers it instead.
  void Mouse(Engine& engine, Vec2 px, int action /* 0 move, 1 down, 2 up */) {
    mouseWindow = px;
    const Letterbox box = Box();
    InputQueue& q = InputQueue::Of(engine);
    if (action == 1) {
      if (!script::OpenSdkDialog().empty()) {
        swallowedPress = true;
        const std::optional<Vec2> at = box.ToLogical(px);
        for (const DialogButton& b : SdkDialogButtons(box.logicalWidth, box.logicalHeight)) {
          bool handled = false;
          if (at && b.rect.Contains(*at)) script::AnswerSdkDialog(b.path, handled);
        }
        return;
      }
      const std::optional<Vec2> at = box.ToLogical(px);
      if (!at) return;  // in the bars
      q.PointerDown(*at);
      mouseDown = true;
    } else if (action == 2) {
      if (swallowedPress) {
        swallowedPress = false;
        return;
      }
      if (!mouseDown) return;
      q.PointerUp(box.ToLogicalClamped(px));
      mouseDown = false;
    } else {
      if (swallowedPress) return;
      q.PointerMove(box.ToLogicalClamped(px));
    }
  }

  void BackKey(Engine& engine, bool down, bool& heldBy) {
    InputQueue& q = InputQueue::Of(engine);
    const bool wasHeld = escapeByEsc || escapeByBackspace;
    heldBy = down;
    const bool held = escapeByEsc || escapeByBackspace;
    if (held && !wasHeld) q.KeyDown(KeyCode::Escape);
    if (!held && wasHeld) q.KeyUp(KeyCode::Escape);
  }

  static KeyCode Mapped(SDL_Keycode k) {
    switch (k) {
      case SDLK_RETURN:
      case SDLK_KP_ENTER:
        return KeyCode::Return;
      case SDLK_SPACE:
        return KeyCode::Space;
      case SDLK_TAB:
        return KeyCode::Tab;
      case SDLK_UP:
        return KeyCode::UpArrow;
      case SDLK_DOWN:
        return KeyCode::DownArrow;
      case SDLK_LEFT:
        return KeyCode::LeftArrow;
      case SDLK_RIGHT:
        return KeyCode::RightArrow;
      default:
        return KeyCode::None;
    }
  }

  void Key(Engine& engine, const SDL_KeyboardEvent& e, bool down) {
    InputQueue& q = InputQueue::Of(engine);
    const bool editing = detail::FocusedInputField() != nullptr;
    const SDL_Keycode k = e.keysym.sym;
    if (k == SDLK_ESCAPE) {
      if (!e.repeat) BackKey(engine, down, escapeByEsc);
      return;
    }
    if (k == SDLK_BACKSPACE) {
      if (down) {
        if (editing) {
          q.Text("\b");
        } else if (!e.repeat) {
          BackKey(engine, true, escapeByBackspace);
        }
      } else if (escapeByBackspace) {
        BackKey(engine, false, escapeByBackspace);
      }
      return;
    }
    if (down && !e.repeat) {
      if (k == SDLK_F1) {
        debug = !debug;
        return;
      }
      if (k == SDLK_F12) {
        shotRequested = true;
        return;
      }
      if (k == SDLK_o && !editing) {
        const DeviceOrientation now = Input::deviceOrientation();
        const bool portrait = now == DeviceOrientation::Portrait || now == DeviceOrientation::PortraitUpsideDown;
        q.SetDeviceOrientation(portrait ? DeviceOrientation::LandscapeLeft : DeviceOrientation::Portrait);
        return;
      }
    }
    const KeyCode mapped = Mapped(k);
    if (mapped == KeyCode::Return && down && editing) q.Text("\n");
    if (mapped != KeyCode::None && !e.repeat) {
      if (down) {
        q.KeyDown(mapped);
      } else {
        q.KeyUp(mapped);
      }
    }
  }

  void Events(Engine& engine) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          closed = true;
          engine.Quit();
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused = true;
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focused = false;
          if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) engine.SetPaused(true);
          if (e.window.event == SDL_WINDOWEVENT_RESTORED) engine.SetPaused(false);
          if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            PostureFromWindow(engine);
            // The software renderer's window surface is made anew, its pixels lost.
            if (renderer) renderer->Invalidate();
          }
          if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
              e.window.event == SDL_WINDOWEVENT_RESTORED)
            showAgain = true;
          break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
          if (renderer) renderer->Invalidate();
          showAgain = true;
          break;
        case SDL_MOUSEMOTION:
          if (!scriptMode) Mouse(engine, ToPixels(e.motion.x, e.motion.y), 0);
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          if (!scriptMode && e.button.button == SDL_BUTTON_LEFT)
            Mouse(engine, ToPixels(e.button.x, e.button.y), e.type == SDL_MOUSEBUTTONDOWN ? 1 : 2);
          break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
          if (!scriptMode) Key(engine, e.key, e.type == SDL_KEYDOWN);
          break;
        case SDL_TEXTINPUT:
          if (!scriptMode && detail::FocusedInputField()) InputQueue::Of(engine).Text(e.text.text);
          break;
        default:
          break;
      }
    }
  }

  // Follows what the game asks of the device: text entry while a field is focused, no
  // screensaver while it never sleeps.
  void DeviceState() {
    const bool wantText = detail::FocusedInputField() != nullptr && !scriptMode;
    if (wantText != textInputOn) {
      textInputOn = wantText;
      if (wantText) {
        SDL_StartTextInput();
      } else {
        SDL_StopTextInput();
      }
    }
    const int off = Screen::sleepTimeout == SleepTimeout::NeverSleep ? 1 : 0;
    if (off != screensaverOff) {
      screensaverOff = off;
      if (off) {
        SDL_DisableScreenSaver();
      } else {
        SDL_EnableScreenSaver();
      }
    }
  }

  std::filesystem::path ShotsDir(Engine& engine) const {
    return options.shotsDir.empty() ? engine.dataDir() / "screenshots" : options.shotsDir;
  }

  // Brings the window's picture up to the game's; `shown` says whether the window now holds a
  // new picture to present (a frame that changed nothing, and needs nothing shown again, leaves
  // the window as it is).
  bool DrawAndShoot(Engine& engine, const std::string* shotName, std::string& error,
                    script::ShotResult* result = nullptr, bool* shown = nullptr) {
    DrawList list = BuildDrawList();
    AppendSdkDialogs(list);
    const Letterbox box = Box();
    const bool drawn = renderer->Draw(list, box, shown != nullptr && !shotName);
    if (shown) *shown = drawn;
    // A shot's picture is not presented: the next frame shows the window whatever it changes.
    if (shotName) showAgain = true;
    ++framesDrawn;
    bool ok = true;
    if (shotName) ok = WriteShot(sdl, list, box, ShotsDir(engine), *shotName, error, result);
    return ok;
  }

  // While a store cannot write the player's data: one line at the bottom of the window, drawn by
  // the front end so that no game screen can hide it.
  void SaveNotice() {
    const std::string problem = RunStatus::SaveProblem();
    if (problem.empty()) return;
    const Letterbox box = Box();
    std::string line = "Progress is not being saved: " + problem;
    const size_t maxChars = static_cast<size_t>(std::max(20, box.windowWidth / 9));
    if (line.size() > maxChars) line = line.substr(0, maxChars - 3) + "...";
    renderer->DrawOverlayText(line, {10, static_cast<float>(box.windowHeight - 30)}, 16, Color{1.0f, 0.9f, 0.6f, 1},
                              Color{0.3f, 0, 0, 0.85f});
  }

  // While the picture shows turned: how to turn the device, at the window's foot, upright.
  void TurnNotice() {
    const Letterbox box = Box();
    if (box.turns == 0) return;
    renderer->DrawOverlayText("O turns the device", {10, static_cast<float>(box.windowHeight - 30)}, 16,
                              Color{0.9f, 0.95f, 1.0f, 1}, Color{0, 0, 0, 0.6f});
  }

  void DebugOverlay() {
    double sum = 0;
    for (double s : frameSeconds) sum += s;
    const double fps = sum > 0 ? static_cast<double>(frameSeconds.size()) / sum : 0;
    const Letterbox box = Box();
    std::string under = "(nothing)";
    if (const std::optional<Vec2> at = box.ToLogical(mouseWindow)) {
      if (Graphic* g = RaycastTopmost(*at)) under = script::PathOf(g->gameObject());
    }
    const std::string lines[] = {
        fmt::format("fps {:.1f}   frame {}   timeScale {:.2f}", fps, Time::frameCount(), Time::timeScale()),
        fmt::format("screen {}x{} {}   window {}x{}   device held {}", Screen::width(), Screen::height(),
                    ToString(Screen::orientation()), box.windowWidth, box.windowHeight,
                    IsPortraitPosture(Input::deviceOrientation()) ? "upright" : "across"),
        fmt::format("under the mouse: {}", under),
    };
    float y = 8;
    for (const std::string& l : lines) {
      renderer->DrawOverlayText(l, {10, y}, 16, Color{0.9f, 1.0f, 0.8f, 1}, Color{0, 0, 0, 0.7f});
      y += 26;
    }
  }

  std::string NextShotName(Engine& engine) const {
    const std::filesystem::path dir = ShotsDir(engine);
    std::string base = fmt::format("shot-{:06d}", Time::frameCount());
    std::string name = base;
    std::error_code ec;
    for (int i = 2; std::filesystem::exists(dir / (name + ".png"), ec) && i < 1000; ++i)
      name = fmt::format("{}-{}", base, i);
    return name;
  }

  float Frame(Engine& engine) {
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 start = SDL_GetPerformanceCounter();
    if (!windowPortrait) PostureFromWindow(engine);
    Events(engine);
    if (engine.hasQuit()) return 0;
    const float fixed = engine.config().fixedDelta;
    double real = lastCounter ? static_cast<double>(start - lastCounter) / static_cast<double>(freq) : fixed;
    lastCounter = start;
    frameSeconds.push_back(real);
    while (frameSeconds.size() > 60) frameSeconds.pop_front();

    float dt = 0;
    const bool stepping = options.simTime || scriptMode || focused || Application::runInBackground;
    if (stepping) {
      dt = options.simTime ? fixed
                           : static_cast<float>(std::min(real, static_cast<double>(engine.config().maximumDeltaTime)));
      engine.Step(dt);
    }
    if (engine.hasQuit()) return dt;
    WindowFromPosture();
    DeviceState();
    if (mixer) mixer->Mirror();

    // A script in simulated time draws only the frames it photographs (a shot draws its own):
    // the game still steps every frame, but nobody watches the others, and drawing is most of a
    // frame's cost.
    if (!(options.simTime && scriptMode) || shotRequested) {
      std::string error;
      std::string shotName;
      if (shotRequested) shotName = NextShotName(engine);
      // The debug overlay counts every frame; the save notice is drawn over the game's picture.
      const std::string notice = RunStatus::SaveProblem();
      bool shown = true;
      bool* onlyIfChanged = showAgain || debug || notice != lastNotice ? nullptr : &shown;
      if (!DrawAndShoot(engine, shotRequested ? &shotName : nullptr, error, nullptr, onlyIfChanged)) {
        Log::Warning(fmt::format("Frontend.Frame():: the screenshot {} was not written: {}", shotName, error));
      } else if (shotRequested) {
        Log::Info(fmt::format("Frontend.Frame():: screenshot {}", (ShotsDir(engine) / (shotName + ".png")).string()));
      }
      shotRequested = false;
      if (shown) {
        if (notice.empty()) TurnNotice();
        SaveNotice();
        if (debug) DebugOverlay();
        SDL_RenderPresent(sdl);
        showAgain = false;
        lastNotice = notice;
      }
    }

    if (!options.simTime) {
      // Paced to the frame rate the game asks for (60 when it asks for none); unfocused and not
      // running in the background, a few frames a second are enough.
      const int rate = stepping ? (Application::targetFrameRate > 0 ? Application::targetFrameRate : 60) : 10;
      const double budget = 1.0 / rate;
      const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(freq);
      if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
    }
    return dt;
  }
};

namespace {

// The name of the OpenGL renderer behind an SDL renderer when it rasterizes on the processor
// (Mesa's llvmpipe, softpipe, swrast); empty for a GPU or another kind of renderer.
std::string ProcessorGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::string_view(info.name).substr(0, 6) != "opengl")
    return {};
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString || !SDL_GL_GetCurrentContext()) return {};
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = getString(kGlRenderer);
  if (!name) return {};
  const std::string text(reinterpret_cast<const char*>(name));
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
    if (text.find(soft) != std::string::npos) return text;
  return {};
}

}  // namespace

std::unique_ptr<Frontend> Frontend::Open(const WindowOptions& options, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = fmt::format("no video: {}", SDL_GetError());
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->options = options;
  auto openWindow = [&] {
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    std::max(1, options.width), std::max(1, options.height),
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl->window) error = fmt::format("cannot open a window: {}", SDL_GetError());
    return impl->window != nullptr;
  };
  if (!openWindow()) return nullptr;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  impl->sdl = SDL_CreateRenderer(impl->window, -1, 0);
  if (impl->sdl && !SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
    if (const std::string gl = ProcessorGl(impl->sdl); !gl.empty()) {
      // Without a GPU, SDL's own software renderer and a shared-memory window draw the frame on
      // one core, where the GL driver's rasterizer keeps every core busy copying it. The window
      // is made again without the GL context.
      SDL_DestroyRenderer(impl->sdl);
      impl->sdl = nullptr;
      SDL_DestroyWindow(impl->window);
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      if (!openWindow()) return nullptr;
      impl->sdl = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
      if (impl->sdl)
        Log::Info(
            fmt::format("Frontend.Open():: OpenGL draws on the processor here ({}); the software renderer draws", gl));
    }
  }
  if (!impl->sdl) impl->sdl = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
  if (!impl->sdl) {
    error = fmt::format("cannot draw in the window: {}", SDL_GetError());
    return nullptr;
  }
  SDL_StopTextInput();  // on by default; only while an input field is focused
  impl->renderer = std::make_unique<Renderer>(impl->sdl);
  impl->mixer = std::make_unique<AudioMixer>();
  return std::unique_ptr<Frontend>(new Frontend(std::move(impl)));
}

Frontend::Frontend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Frontend::~Frontend() = default;

float Frontend::Frame(Engine& engine) { return impl_->Frame(engine); }

bool Frontend::done(const Engine& engine) const { return impl_->closed || engine.hasQuit(); }

void Frontend::Run(Engine& engine) {
  while (!done(engine)) Frame(engine);
}

bool Frontend::Shot(Engine& engine, const std::string& name, std::string& error, script::ShotResult* result) {
  if (!script::IsValidShotName(name)) {
    error = fmt::format("'{}' is not a valid screenshot name", name);
    return false;
  }
  return impl_->DrawAndShoot(engine, &name, error, result);
}

void Frontend::InjectMouse(Engine& engine, int x, int y, bool down) {
  impl_->Mouse(engine, {static_cast<float>(x), static_cast<float>(y)}, down ? 1 : 2);
}

void Frontend::InjectResize(int width, int height) { SDL_SetWindowSize(impl_->window, width, height); }

int Frontend::framesDrawn() const { return impl_->framesDrawn; }
int Frontend::windowWidth() const { return impl_->Box().windowWidth; }
int Frontend::windowHeight() const { return impl_->Box().windowHeight; }

namespace {

class WindowHost : public script::Host {
 public:
  WindowHost(Frontend& f, Engine& e, ScriptControls c) : frontend_(f), engine_(e), controls_(c) {}
  Engine& engine() override { return engine_; }
  float StepFrame() override { return frontend_.Frame(engine_); }
  bool Reseed(uint32_t seed, std::string& error) override {
    if (!controls_.random) {
      error = "this run's random source cannot be reseeded";
      return false;
    }
    controls_.random->Reseed(seed);
    return true;
  }
  bool SetClock(DateTimeUtc now, std::string& error) override {
    if (!controls_.clock) {
      error = "this run uses the wall clock";
      return false;
    }
    controls_.clock->SetNow(now);
    return true;
  }
  bool Shot(const std::string& name, script::ShotResult& result, std::string& error) override {
    return frontend_.Shot(engine_, name, error, &result);
  }

 private:
  Frontend& frontend_;
  Engine& engine_;
  ScriptControls controls_;
};

}  // namespace

script::Outcome Frontend::RunScript(Engine& engine, const script::Script& s, ScriptControls controls,
                                    const LogCapture* log) {
  impl_->scriptMode = true;
  WindowHost host(*this, engine, controls);
  script::Outcome out = script::Run(s, host, log);
  impl_->scriptMode = false;
  return out;
}

int RunWindow(EngineConfig config, const WindowOptions& options, const std::function<void(Engine&)>& boot,
              const script::Script* script, ScriptControls controls) {
  std::string error;
  std::unique_ptr<Frontend> frontend = Frontend::Open(options, error);
  if (!frontend) {
    std::fprintf(stderr, "tidecrown: %s (run with --headless to play without a window)\n", error.c_str());
    return 1;
  }
  config.headless = false;
  int code = 0;
  // Opened before the engine: making it loads the saves, and what that finds belongs in the file.
  LogFile logFile;
  if (options.logToFile) {
    const std::filesystem::path dir = config.dataDir.empty() ? DefaultDataDir() : config.dataDir;
    if (!EnsureDir(dir) || !logFile.Open(dir / "log.txt")) {
      Log::Warning(fmt::format("Frontend.RunWindow():: cannot open '{}'; the log goes to stderr only",
                               (dir / "log.txt").string()));
    }
  }
  {
    // A script fails on errors from the game's start on, not only on those of its own lines. Only
    // the errors are kept: a script that auto-plays for hours keeps no line per spin.
    std::optional<LogCapture> scriptLog;
    if (script) KeepOnlyFrom(scriptLog.emplace(), LogLevel::Error);
    Engine engine(std::move(config));
    if (boot) boot(engine);
    if (script) {
      const script::Outcome out = frontend->RunScript(engine, *script, controls, &*scriptLog);
      if (out.ok) {
        std::printf("script %s: %d commands, passed\n", script->source.c_str(), out.commandsRun);
      } else {
        std::fprintf(stderr, "script failed: %s\n", EscapeControlChars(out.message).c_str());
        code = 1;
      }
    } else {
      frontend->Run(engine);
    }
    std::fflush(stdout);
  }
  if (code == 0 && !RunStatus::StartupError().empty()) code = 1;
  return code;
}

void ShowErrorBox(const std::string& title, const std::string& message) {
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) != 0) {
    std::fprintf(stderr, "tidecrown: cannot show a message box: %s\n", SDL_GetError());
  }
}

}  // namespace plat::sdl
