/*
 * Finds the pieces of one player card and writes its texts, picture and animator state. Start
 * resolves the references, then adds the simulator and hands it the card; from there
 * SocialUserInfoState drives everything through ShowEvent, SetUserInfo, SetCoin and SetEmpty. Each
 * of these skips a piece that was not found, so an incomplete card still runs.
 */
#include "engine/players/UITablePlayer.h"

#include <fmt/format.h>

#include "core/Util.h"
#include "engine/players/TablePlayerState.h"
#include "plat/log.h"
#include "plat/random.h"

std::string_view UISocialUserInfo::StateOf(EventType type) {
  switch (type) {
    case EventType::None:
    case EventType::Normal:
      return "profile_On";
    case EventType::Intro:
      return "profile_appear";
    case EventType::BigWin:
      return "profile_bigwin";
    case EventType::MegaWin:
      return "profile_megawin";
    case EventType::SuperWin:
      return "profile_superwin";
    case EventType::Free:
      return "profile_Freegame";
    case EventType::Bonus:
      return "profile_megawin";  // a bonus has no state of its own
    case EventType::DoubleUp:
      return "profile_doubleUP";
    case EventType::Jackpot:
      return "profile_Jackpotwin";
  }
  // Reached only by a value outside the enumeration; ShowEvent takes the empty name as nothing to
  // play.
  return {};
}

void UISocialUserInfo::Start() {
  plat::Transform& me = transform();
  // A missing object and an object without a text end the same way: one logged error and a null
  // reference, and setup goes on.
  auto text = [&](std::string_view path) -> plat::Text* {
    plat::Transform* t = me.Find(path);
    plat::Text* txt = t ? t->gameObject().GetComponent<plat::Text>() : nullptr;
    if (!txt)
      plat::Log::Error(fmt::format("UISocialUserInfo.Start():: '{}' has no text at '{}'", gameObject().name, path));
    return txt;
  };
  name_txt = text(kNamePath);
  coin_txt = text(kBalancePath);
  level_txt = text(kLevelPath);
  plat::Transform* face = me.Find(kFacePath);
  face_img = face ? face->gameObject().GetComponent<plat::Image>() : nullptr;
  if (!face_img.get())
    plat::Log::Error(
        fmt::format("UISocialUserInfo.Start():: '{}' has no picture at '{}'", gameObject().name, kFacePath));
  ani = gameObject().GetComponent<plat::Animator>();
  SocialUserInfoState* state = gameObject().AddComponent<SocialUserInfoState>();
  infoState = state;
  // Has to come last: Set calls back into the card at once, and a reference not yet resolved would
  // be skipped, leaving that piece blank.
  if (state) state->Set(this);
}

void UISocialUserInfo::SetText(const plat::Ref<plat::Text>& t, std::string s) {
  if (plat::Text* txt = t.get()) txt->text = std::move(s);
}

void UISocialUserInfo::SetUserInfo(const plat::Sprite* sprite, const std::string& name, uint64_t coin) {
  if (plat::Image* img = face_img.get()) {
    // The seat may have been empty before, with its frame switched off by SetEmpty.
    if (plat::Transform* frame = img->transform().parent()) frame->gameObject().SetActive(true);
    img->sprite = sprite;
  }
  SetText(name_txt, name);
  SetText(level_txt, std::to_string(plat::Random::Range(5, 60)));
  SetCoin(coin);
}

void UISocialUserInfo::SetCoin(uint64_t coin) {
  SetText(coin_txt, Util::Long_ShortFormatNumber(coin, 7, false, true, true));
}

void UISocialUserInfo::SetEmpty() {
  // Only the frame is hidden; the image keeps its old sprite until the next SetUserInfo.
  if (plat::Image* img = face_img.get())
    if (plat::Transform* frame = img->transform().parent()) frame->gameObject().SetActive(false);
  SetText(name_txt, {});
  SetText(coin_txt, {});
  SetText(level_txt, {});
}

void UISocialUserInfo::ShowEvent(EventType type) {
  const std::string_view state = StateOf(type);
  if (state.empty()) return;
  // None and Normal play the same state, so this call is the whole difference between them.
  if (type == EventType::None) SetEmpty();
  if (plat::Animator* a = ani.get()) a->Play(state);
}
