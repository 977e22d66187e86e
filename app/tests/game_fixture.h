#pragma once
// The game as it ships, with the test machine "Prefab/900" added to its catalogue, booted by a
// GameDriver on a copy of the game's resources. Tests play it like a player: clicks, waits and
// what the screens show.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <string>

#include "game_registry.h"
#include "game_driver.h"
#include "plat/engine.h"
#include "sdk_fakes.h"
#include "support/TestMachine.h"
#include "temp_dir.h"

namespace game_test {

inline void RegisterWithTestMachine(plat::Registries& registries) {
  RegisterGame(registries);
  test_machine::RegisterTestMachine(registries);
}

class GameTest : public ::testing::Test {
 protected:
  GameTest() {
    std::filesystem::copy(SLOT_RESOURCES_DIR, resources_.path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    resources_.write("Json/SlotList.json", R"([{"SI":900,"J":0,"L":0,"LL":1}])");
  }

  // Boots the game (the first scene, as the program does) on the copied resources; `developer`:
  // with the developer setting.
  void Boot(std::string scene = {}, bool developer = false) {
    const std::filesystem::path dir = resources_.path();
    driver_.reset();  // one engine at a time
    driver_ = std::make_unique<plat::testing::GameDriver>(
        &RegisterWithTestMachine,
        [dir, developer, ads = ads, social = social] {
          plat::EngineConfig cfg = plat::testing::HeadlessDefaults();
          cfg.resourcesDir = dir;
          cfg.developer = developer;
          cfg.ads = ads;
          cfg.social = social;
          return cfg;
        },
        std::move(scene));
  }

  plat::testing::GameDriver& d() { return *driver_; }

  bool Active(std::string_view path) { return d().shown(path); }

  // A first run as a guest, played from the logo's choice: the welcome chips collected, then the
  // daily wheel spun (its slow-down skipped) and its prize collected, back in the lobby with no
  // popup open.
  // `wheelDraw` scripts the wheel's draw (0..99); without it the seeded source answers.
  void PlayFirstRunAsGuest(std::optional<int> wheelDraw = std::nullopt) {
    ASSERT_TRUE(d().waitUntil([&] { return Active("Canvas/Panel_Logo/guest_button"); }, 10.0f));
    ASSERT_TRUE(d().click("Canvas/Panel_Logo/guest_button").invoked);
    ASSERT_TRUE(d().waitUntil([&] { return Active(kNewbieCollect); }, 5.0f));
    ASSERT_TRUE(d().click(kNewbieCollect).invoked);
    PlayDailyWheel(wheelDraw);
  }

  // The daily wheel, open now: spun, skipped, collected, and its prize popup closed.
  void PlayDailyWheel(std::optional<int> draw = std::nullopt) {
    ASSERT_TRUE(d().waitUntil([&] { return Active(kWheelSpin) && d().interactable(kWheelSpin); }, 5.0f));
    if (draw) d().random().PushInt(*draw);
    ASSERT_TRUE(d().click(kWheelSpin).invoked);
    ASSERT_TRUE(d().waitUntil([&] { return Active(kWheelSkip); }, 5.0f));
    ASSERT_TRUE(d().click(kWheelSkip).invoked);
    ASSERT_TRUE(d().waitUntil([&] { return Active(kWheelCollect) && d().interactable(kWheelCollect); }, 5.0f));
    ASSERT_TRUE(d().click(kWheelCollect).invoked);
    ASSERT_TRUE(d().waitUntil([&] { return Active(kPrizeSkip); }, 5.0f));
    ASSERT_TRUE(d().interactable(kPrizeSkip));
    d().seconds(0.5f);  // the prize popup pops in; a press on a growing button slips off it
    const plat::testing::ClickResult prize = d().click(kPrizeSkip);
    ASSERT_TRUE(prize.invoked) << prize.hitPath;
    ASSERT_TRUE(d().waitUntil([&] { return !d().find("Canvas/Panel_Popup/BonusWheel"); }, 5.0f));
  }

  // The advert and social-login stand-ins every boot of this test uses.
  std::shared_ptr<plat::testing::FakeAds> ads = std::make_shared<plat::testing::FakeAds>();
  std::shared_ptr<plat::testing::FakeSocialSdk> social = std::make_shared<plat::testing::FakeSocialSdk>();

  static constexpr std::string_view kNewbieCollect = "Canvas/Panel_Popup/Newbie_Popup/btn_collect";
  static constexpr std::string_view kWheelSpin = "Canvas/Panel_Popup/BonusWheel/btn_spin";
  static constexpr std::string_view kWheelSkip = "Canvas/Panel_Popup/BonusWheel/btn_skip";
  static constexpr std::string_view kWheelCollect = "Canvas/Panel_Popup/BonusWheel/result/btn_collect";
  static constexpr std::string_view kPrizeSkip = "Canvas/Panel_Popup/BonusWheel/prize/btn_skip";
  void writeResource(const std::string& relative, std::string_view text) { resources_.write(relative, text); }

 private:
  plat::testing::TempDir resources_{"tidecrown-res"};
  std::unique_ptr<plat::testing::GameDriver> driver_;
};

}  // namespace game_test
