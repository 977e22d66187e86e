// The renderer draws the test screen into memory with the software renderer: colours land where
// the draw list says (fills, the mask, the camera's world objects, what is on top), unchanged
// strings are not rasterized again, a frame repaints only what changed and still gives the
// picture a whole repaint gives, and the headless picture is written with its draw list.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "game_driver.h"
#include "plat/files.h"
#include "plat/ui.h"
#include "plat_sdl/png.h"
#include "plat_sdl/renderer.h"
#include "plat_sdl/shot.h"
#include "temp_dir.h"
#include "test_screen.h"

namespace plat::sdl {
namespace {

struct Rgb {
  int r, g, b;
};

class RendererTest : public ::testing::Test {
 protected:
  static constexpr int kW = 1280, kH = 720;
  // The test screen is drawn from its placeholders: its engine reads an empty resources folder, so
  // no picture of the game's art stands in for them.
  RendererTest()
      : d(&sdltest::RegisterTestScreen, [this] {
          EngineConfig c = testing::HeadlessDefaults();
          c.resourcesDir = noArt.path();
          return c;
        }) {
    d.frames(1);
    surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    sdl = SDL_CreateSoftwareRenderer(surface);
    renderer = std::make_unique<Renderer>(sdl);
  }
  ~RendererTest() override {
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  void Draw() {
    DrawList list = BuildDrawList();
    AppendSdkDialogs(list);
    renderer->Draw(list, Letterbox::Fit(kW, kH, list.logicalWidth, list.logicalHeight));
    pixels.assign(static_cast<size_t>(kW) * kH * 4, 0);
    SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), kW * 4);
  }
  // The colour at a logical point (origin bottom-left).
  Rgb At(float lx, float ly) const {
    const int x = static_cast<int>(lx * kW / 1920), y = static_cast<int>((1080 - ly) * kH / 1080);
    const Uint8* p = pixels.data() + (static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4;
    return {p[0], p[1], p[2]};
  }
  static Rgb Of(Color c) {
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255))};
  }
  Rgb SpriteColour(const char* path) { return Of(d.find(path)->GetComponent<Image>()->sprite->placeholderColor); }

  testing::TempDir noArt{"renderer"};
  testing::GameDriver d;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<Renderer> renderer;
  std::vector<Uint8> pixels;  // the last frame, RGBA
};

bool Near(Rgb a, Rgb b, int tol = 14) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

TEST_F(RendererTest, ColoursLandWhereTheDrawListPutsThem) {
  Draw();
  const Rgb background{26, 38, 77};
  struct Case {
    const char* what;
    Vec2 at;
    Rgb want;
    bool same;  // false: anything but `want`
  };
  const std::vector<Case> cases = {
      {"empty canvas", {1900, 20}, background, true},
      {"filled half of the bar", {1450, 360}, {51, 204, 77}, true},
      {"unfilled half of the bar", {1700, 360}, background, true},
      {"filled quarter of the gauge", {1560, 470}, {242, 191, 38}, true},
      {"unfilled part of the gauge", {1660, 570}, background, true},
      {"a symbol inside the reel window", {235, 850}, SpriteColour("Canvas/Reels/sym_0_0"), true},
      {"the same symbol above the window is clipped", {235, 920}, background, true},
      {"the spin button over the reels", {1030, 320}, SpriteColour("Canvas/btn_spin"), true},
      {"the coin through the camera", {1735, 900}, {255, 204, 26}, true},
      {"the triangle mesh", {1780, 590}, background, false},
      {"the pay line", {360, 590}, {255, 51, 51}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Rgb got = At(c.at.x, c.at.y);
    EXPECT_EQ(Near(got, c.want), c.same) << got.r << "," << got.g << "," << got.b;
  }
  // The video's panel (alpha 0.85) darkens the black picture under it, after opaque fills too.
  const Rgb panel = At(130, 160);
  EXPECT_TRUE(Near(panel, {11, 11, 22}, 1)) << panel.r << "," << panel.g << "," << panel.b;
  const Renderer::Stats& s = renderer->lastFrame();
  EXPECT_GT(s.copies, 20);
  EXPECT_GT(s.geometry, 2) << "the gauge, the line and the mesh";
  EXPECT_GT(s.texts, 2);
}

// The window filled by the canvas turned each way holds the upright picture turned, pixel for
// pixel.
TEST_F(RendererTest, ATurnedFrameShowsTheSamePictureTurnedInTheWindow) {
  Draw();
  struct Case {
    int w, h, turns;
  };
  for (const Case& c : {Case{720, 1280, 1}, Case{720, 1280, 3}, Case{1280, 720, 2}}) {
    SCOPED_TRACE(c.turns);
    SDL_Surface* turned = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sw = SDL_CreateSoftwareRenderer(turned);
    {
      Renderer r(sw);
      DrawList list = BuildDrawList();
      AppendSdkDialogs(list);
      r.Draw(list, Letterbox::Fit(c.w, c.h, list.logicalWidth, list.logicalHeight, c.turns));
      std::vector<Uint8> px(static_cast<size_t>(c.w) * static_cast<size_t>(c.h) * 4, 0);
      SDL_RenderReadPixels(sw, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), c.w * 4);
      size_t differing = 0;
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
          // Where the upright pixel lands once turned clockwise.
          int tx = x, ty = y;
          if (c.turns == 1) tx = kH - 1 - y, ty = x;
          if (c.turns == 2) tx = kW - 1 - x, ty = kH - 1 - y;
          if (c.turns == 3) tx = y, ty = kW - 1 - x;
          const Uint8* a = pixels.data() + (static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4;
          const Uint8* b =
              px.data() + (static_cast<size_t>(ty) * static_cast<size_t>(c.w) + static_cast<size_t>(tx)) * 4;
          if (std::memcmp(a, b, 3) != 0) ++differing;
        }
      }
      EXPECT_EQ(differing, 0u);
    }
    SDL_DestroyRenderer(sw);
    SDL_FreeSurface(turned);
  }
}

TEST_F(RendererTest, UnchangedStringsAreNotRasterizedAgain) {
  Draw();
  const long first = renderer->text().rasterizations();
  EXPECT_GT(first, 2);
  for (int i = 0; i < 5; ++i) {
    d.frames(1);
    Draw();
  }
  EXPECT_EQ(renderer->text().rasterizations(), first);
  d.click("Canvas/btn_spin");
  Draw();
  EXPECT_EQ(renderer->text().rasterizations(), first + 1) << "only \"Spins: 1\" is new";
  d.find("Canvas/Spins")->GetComponent<Text>()->color = Color::red();
  Draw();
  EXPECT_EQ(renderer->text().rasterizations(), first + 1) << "a colour change needs no new raster";
}

// A software renderer drawing into a window surface of its own, with or without the shortcuts
// (without them it keeps a canvas texture, as other renderers do, and copies it to the window).
struct Window {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<Renderer> renderer;
  Window(int w, int h, bool shortcuts) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    sdl = SDL_CreateSoftwareRenderer(surface);
    renderer = std::make_unique<Renderer>(sdl);
    renderer->UseShortcuts(shortcuts);
  }
  ~Window() {
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  // Draws the engine's frame; whether the window shows a new one, and its pixels (RGBA).
  std::pair<bool, std::vector<Uint8>> Draw(const Letterbox& box, bool onlyIfChanged) {
    DrawList list = BuildDrawList();
    AppendSdkDialogs(list);
    const bool shown = renderer->Draw(list, box, onlyIfChanged);
    return {shown, Pixels()};
  }
  std::vector<Uint8> Pixels() const {
    std::vector<Uint8> out(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h) * 4, 0);
    SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), surface->w * 4);
    return out;
  }
};

size_t Differing(const std::vector<Uint8>& a, const std::vector<Uint8>& b) {
  size_t n = 0;
  for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
    if (std::memcmp(&a[i], &b[i], 3) != 0) ++n;
  return n + (a.size() == b.size() ? 0 : 1);
}

// The frame painted whole by a new renderer.
std::vector<Uint8> WholePicture(const Letterbox& box, bool shortcuts) {
  Window fresh(box.windowWidth, box.windowHeight, shortcuts);
  return fresh.Draw(box, false).second;
}

// Each change is drawn by the renderers that keep their picture (the window itself, with the
// shortcuts; a canvas texture without) and by a new one that paints the frame whole: the pictures
// are the same to the last byte, and the kept picture repainted only around what changed (all of
// it when items came or went).
TEST_F(RendererTest, AFrameRepaintsOnlyWhatChangedAndGivesTheWholePicture) {
  auto image = [&](const char* path) { return d.find(path)->GetComponent<Image>(); };
  struct Case {
    const char* what;
    std::function<void()> change;
    bool whole;       // items came or went: the canvas is repainted whole
    double maxShare;  // otherwise at most this share of the window is repainted
  };
  const std::vector<Case> cases = {
      {"a text changes", [&] { d.click("Canvas/btn_spin"); }, false, 0.05},
      {"a symbol moves inside its mask",
       [&] {
         d.find("Canvas/Reels/sym_0_0")->transform().localPosition += Vec3{0, 37, 0};
       },
       false, 0.12},
      {"a gauge fills", [&] { image("Canvas/Gauge")->setFillAmount(0.6f); }, false, 0.05},
      {"a symbol turns", [&] { d.find("Canvas/Reels/sym_3_1")->transform().localRotation = Quat::Euler(0, 0, 20); },
       false, 0.08},
      {"a text fades",
       [&] {
         d.find("Canvas/Title")->GetComponent<Text>()->color = Color{1, 1, 1, 0.5f};
       },
       false, 0.1},
      {"a picture is recoloured in place",
       [&] {
         const_cast<Sprite*>(image("Canvas/Reels/sym_1_2")->sprite)->placeholderColor = Color{0.9f, 0.1f, 0.6f, 1};
       },
       false, 0.5},
      {"a symbol is hidden", [&] { d.find("Canvas/Reels/sym_2_1")->SetActive(false); }, true, 1},
      {"the popup opens", [&] { d.click("Canvas/btn_info"); }, true, 1},
      {"the popup closes", [&] { d.click("Canvas/Popup/Panel/btn_close"); }, true, 1},
  };
  const Letterbox box = Letterbox::Fit(kW, kH, 1920, 1080);
  Window direct(kW, kH, true), canvas(kW, kH, false);
  for (Window* w : {&direct, &canvas}) {
    w->Draw(box, false);
    // Nothing changed: nothing is repainted, and the window is left alone when that is asked for.
    EXPECT_FALSE(w->Draw(box, true).first);
    EXPECT_EQ(w->renderer->lastFrame().repainted, 0);
    EXPECT_TRUE(w->Draw(box, false).first) << "the kept picture is shown when asked for";
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    d.frames(1);
    for (Window* w : {&direct, &canvas}) {
      const bool shortcuts = w == &direct;
      SCOPED_TRACE(shortcuts ? "into the window" : "through a canvas");
      const auto [shown, kept] = w->Draw(box, true);
      EXPECT_TRUE(shown);
      const Renderer::Stats stats = w->renderer->lastFrame();
      EXPECT_EQ(Differing(kept, WholePicture(box, shortcuts)), 0u) << "pixels differ from the whole repaint";
      EXPECT_EQ(stats.whole, c.whole);
      if (!c.whole) {
        EXPECT_GT(stats.repainted, 0);
        EXPECT_LE(static_cast<double>(stats.repainted), c.maxShare * kW * kH);
      }
    }
  }
}

// The front end writes its overlays over the window after the frame. The next frame that shows
// the window paints them over, the bars they reach into too (a frame that changes nothing and
// need not show leaves the window as it is, overlays and all).
TEST_F(RendererTest, AnOverlayIsPaintedOverByTheNextFrameShown) {
  // A square window: the canvas is letterboxed, with bars above and below.
  const Letterbox box = Letterbox::Fit(800, 800, 1920, 1080);
  const Vec2 inBar{10, 770}, onCanvas{300, 400};
  for (const bool shortcuts : {true, false}) {
    SCOPED_TRACE(shortcuts);
    Window w(800, 800, shortcuts);
    const std::vector<Uint8> clean = w.Draw(box, false).second;
    auto overlay = [&] {
      for (const Vec2 at : {inBar, onCanvas})
        w.renderer->DrawOverlayText("Progress is not being saved", at, 16, Color::white(), Color{0.3f, 0, 0, 0.85f});
      EXPECT_GT(Differing(w.Pixels(), clean), 400u) << "the overlays show";
    };
    overlay();
    EXPECT_FALSE(w.Draw(box, true).first) << "nothing changed";
    EXPECT_GT(Differing(w.Pixels(), clean), 400u) << "the window is left alone";
    EXPECT_TRUE(w.Draw(box, false).first);
    EXPECT_EQ(Differing(w.Pixels(), clean), 0u) << "shown again, without the overlays";
    overlay();
    d.click("Canvas/btn_spin");
    d.frames(1);
    EXPECT_TRUE(w.Draw(box, true).first) << "a text changed";
    EXPECT_FALSE(w.renderer->lastFrame().whole);
    EXPECT_EQ(Differing(w.Pixels(), WholePicture(box, shortcuts)), 0u);
  }
}

// The software renderer's shortcuts give the picture SDL's plain copies give, byte for byte: a
// screen of placeholders with rounded corners, labels and texts, masked symbols, fills and a
// popup, in windows that put pictures and texts at other pixels, one spilling off the left edge,
// turned pictures over the window's edges, items painted over whole (not drawn at all) and fills
// painted over in part.
TEST_F(RendererTest, TheShortcutsDrawThePicturePlainCopiesDraw) {
  struct Case {
    const char* what;
    int width, height;
    std::function<void()> change;
    int turned = 0;  // turned pictures blended from their turned copies
    int hidden = 0;  // items not drawn, later ones painting over them whole
    int turns = 0;   // the canvas turned in the window by quarter turns
  };
  const std::vector<Case> cases = {
      {"the window's size", kW, kH, [] {}},
      {"an odd window", 1001, 563, [] {}},
      {"a text off the left edge", kW, kH,
       [&] {
         d.find("Canvas/Title")->transform().localPosition += Vec3{-900, 0, 0};
       }},
      {"a symbol half out of its mask", 1111, 777,
       [&] {
         d.find("Canvas/Reels/sym_0_0")->transform().localPosition += Vec3{-61, 53, 0};
       }},
      {"turned symbols", 1280, 720,
       [&] {
         d.find("Canvas/Reels/sym_3_1")->transform().localRotation = Quat::Euler(0, 0, 20);
         d.find("Canvas/Reels/sym_1_0")->transform().localRotation = Quat::Euler(0, 0, -135);
         d.find("Canvas/Reels/sym_4_2")->GetComponent<Image>()->color = Color{0.5f, 1, 0.8f, 0.6f};
         d.find("Canvas/Reels/sym_4_2")->transform().localRotation = Quat::Euler(0, 0, 7);
       },
       3},  // two of them one picture turned two ways
      {"turned symbols in an odd window", 999, 601, [] {}, 3},
      {"turned buttons over the window's corners", kW, kH,
       [&] {
         d.find("Canvas/btn_info")->transform().localPosition += Vec3{-1750, 90, 0};
         d.find("Canvas/btn_info")->transform().localRotation = Quat::Euler(0, 0, 30);
         d.find("Canvas/btn_spin")->transform().localPosition += Vec3{750, -280, 0};
         d.find("Canvas/btn_spin")->transform().localRotation = Quat::Euler(0, 0, -50);
       },
       5},
      {"the same in an odd window", 1001, 563, [] {}, 5},
      {"a text under the reels", kW, kH,
       [&] {
         Transform& title = d.find("Canvas/Title")->transform();
         title.localPosition = Vec3{-250, 100, 0};
         title.localScale = Vec3{0.5f, 0.5f, 1};
       },
       5, 1},
      {"a symbol under a button", kW, kH,
       [&] {
         Transform& spin = d.find("Canvas/btn_spin")->transform();
         spin.localPosition = Vec3{-250, -90, 0};
         spin.localRotation = Quat::identity();
         spin.localScale = Vec3{2, 2, 1};
       },
       4, 4},  // the title and the three symbols under the button
      {"the popup", kW, kH, [&] { d.find("Canvas/Popup")->SetActive(true); }, 2, 11},  // ten under the panel
      {"the popup turned in a portrait window", 720, 1280, [] {}, 2, 11, 1},
      {"the same turned the other way in an odd window", 601, 999, [] {}, 2, 11, 3},
  };
  int turned = 0, hidden = 0;
  auto draw = [&](int w, int h, int turns, bool shortcuts) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* soft = SDL_CreateSoftwareRenderer(target);
    std::vector<Uint8> out(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    {
      Renderer r(soft);
      r.UseShortcuts(shortcuts);
      DrawList list = BuildDrawList();
      AppendSdkDialogs(list);
      // Repainted whole three times: a shortcut may start on a picture's second frame.
      for (int frame = 0; frame < 3; ++frame) {
        r.Invalidate();
        r.Draw(list, Letterbox::Fit(w, h, list.logicalWidth, list.logicalHeight, turns));
      }
      turned = r.lastFrame().turnedCopies;
      hidden = r.lastFrame().hidden;
      SDL_RenderReadPixels(soft, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), w * 4);
    }
    SDL_DestroyRenderer(soft);
    SDL_FreeSurface(target);
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    d.frames(1);
    const std::vector<Uint8> fast = draw(c.width, c.height, c.turns, true);
    EXPECT_EQ(turned, c.turned);
    EXPECT_EQ(hidden, c.hidden);
    const std::vector<Uint8> plain = draw(c.width, c.height, c.turns, false);
    size_t differing = 0, drawn = 0;
    for (size_t i = 0; i < fast.size(); i += 4) {
      if (std::memcmp(&fast[i], &plain[i], 3) != 0) ++differing;
      if (plain[i] || plain[i + 1] || plain[i + 2]) ++drawn;
    }
    EXPECT_EQ(differing, 0u);
    EXPECT_GT(drawn, fast.size() / 8) << "the screen was drawn";
  }
}

TEST_F(RendererTest, TheHeadlessPictureHasTheSizeAskedForAndItsDrawList) {
  testing::TempDir dir("shots");
  std::string error;
  ASSERT_TRUE(WriteOffscreenShot(640, 640, dir.path(), "square", error)) << error;
  RgbaImage png;
  ASSERT_TRUE(ReadPng(dir.path() / "square.png", png, error)) << error;
  EXPECT_EQ(png.width, 640);
  EXPECT_EQ(png.height, 640);
  // The canvas is letterboxed: black bars above and below, the game in between.
  EXPECT_EQ(png.pixels[0], 0);
  const size_t mid = (320u * 640u + 320u) * 4u;
  EXPECT_NE(png.pixels[mid] + png.pixels[mid + 1] + png.pixels[mid + 2], 0);
  const std::optional<std::string> json = ReadFile(dir.path() / "square.json");
  ASSERT_TRUE(json);
  const Json j = Json::parse(*json);
  EXPECT_EQ(j["window"]["width"], 640);
  EXPECT_FALSE(j["items"].empty());
  EXPECT_FALSE(WriteOffscreenShot(0, 10, dir.path(), "none", error));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "none.png"));
}

}  // namespace
}  // namespace plat::sdl
