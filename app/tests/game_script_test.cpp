// Play scripts on the game as it ships: an error the game logs fails the script unless the script
// allows it, and under the developer setting the player lines lift the player to a machine that
// unlocks later, saved as a level-up and a credit leave the record.
#include <gtest/gtest.h>

#include <string>

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "driver_script_host.h"
#include "game_fixture.h"
#include "plat/script.h"
#include "plat/time.h"

namespace game_test {
namespace {

constexpr const char* kAllowMissing = "allow-error \"no machine template 'Prefab/901'\"\n";
// From the lobby (the first run played), where the test machine's tile is locked until level 26;
// the player lines lift the player there and the pager's play button enters the machine.
constexpr const char* kToLevel26 =
    "frames 1\n"
    "click Canvas/Panel_Lobby/**/slot_1\n"
    "wait 0.5\n"
    "click Canvas/Panel_Loading/swap_ui/btn_play\n"
    "wait 0.5\n"
    "click Canvas/Panel_Loading/swap_ui/btn_close\n"
    "wait 0.5\n"
    "expect-active Canvas/Panel_Lobby/**/slot_0/locked_icon\n"
    "player level 26\n"
    "player chips 5000000\n"
    "expect-text Canvas/Panel_Lobby/**/textLevel Lv.26\n"
    "expect-active Canvas/Panel_Lobby/**/slot_0/locked_icon false\n"
    "click Canvas/Panel_Lobby/**/slot_0\n"
    "wait 0.5\n"
    "click Canvas/Panel_Loading/swap_ui/btn_play\n"
    "wait 6\n";

class ScriptGameTest : public GameTest {
 protected:
  ScriptGameTest() {
    writeResource("Json/SlotList.json", R"([{"SI":900,"J":0,"L":0,"LL":26},{"SI":901,"J":0,"L":0,"LL":1}])");
  }

  plat::script::Outcome Play(const std::string& text) {
    const plat::script::ParseResult p = plat::script::Parse(text, "g.play");
    EXPECT_TRUE(p.script) << (p.errors.empty() ? "" : p.errors.front());
    if (!p.script) return {};
    DriverScriptHost host(d());
    return plat::script::Run(*p.script, host, &d().log());
  }
  MyInfo& me() { return *DataManager::Instance()->myInfo; }
  void ReachLobby() {
    ASSERT_TRUE(d().waitUntil([&] { return d().engine().activeScene().name() == "Lobby_tidecrown"; }, 10.0f));
    d().frames(1);
    PlayFirstRunAsGuest();
    ASSERT_TRUE(
        d().waitUntil([&] { return GUIManager::Instance()->IsLobby() && !GUIManager::Instance()->IsPopup(); }, 5.0f));
  }
};

TEST_F(ScriptGameTest, UnderTheDeveloperSettingPlayerLinesReachALaterMachineAndAreSaved) {
  Boot("Intro", true);
  ReachLobby();
  const plat::script::Outcome out = Play(std::string(kAllowMissing) + kToLevel26);
  ASSERT_TRUE(out.ok) << out.message;
  EXPECT_TRUE(GUIManager::Instance()->IsInGame());
  EXPECT_EQ(me().Level, 26);
  EXPECT_EQ(me().Exp, 0u);
  EXPECT_EQ(me().MaxExp, 26'515'000u) << "the level table's row for level 26";
  EXPECT_EQ(me().Chip, 5'000'000u);

  d().restart();
  ASSERT_TRUE(d().waitUntil([] { return DataManager::HasInstance() && DataManager::Instance()->IsReady(); }, 10.0f));
  EXPECT_EQ(me().Level, 26);
  EXPECT_EQ(me().MaxExp, 26'515'000u);
  EXPECT_EQ(me().Chip, 5'000'000u);
  EXPECT_EQ(d().log().count(plat::LogLevel::Error), d().log().count(plat::LogLevel::Error, "Prefab/901"));
}

TEST_F(ScriptGameTest, WithoutTheSettingOrWithAnErrorNotAllowedTheScriptFailsAndSaysWhy) {
  struct Case {
    const char* name;
    bool developer;
    bool allowMissing;
    int failedLine;
    int commandsRun;
    const char* message;
  };
  const Case cases[] = {
      {"no developer setting", false, true, 10, 0,
       "g.play:10: player lines need the developer setting (run with --developer)"},
      {"the missing machine not allowed", true, false, 5, 4,
       "g.play:5: the game logged an error: GUIManager.CreateSlot():: no machine template 'Prefab/901'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Boot("Intro", c.developer);
    ReachLobby();
    const plat::script::Outcome out = Play(std::string(c.allowMissing ? kAllowMissing : "\n") + kToLevel26);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.failedLine, c.failedLine);
    EXPECT_EQ(out.commandsRun, c.commandsRun);
    EXPECT_NE(out.message.find(c.message), std::string::npos) << out.message;
  }
}

}  // namespace
}  // namespace game_test
