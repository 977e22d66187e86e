// The picture check of a script's shot on the game's own art: a machine's screen shot through the
// software renderer draws every picture from art, and a picture planted without one fails the
// shot, naming the shot and the object's path.
#include <gtest/gtest.h>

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

}  // namespace
