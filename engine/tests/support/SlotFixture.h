#pragma once
// A running game core (data manager, sound manager) over test resources with the sound clips the
// slot screen and the controller play, and the test machine registered. Effects are recorded by
// the clip names the effect channels play, in the order they were started.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "core/SoundManager.h"
#include "core/tests/core_fixture.h"
#include "core/SlotInfo.h"
#include "plat/audio.h"
#include "support/TestMachine.h"

namespace slot_test {

class SlotFixture : public core_test::CoreFixture {
 protected:
  using RegisterFn = void (*)(plat::Registries&);
  // `developer`: the developer setting (the machine's test panel works).
  explicit SlotFixture(float frameSeconds = 1.0f / 64.0f, RegisterFn registerGame = &test_machine::RegisterTestMachine,
                       bool developer = false) {
    // The bet steps come from the shared folder only, the button and count sounds from the
    // machine's own: a sound asked from the wrong folder plays nothing.
    std::string local = "[";
    for (int i = 0; i < 10; ++i)
      local += fmt::format(R"({}{{"name":"se_bet{}","length":0.2,"kind":"blip"}})", i ? "," : "", i);
    local += R"(,{"name":"se_chipcount","length":1,"kind":"tick"},{"name":"se_credits","length":0.6,"kind":"blip"}])";
    writeResource("Sounds/local/clips.json", local);
    writeResource("Sounds/900/clips.json", R"([{"name":"se_button","length":0.25,"kind":"blip"},)"
                                           R"({"name":"se_credit","length":1,"kind":"tick"}])");
    writeResource("Json/Cheat_Info.json", R"([{"SI":900,"F":1,"B":1,"J":1}])");
    plat::EngineConfig cfg = config();
    cfg.fixedDelta = frameSeconds;
    cfg.registerGame = registerGame;
    cfg.developer = developer;
    restart(std::move(cfg));
    TakeManagers();
    me->SlotIndex = test_machine::kNumber;
  }

  // The records of the running managers: after a restart, or once a loaded scene carries its own.
  void TakeManagers() {
    data = DataManager::Instance();
    sound = SoundManager::Instance();
    me = data->myInfo.get();
    info = data->slotInfo.get();
  }

  // Stops every effect; playing() then lists what starts from here on.
  void resetSounds() {
    sound->StopAll();
    mark_ = sound->ChannelIndex();
  }
  // Clip names playing on the effect channels since the last resetSounds, in the order started.
  std::vector<std::string> playing() const {
    std::vector<std::string> out;
    const auto& channels = sound->Channels();
    const size_t n = channels.size();
    for (size_t k = 0; k < n; ++k) {
      const plat::AudioSource* c = channels[(static_cast<size_t>(mark_) + k) % n].get();
      if (c && c->isPlaying() && c->clip) out.push_back(c->clip->name);
    }
    return out;
  }

  DataManager* data = nullptr;
  SoundManager* sound = nullptr;
  MyInfo* me = nullptr;
  SlotInfo* info = nullptr;

 private:
  int mark_ = 0;
};

}  // namespace slot_test
