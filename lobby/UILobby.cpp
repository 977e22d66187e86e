/*
 * Runs the lobby screen: its bonus countdowns, machine tiles, scrolling background and buttons.
 * Each time it is enabled, Refresh settles an unfinished spin, shows notices and works both
 * countdowns out again from the stored claim times; Update then counts them down. Whether a bonus
 * is ready is kept twice, as a flag in the player record that the button handlers test and as a
 * check flag here that keeps Update counting. SetTimeBonusReady and SetWheelAvailable change both
 * together, so changes should go through them.
 */
#include "lobby/UILobby.h"

#include <any>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/SoundManager.h"
#include "core/Util.h"
#include "core/ads/AdsManager.h"
#include "engine/machine/MachineMaths.h"
#include "lobby/SmallPopups.h"
#include "lobby/UIMyInfo.h"
#include "lobby/UISlot.h"
#include "plat/application.h"
#include "plat/clock.h"
#include "plat/engine.h"
#include "plat/log.h"
#include "plat/template.h"
#include "plat/time.h"

namespace {

constexpr const char* kReady = "button_None_newUi";
constexpr const char* kWaiting = "button_disable_newUi";
constexpr const char* kWheelIdle = "bonus_wheel_idle";
constexpr const char* kWheelClaimed = "bonus_wheel_disabled";

void LobbyButtonSound() { SoundManager::Instance()->PlayLocal("se_lobbybutton", false); }

void SetShown(const plat::Ref<plat::GameObject>& obj, bool on) {
  if (plat::GameObject* go = obj.get()) go->SetActive(on);
}
void SetShown(const plat::Ref<plat::Text>& text, bool on) {
  if (plat::Text* t = text.get()) t->gameObject().SetActive(on);
}

// "{0}:{1:00}" of whole minutes and seconds; a last frame overshooting 0 shows 0:00.
std::string MinutesSeconds(float t, const char* form) {
  // Fractions are cut off, so 125.9 seconds reads as 2 minutes and 5 seconds.
  const int whole = t > 0 ? static_cast<int>(t) : 0;
  return fmt::format(fmt::runtime(form), whole / 60, whole % 60);
}

}  // namespace

UILobby::UILobby() {
  // The static local registers the reset once, however many lobbies are constructed; the newest
  // one becomes the instance.
  static const bool reset = plat::RegisterStaticReset([] { instance_.reset(); });
  (void)reset;
  instance_ = this;
}

void UILobby::Awake() {
  // The first ChangeScroll measures its movement from this starting position.
  if (tfContent) tfContent_x = tfContent->localPosition.x;
}

void UILobby::OnEnable() { Refresh(); }

void UILobby::Refresh() {
  MyInfo* me = DataManager::Player();
  if (!me) {
    plat::Log::Error("UILobby.OnEnable():: no player record; the lobby is not refreshed");
    return;
  }
  // A spin the last run (or a machine left in its middle) did not finish is settled first.
  GUIManager* gui = GUIManager::Existing();
  // The flag passed is true when no machine is open. Settling comes before the bar is filled, so
  // the bar shows the record as the settlement left it.
  const std::optional<SettledSpin> settled = SettleInterruptedSpin(!gui || !gui->CurrentSlot());
  if (settled && !settled->notice.empty()) ShowNotice(settled->notice);
  // A machine that refused its data and sent the player back says so here.
  if (const std::string notice = gui ? gui->TakeLobbyNotice() : std::string(); !notice.empty())
    ShowNotice(notice, "MACHINE CLOSED");
  if (UIMyInfo* bar = ui_myInfo.get()) bar->SetMyInfo();
  SoundManager* sound = SoundManager::Instance();
  sound->StopBGM();
  sound->PlayLocalBGM("bgm_lobby", true);

  const int64_t now = Util::GetUnixEpochTime();
  // Worked out from the stored claim time, so time spent in a machine or outside the game counts
  // towards the wait.
  const int64_t remaining = Util::CooldownRemaining(me->time_bonus_last_time, now, kTimeBonusSeconds);
  time_bonus_timer = static_cast<float>(remaining);
  SetTimeBonusReady(remaining <= 0);

  next_day_time = SecondsToNextUtcDay(now);
  // What counts is the UTC date and not 24 hours: a claim at 23:59 UTC frees the wheel again one
  // minute later.
  SetWheelAvailable(me->LastWheelBonusTime().Date() != plat::DateTimeUtc::FromUnixSeconds(now).Date());
  RefreshTiles();
}

void UILobby::ShowNotice(const std::string& text, const std::string& title) {
  // Logged first, because the popup may not open. When two notices come in a row and the first
  // one's popup is up, the second is found only in the log.
  plat::Log::Info(fmt::format("UILobby.ShowNotice():: {}", text));
  // Shown unless another popup is up (opening one would close it).
  GUIManager* gui = GUIManager::Existing();
  if (gui && !gui->IsPopup())
    if (auto* popup = dynamic_cast<InterruptedGamePopup*>(gui->CreatePopup("Interrupted_Game_Popup"))) {
      if (!title.empty()) popup->SetTitle(title);
      popup->SetMessage(text);
    }
}

// Only redraws the bar and the tiles; unlike Refresh it settles no spin and leaves the music and
// countdowns alone.
void UILobby::ShowPlayerRecord() {
  if (UIMyInfo* bar = ui_myInfo.get()) bar->SetMyInfo();
  RefreshTiles();
}

// Tiles are matched to the catalogue by child order: child i shows entry i. A missing tile is
// logged and skipped, so the others are still refreshed.
void UILobby::RefreshTiles() {
  const SlotList* list = DataManager::Instance()->slotList.get();
  plat::Transform* content = tfContent.get();
  if (!list || !content) return;
  for (int i = 0; i < list->Count(); ++i) {
    plat::Transform* child = i < content->childCount() ? content->GetChild(i) : nullptr;
    UISlot* tile = child ? child->gameObject().GetComponent<UISlot>() : nullptr;
    if (!tile) {
      plat::Log::Error(
          fmt::format("UILobby.OnEnable():: no tile for catalogue entry {} under '{}'", i, content->name()));
      continue;
    }
    tile->Set(list->slotInfo_list[static_cast<size_t>(i)]);
  }
}

// Does not set the timer. A caller passing false has to give time_bonus_timer its seconds before
// the next Update, which would otherwise find it used up and make the bonus ready again.
void UILobby::SetTimeBonusReady(bool ready) {
  if (MyInfo* me = DataManager::Player()) me->time_bonus = ready;
  time_bonus_check = !ready;
  PlayState(time_bonus_ani.get(), ready ? kReady : kWaiting);
  SetShown(time_bonus_text2, !ready);
  SetShown(time_bonus_obj2, ready);
}

float UILobby::SecondsToNextUtcDay(int64_t now) {
  const plat::DateTimeUtc today = plat::DateTimeUtc::FromUnixSeconds(now);
  // At 22:30:15 this is 86400 - 79200 - 1800 - 15 = 5385 seconds. Midnight itself gives the full
  // 86400, so the result is never 0.
  return static_cast<float>(86'400 - 3'600 * today.Hour() - 60 * today.Minute() - today.Second());
}

void UILobby::BookWheelClaim() {
  // Update does not count next_day_time down while the wheel is available, so the old value may be
  // stale and is worked out afresh.
  next_day_time = SecondsToNextUtcDay(Util::GetUnixEpochTime());
  SetWheelAvailable(false);
  if (UIMyInfo* bar = ui_myInfo.get()) bar->SetMyInfo();
}

void UILobby::SetWheelAvailable(bool available) {
  PlayState(time_wheel_bonus_ani.get(), available ? kWheelIdle : kWheelClaimed);
  if (MyInfo* me = DataManager::Player()) me->wheel_bonus = available;
  time_wheel_check = !available;
}

void UILobby::Update() {
  const float dt = plat::Time::deltaTime();
  if (time_bonus_check) {
    // The frame that passes zero still shows 0:00; the bonus becomes ready on the frame after it.
    if (time_bonus_timer > 0) {
      time_bonus_timer -= dt;
      if (time_bonus_text) time_bonus_text->text = MinutesSeconds(time_bonus_timer, "{}:{:02}");
      if (time_bonus_text2) time_bonus_text2->text = MinutesSeconds(time_bonus_timer, "{}M{:02}S");
    } else {
      SetTimeBonusReady(true);
    }
  }
  if (time_wheel_check) {
    if (next_day_time <= 0) {
      SetWheelAvailable(true);
    } else {
      next_day_time -= dt;
      const float t = next_day_time;
      if (plat::Text* text = time_wheel_bonus_text.get()) {
        // 5385 seconds reads "1H:29M:45S". Exactly 3600 falls to the short form and reads "60:00".
        if (t > 3'600) {
          const float r = std::fmod(t, 3'600.0f);
          const int hours = static_cast<int>(t) / 3'600;
          const int rest = static_cast<int>(r);
          text->text = fmt::format("{}H:{:02}M:{:02}S", hours, rest / 60, rest % 60);
        } else {
          text->text = MinutesSeconds(t, "{}:{:02}");
        }
      }
    }
  }
}

void UILobby::ChangeScroll(plat::Vec2 value) {
  (void)value;
  plat::Transform* content = tfContent.get();
  if (!content) return;
  const float x = content->localPosition.x;
  // The layers follow the change in the content's distance from 0: moving from -100 to -160 gives
  // 60, and each layer shifts by its own share of that. The position is remembered at once, so the
  // next call measures only the new movement.
  const float d = std::fabs(x) - std::fabs(tfContent_x);
  tfContent_x = x;
  // The background's height is set to 0, while the building layers keep theirs.
  if (plat::Transform* bg = tf_move_bg.get()) bg->localPosition = {bg->localPosition.x + kParallaxBg * d, 0, 0};
  for (size_t k = 0; k < 3 && k < arr_tf_move_building.size(); ++k) {
    plat::Transform* layer = arr_tf_move_building[k].get();
    if (!layer) continue;
    layer->localPosition = {layer->localPosition.x + kParallaxBuildings[k] * d, layer->localPosition.y, 0};
  }
}

// Adds one tile per entry in catalogue order, the order RefreshTiles relies on. Nothing is cleared
// first, so a second call would append a second set.
void UILobby::CreateSlotList() {
  const SlotList* list = DataManager::Instance()->slotList.get();
  plat::Transform* content = tfContent.get();
  if (!list || !content || !clone_slot) {
    plat::Log::Error("UILobby.CreateSlotList():: needs the catalogue, tfContent and clone_slot");
    return;
  }
  for (const SlotListInfo& info : list->slotInfo_list) {
    plat::GameObject* tile = plat::Instantiate(clone_slot.get(), content);
    if (!tile) return;
    tile->transform().localScale = {1, 1, 1};
    if (UISlot* slot = tile->GetComponent<UISlot>()) slot->Set(info);
  }
  // The row is made as wide as all its tiles plus the margin, so the scroll range follows the
  // catalogue's length.
  content->sizeDelta = {static_cast<float>(list->Count()) * kTileWidth + kTileMargin, kRowHeight};
}

// ---- buttons ----

void UILobby::PlayState(plat::Animator* animator, std::string_view state) {
  // Without a controller (art not registered) the button keeps its look; the state is still kept.
  if (animator && animator->controller) animator->Play(state);
}

void UILobby::OpenPopup(std::string_view name) { GUIManager::Instance()->CreatePopup(name); }

void UILobby::OnClickShopButton() {
  LobbyButtonSound();
  OpenPopup("Shop_popup");
}

void UILobby::OnClickBonusWheelButton() {
  MyInfo* me = DataManager::Player();
  // Until the next UTC day frees the wheel, a press does nothing and makes no sound.
  if (!me || !me->wheel_bonus) return;
  LobbyButtonSound();
  if (CustomPopup* popup = GUIManager::Instance()->CreatePopup("BonusWheel")) popup->Init(std::vector<std::any>{});
}

void UILobby::OnClickOption() {
  LobbyButtonSound();
  OpenPopup("GameOption");
}

void UILobby::OnClickMisstionButton() {
  LobbyButtonSound();
  OpenPopup("Mission_popup");
}

void UILobby::OnClickProfileButton() {
  LobbyButtonSound();
  OpenPopup("Profile_popup");
}

void UILobby::OnClickFriendsButton() {
  LobbyButtonSound();
  OpenPopup("Friends_popup");
}

void UILobby::OnClickInBoxButton() {
  LobbyButtonSound();
  OpenPopup("Inbox_popup");
}

void UILobby::OnClickDummyPopup(std::string str) {
  LobbyButtonSound();
  if (CustomPopup* popup = GUIManager::Instance()->CreatePopup("Dummy_Popup"))
    popup->Init(std::vector<std::any>{std::any(std::move(str))});
}

void UILobby::OnClickFacebookLogin() {
  MyInfo* me = DataManager::Player();
  if (!me) return;
  const auto& id = me->FaceBookID();
  // A player who already has a login ID is not offered the login again.
  if (id && !id->empty()) return;
  LobbyButtonSound();
  OpenPopup("Facebook_LogIn_Popup");
}

void UILobby::OnClickAds() { LobbyButtonSound(); }

void UILobby::OnClickUserInfoReset() {
  if (!plat::Application::developerMode()) return;
  LobbyButtonSound();
  MyInfo* me = DataManager::Player();
  if (!me) return;
  me->InfoReset();
  // The bar shows the new record, not the chips of the old one.
  if (UIMyInfo* bar = ui_myInfo.get()) bar->SetMyInfo();
}

void UILobby::OnClickDoubleUp() {
  if (!plat::Application::developerMode()) return;
  LobbyButtonSound();
  GUIManager* gui = GUIManager::Instance();
  // The panel is shown before its game is asked for, and hidden again if there is none, so that no
  // empty panel stays over the lobby.
  gui->ShowDoubleUp();
  IDoubleUpStarter* game = gui->DoubleUpGame();
  if (!game) {
    plat::Log::Error("UILobby.OnClickDoubleUp():: the double-up panel has no game");
    gui->HideDoubleUp();
    return;
  }
  // The game refuses a stake above the balance and closes its panel again. The bar shows the
  // balance without the stake now and whatever the game left when it ends.
  game->StartDoubleUp(kDoubleUpStake, plat::Bind(this, [this] {
                        if (UIMyInfo* bar = ui_myInfo.get()) bar->SetMyInfo();
                      }));
  if (UIMyInfo* bar = ui_myInfo.get()) bar->SetMyInfo();
}

void UILobby::OnClickTestButton() {}

void UILobby::OnClickTimeBonus() {
  // Sounds on every press, even when the bonus is not ready.
  SoundManager::Instance()->Play("se_button", false);
  MyInfo* me = DataManager::Player();
  if (!me || !me->time_bonus) return;
  // Nothing is granted here; the wait restarts and the bonus popup opens only when
  // OnTimeBonusWatched is called.
  AdsManager::Instance()->ShowRewardedAd(plat::Bind(this, &UILobby::OnTimeBonusWatched), false);
}

void UILobby::OnTimeBonusWatched() {
  MyInfo* me = DataManager::Player();
  // One reward per ready period, even if two views were asked for before the first ended.
  if (!me || !me->time_bonus) return;
  time_bonus_timer = static_cast<float>(kTimeBonusSeconds);
  // Clears me->time_bonus, which is what makes a second callback return at the check above.
  SetTimeBonusReady(false);
  const int64_t now = Util::GetUnixEpochTime();
  // The same moment goes into the saved data and the record in memory, so the next Refresh
  // measures the wait from this claim.
  DataManager::Instance()->SetKeyData("timebonus", plat::Json(now));
  me->time_bonus_last_time = now;
  // The amount is handed to the popup and not added to the balance here. std::any keeps the exact
  // type, so the popup has to read it back as the type of kTimeBonusChips.
  if (CustomPopup* popup = GUIManager::Instance()->CreatePopup("AD_Bonus_Popup"))
    popup->Init(std::vector<std::any>{std::any(kTimeBonusChips)});
}
