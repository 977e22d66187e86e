// The cost of the game's art: every picture under resources/Art rasterized once at its own size
// (the largest it is drawn at on a full HD screen), and the pictures a machine shows when it is
// entered, the first time (parsed and rasterized) and again (all cached). Goals: a machine's first
// entry under 100 ms of rasterization, a second under 1 ms.
#ifdef SLOT_HAVE_SDL
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "plat/engine.h"
#include "plat_sdl/art.h"

namespace {

using plat::sdl::ArtLibrary;
using plat::sdl::ArtPicture;

std::filesystem::path ArtDir() { return plat::EngineConfig{}.resourcesDir / "Art"; }

void BM_ArtWholeSetOnce(benchmark::State& state) {
  double totalMs = 0;
  size_t pictures = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    ArtLibrary art(ArtDir());
    const std::vector<std::string> paths = art.AllPictures();
    for (const std::string& p : paths)
      if (const ArtPicture* pic = art.Load(p))
        benchmark::DoNotOptimize(art.Rasterize(*pic, static_cast<int>(pic->size().x), static_cast<int>(pic->size().y)));
    totalMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    pictures = paths.size();
  }
  state.counters["pictures"] = static_cast<double>(pictures);
  state.counters["total_ms"] = totalMs;
  state.counters["ms_per_picture"] = pictures ? totalMs / static_cast<double>(pictures) : 0;
}
BENCHMARK(BM_ArtWholeSetOnce)->Unit(benchmark::kMillisecond)->Iterations(1);

// What a machine of the sea theme draws on entry: its symbols in the reel cells, its badges,
// the reel window, the information bar and its buttons (path and drawn size). The big-win plates
// are drawn at the first big win, not on entry: they are measured on their own.
struct Drawn {
  std::string key;
  int w, h;
};

const std::vector<Drawn>& MachineArt() {
  static const std::vector<Drawn> drawn = [] {
    std::vector<Drawn> v;
    for (const char* s : {"crown", "pearl", "wave", "shell", "anchor", "trident", "starfish", "seahorse", "coral",
                          "treasure_chest", "gold_coin", "gem_ruby", "gem_emerald", "gem_sapphire", "gem_amethyst"})
      v.push_back({std::string("Symbols/Sea/") + s, 200, 180});
    for (const char* b : {"wild", "scatter", "bonus", "free_game", "jackpot"})
      v.push_back({std::string("Symbols/Badges/") + b, 200, 180});
    v.push_back({"Frames/reel_frame", 1100, 600});
    v.push_back({"info/bar", 1400, 120});
    v.push_back({"info/jackpot", 700, 140});
    for (const char* b : {"ui/button_320x120_SKIP", "ui/button_320x120_COLLECT", "ui/button_360x130_COLLECT"})
      v.push_back({b, 320, 120});
    return v;
  }();
  return drawn;
}

void BM_ArtBigWinPlateFirstShown(benchmark::State& state) {
  for (auto _ : state) {
    ArtLibrary art(ArtDir());
    for (const char* p : {"plate_big", "plate_mega", "plate_super", "plate_jackpot"})
      if (const ArtPicture* pic = art.Find(std::string("overlay/") + p))
        benchmark::DoNotOptimize(art.Rasterize(*pic, 1600, 640));
  }
  state.counters["plates"] = 4;
}
BENCHMARK(BM_ArtBigWinPlateFirstShown)->Unit(benchmark::kMillisecond);

void EnterMachine(ArtLibrary& art) {
  for (const Drawn& d : MachineArt())
    if (const ArtPicture* p = art.Find(d.key)) benchmark::DoNotOptimize(art.Rasterize(*p, d.w, d.h));
}

void BM_ArtMachineFirstEntry(benchmark::State& state) {
  for (auto _ : state) {
    ArtLibrary art(ArtDir());
    EnterMachine(art);
    state.counters["rasterizations"] = static_cast<double>(art.rasterizations());
  }
}
BENCHMARK(BM_ArtMachineFirstEntry)->Unit(benchmark::kMillisecond);

void BM_ArtMachineSecondEntry(benchmark::State& state) {
  ArtLibrary art(ArtDir());
  EnterMachine(art);
  const long made = art.rasterizations();
  for (auto _ : state) EnterMachine(art);
  state.counters["new_rasterizations"] = static_cast<double>(art.rasterizations() - made);
}
BENCHMARK(BM_ArtMachineSecondEntry)->Unit(benchmark::kMicrosecond);

}  // namespace
#endif
