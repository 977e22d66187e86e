/*
 * Shows one of a cell's child pictures at a time and plays the state clips on it. SetSymbol turns
 * the server index into a picture index and keeps it in shownClient_, through which ShownPicture
 * finds the picture for Awake's counterpart checks and for ChangeState. Init places the cell and
 * then hands over to SetSymbol.
 */
#include "engine/reels/Symbol.h"

#include <fmt/format.h>

#include "engine/machine/Slot.h"
#include "core/SlotTypes.h"
#include "plat/anim.h"

void Symbol::Awake() {
  // Cells are usually built under an inactive reel machine, so this runs after Init has shown the
  // first symbol: that picture stays, every other one is hidden.
  for (size_t i = 0; i < arrGoSymbols.size(); ++i)
    if (plat::GameObject* go = arrGoSymbols[i].get()) go->SetActive(static_cast<int>(i) == shownClient_);
}

void Symbol::Init(int count, int index, int stopIndexValue, plat::Vec2 pos, plat::Transform* parent) {
  transform().SetParent(parent, false);
  transform().localScale = {1, 1, 1};
  transform().localPosition = {pos.x, pos.y, 0};
  gameObject().name = fmt::format("Symbol{}", count + 1);
  SetSymbol(index, stopIndexValue);
}

int Symbol::GetClientSymbolIndex(int serverSymbolIndex) { return Slot::GetClientSymbolIndex(serverSymbolIndex); }

plat::GameObject* Symbol::ShownPicture() const {
  if (shownClient_ < 0 || shownClient_ >= static_cast<int>(arrGoSymbols.size())) return nullptr;
  return arrGoSymbols[static_cast<size_t>(shownClient_)].get();
}

void Symbol::SetSymbol(int index, int stopIndexValue) {
  stopIndex = stopIndexValue;
  // The old picture goes off before shownClient_ is overwritten, since ShownPicture finds it
  // through that field.
  if (plat::GameObject* old = ShownPicture()) old->SetActive(false);
  shownClient_ = -1;
  Index = index;
  // A blank cell shows no picture.
  if (index == static_cast<int>(SymbolType::Blank)) return;
  // When the lookup fails or the picture does not exist, shownClient_ stays -1 while Index already
  // holds the requested symbol: the cell looks empty but still compares equal to that symbol.
  const int client = Slot::GetClientSymbolIndex(index);
  if (client < 0) return;  // logged by the lookup
  if (client >= static_cast<int>(arrGoSymbols.size())) {
    plat::Log::Error(fmt::format("Symbol.SetSymbol():: '{}' has no picture {} for symbol {} ({} pictures)",
                                 gameObject().name, client, index, arrGoSymbols.size()));
    return;
  }
  shownClient_ = client;
  if (plat::GameObject* go = ShownPicture()) go->SetActive(true);
}

std::string_view Symbol::ClipName(States s) {
  switch (s) {
    case States::Base:
      return "SymbolBase";
    case States::On:
      return "SymbolOn";
    case States::Off:
      return "SymbolOff";
    case States::Win:
      return "SymbolWin";
    default:
      return {};
  }
}

void Symbol::ChangeState(States newState) {
  if (newState == state) return;
  // Stored before the clip is looked up, so Spin, PreWin, Hold and Etc take effect without a clip,
  // as does a change on a cell with no picture.
  state = newState;
  const std::string_view clip = ClipName(newState);
  if (clip.empty()) return;
  plat::GameObject* picture = ShownPicture();
  if (!picture) return;
  if (plat::Animation* anim = picture->GetComponent<plat::Animation>()) anim->Play(clip);
}
