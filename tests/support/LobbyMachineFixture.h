#pragma once
// A machine of the catalogue entered from the lobby scene as a player enters it
// (GUIManager.CreateSlot), on the fixture's fixed frame and clock, with every result draw taken
// from a scripted stream. The family fixtures derive from it and add only their own resources,
// chips and helpers:
//
//   class VideoFixture : public slot_test::LobbyMachineFixture<VideoSlot, VideoReelMachine> {
//     VideoFixture(RegisterFn registerGame, int catalogue, int number) : LobbyMachineFixture(registerGame, 1 / 60.f) {
//       Copy(...);                              // the machine's tables and sounds from the game
//       WriteCatalogue(catalogue, false);       // one unlocked entry and a level table
//       Restart();                              // the game started on those resources
//       EnterFromLobby(catalogue, [](MyInfo& me) { me.Chip = 1'000'000; });
//     }
//   };
//
// The order is the fixture's contract: resources are written before Restart, the stream is the
// result source from EnterFromLobby on (and is cleared when the fixture ends), and `machine` and
// `reels` are set once the machine is in game (nullptr, with a failed expectation, when it never
// opens; nullptr again once a machine that refused its data has been left for the lobby, see
// ExpectRefusedToOpen). `results` falls back to a seeded source once its script runs out.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "engine/paylines/PayLineTemplates.h"
#include "engine/players/TablePlayerTemplates.h"
#include "engine/ui/UIInformationTemplates.h"
#include "lobby/GuiBoot.h"
#include "lobby/PopupTemplates.h"
#include "plat/log.h"
#include "plat/random.h"
#include "support/SlotFixture.h"

namespace slot_test {

// The lobby scene, the slot screen's pay lines and information panels.
inline void RegisterLobbyScene(plat::Registries& r) {
  RegisterGui(r);
  RegisterPayLinesPool(r);
  RegisterTablePlayers(r);
  RegisterInformationPanels(r);
}

// The lobby scene, then `Member`'s own registration: what a game that can enter the machine
// registers.
template <void (*Member)(plat::Registries&)>
void WithLobby(plat::Registries& r) {
  RegisterLobbyScene(r);
  Member(r);
}

// The same with the lobby's popups ("All_In_Popup" and the others a machine may open).
template <void (*Member)(plat::Registries&)>
void WithLobbyAndPopups(plat::Registries& r) {
  RegisterLobbyScene(r);
  RegisterLobbyPopups(r);
  Member(r);
}

template <class Controller, class Reels>
class LobbyMachineFixture : public SlotFixture {
 protected:
  // A level table whose first level no spin leaves, so no level-up overlay waits unless a test
  // brings the player close to it.
  static constexpr const char* kQuietLevels = R"([{"EXP":2000000000,"BC":10},{"EXP":2100000000,"BC":20}])";

  LobbyMachineFixture(RegisterFn registerGame, float frame)
      : SlotFixture(frame, registerGame), registerGame_(registerGame), frame_(frame) {}
  ~LobbyMachineFixture() override { plat::ResultRandom::SetSource(nullptr); }

  // A resource of the game, copied into the fixture's.
  void Copy(const std::string& relative) {
    std::ifstream in(std::filesystem::path(SLOT_RESOURCES_DIR) / relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    writeResource(relative, text.str());
  }
  // The catalogue of one entry, `number`, unlocked from level 1 (`jackpot`: with its jackpot
  // tile), and the level table.
  void WriteCatalogue(int number, bool jackpot, const char* levels = kQuietLevels) {
    writeResource("Json/level_Info.json", levels);
    writeResource("Json/SlotList.json", fmt::format(R"([{{"SI":{},"J":{},"L":0,"LL":1}}])", number, jackpot ? 1 : 0));
  }
  // The game started (again) over the fixture's stores and resources, on the fixed frame.
  void Restart() {
    plat::EngineConfig cfg = config();
    cfg.fixedDelta = frame_;
    cfg.registerGame = registerGame_;
    restart(std::move(cfg));
  }
  // The lobby scene loaded with `results` as the result source, the player's chips set by
  // `chips`, machine `number` entered from the lobby, then `settle` more frames.
  void EnterFromLobby(int number, const std::function<void(MyInfo&)>& chips, int settle = 0) {
    plat::ResultRandom::SetSource(&results);
    engine().LoadScene(kLobbyScene);
    step();
    TakeManagers();  // the scene's own
    gui = GUIManager::Instance();
    if (chips) chips(*me);
    chipsAtEntry_ = me->Holdings();
    spinsAtEntry_ = DataManager::Instance()->spinLedger.SpinCount();
    gui->CreateSlot(number);
    EXPECT_TRUE(engine().RunUntil([&] { return gui->IsInGame() && gui->CurrentSlot(); }, 10.0f));
    machine = dynamic_cast<Controller*>(gui->CurrentSlot());
    reels = machine ? machine->reelMachine.get() : nullptr;
    if (settle > 0) step(settle);
    if (!gui->slot_obj) {  // refused and left already
      machine = nullptr;
      reels = nullptr;
    }
  }

  // The machine entered refused its data: within 10 s it is gone and the lobby shows again,
  // saying that machine `number` cannot open, with the chips and the spins booked as they were
  // at entry. `machine` and `reels` are cleared.
  void ExpectRefusedToOpen(int number) {
    machine = nullptr;
    reels = nullptr;
    ASSERT_TRUE(engine().RunUntil([&] { return !gui->slot_obj && gui->IsLobby(); }, 10.0f))
        << "machine " << number << " stays open on data it refused";
    const std::string notice = fmt::format("UILobby.ShowNotice():: S{:03} cannot open", number);
    EXPECT_GE(log.count(plat::LogLevel::Info, notice), 1) << log.dump();
    EXPECT_EQ(me->Holdings(), chipsAtEntry_);
    EXPECT_EQ(DataManager::Instance()->spinLedger.SpinCount(), spinsAtEntry_);
  }

  plat::ScriptedSource results{plat::ScriptedSource::Fallback::Seeded, 3};
  GUIManager* gui = nullptr;
  Controller* machine = nullptr;
  Reels* reels = nullptr;

 private:
  RegisterFn registerGame_;
  float frame_;
  uint64_t chipsAtEntry_ = 0;
  int64_t spinsAtEntry_ = 0;
};

}  // namespace slot_test
