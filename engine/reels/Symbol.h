#pragma once
// One symbol cell on a reel: one picture per mapped symbol (in symbol-map order), one shown at a
// time, and a display state that plays a short clip on the shown picture.
#include <string_view>
#include <vector>

#include "plat/math.h"
#include "plat/object.h"

class Symbol : public plat::Component {
 public:
  enum class States : int { Base = 0, Spin = 1, PreWin = 2, On = 3, Off = 4, Win = 5, Hold = 6, Etc = 7 };

  // One child picture per client symbol index; set in the template.
  std::vector<plat::Ref<plat::GameObject>> arrGoSymbols;
  int Index = -1;     // the server symbol index shown (-1: blank, nothing shown)
  int stopIndex = 0;  // where the cell lands: a slot after a stop, or a strip position
  States state = States::Base;

  // Places the cell under `parent` at pos and shows the symbol. Named "Symbol<count + 1>".
  virtual void Init(int count, int index, int stopIndexValue, plat::Vec2 pos, plat::Transform* parent);
  virtual void SetSymbol(int index, int stopIndexValue);
  // Stores the state and plays its clip; nothing when the state is unchanged.
  virtual void ChangeState(States newState);

  States GetState() const { return state; }
  bool Equals(States s) const { return state == s; }
  bool Equals(int symbolIndex) const { return Index == symbolIndex; }
  bool IsWinSymbol() const { return state == States::On || state == States::Win; }
  static int GetClientSymbolIndex(int serverSymbolIndex);

  // The picture shown now, or nullptr.
  plat::GameObject* ShownPicture() const;
  // Clip names of the display states that have one ("" for the others).
  static std::string_view ClipName(States s);

 protected:
  void Awake() override;

 private:
  int shownClient_ = -1;
};
