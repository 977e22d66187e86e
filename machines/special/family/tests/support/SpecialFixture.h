#pragma once
// A special-rule machine entered from the lobby scene by GUIManager.CreateSlot, on a fixed frame
// of 1/64 s, with its sounds and tables copied from the game's resources and its result draws
// scripted (the fixture's `results`):
//
//   class S003Test : public special_test::SpecialFixture<S003, S003ReelMachine> {
//     S003Test() : SpecialFixture(&special_test::WithScene<RegisterS003>, 3, {"Json/Poker_SymbolWin_Info.json"}) {}
//   };
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "plat/log.h"
#include "support/LobbyMachineFixture.h"

namespace special_test {

// The lobby with its popups, then the machine's registration.
template <void (*Member)(plat::Registries&)>
void WithScene(plat::Registries& r) {
  slot_test::WithLobbyAndPopups<Member>(r);
}

template <class Controller, class Reels>
class SpecialFixture : public slot_test::LobbyMachineFixture<Controller, Reels> {
  using Base = slot_test::LobbyMachineFixture<Controller, Reels>;

 protected:
  static constexpr float kFrame = 1.0f / 64.0f;
  static constexpr uint64_t kChips = 10'000'000;

  // `tables`: the game's resources the machine reads besides its sounds. `open`: enter it now.
  SpecialFixture(typename Base::RegisterFn registerGame, int number, std::initializer_list<std::string> tables,
                 bool open = true)
      : Base(registerGame, kFrame), number_(number) {
    this->Copy(fmt::format("Sounds/{:03}/clips.json", number));
    for (const std::string& t : tables) this->Copy(t);
    this->WriteCatalogue(number, false);
    if (open) Open();
  }

  // The game started on the fixture's resources and the machine entered with `chips` chips.
  void Open(uint64_t chips = kChips) {
    this->Restart();
    this->EnterFromLobby(
        number_, [chips](MyInfo& me) { me.Chip = chips; }, 1);
  }

  void Seconds(float s) { this->engine().RunSeconds(s); }
  bool Until(const std::function<bool()>& pred, float seconds = 30.0f) {
    return this->engine().RunUntil(pred, seconds);
  }
  int64_t Spins() const { return this->data->spinLedger.SpinCount(); }
  // Errors the machine logged (the fixture's lobby boots without the title and the names table).
  int MachineErrors() const {
    int n = 0;
    for (const plat::LogEntry& e : this->log.entries())
      if (e.level == plat::LogLevel::Error && e.text.find("Social_Name_List") == std::string::npos &&
          e.text.find("Title_Slot") == std::string::npos)
        ++n;
    return n;
  }

 private:
  int number_;
};

}  // namespace special_test
