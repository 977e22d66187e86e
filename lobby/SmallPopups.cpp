/*
 * Runs the small dialogs: profile, options, social-login offer, leave confirmations and plain
 * messages. Nickname and switch edits stay in the widgets until a close handler copies them into
 * the player record and saves it, and only then is the popup destroyed. Widget references are
 * tested before use, so a template that lacks one just skips that step. Closing normally goes
 * through the GUI manager, except for a ReturnLobby that the manager did not open.
 */
#include "lobby/SmallPopups.h"

#include <algorithm>
#include <any>
#include <cstdint>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/SoundManager.h"
#include "core/Util.h"
#include "core/social/SocialManager.h"
#include "lobby/UIMyInfo.h"
#include "plat/application.h"
#include "plat/log.h"

namespace {

void ClosePopup() { GUIManager::Instance()->DestroyPopup(); }

// The confirmations' sound, from the machine's folder (the shared one while no machine is open).
void PopupSound() { SoundManager::Instance()->Play("se_popup", false); }

// An empty string counts as blank, because all_of is true for an empty range. Only spaces are
// tested, so a tab makes the text non-blank.
bool IsBlank(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; });
}

void SetText(const plat::Ref<plat::Text>& text, std::string s) {
  if (plat::Text* t = text.get()) t->text = std::move(s);
}

// An ID that is present but empty counts as not linked.
bool HasSocialId(const MyInfo& me) { return me.FaceBookID() && !me.FaceBookID()->empty(); }

}  // namespace

// ---- profile ----

void ProfilePopup::Start() { Init(std::nullopt); }

// Start calls this as well, so it may run more than once on the same popup; each run overwrites
// the widgets from the current record.
void ProfilePopup::Init(const PopupParams&) {
  myInfo = DataManager::Player();
  if (!myInfo) {
    plat::Log::Error("ProfilePopup.Init():: no player record to show");
    return;
  }
  const MyInfo& me = *myInfo;
  // Set before the toggle is switched on below. If that change is reported to OnClickToggle(1),
  // the index already matches and it returns, leaving the player's own picture in place instead of
  // the sprite at index 1.
  profile_sprite_index = 1;
  if (me.MyFace)
    if (plat::Image* img = user_img.get()) img->sprite = me.MyFace;
  if (arr_toggles.size() > 1)
    if (plat::Toggle* t = arr_toggles[1].get()) t->setIsOn(true);
  if (plat::InputField* field = nickName_text.get()) field->text = me.NickName().value_or(std::string());
  SetText(chip_text, Util::AddComma(me.Chip));
  if (plat::Image* fill = exp_img.get())
    // At the top level (MaxExp 0) the bar is full, as the lobby's top bar shows it.
    fill->setFillAmount(me.MaxExp == 0 ? 1.0f : static_cast<float>(me.Exp) / static_cast<float>(me.MaxExp));
  const SpinData& stats = me.GetSpinData();
  SetText(spin_count_text, Util::AddComma(stats.SpinCount));
  SetText(total_bet_text, Util::AddComma(stats.TotalBet));
  SetText(free_spin_count_text, Util::AddComma(stats.FreeSpinCount));
  SetText(bonus_spint_count_text, Util::AddComma(stats.BonusGameCount));
  SetText(normal_win_count_text, Util::AddComma(stats.WinCount));
  SetText(big_win_coin_text, Util::AddComma(stats.BigWin));
  SetText(mega_win_coin_text, Util::AddComma(stats.MegaBigWin));
  SetText(super_win_coin_text, Util::AddComma(stats.SuperBigWin));
}

void ProfilePopup::OnClickToggle(int index) {
  if (index < 0 || static_cast<size_t>(index) >= arr_toggles.size()) return;
  const plat::Toggle* toggle = arr_toggles[static_cast<size_t>(index)].get();
  // A toggle that is being switched off can report here too, so only the one now on counts. Going
  // from 1 to 2, the report for 1 stops here and the one for 2 changes the picture.
  if (!toggle || !toggle->isOn() || index == profile_sprite_index) return;
  if (static_cast<size_t>(index) < arr_profile_sprites.size())
    if (plat::Image* img = user_img.get()) img->sprite = arr_profile_sprites[static_cast<size_t>(index)];
  profile_sprite_index = index;
}

void ProfilePopup::OnClickEditNickNameButton() {
  if (plat::InputField* field = nickName_text.get()) field->ActivateInputField();
}

// Puts the stored name back when the edit ends blank. Any other text just stays in the field and
// is stored by OnClickClose.
void ProfilePopup::EditNickNameEnd(std::string str) {
  if (!IsBlank(str)) return;
  const MyInfo* me = DataManager::Player();
  if (plat::InputField* field = nickName_text.get(); field && me) field->text = me->NickName().value_or(std::string());
}

void ProfilePopup::OnClickClose() {
  MyInfo* me = DataManager::Player();
  const plat::InputField* field = nickName_text.get();
  if (me && field) {
    // This refers to the text inside the input field, so it has to be used before ClosePopup
    // below.
    const std::string& name = field->text;
    if (name.find(kTesterCode) != std::string::npos) {
      // The code unlocks the tester's level and chips; the stored name stays as it was.
      me->SetLevel(kTesterLevel);
      me->SetChips(kTesterChips);
      me->LocalCoinDataSave();
      if (UIMyInfo* bar = UIMyInfo::Existing()) bar->SetMyInfo();
    } else {
      // A name left blank (editing not ended) keeps the stored one.
      if (!IsBlank(name)) me->SetNickName(name);
      me->Save();
    }
  }
  ClosePopup();
}

// ---- options ----

void GameOption::OnEnable() { PopupSound(); }

void GameOption::Start() {
  myInfo = DataManager::Player();
  if (myInfo) {
    // Set without notifying, so that loading the stored state does not run the change handlers as
    // if the player had pressed the switch.
    if (plat::Toggle* t = music_toggle.get()) t->SetIsOnWithoutNotify(myInfo->IsMusic());
    if (plat::Toggle* t = sound_toggle.get()) t->SetIsOnWithoutNotify(myInfo->IsSFX());
  }
  if (plat::Toggle* t = push_toggle.get()) t->SetIsOnWithoutNotify(false);
  SetText(version_text, "v" + plat::Application::version());
}

// Takes effect at once in the sound manager; the player record follows when StoreSwitches runs on
// closing.
void GameOption::MusicValueChange(bool on) { SoundManager::Instance()->SetIsBgmOn(on); }

void GameOption::SoundValueChange(bool on) { SoundManager::Instance()->IsEffectOn = on; }

void GameOption::OnClickFaceBook() {
  const MyInfo* me = DataManager::Player();
  // An account that is already linked is left alone. The login below passes no callbacks, so
  // unlike FaceBookLogin this dialog does not go on to the bonus popup.
  if (!me || HasSocialId(*me)) return;
  SocialManager::Instance()->FBLogin(nullptr, nullptr);
}

void GameOption::OnClickServicesWeb() {
  plat::Application::OpenURL(std::string(kWebHost) + "/social/Terms_of_Services.html");
}

void GameOption::OnClickPrivacyPolicy() {
  plat::Application::OpenURL(std::string(kWebHost) + "/social/Privacy_Policy.html");
}

// Must run before the popup closes, since it reads the toggles themselves. A missing toggle leaves
// its stored setting unchanged.
void GameOption::StoreSwitches() {
  MyInfo* me = DataManager::Player();
  if (!me) return;
  if (const plat::Toggle* t = music_toggle.get()) me->SetIsMusic(t->isOn());
  if (const plat::Toggle* t = sound_toggle.get()) me->SetIsSFX(t->isOn());
  me->Save();
}

void GameOption::OnClickSupport() {
  next_popup_name = "CustomerSupport_Popup";
  StoreSwitches();
  ClosePopup();
}

void GameOption::OnClickClose() {
  // Cleared so that a plain close leads nowhere, even if a follow-up name had been set earlier.
  next_popup_name.clear();
  StoreSwitches();
  ClosePopup();
}

// ---- social-login offer ----

void FaceBookLogin::OnClickConnect() {
  SocialManager::Instance()->FBLogin(plat::Bind(this, &FaceBookLogin::OnLoginSuccess), nullptr);
}

// Credits nothing itself: the amount is passed to the bonus popup, whose inherited ADBonus::Init
// pays it. That Init takes exactly one uint64_t, so a kLoginBonus of another type would be logged
// as an error and not paid.
void FaceBookLogin::OnLoginSuccess() {
  next_popup_name = "Facebook_Bonus_Popup";
  GUIManager::Instance()->DestroyPopup(PopupParams(std::vector<std::any>{std::any(kLoginBonus)}));
}

void FaceBookLogin::OnClickClose() { ClosePopup(); }

// ---- confirmations ----

void ConfirmPopup::OnEnable() { PopupSound(); }

void GameClose::OnClickYes() { plat::Application::Quit(); }

void GameClose::OnClickNo() { ClosePopup(); }

void ReturnLobby::OnClickYes() {
  GUIManager::Instance()->DestroySlot();
  Close();
}

void ReturnLobby::OnClickNo() { Close(); }

// The same dialog may be the manager's open popup or an object nested in a machine. Only the first
// may go through DestroyPopup; for a nested one that call would not be aimed at this dialog, so it
// is hidden and can be activated again.
void ReturnLobby::Close() {
  GUIManager* gui = GUIManager::Instance();
  if (gui->popup_obj.get() == this) {
    gui->DestroyPopup();
  } else {
    gameObject().SetActive(false);
  }
}

// ---- placeholders ----

void DummyPopup::Init(const PopupParams& val) {
  // Without arguments the text set in the template stays.
  if (!val || val->empty()) return;
  const std::any& first = val->front();
  if (const auto* s = std::any_cast<std::string>(&first)) {
    SetText(popup_name_text, *s);
  } else if (const auto* c = std::any_cast<const char*>(&first)) {
    SetText(popup_name_text, *c ? *c : "");
  } else {
    plat::Log::Warning(
        fmt::format("DummyPopup.Init():: '{}' shows text only; its first argument is not one", gameObject().name));
  }
}

void DummyPopup::OnClickClose() { ClosePopup(); }

void PlaceholderPopup::OnClickClose() { ClosePopup(); }

void InterruptedGamePopup::SetMessage(const std::string& text) { SetText(txt_message, text); }

void InterruptedGamePopup::SetTitle(const std::string& text) {
  // The title is found by its child name "title" and not through a reference, so renaming that
  // child in the template leaves the title unchanged without any log line.
  if (plat::Transform* title = transform().Find("title"))
    if (plat::Text* label = title->gameObject().GetComponent<plat::Text>()) label->text = text;
}

void InterruptedGamePopup::OnClickClose() { ClosePopup(); }
