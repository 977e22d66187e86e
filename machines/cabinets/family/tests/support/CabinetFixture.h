#pragma once
// A cabinet entered from the lobby scene by GUIManager.CreateSlot, on a fixed frame of 1/60 s,
// with the machine's sounds copied from the game's resources and its result draws scripted:
//
//   class S006Test : public cabinet_test::CabinetFixture {
//     S006Test() : CabinetFixture(&cabinet_test::WithScene<RegisterS006>, 6) {}
//   };
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <fmt/format.h>

#include "CabinetReelMachine.h"
#include "CabinetSlot.h"
#include "CabinetViews.h"
#include "core/GUIManager.h"
#include "engine/PayLineTemplates.h"
#include "engine/UIButton.h"
#include "engine/UIInformationTemplates.h"
#include "engine/UINumber.h"
#include "lobby/GuiBoot.h"
#include "lobby/PopupTemplates.h"
#include "plat/random.h"
#include "support/SlotFixture.h"

namespace cabinet_test {

template <void (*Member)(plat::Registries&)>
void WithScene(plat::Registries& r) {
  RegisterGui(r);
  RegisterPayLinesPool(r);
  RegisterInformationPanels(r);
  RegisterLobbyPopups(r);
  Member(r);
}

class CabinetFixture : public slot_test::SlotFixture {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  // A level table whose first level no spin leaves, unless a test brings the player close to it.
  static constexpr const char* kLevels = R"([{"EXP":2000000000,"BC":20000},{"EXP":2100000000,"BC":30000}])";

  CabinetFixture(RegisterFn registerGame, int number) : SlotFixture(kFrame, registerGame), number_(number) {
    Copy(fmt::format("Sounds/{:03}/clips.json", number));
    Copy("Json/Cheat_Info.json");
    writeResource("Json/level_Info.json", kLevels);
    writeResource("Json/SlotList.json", fmt::format(R"([{{"SI":{},"J":0,"L":0,"LL":1}}])", number));
    plat::EngineConfig cfg = config();
    cfg.fixedDelta = kFrame;
    cfg.registerGame = registerGame;
    registerGame_ = registerGame;
    restart(std::move(cfg));
    Open();
  }
  ~CabinetFixture() override { plat::ResultRandom::SetSource(nullptr); }

  // The lobby scene with the machine open and its first frame run.
  void Open() {
    plat::ResultRandom::SetSource(&results);
    engine().LoadScene(kLobbyScene);
    step();
    data = DataManager::Instance();
    sound = SoundManager::Instance();
    me = data->myInfo.get();
    info = data->slotInfo.get();
    gui = GUIManager::Instance();
    if (me->Chip < 1'000'000) me->Chip = 10'000'000;
    gui->CreateSlot(number_);
    EXPECT_TRUE(engine().RunUntil([&] { return gui->IsInGame() && gui->CurrentSlot(); }, 10.0f));
    machine = dynamic_cast<CabinetSlot*>(gui->CurrentSlot());
    reels = machine ? machine->reelMachine.get() : nullptr;
    step();
  }

  // The game started again on the same stores.
  void Relaunch() {
    plat::ResultRandom::SetSource(nullptr);
    plat::EngineConfig cfg = config();
    cfg.fixedDelta = kFrame;
    cfg.registerGame = registerGame_;
    restart(std::move(cfg));
    data = DataManager::Instance();
    me = data->myInfo.get();
  }

  void Copy(const std::string& relative) {
    std::ifstream in(std::filesystem::path(SLOT_RESOURCES_DIR) / relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    writeResource(relative, text.str());
  }

  void Seconds(float s) { engine().RunSeconds(s); }
  bool Until(const std::function<bool()>& pred, float seconds = 30.0f) { return engine().RunUntil(pred, seconds); }

  // Join pressed and its 1.6 s run.
  bool Join() {
    machine->OnClickJoinButton();
    return Until([&] { return info->IsReadyPlay; }, 5.0f);
  }
  int64_t Spins() const { return data->spinLedger.SpinCount(); }
  // The next press draws r (the fills fall back to the seeded source).
  void Script(int r) { results.PushInt(r); }
  bool Press() {
    const int64_t before = Spins();
    machine->OnClickSpinButton();
    return Spins() == before + 1;
  }
  // The press runs until every reel stands and the result step has run.
  bool SpinToResult(int r) {
    Script(r);
    if (!Press()) return false;
    return Until([&] { return info->IsStartSpin; }, 30.0f);
  }
  bool InState(CabinetReelMachine::States s) const { return reels->InState(s); }
  plat::Button* Spin(int k) const { return machine->uiButton->arrSpinButton[static_cast<size_t>(k)].get(); }
  plat::Button* Info(int k) const { return machine->uiButton->arrInfoButton[static_cast<size_t>(k)].get(); }
  std::string Credits() const {
    plat::Transform* t = machine->uiNumber->transform().Find("Credits");
    return t ? t->gameObject().GetComponent<plat::Text>()->text : std::string("<none>");
  }
  float CabinetY() const { return machine->transform().localPosition.y; }
  // The player a spin short of the next level.
  void NearLevelUp() { me->Exp = me->MaxExp > 0 ? me->MaxExp : 2'000'000'000; }

  plat::ScriptedSource results{plat::ScriptedSource::Fallback::Seeded, 3};
  GUIManager* gui = nullptr;
  CabinetSlot* machine = nullptr;
  CabinetReelMachine* reels = nullptr;

 private:
  int number_;
  RegisterFn registerGame_ = nullptr;
};

}  // namespace cabinet_test
