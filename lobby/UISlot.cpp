/*
 * Fills a lobby tile and animates its jackpot text. Set applies the lock marks, then picks the
 * text's source: a meter registered for the machine is read once per Set, otherwise a ticker
 * starts that Update advances frame by frame. Meters live in one map shared by the tiles, so a
 * machine has to register before its tile is set.
 */
#include "lobby/UISlot.h"

#include <map>

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/SoundManager.h"
#include "core/Util.h"
#include "plat/engine.h"
#include "plat/random.h"
#include "plat/time.h"

namespace {

std::map<int, UISlot::JackpotMeter>& Meters() {
  static std::map<int, UISlot::JackpotMeter> meters;
  static const bool registered = plat::RegisterStaticReset([] { meters.clear(); });
  (void)registered;
  return meters;
}

}  // namespace

void UISlot::RegisterJackpotMeter(int machine, JackpotMeter meter) {
  Meters().insert_or_assign(machine, std::move(meter));
}

void UISlot::Set(const SlotListInfo& info) {
  // Level 0 is used while there is no player record, and the lock rule then decides from that.
  const int32_t level =
      DataManager::HasInstance() && DataManager::Instance()->myInfo ? DataManager::Instance()->myInfo->Level : 0;
  const bool locked = info.IsLocked(level);
  for (const char* mark : {"chain", "locked_icon"}) {
    if (plat::Transform* t = transform().Find(mark)) t->gameObject().SetActive(locked);
  }
  // An empty function counts as no meter, and the tile falls through to the ticker.
  if (const auto meter = Meters().find(info.slot_index); meter != Meters().end() && meter->second) {
    is_jackpot_show = false;
    if (plat::Text* text = jackpot_txt.get()) text->text = JackpotText(meter->second());
    return;
  }
  // The ticker starts once and keeps its value across lobby visits.
  if (!is_jackpot_show && start_jackpot_chip == 0) StartJackoptShow();
}

void UISlot::StartJackoptShow() {
  if (!jackpot_txt) {
    is_jackpot_show = false;
    return;
  }
  is_jackpot_show = true;
  timer = 0;
  duration = kJackpotSeconds;
  start_jackpot_chip = static_cast<uint64_t>(plat::Random::Range(100'000'000, 150'000'000));
}

std::string UISlot::JackpotText(uint64_t chips) {
  return Util::ShortFormatNumber(chips, kJackpotLength, false, true, true);
}

void UISlot::Update() {
  if (!is_jackpot_show) return;
  plat::Text* text = jackpot_txt.get();
  if (!text) {
    is_jackpot_show = false;
    return;
  }
  timer += plat::Time::deltaTime();
  if (timer < duration) {
    // Linear over the duration: at 3,600 of 14,400 seconds the climb is 250,000,000,000, added to
    // the start value.
    const float climb = timer * 1e12f / duration;
    text->text = JackpotText(start_jackpot_chip + static_cast<uint64_t>(climb));
  } else {
    // The start value stays nonzero, so Set does not start the ticker again and the text keeps the
    // end amount.
    is_jackpot_show = false;
    text->text = JackpotText(kJackpotEnd);
    timer = 0;
  }
}

void UISlot::OnClickSlot() {
  if (slot_index == -1) return;
  SoundManager* sound = SoundManager::Instance();
  // Clearing stops every effect, so the click sound is played after it, not before.
  sound->Clear();
  sound->PlayLocal("se_lobbybutton", false);
  GUIManager::Instance()->ShowDeepLobby(slot_index);
}
