#pragma once
// The lobby scene with the card double-up, the offer popup and the quiz panel registered, and a
// machine ("Prefab/900") whose controller has a free-game ending routine and a credits display.
// Effects are switched on and the offer's and the quiz's sounds exist in their folders; a sound
// asked from the wrong folder plays nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "lobby/GuiBoot.h"
#include "core/SoundManager.h"
#include "core/tests/core_fixture.h"
#include "engine/doubleup/DoubleUpJoinTemplates.h"
#include "engine/doubleup/DoubleUpPanel.h"
#include "engine/doubleup/IFreeGameEndingSource.h"
#include "engine/machine/Slot.h"
#include "engine/ui/UINumber.h"
#include "plat/audio.h"
#include "plat/builder.h"
#include "plat/random.h"
#include "plat/template.h"
#include "plat/ui_builder.h"

namespace double_up_join_test {

inline constexpr int kMachine = 900;

// A controller that counts the runs of its free-game ending.
class EndingMachine : public Slot, public IFreeGameEndingSource {
 public:
  plat::Action FreeGameEndingFunc() const override {
    return [counter = endings] { ++*counter; };
  }
  std::shared_ptr<int> endings = std::make_shared<int>(0);
};

inline plat::GameObject* BuildEndingMachine(plat::Builder& b) {
  plat::GameObject* root = b.root("S900", {1920, 1080});
  EndingMachine* machine = b.add<EndingMachine>(root);
  plat::GameObject* numbers = b.child(root, "numbers", {0, -480, 0}, {1920, 100});
  UINumber* ui = b.add<UINumber>(numbers);
  ui->textCredits = plat::ui::text(b, numbers, "Credits", {600, 0, 400, 80}, "0", 40);
  machine->uiNumber = ui;
  return root;
}

inline void RegisterForJoinTests(plat::Registries& r) {
  RegisterGui(r);
  RegisterDoubleUp(r);
  RegisterDoubleUpJoin(r);
  r.templates.add("Prefab/900", &BuildEndingMachine);
}

inline const char* kOfferSounds[] = {"bgm_freespin_result", "se_roll_unfold",     "se_freespin_win",
                                     "se_select_doubleup",  "doubleup_coin_stop", "se_roll_fold"};
inline const char* kQuizSounds[] = {"se_doubleup_start_end", "se_doubleup_15sec", "se_doubleup_yes",
                                    "se_doubleup_no",        "se_doubleup_win",   "se_doubleup_lose"};

class JoinFixture : public core_test::CoreFixture {
 protected:
  JoinFixture() { Boot(); }

  // (Re)starts the game; `questionTable` replaces the test question table when given.
  void Boot(const std::string* questionTable = nullptr) {
    writeResource("Json/Cheat_Info.json", R"([{"SI":900,"F":0,"B":1,"J":1}])");
    writeResource("Json/DoubleUp.json", questionTable ? *questionTable : DefaultTable());
    writeResource("Sounds/900/clips.json", Manifest(kOfferSounds));
    writeResource("Sounds/local/clips.json", Manifest(kQuizSounds));
    plat::EngineConfig cfg = config();
    auto source = std::make_unique<plat::ScriptedSource>(plat::ScriptedSource::Fallback::Seeded, 5);
    random = source.get();
    cfg.random = std::move(source);
    cfg.registerGame = &RegisterForJoinTests;
    restart(std::move(cfg));
    engine().LoadScene(kLobbyScene);
    step();
    gui = GUIManager::Instance();
    sound = SoundManager::Instance();
    sound->IsEffectOn = true;
    me().SlotIndex = kMachine;
    me().Chip = 10'000;
    log.clear();  // start-up lines of other managers are not this game's
  }

  // Eight questions: "yes k" is answered yes, "no k" no.
  static std::string DefaultTable() {
    std::string t = "[";
    for (int i = 0; i < 8; ++i)
      t += fmt::format(R"({}{{"Q":"{} {}","A":{}}})", i ? "," : "", i % 2 ? "no" : "yes", i, i % 2);
    return t + "]";
  }

  template <size_t N>
  static std::string Manifest(const char* const (&names)[N]) {
    std::string m = "[";
    for (size_t i = 0; i < N; ++i)
      m += fmt::format(R"({}{{"name":"{}","length":20,"kind":"loop"}})", i ? "," : "", names[i]);
    return m + "]";
  }

  MyInfo& me() { return *DataManager::Instance()->myInfo; }
  uint64_t savedChips() { return me().GetLocalData().LocalChip; }

  // Enters the machine and waits out the loading screen; its credits show the chips.
  EndingMachine* EnterMachine() {
    gui->CreateSlot(kMachine);
    EXPECT_TRUE(engine().RunUntil([&] { return gui->IsInGame(); }, 10.0f));
    auto* machine = dynamic_cast<EndingMachine*>(gui->CurrentSlot());
    if (machine) machine->uiNumber->Set(DataManager::Instance()->slotInfo.get(), &me());
    return machine;
  }

  // True while an effect channel plays the clip.
  bool Playing(std::string_view clip) const {
    for (const auto& ref : sound->Channels())
      if (const plat::AudioSource* c = ref.get(); c && c->isPlaying() && c->clip && c->clip->name == clip) return true;
    return false;
  }

  static std::string Text(const plat::Ref<plat::Text>& t) { return t ? t->text : std::string("<none>"); }

  GUIManager* gui = nullptr;
  SoundManager* sound = nullptr;
  plat::ScriptedSource* random = nullptr;
};

}  // namespace double_up_join_test
