// The picture check of a script's shot on the game's own art: a machine's screen shot through the
// software renderer draws every picture from art, and a picture planted without one fails the
// shot, naming the shot and the object's path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include "S021.h"
#include "driver_script_host.h"
#include "game_driver.h"
#include "game_registry.h"
#include "machine_player.h"
#include "plat/builder.h"
#include "plat/json.h"
#include "plat/object.h"
#include "plat/script.h"
#include "plat/time.h"
#include "plat/ui_builder.h"
#include "plat_sdl/art.h"
#include "plat_sdl/png.h"
#include "plat_sdl/shot.h"
#include "engine/machine/Slot.h"
#include "temp_dir.h"

namespace {

// Runs a script on the player's engine, its shots drawn offscreen as the headless program draws them.
class OffscreenHost : public game_test::DriverScriptHost {
 public:
  OffscreenHost(plat::testing::GameDriver& d, std::filesystem::path dir) : DriverScriptHost(d), dir_(std::move(dir)) {}
  bool Shot(const std::string& name, plat::script::ShotResult& result, std::string& error) override {
    return plat::sdl::WriteOffscreenShot(1920, 1080, dir_, name, error, &result);
  }

 private:
  std::filesystem::path dir_;
};

plat::script::Outcome RunText(OffscreenHost& host, const std::string& text) {
  const plat::script::ParseResult p = plat::script::Parse(text, "shots.play");
  EXPECT_TRUE(p.script) << (p.errors.empty() ? "" : p.errors[0]);
  if (!p.script) return {};
  return plat::script::Run(*p.script, host);
}

TEST(ShotArtTest, EachMachineScreenIsDrawnFromArtAndAPlantedPlaceholderFailsTheShotNamingIt) {
  for (const int number : {s021::kNumber, 0, 14}) {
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

struct Box {
  int left, top, right, bottom;
};

// The box of the pixels a picture's title lines (its texts set between rows `top` and `bottom`)
// change: the picture drawn with and without them at width x height. Right/bottom are -1 when the
// title draws nothing.
Box TitleInk(const std::filesystem::path& artDir, const std::string& stem, const std::string& svg, int top, int bottom,
             int width, int height) {
  const std::regex text(R"re(<text x="[\d.]+" y="([\d.]+)"[^>]*>[^<]*</text>)re");
  std::string bareSvg;
  auto from = svg.cbegin();
  for (std::sregex_iterator it(svg.cbegin(), svg.cend(), text), end; it != end; ++it) {
    bareSvg.append(from, (*it)[0].first);
    from = (*it)[0].second;
    // A symbol drawn above may write its own text; it is kept.
    const int y = std::stoi((*it)[1]);
    if (y <= top || y >= bottom) bareSvg.append((*it)[0].first, (*it)[0].second);
  }
  bareSvg.append(from, svg.cend());
  std::ofstream(artDir / (stem + ".svg")) << svg;
  std::ofstream(artDir / (stem + "_bare.svg")) << bareSvg;
  plat::sdl::ArtLibrary art(artDir);
  const plat::sdl::ArtPicture* titled = art.Load(stem);
  const plat::sdl::ArtPicture* bare = art.Load(stem + "_bare");
  Box ink{width, height, -1, -1};
  const plat::sdl::ArtImage* a = titled ? art.Rasterize(*titled, width, height) : nullptr;
  const plat::sdl::ArtImage* b = bare ? art.Rasterize(*bare, width, height) : nullptr;
  EXPECT_TRUE(a && b && a->argb.size() == b->argb.size()) << stem << " is not drawn";
  if (!a || !b || a->argb.size() != b->argb.size()) return ink;
  for (int y = 0; y < a->height; ++y)
    for (int x = 0; x < a->width; ++x) {
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(a->width) + static_cast<size_t>(x);
      if (a->argb[i] == b->argb[i]) continue;
      ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1), std::max(ink.bottom, y + 1)};
    }
  return ink;
}

void ExpectInside(const Box& ink, const Box& room) {
  ASSERT_GE(ink.right, 0) << "no title is drawn";
  EXPECT_GE(ink.left, room.left);
  EXPECT_LE(ink.right, room.right);
  EXPECT_GE(ink.top, room.top);
  EXPECT_LE(ink.bottom, room.bottom);
}

// Every lobby tile's title, drawn, stays inside its plate, and every pager page's name between the
// pager's arrows, so no name is cut or spills.
TEST(ShotArtTest, EveryLobbyTileTitleFitsItsPlateAndEveryPageNameFitsBetweenTheArrows) {
  const std::filesystem::path art = std::filesystem::path(SLOT_RESOURCES_DIR) / "Art";
  plat::testing::TempDir dir("titles");
  std::filesystem::create_directories(dir.path() / "Art");
  const std::regex tileName(R"(tile_\d{3}\.svg)");
  const std::regex plateBox(R"re(<rect x="(\d+)" y="(\d+)" width="(\d+)" height="(\d+)" rx="18")re");
  int tiles = 0;
  for (const auto& entry : std::filesystem::directory_iterator(art / "lobby")) {
    const std::string file = entry.path().filename().string();
    if (!std::regex_match(file, tileName)) continue;
    SCOPED_TRACE(file);
    const std::string svg = ReadText(entry.path());
    std::smatch plate;
    ASSERT_TRUE(std::regex_search(svg, plate, plateBox)) << "no title plate";
    const Box room{std::stoi(plate[1]), std::stoi(plate[2]), std::stoi(plate[1]) + std::stoi(plate[3]),
                   std::stoi(plate[2]) + std::stoi(plate[4])};
    ExpectInside(TitleInk(dir.path() / "Art", entry.path().stem().string(), svg, room.top, room.bottom, 400, 640),
                 room);
    ++tiles;
  }
  EXPECT_GE(tiles, 21) << "one tile per catalogue machine";

  // A page's 1920-unit picture is stretched over the pager's 2436-pixel slide, centred on the
  // 1920-pixel screen, whose arrows cover x 30..200 and 1720..1890: the room between them, in the
  // picture's units.
  constexpr float kStretch = 2436.0f / 1920.0f;
  const auto unit = [&](float screenX) { return static_cast<int>(960 + (screenX - 960) / kStretch); };
  const Box between{unit(200) + 1, 0, unit(1720), 1080};
  const std::regex pageName(R"(page_\d{3}\.svg)");
  int pages = 0;
  for (const auto& entry : std::filesystem::directory_iterator(art / "loading")) {
    const std::string file = entry.path().filename().string();
    if (!std::regex_match(file, pageName)) continue;
    SCOPED_TRACE(file);
    ExpectInside(
        TitleInk(dir.path() / "Art", entry.path().stem().string(), ReadText(entry.path()), 600, 900, 1920, 1080),
        between);
    ++pages;
  }
  EXPECT_GE(pages, 21) << "one page per catalogue machine";
}

// The rect (in the shot's pixels, rows from the top) of the drawn item whose path ends in `path`
// in a shot's draw list; nullopt when it is not drawn.
std::optional<Box> DrawnRect(const plat::Json& shot, const std::string& path) {
  for (const plat::Json& item : shot.value("items", plat::Json::array())) {
    const std::string at = item.value("path", std::string());
    if (at.size() < path.size() || at.compare(at.size() - path.size(), path.size(), path) != 0) continue;
    const plat::Json r = item.value("rect", plat::Json::object());
    const auto x = static_cast<int>(r.value("x", 0.0)), y = static_cast<int>(r.value("y", 0.0));
    return Box{x, y, x + static_cast<int>(r.value("w", 0.0)), y + static_cast<int>(r.value("h", 0.0))};
  }
  return std::nullopt;
}

// The box of the near-white pixels (the meters' white type) inside `room`; right -1 when none.
Box WhiteInk(const plat::sdl::RgbaImage& image, const Box& room) {
  Box ink{room.right, room.bottom, -1, -1};
  for (int y = std::max(0, room.top); y < std::min(image.height, room.bottom); ++y)
    for (int x = std::max(0, room.left); x < std::min(image.width, room.right); ++x) {
      const uint8_t* p =
          &image.pixels[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4];
      if (std::min({p[0], p[1], p[2]}) < 200) continue;
      ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1), std::max(ink.bottom, y + 1)};
    }
  return ink;
}

// The WIN plate of the video machines and of S000/S014: its label and its figure ("0" on entry)
// are drawn with their type in the middle of the plate, neither high nor low by more than 2 px.
TEST(ShotArtTest, TheWinLabelAndFigureSitInTheMiddleOfTheirPlate) {
  struct Plate {
    int machine;
    const char* bar;  // the plate's object under the machine's
  };
  const Plate plates[] = {{11, "InformationBar"},
                          {13, "InformationBar"},
                          {16, "InformationBar"},
                          {17, "InformationBar"},
                          {s021::kNumber, "InformationBar"},
                          {22, "InformationBar"},
                          {0, "UIInformation"},
                          {14, "UIInformation"}};
  for (const Plate& plate : plates) {
    SCOPED_TRACE(plate.machine);
    machine_play::MachinePlayer player(&RegisterGame, {.machine = plate.machine, .seed = 3, .chips = 5'000'000});
    std::string why;
    ASSERT_TRUE(player.Start(why)) << why;
    ASSERT_TRUE(player.Enter(why)) << why;
    plat::testing::TempDir dir("win_plate");
    OffscreenHost host(player.driver(), dir.path());
    const plat::script::Outcome shot = RunText(host, "wait 1\nshot machine");
    ASSERT_TRUE(shot.ok) << shot.message;
    plat::sdl::RgbaImage image;
    ASSERT_TRUE(plat::sdl::ReadPng(dir / "machine.png", image, why)) << why;
    const std::optional<plat::Json> list = plat::TryParseJson(ReadText(dir / "machine.json"), "machine.json");
    ASSERT_TRUE(list);
    const std::string bar = "/" + player.machine()->gameObject().name + "/" + plate.bar;
    const std::optional<Box> bg = DrawnRect(*list, bar + "/bg");
    const std::optional<Box> label = DrawnRect(*list, bar + "/label");
    const std::optional<Box> figure = DrawnRect(*list, bar + "/win_text");
    ASSERT_TRUE(bg && label && figure) << "no WIN plate drawn under " << bar;
    // The label's type within its own rect; the figure's within its rect, clear of the label's.
    const Box labelInk = WhiteInk(image, {label->left, bg->top, label->right, bg->bottom});
    const int middle = (figure->left + figure->right) / 2;
    const Box figureInk = WhiteInk(image, {std::max(middle - 150, label->right), bg->top, middle + 150, bg->bottom});
    ASSERT_GE(labelInk.right, 0) << "no label drawn";
    ASSERT_GE(figureInk.right, 0) << "no figure drawn";
    const double plateMiddle = (bg->top + bg->bottom) / 2.0;
    EXPECT_NEAR((labelInk.top + labelInk.bottom) / 2.0, plateMiddle, 2.0) << "the label";
    EXPECT_NEAR((figureInk.top + figureInk.bottom) / 2.0, plateMiddle, 2.0) << "the figure";
  }
}

}  // namespace
