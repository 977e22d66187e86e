/*
 * Drives the start of the game from animation events and two buttons. Start finds and wires the
 * buttons but keeps them hidden; Hide then either reveals them, when the record's welcome flag is
 * set, or leaves the screen to EndEvent, which opens the title. A choice locks both buttons, waits
 * out a short delay tween, and then goes on as guest directly or through the social login, whose
 * callbacks finish the welcome or unlock the buttons.
 */
#include "lobby/UILogo.h"

#include <any>
#include <memory>
#include <vector>

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "core/SoundManager.h"
#include "core/social/SocialManager.h"
#include "core/tween/Tweener.h"
#include "lobby/StartScreens.h"
#include "lobby/UILobby.h"
#include "plat/log.h"

namespace {

// Logs under the caller's name and returns null when there is no record, so callers must test the
// result.
MyInfo* Record(std::string_view method) {
  MyInfo* info = DataManager::Instance()->myInfo.get();
  if (!info) plat::Log::Error(fmt::format("UILogo.{}():: the data manager holds no player record", method));
  return info;
}

void ShowLobby() {
  UILobby* lobby = GUIManager::Instance()->ui_lobby.get();
  if (!lobby) {
    plat::Log::Error("UILogo.ShowLobby():: the GUI manager has no lobby screen");
    return;
  }
  lobby->gameObject().SetActive(true);
}

void OpenNewbiePopup() {
  if (CustomPopup* popup = GUIManager::Instance()->CreatePopup("Newbie_Popup")) popup->Init(std::vector<std::any>{});
}

// A missing child and a child without a Button both end as null with one logged error; later uses
// of the button test for null.
plat::Button* FindButton(plat::Transform& screen, std::string_view name) {
  plat::Transform* t = screen.Find(name);
  plat::Button* button = t ? t->gameObject().GetComponent<plat::Button>() : nullptr;
  if (!button) plat::Log::Error(fmt::format("UILogo.Start():: the logo screen has no button '{}'", name));
  return button;
}

}  // namespace

void UILogo::Start() {
  facebook_btn = FindButton(transform(), kFacebookButton);
  guest_btn = FindButton(transform(), kGuestButton);
  if (plat::Button* b = facebook_btn.get()) b->onClick.AddListener(plat::Bind(this, &UILogo::OnClickFacebookButton));
  if (plat::Button* b = guest_btn.get()) b->onClick.AddListener(plat::Bind(this, &UILogo::OnClickGuestButton));
  // Has to follow the lookups above, since it acts on the two stored references.
  SetButtonsShown(false);
  SoundManager::Instance()->PlayLocalBGM("bgm_logo", true);
}

void UILogo::OnDestroy() { ReleasePictures(gameObject()); }

void UILogo::ShowLogo() {
  if (plat::Animator* a = ani.get()) a->Play("Logo_Alpha");
}

void UILogo::Hide() {
  MyInfo* info = Record("Hide");
  if (!info) return;
  // In this class only FinishWelcome clears the flag, so a failed login leaves it set.
  if (info->Welcome()) {
    // First run: wait for the player's choice.
    if (plat::Animator* a = ani.get()) a->SetTrigger("IsWelcome");
    SetButtonsShown(true);
    SetButtonsInteractable(true);
    return;
  }
  // Later runs go on to the title screen (EndEvent); the lobby shows once the title's start is
  // pressed. A popup opened here sits on the popup panel, above the title.
  if (const auto& id = info->FaceBookID(); id && !id->empty()) SocialManager::Instance()->FBUserDataAllLoad();
  if (info->WelcomeBonus()) OpenNewbiePopup();
}

void UILogo::EndEvent() {
  GUIManager::Instance()->StartTitle();
  // The title lies below the logo: the logo leaves the screen to it.
  gameObject().SetActive(false);
}

void UILogo::OnClickFacebookButton() {
  PressChoice(facebook_btn.get());
  auto delay = std::make_unique<TweenDelay>(kChoiceDelay);
  // Both buttons stay locked while the login is pending; success hides the screen and failure
  // unlocks them.
  delay->EndEvent(plat::Bind(this, [this] {
    SocialManager::Instance()->FBLogin(plat::Bind(this, &UILogo::OnLoginSuccess),
                                       plat::Bind(this, &UILogo::OnLoginError));
  }));
  AddTween(&gameObject(), std::move(delay));
}

void UILogo::OnClickGuestButton() {
  PressChoice(guest_btn.get());
  auto delay = std::make_unique<TweenDelay>(kChoiceDelay);
  delay->EndEvent(plat::Bind(this, [this] {
    FinishWelcome();
    ShowLobby();
    OpenNewbiePopup();
  }));
  AddTween(&gameObject(), std::move(delay));
}

void UILogo::OnLoginSuccess() {
  FinishWelcome();
  if (CustomPopup* popup = GUIManager::Instance()->CreatePopup("Facebook_Bonus_Popup"))
    popup->Init(std::vector<std::any>{std::any(kFacebookBonus)});
  ShowLobby();
}

// The welcome flag is untouched here, so the player can retry the login or continue as guest.
void UILogo::OnLoginError() { SetButtonsInteractable(true); }

// Hiding the screen does not depend on the record: without one, the error is logged and nothing is
// saved.
void UILogo::FinishWelcome() {
  gameObject().SetActive(false);
  if (MyInfo* info = Record("FinishWelcome")) {
    info->SetWelcome(false);
    info->Save();
  }
}

// Locking both buttons, not just the pressed one, keeps a second choice from queuing another delay
// during the wait.
void UILogo::PressChoice(plat::Button* pressed) {
  SoundManager::Instance()->PlayLocal("se_logobutton", false);
  if (pressed)
    if (plat::Animation* anim = pressed->gameObject().GetComponent<plat::Animation>())
      anim->Play("button_click_animation");
  SetButtonsInteractable(false);
}

void UILogo::SetButtonsInteractable(bool on) {
  for (plat::Button* b : {facebook_btn.get(), guest_btn.get()})
    if (b) b->interactable = on;
}

void UILogo::SetButtonsShown(bool on) {
  for (plat::Button* b : {facebook_btn.get(), guest_btn.get()})
    if (b) b->gameObject().SetActive(on);
}
