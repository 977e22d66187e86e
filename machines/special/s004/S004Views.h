#pragma once
// The win panel and the live pay table panel of machine 004.
//
// The win panel (S004UIInformation) shows the spin's win, counting it up, and per pay line a
// pay-info object whose child 0 is a text reading "x" and the line's dividend.
//
// The live pay table panel (S004PayTableDisPlay) shows what S004LivePayTable decides: one entry
// per listed symbol (its pictures, its pay texts for one to four of it and a grey-out overlay),
// and the multiplier displays of the bonus games.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "S004LivePayTable.h"
#include "SpecialViews.h"
#include "plat/anim.h"
#include "plat/object.h"
#include "plat/render.h"
#include "plat/transform.h"
#include "plat/ui.h"

class S004UIInformation : public SpecialUIInformation {
 public:
  plat::Ref<plat::Animation> win_ani;
  std::vector<plat::Ref<plat::GameObject>> arr_pay_info;

  // Line `line`'s pay info shown, its text yellow "x<dividend>"; nothing for a dividend of 9999.
  void ShowPayInfo(int line, float dividend);
  // Line `line`'s text yellow, every other line's white; nothing is shown or hidden.
  void ShowOnePayInfo(int line);
  void AllHidePayInfo();
  void InitFreeGames() override;
  plat::Routine UpdateSpinWin() override;

 protected:
  void Awake() override;

 private:
  plat::Text* InfoText(int line) const;
};

class S004PayTableDisPlay : public plat::Component {
 public:
  // The picture of symbol s at index s (0 to 10; 10 is any of 7, 8 and 9).
  std::vector<const plat::Sprite*> arr_symbol_sprites;
  // The displays of the fixed combinations that begin with 9 and with 0, in the order of
  // s004::kSpecialNines and s004::kSpecialZeros.
  std::vector<plat::Ref<plat::GameObject>> special_symbol_9;
  std::vector<plat::Ref<plat::GameObject>> special_symbol_0;
  plat::Ref<plat::GameObject> active_paytable_obj;
  // Per entry: the pictures (child c for the count c + 1), the texts, the grey-out overlay.
  std::vector<plat::Ref<plat::Transform>> arr_active_paytable_symbol;
  std::vector<plat::Ref<plat::Transform>> arr_active_paytable_text;
  std::vector<plat::Ref<plat::GameObject>> arr_active_paytable_disable;
  // The multiplier displays, 0 to 5 (5: no bonus).
  std::vector<plat::Ref<plat::GameObject>> arr_multi_display;
  plat::Ref<plat::GameObject> paytable_disable_obj;
  int multi_index = 0;
  std::vector<int> active_paytable_symbol_index_list;

  // Shows `table`'s entries from `first` on (those listed after the last reel stopped) and the
  // grey-out of every entry, with the pays of the engine's pay-table dictionary.
  void Show(const s004::LivePayTable& table, size_t first, const std::map<std::string, int>& pays);
  // Entries whose pictures are active minus those whose grey-out is active.
  int ActivePayTableCount() const;
  void AllHideActivePayTable();
  void SetActivePaytable(bool active);
  void SetDisableObj(bool active);
  // Each special combination's display shown while a played line (`lines` of them) can still
  // show it after reels 0 to `reelIndex`, hidden otherwise.
  void ShowSpecialPayTable(const s004::Window& grid, int lines, int reelIndex);
  void AllHideSpecialPayTable();
  // Switches the multiplier display to the one for `multi`.
  void ChangeMultiPayTable(int multi);
  int GetMultiIndex() const { return multi_index; }

 private:
  void Fill(size_t k, const s004::LivePayTable::Entry& entry, const std::map<std::string, int>& pays);
};
