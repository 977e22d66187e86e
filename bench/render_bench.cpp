// Drawing a busy screen with SDL's software renderer (no display needed): 500 images, 100
// texts and a masked 5x3 reel window over 21 symbol pictures, at the default window size and
// at full HD, and turned a quarter in a portrait window (the device held upright). The goal is
// under 4 ms a frame; after the first frame no string is rasterized again. Every frame is
// repainted whole, as when the screen changes all over (an unchanged one repaints nothing).
#ifdef SLOT_HAVE_SDL
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include "plat/builder.h"
#include "plat/core.h"
#include "plat/template.h"
#include "plat/ui.h"
#include "plat/ui_builder.h"
#include "plat_sdl/renderer.h"

namespace {

using namespace plat;

void BuildBusyScreen(Scene&) {
  Builder b;
  GameObject* canvas = GameObject::Create("Canvas");
  b.add<Canvas>(canvas);
  b.add<CanvasScaler>(canvas);
  ui::image(b, canvas, "Background", {0, 0, 1920, 1080}, nullptr, Color{0.1f, 0.12f, 0.2f, 1});
  // 500 images in a grid of 25 x 20, twenty different pictures, every tenth one turned.
  for (int i = 0; i < 500; ++i) {
    const int col = i % 25, row = i / 25;
    const Sprite* s =
        b.sprite(fmt::format("bench/tile_{}", i % 20), {64, 48}, std::nullopt, fmt::format("T{}", i % 20));
    Image* img =
        ui::image(b, canvas, fmt::format("tile_{}", i),
                  {-912.0f + 76.0f * static_cast<float>(col), 513.0f - 54.0f * static_cast<float>(row), 64, 48}, s);
    if (i % 10 == 0) img->transform().localRotation = Quat::Euler(0, 0, 15);
  }
  // 100 texts.
  for (int i = 0; i < 100; ++i) {
    ui::text(b, canvas, fmt::format("label_{}", i),
             {-850.0f + 190.0f * static_cast<float>(i % 10), 480.0f - 100.0f * static_cast<float>(i / 10), 180, 40},
             fmt::format("{:L} chips", 1000 * (i + 1)), 24);
  }
  // The reel window: 5 reels of 3 rows and one row half in view, masked, over 21 symbol pictures.
  Image* window = ui::image(b, canvas, "Reels", {0, -60, 900, 540}, nullptr, Color{0.02f, 0.02f, 0.05f, 1});
  b.add<Mask>(&window->gameObject());
  for (int reel = 0; reel < 5; ++reel) {
    for (int row = 0; row < 4; ++row) {
      const int symbol = (reel * 4 + row) % 21;
      const Sprite* s =
          b.sprite(fmt::format("bench/symbol_{}", symbol), {170, 170}, std::nullopt, fmt::format("S{}", symbol));
      ui::image(
          b, &window->gameObject(), fmt::format("sym_{}_{}", reel, row),
          {-360.0f + 180.0f * static_cast<float>(reel), 270.0f - 180.0f * static_cast<float>(row) - 90.0f, 170, 170},
          s);
    }
  }
  Button* spin = ui::button(b, canvas, "btn_spin", {700, -420, 260, 130}, "SPIN");
  (void)spin;
}

void Register(Registries& r) { r.scenes.add("Busy", &BuildBusyScreen); }

void BM_RenderBusyScreen(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const int turns = static_cast<int>(state.range(2));
  EngineConfig cfg;
  cfg.registerGame = &Register;
  Engine engine(std::move(cfg));
  engine.LoadScene("Busy");
  engine.Step();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  {
    sdl::Renderer renderer(sdl);
    auto frame = [&] {
      sdl::DrawList list = sdl::BuildDrawList();
      renderer.Invalidate();
      renderer.Draw(list, sdl::Letterbox::Fit(w, h, list.logicalWidth, list.logicalHeight, turns));
      SDL_RenderFlush(sdl);
    };
    frame();  // the first frame makes the textures
    const long warm = renderer.text().rasterizations();
    for (auto _ : state) frame();
    state.counters["items"] = renderer.lastFrame().items;
    state.counters["turned_copies"] = renderer.lastFrame().turnedCopies;
    state.counters["hidden"] = renderer.lastFrame().hidden;
    state.counters["rasterized_after_first"] = static_cast<double>(renderer.text().rasterizations() - warm);
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_RenderBusyScreen)
    ->Args({1280, 720, 0})
    ->Args({1920, 1080, 0})
    ->Args({720, 1280, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
#endif
