// The picture check of a script's shot on the game's own art: a machine's screen shot through the
// software renderer draws every picture from art, and a picture planted without one fails the
// shot, naming the shot and the object's path.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "S021.h"
#include "game_driver.h"
#include "game_registry.h"
#include "machine_player.h"
#include "plat/builder.h"
#include "plat/object.h"
#include "plat/script.h"
#include "plat/time.h"
#include "plat/ui_builder.h"
#include "plat_sdl/art.h"
#include "plat_sdl/shot.h"
#include "engine/Slot.h"
#include "temp_dir.h"

namespace {

// Runs a script on the player's engine, its shots drawn offscreen as the headless program draws them.
class OffscreenHost : public plat::script::Host {
 public:
  OffscreenHost(plat::testing::GameDriver& d, std::filesystem::path dir) : d_(d), dir_(std::move(dir)) {}
  plat::Engine& engine() override { return d_.engine(); }
  float StepFrame() override {
    d_.frames(1);
    return plat::Time::unscaledDeltaTime();
  }
  bool Reseed(uint32_t, std::string& error) override { return Refuse(error); }
  bool SetClock(plat::DateTimeUtc, std::string& error) override { return Refuse(error); }
  bool Shot(const std::string& name, plat::script::ShotResult& result, std::string& error) override {
    return plat::sdl::WriteOffscreenShot(1920, 1080, dir_, name, error, &result);
  }

 private:
  static bool Refuse(std::string& error) {
    error = "not in this test";
    return false;
  }
  plat::testing::GameDriver& d_;
  std::filesystem::path dir_;
};

plat::script::Outcome RunText(OffscreenHost& host, const std::string& text) {
  const plat::script::ParseResult p = plat::script::Parse(text, "shots.play");
  EXPECT_TRUE(p.script) << (p.errors.empty() ? "" : p.errors[0]);
  if (!p.script) return {};
  return plat::script::Run(*p.script, host);
}

TEST(ShotArtTest, EachMachineScreenIsDrawnFromArtAndAPlantedPlaceholderFailsTheShotNamingIt) {
  for (const int number : {s021::kCatalogue, 0, 14}) {
    SCOPED_TRACE(number);
    machine_play::MachinePlayer player(&RegisterGame, {.machine = number, .seed = 3, .chips = 5'000'000});
    std::string why;
    ASSERT_TRUE(player.Start(why)) << why;
    ASSERT_TRUE(player.Enter(why)) << why;
    plat::testing::TempDir dir("shot_art");
    OffscreenHost host(player.driver(), dir.path());
    const plat::script::Outcome clean = RunText(host, "wait 2\nshot machine");
    EXPECT_TRUE(clean.ok) << clean.message;
    ASSERT_TRUE(std::filesystem::exists(dir / "machine.json"));

    plat::GameObject& root = player.machine()->gameObject();
    {
      plat::Builder b(&root.transform());
      plat::ui::image(b, &root, "planted", {0, 0, 200, 200},
                      b.sprite("021/planted", {200, 200}, plat::Color{1, 0, 1, 1}, "PLANTED"));
    }
    const plat::script::Outcome planted = RunText(host, "frames 1\nshot machine_planted");
    EXPECT_FALSE(planted.ok);
    EXPECT_EQ(planted.failedLine, 2);
    const std::string path = plat::script::PathOf(root) + "/planted";
    EXPECT_NE(planted.message.find("shot machine_planted: 1 picture is drawn as a placeholder, not from art: " + path +
                                   " (sprite '021/planted')"),
              std::string::npos)
        << planted.message;
  }
}

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every lobby tile's title, drawn, stays inside its plate: the pixels the title's texts change
// (the tile drawn with and without them) lie within the plate's box, so no name is cut or spills.
TEST(ShotArtTest, EveryLobbyTileTitleFitsItsPlate) {
  const std::filesystem::path tiles = std::filesystem::path(SLOT_RESOURCES_DIR) / "Art" / "lobby";
  plat::testing::TempDir dir("tile_titles");
  std::filesystem::create_directories(dir.path() / "Art");
  const std::regex tileName(R"(tile_\d{3}\.svg)");
  const std::regex plateBox(R"re(<rect x="(\d+)" y="(\d+)" width="(\d+)" height="(\d+)" rx="18")re");
  const std::regex text(R"re(<text x="[\d.]+" y="([\d.]+)"[^>]*>[^<]*</text>)re");
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(tiles)) {
    const std::string file = entry.path().filename().string();
    if (!std::regex_match(file, tileName)) continue;
    SCOPED_TRACE(file);
    const std::string svg = ReadText(entry.path());
    std::smatch plate;
    ASSERT_TRUE(std::regex_search(svg, plate, plateBox)) << "no title plate";
    const int left = std::stoi(plate[1]), top = std::stoi(plate[2]);
    const int right = left + std::stoi(plate[3]), bottom = top + std::stoi(plate[4]);
    const std::string stem = entry.path().stem().string();
    std::ofstream(dir.path() / "Art" / (stem + ".svg")) << svg;
    // The title's lines are the texts set on the plate (a symbol above may write its own).
    std::string bareSvg;
    size_t titleLines = 0;
    auto from = svg.cbegin();
    for (std::sregex_iterator it(svg.cbegin(), svg.cend(), text), end; it != end; ++it) {
      bareSvg.append(from, (*it)[0].first);
      from = (*it)[0].second;
      const int y = std::stoi((*it)[1]);
      if (y > top && y < bottom) ++titleLines;
      else bareSvg.append((*it)[0].first, (*it)[0].second);
    }
    bareSvg.append(from, svg.cend());
    ASSERT_GE(titleLines, 1u) << "no title on the plate";
    std::ofstream(dir.path() / "Art" / (stem + "_bare.svg")) << bareSvg;
    plat::sdl::ArtLibrary art(dir.path() / "Art");
    const plat::sdl::ArtPicture* titled = art.Load(stem);
    const plat::sdl::ArtPicture* bare = art.Load(stem + "_bare");
    ASSERT_TRUE(titled && bare);
    const plat::sdl::ArtImage* a = art.Rasterize(*titled, 400, 640);
    const plat::sdl::ArtImage* b = art.Rasterize(*bare, 400, 640);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->argb.size(), b->argb.size());
    int inkLeft = a->width, inkRight = -1, inkTop = a->height, inkBottom = -1;
    for (int y = 0; y < a->height; ++y)
      for (int x = 0; x < a->width; ++x) {
        const size_t i = static_cast<size_t>(y) * static_cast<size_t>(a->width) + static_cast<size_t>(x);
        if (a->argb[i] == b->argb[i]) continue;
        inkLeft = std::min(inkLeft, x);
        inkRight = std::max(inkRight, x + 1);
        inkTop = std::min(inkTop, y);
        inkBottom = std::max(inkBottom, y + 1);
      }
    ASSERT_GE(inkRight, 0) << "the tile draws no title";
    EXPECT_GE(inkLeft, left);
    EXPECT_LE(inkRight, right);
    EXPECT_GE(inkTop, top);
    EXPECT_LE(inkBottom, bottom);
    ++checked;
  }
  EXPECT_GE(checked, 21) << "one tile per catalogue machine";
}

}  // namespace
