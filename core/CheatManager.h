#pragma once
// The developer's test panel over a running machine: buttons that arm the machine controller's
// test outcomes (a big, mega or super win; free games, the bonus game or a jackpot). Which game
// buttons a machine offers comes from "Json/Cheat_Info".
#include <array>
#include <map>
#include <string>
#include <string_view>

#include "core/MonoSingleton.h"
#include "core/SlotTypes.h"
#include "plat/ui.h"

class IMachine;

class CheatManager : public MonoSingleton<CheatManager> {
 public:
  static constexpr std::string_view kTable = "Json/Cheat_Info";

  struct SlotCheatData {
    bool free_game = false;
    bool bonus_game = false;
    bool jackpot = false;
    void log() const;
  };

  // Big win, mega win, super win.
  std::array<plat::Ref<plat::Button>, 3> arr_cheat_win_btn;
  // Free games, bonus game, jackpot.
  std::array<plat::Ref<plat::Button>, 3> arr_cheat_game_btn;
  plat::Ref<plat::GameObject> cheat_panel_obj;
  std::map<int, SlotCheatData> dic_slot_cheat_data;

  void Init() override;
  // Parses the table text into dic_slot_cheat_data. On a malformed table nothing is kept and
  // `error` names the resource and the field.
  bool LoadTable(std::string_view text, std::string* error = nullptr);
  // Shows the panel over the open machine: its game buttons as the table gives them, the three
  // win tiers always, greyed where the machine cannot land them.
  void Show(int slotindex);
  // Whether `forced`, in the spin journal's words, is an outcome the panel arms: "win:<win type>"
  // of a big, mega or super win, "free", "bonus" or "jackpot" (each machine's controller arms the
  // game outcomes; the table only picks the buttons shown).
  static bool Offers(std::string_view forced);
  // Arms the win of `winType` on the open machine, unless the machine cannot land that tier (its
  // button is greyed then).
  void OnClickWinCheat(WinType winType);
  void OnClickFreeGameCheat();
  void OnClickBonusGameCheat();
  void OnClickJackpotGameCheat();
  // Closes the panel (after a choice, and when its machine is left).
  void HidePanel();

 private:
  // The open machine's controller, or nullptr in the lobby.
  static IMachine* OpenSlot();
};
