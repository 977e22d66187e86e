// The window under a virtual display (xvfb-run, the software renderer, the dummy audio driver):
// a script plays the test screen and its pictures are checked: each exists, has the window's
// size and is not one flat colour, and the draw list puts the named items inside the window and
// on top where they must be. No pixel goldens: fonts and renderers vary.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>

#include "plat/device.h"
#include "plat/files.h"
#include "plat/input.h"
#include "plat/script.h"
#include "plat/sdk.h"
#include "plat_sdl/frontend.h"
#include "plat_sdl/png.h"
#include "temp_dir.h"
#include "test_screen.h"

namespace plat::sdl {
namespace {

const std::filesystem::path kShots = SLOT_SDL_SHOTS_DIR;

struct Picture {
  RgbaImage png;
  Json json;
};

Picture Load(const std::filesystem::path& dir, const std::string& name) {
  Picture p;
  std::string error;
  EXPECT_TRUE(ReadPng(dir / (name + ".png"), p.png, error)) << error;
  const std::optional<std::string> text = ReadFile(dir / (name + ".json"));
  EXPECT_TRUE(text) << name << ".json";
  if (text) p.json = Json::parse(*text);
  return p;
}

bool Uniform(const RgbaImage& img) {
  for (size_t i = 4; i < img.pixels.size(); i += 4)
    if (!std::equal(img.pixels.begin(), img.pixels.begin() + 4, img.pixels.begin() + static_cast<long>(i)))
      return false;
  return true;
}

const Json* Item(const Json& list, std::string_view path) {
  const Json* found = nullptr;
  for (const Json& it : list["items"])
    if (it["path"] == path) found = &it;
  return found;
}

Rect RectOf(const Json& it) {
  const Json& r = it["rect"];
  return {r["x"].get<float>(), r["y"].get<float>(), r["w"].get<float>(), r["h"].get<float>()};
}

bool Inside(const Rect& r, int w, int h) {
  return r.xMin() >= 0 && r.yMin() >= 0 && r.xMax() <= static_cast<float>(w) && r.yMax() <= static_cast<float>(h);
}

// `top` is drawn after `below` and covers part of it.
void ExpectOnTop(const Json& list, std::string_view top, std::string_view below) {
  const Json* a = Item(list, top);
  const Json* b = Item(list, below);
  ASSERT_TRUE(a && b) << top << " / " << below;
  EXPECT_GT((*a)["order"].get<int>(), (*b)["order"].get<int>()) << top << " over " << below;
  EXPECT_TRUE(RectOf(*a).Overlaps(RectOf(*b))) << top << " covers " << below;
}

// The test screen's pictures are its generated placeholders: it plays over a resources folder
// without the game's art, where shots do not judge pictures by their art.
EngineConfig TestScreenConfig() {
  static const testing::TempDir resources("sdl_screens");
  EngineConfig cfg;
  cfg.registerGame = &sdltest::RegisterTestScreen;
  cfg.resourcesDir = resources.path();
  return cfg;
}

void BootTestScreen(Engine& e) { e.LoadScene(sdltest::kTestScene); }

TEST(Screenshots, TheTestScreenScriptPlaysInTheWindowAndItsPicturesShowIt) {
  const std::filesystem::path dir = kShots / "landscape";
  std::filesystem::remove_all(dir);
  const script::ParseResult p = script::ParseFile(std::filesystem::path(SLOT_SDL_SCRIPTS_DIR) / "test_screen.play");
  ASSERT_TRUE(p.script) << (p.errors.empty() ? "" : p.errors[0]);

  EngineConfig cfg = TestScreenConfig();
  auto clock = std::make_unique<script::ScriptClock>(cfg.simClockBase);
  auto random = std::make_unique<Mt19937Source>(1);
  ScriptControls controls{random.get(), clock.get()};
  cfg.clock = std::move(clock);
  cfg.random = std::move(random);
  WindowOptions opt;
  opt.simTime = true;
  opt.shotsDir = dir;
  opt.logToFile = false;
  ASSERT_EQ(RunWindow(std::move(cfg), opt, &BootTestScreen, &*p.script, controls), 0);

  for (const char* name : {"start", "popup", "after"}) {
    SCOPED_TRACE(name);
    const Picture pic = Load(dir, name);
    EXPECT_EQ(pic.png.width, 1280);
    EXPECT_EQ(pic.png.height, 720);
    EXPECT_FALSE(Uniform(pic.png));
    EXPECT_EQ(pic.json["window"]["width"], 1280);
    EXPECT_EQ(pic.json["window"]["height"], 720);
    const Json* spin = Item(pic.json, "Canvas/btn_spin");
    ASSERT_TRUE(spin);
    EXPECT_TRUE(Inside(RectOf(*spin), 1280, 720));
    ExpectOnTop(pic.json, "Canvas/btn_spin", "Canvas/Reels/sym_4_3");
    ExpectOnTop(pic.json, "Payline", "Canvas/Reels");
  }
  EXPECT_EQ((*Item(Load(dir, "start").json, "Canvas/Spins"))["text"], "Spins: 0");
  EXPECT_EQ((*Item(Load(dir, "after").json, "Canvas/Spins"))["text"], "Spins: 2");
  const Picture popup = Load(dir, "popup");
  ExpectOnTop(popup.json, "Canvas/Popup", "Canvas/btn_spin");
  ExpectOnTop(popup.json, "Canvas/Popup", "Coin");
  ExpectOnTop(popup.json, "Canvas/Popup", "Payline");
  ExpectOnTop(popup.json, "Canvas/Popup/Panel/btn_close", "Canvas/Popup");
  EXPECT_FALSE(Item(Load(dir, "after").json, "Canvas/Popup")) << "closed by the back key";
}

class WindowTest : public ::testing::Test {
 protected:
  void Open(int w, int h, const std::string& dirName) {
    dir = kShots / dirName;
    std::filesystem::remove_all(dir);
    WindowOptions opt;
    opt.width = w;
    opt.height = h;
    opt.simTime = true;
    opt.shotsDir = dir;
    opt.logToFile = false;
    std::string error;
    frontend = Frontend::Open(opt, error);
    ASSERT_TRUE(frontend) << error;
    EngineConfig cfg = TestScreenConfig();
    cfg.headless = false;
    engine = std::make_unique<Engine>(std::move(cfg));
    BootTestScreen(*engine);
    Frames(2);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) frontend->Frame(*engine);
  }
  // Presses and releases the mouse at a window pixel, a frame each.
  void Click(Vec2 at) {
    frontend->InjectMouse(*engine, static_cast<int>(at.x), static_cast<int>(at.y), true);
    Frames(1);
    frontend->InjectMouse(*engine, static_cast<int>(at.x), static_cast<int>(at.y), false);
    Frames(2);
  }
  Picture Shoot(const std::string& name) {
    std::string error;
    EXPECT_TRUE(frontend->Shot(*engine, name, error)) << error;
    return Load(dir, name);
  }
  std::string Spins() { return script::TextOf(*script::FindPath("Canvas/Spins")).value_or(""); }

  void TearDown() override {
    engine.reset();
    frontend.reset();
  }
  std::filesystem::path dir;
  std::unique_ptr<Frontend> frontend;
  std::unique_ptr<Engine> engine;
};

TEST_F(WindowTest, APortraitWindowIsTheDeviceHeldUprightTheCanvasFillsItTurnedAndTheMouseLandsOnIt) {
  ASSERT_NO_FATAL_FAILURE(Open(720, 1280, "portrait"));
  EXPECT_EQ(Input::deviceOrientation(), DeviceOrientation::Portrait);
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft) << "the game keeps its own orientation";
  EXPECT_EQ(frontend->windowWidth(), 720);
  const Picture pic = Shoot("portrait");
  ASSERT_EQ(pic.png.width, 720);  // the pixel reads below need the whole picture
  ASSERT_EQ(pic.png.height, 1280);
  EXPECT_FALSE(Uniform(pic.png));
  EXPECT_EQ(pic.json["window"]["turns"], 1);
  EXPECT_NE(pic.png.pixels[(10u * 720u + 360u) * 4u + 2u], 0) << "no black bar: the canvas reaches the top";
  const Rect bg = RectOf(*Item(pic.json, "Canvas/Background"));
  EXPECT_NEAR(bg.x, 0, 0.1f);
  EXPECT_NEAR(bg.y, 0, 0.1f);
  EXPECT_NEAR(bg.width, 720, 0.1f);
  EXPECT_NEAR(bg.height, 1280, 0.1f);

  const Rect spin = RectOf(*Item(pic.json, "Canvas/btn_spin"));
  EXPECT_GT(spin.height, spin.width) << "the wide button stands on its end";
  Click({spin.xMax() + 40, spin.center().y});  // beside it: nothing is pressed
  EXPECT_EQ(Spins(), "Spins: 0");
  Click(spin.center());
  EXPECT_EQ(Spins(), "Spins: 1");
}

TEST_F(WindowTest, TurningTheDeviceTurnsTheWindowAndTurningItBackRestoresItsSize) {
  ASSERT_NO_FATAL_FAILURE(Open(1280, 720, "turned"));
  const Rect landscapeSpin = RectOf(*Item(Shoot("across").json, "Canvas/btn_spin"));
  // O, as the player presses it.
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = SDLK_o;
    SDL_PushEvent(&e);
  }
  for (int i = 0; i < 120 && frontend->windowWidth() > frontend->windowHeight(); ++i) Frames(1);
  EXPECT_EQ(Input::deviceOrientation(), DeviceOrientation::Portrait);
  Frames(10);  // the pointer's own events from the window moving under it
  // Upright, within the display (a 1280 high window may not fit it), about the same shape.
  const int w = frontend->windowWidth(), h = frontend->windowHeight();
  EXPECT_GT(h, w);
  EXPECT_NEAR(static_cast<double>(h) / w, 1280.0 / 720.0, 0.02);
  const Picture upright = Shoot("upright");
  EXPECT_EQ(upright.png.width, w);
  EXPECT_EQ(upright.json["window"]["turns"], 1);
  const Rect spin = RectOf(*Item(upright.json, "Canvas/btn_spin"));
  EXPECT_NEAR(spin.width, landscapeSpin.height * w / 720.0f, 1.5f) << "the same button, turned";
  Click(spin.center());
  EXPECT_EQ(Spins(), "Spins: 1");

  InputQueue::Of(*engine).SetDeviceOrientation(DeviceOrientation::LandscapeLeft);
  for (int i = 0; i < 120 && frontend->windowHeight() > frontend->windowWidth(); ++i) Frames(1);
  EXPECT_EQ(frontend->windowWidth(), 1280);
  EXPECT_EQ(frontend->windowHeight(), 720);
  EXPECT_EQ(Shoot("across_again").json["window"]["turns"], 0);

  // The player makes the window taller than wide: the device is held upright, and the window
  // keeps the size the player gave it.
  frontend->InjectResize(600, 900);
  for (int i = 0; i < 120 && Input::deviceOrientation() != DeviceOrientation::Portrait; ++i) Frames(1);
  EXPECT_EQ(Input::deviceOrientation(), DeviceOrientation::Portrait);
  Frames(5);
  EXPECT_EQ(frontend->windowWidth(), 600);
  EXPECT_EQ(frontend->windowHeight(), 900);
  EXPECT_EQ(Shoot("resized").json["window"]["turns"], 1);
}

TEST_F(WindowTest, AScriptInSimulatedTimeDrawsOnlyTheFramesItPhotographs) {
  ASSERT_NO_FATAL_FAILURE(Open(1280, 720, "sim_time_script"));
  const script::ParseResult p =
      script::Parse("frames 30\nclick Canvas/btn_spin\nframes 30\nshot counted\nwait 1\n", "sim_time.play");
  ASSERT_TRUE(p.script) << (p.errors.empty() ? "" : p.errors[0]);
  const int before = frontend->framesDrawn();
  const script::Outcome out = frontend->RunScript(*engine, *p.script, {});
  ASSERT_TRUE(out.ok) << out.message;
  EXPECT_EQ(frontend->framesDrawn() - before, 1) << "the shot's frame alone";
  // The game stepped every frame meanwhile: the picture shows the spin the click started.
  EXPECT_EQ((*Item(Load(dir, "counted").json, "Canvas/Spins"))["text"], "Spins: 1");
  // Outside a script each frame is drawn, for whoever watches the window.
  Frames(3);
  EXPECT_EQ(frontend->framesDrawn() - before, 4);
}

TEST_F(WindowTest, TheLoginDialogIsDrawnOnTopAndAnsweredByTheMouse) {
  ASSERT_NO_FATAL_FAILURE(Open(1280, 720, "login"));
  std::optional<LoginResult> result;
  Sdks::social().Init([] {}, [](bool) {});
  Frames(2);
  Sdks::social().LogInWithReadPermissions({"public_profile", "email"}, [&](const LoginResult& r) { result = r; });
  Frames(2);
  const Picture pic = Shoot("login");
  EXPECT_FALSE(Uniform(pic.png));
  const Json* login = Item(pic.json, "SdkLogin/LogIn");
  ASSERT_TRUE(login);
  EXPECT_TRUE(Inside(RectOf(*login), 1280, 720));
  ExpectOnTop(pic.json, "SdkLogin", "Canvas/btn_spin");
  ExpectOnTop(pic.json, "SdkLogin/LogIn", "SdkLogin/Panel");
  EXPECT_EQ((*Item(pic.json, "SdkLogin/LogIn/Label"))["text"], "Log in");

  const Rect spin = RectOf(*Item(pic.json, "Canvas/btn_spin"));
  Click(spin.center());  // the dialog is modal: the game does not get it
  EXPECT_EQ(Spins(), "Spins: 0");
  EXPECT_FALSE(result);
  Click(RectOf(*login).center());
  Frames(2);
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->cancelled);
  EXPECT_TRUE(Sdks::social().IsLoggedIn());
  const Picture after = Shoot("logged-in");
  EXPECT_FALSE(Item(after.json, "SdkLogin"));
}

}  // namespace
}  // namespace plat::sdl
