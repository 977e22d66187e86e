// One name per machine: the name its lobby tile shows, the pager page it is entered from, the
// page its loading screen shows and the machine's own title plate, each read from the picture (or
// the text) the game draws there.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "every_machine.h"
#include "engine/machine/Slot.h"
#include "game_driver.h"
#include "game_registry.h"
#include "machine_player.h"
#include "plat/asset.h"
#include "plat/engine.h"
#include "plat/object.h"
#include "plat/ui.h"
#include "plat_sdl/art.h"

namespace {

// Upper case, one space between words.
std::string Words(const std::string& words) {
  std::string normal;
  for (char c : words) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      if (!normal.empty() && normal.back() != ' ') normal += ' ';
    } else {
      normal += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  while (!normal.empty() && normal.back() == ' ') normal.pop_back();
  return normal;
}

// The words a picture writes, in its order, upper case, one space apart ("LUCKY SEVENS"); "" for
// a sprite with no picture.
std::string PictureWords(plat::sdl::ArtLibrary& art, const std::string& key) {
  const plat::sdl::ArtPicture* picture = art.Find(key);
  if (!picture) return "";
  std::ifstream in(picture->file());
  std::ostringstream svg;
  svg << in.rdbuf();
  const std::string text = svg.str();
  static const std::regex kText(R"(<text[^>]*>([^<]*)</text>)");
  std::string words;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kText); it != std::sregex_iterator(); ++it) {
    std::string run = (*it)[1];
    for (const auto& [entity, c] : {std::pair{"&apos;", "'"}, {"&amp;", "&"}, {"&#39;", "'"}})
      for (size_t at; (at = run.find(entity)) != std::string::npos;) run.replace(at, std::string(entity).size(), c);
    words += (words.empty() ? "" : " ") + run;
  }
  return Words(words);
}

// The key of the first active image under `root` whose sprite key starts with `prefix`.
std::string ImageKeyUnder(plat::GameObject* root, std::string_view prefix) {
  if (!root || !root->activeInHierarchy()) return "";
  for (const plat::Image* image : root->GetComponentsInChildren<plat::Image>())
    if (image->sprite && image->sprite->key.starts_with(prefix)) return image->sprite->key;
  return "";
}

// The machine's position in the shipped catalogue, as the lobby lays its tiles out (the tile's
// picture then names the machine it belongs to: a wrong position fails the row).
int CataloguePosition(int machine) {
  const std::vector<int> machines = every_machine::CatalogueMachines();
  const auto at = std::find(machines.begin(), machines.end(), machine);
  return at == machines.end() ? -1 : static_cast<int>(at - machines.begin());
}

// A name shows a title when it is the title, after any decoration drawn before it ("7 LUCKY
// SEVENS" shows "LUCKY SEVENS").
bool Shows(const std::string& name, const std::string& title) {
  return name.size() >= title.size() && name.ends_with(title) &&
         (name.size() == title.size() || name[name.size() - title.size() - 1] == ' ');
}

class OneNameTest : public ::testing::TestWithParam<int> {};

TEST_P(OneNameTest, TileAndPagerAndLoadingPageAndTitlePlateNameTheMachineAlike) {
  const int machine = GetParam();
  machine_play::MachinePlayer player(&RegisterGame, {.machine = machine});
  std::string why;
  ASSERT_TRUE(player.Start(why)) << why;
  plat::testing::GameDriver& d = player.driver();
  plat::sdl::ArtLibrary art(std::filesystem::path(SLOT_RESOURCES_DIR) / "Art");
  const int position = CataloguePosition(machine);
  ASSERT_GE(position, 0);
  const std::string tileKey =
      ImageKeyUnder(d.find(fmt::format("Canvas/Panel_Lobby/**/slot_{}", position)), "lobby/tile_");

  // The pager's current page while the pager stands, and the page the loading screen shows, as
  // the player pages to the machine and plays it.
  std::string pagerKey, loadingKey;
  const plat::Engine::HookId hook = d.engine().addPhaseHook(plat::Phase::LateUpdate, [&] {
    // The loading screen shows its page over the pager's container, which stays up under it.
    if (plat::GameObject* bar = d.find("Canvas/Panel_Loading/etc"); bar && bar->activeInHierarchy()) {
      std::string key = ImageKeyUnder(d.find("Canvas/Panel_Loading/pages"), "loading/page_");
      if (key.empty()) key = ImageKeyUnder(d.find("Canvas/Panel_Loading/swap/slot_1"), "loading/page_");
      if (!key.empty()) loadingKey = key;
    } else if (std::string key = ImageKeyUnder(d.find("Canvas/Panel_Loading/swap/slot_1"), "loading/page_");
               !key.empty()) {
      pagerKey = key;
    }
  });
  const bool entered = player.Enter(why);
  d.engine().removePhaseHook(hook);
  ASSERT_TRUE(entered) << why;

  // The title plate: a logo picture, else a title written on the machine.
  Slot* slot = player.machine();
  ASSERT_NE(slot, nullptr);
  std::string title;
  for (const plat::Image* image : slot->gameObject().GetComponentsInChildren<plat::Image>())
    if (title.empty() && image->gameObject().name == "logo" && image->sprite)
      title = PictureWords(art, image->sprite->key);
  for (const plat::Text* text : slot->gameObject().GetComponentsInChildren<plat::Text>())
    if (title.empty() && text->gameObject().name == "title") title = Words(text->text);

  const std::string tile = PictureWords(art, tileKey);
  const std::string pager = PictureWords(art, pagerKey);
  const std::string loading = PictureWords(art, loadingKey);
  SCOPED_TRACE(fmt::format("tile '{}' ({}), pager '{}' ({}), loading page '{}' ({}), title plate '{}'", tile, tileKey,
                           pager, pagerKey, loading, loadingKey, title));
  ASSERT_FALSE(tile.empty());
  EXPECT_EQ(pager, tile);
  EXPECT_EQ(loading, tile);
  if (title.empty()) GTEST_SKIP() << "the machine draws no title plate";
  EXPECT_TRUE(Shows(tile, title));
}

INSTANTIATE_TEST_SUITE_P(Machines, OneNameTest, ::testing::ValuesIn(every_machine::CatalogueMachines()),
                         [](const ::testing::TestParamInfo<int>& info) { return fmt::format("S{:03}", info.param); });

}  // namespace
