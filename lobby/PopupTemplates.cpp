/*
 * Registers the lobby popups' animation clips and controllers, then a builder function for each
 * popup under its template path. A builder makes a window through Window, adds the popup's
 * component to the root, fills the component's fields with the parts it creates and binds buttons
 * to its methods. Clips and controllers are found by name and address children by object name, so
 * a renamed part has to be renamed in its clip too. The animations are registered before the
 * templates because the builders look their controllers up.
 */
#include "lobby/PopupTemplates.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "core/gui/PopupParts.h"
#include "engine/ui/UIWheelBonusWin.h"
#include "lobby/BonusWheel.h"
#include "lobby/RewardPopups.h"
#include "lobby/SmallPopups.h"
#include "plat/anim.h"
#include "plat/template.h"
#include "plat/ui_builder.h"

// What the code of the popups expects of these clips:
//
// | clip / controller        | constraint                                                             |
// |--------------------------|------------------------------------------------------------------------|
// | ADBonus/Show             | entered on "IsShow"; a pop-in only: the code counts, skips and closes.  |
// | BonusWheel/Idle          | default state: the result panel shown beside the wheel, its figures    |
// |                          | still to come.                                                         |
// | BonusWheel/Rolling       | a loop; never animates "wheel" (the code turns it).                    |
// | BonusWheel/BeforeWin     | "SoundPlay" of "se_wheel_stop" as the wheel settles.                   |
// | BonusWheel/Win           | pops "result" in at once (the code counts its texts after 2 s);        |
// |                          | "SoundPlay" of "se_wheel_win".                                         |
// | BonusWheel/WinLoop       | the skipped result: "result" shown, a loop.                            |
// | UIWheelBonusWin/Show     | entered on "IsShow"; never animates "btn_skip" (the code shows it).    |
// | UIWheelBonusWin/Close    | entered once "IsSkip" is set; ends with the event "End", the prize     |
// |                          | popup's only way out.                                                  |
namespace {

// The window size used when a builder passes none; the wheel, the profile and the options pass
// larger or shared sizes of their own.
constexpr plat::Vec2 kSmall{1100, 640};

void RegisterPopupAnims(plat::AnimLibrary& lib) {
  // The empty path addresses the object that holds the Animator, so the whole window scales: it
  // overshoots to 1.08 at 0.2 s and settles at 1 by 0.3 s.
  lib.clip("ADBonus/Show", 0.3f).scale("", {{0, 0.3f}, {0.2f, 1.08f}, {0.3f, 1}});
  // Idle has no clip, so the window keeps its built look until "IsShow" is triggered; the
  // transition starts from any state, so another trigger can replay the pop-in.
  lib.controller("ADBonus")
      .trigger("IsShow")
      .empty("Idle")
      .state("Show", "ADBonus/Show")
      .any("Show", plat::If("IsShow"))
      .defaultState("Idle");

  // The result panel fills the popup's right half from the opening: what the wheel will pay is
  // shown there as it is known.
  lib.clip("BonusWheel/Idle", 0.1f).active("result", {{0, 1}});
  // The clips of this controller each repeat the key that keeps "result" active, so the panel
  // stays up whichever state is entered, also when a skip jumps over some of them.
  lib.clip("BonusWheel/Rolling", 0.5f)
      .loop()
      .active("result", {{0, 1}})
      .scale("pointer", {{0, 1}, {0.25f, 1.15f}, {0.5f, 1}});
  // The event sits at time 0, so the sound starts as the state is entered; its string is the name
  // of the sound.
  lib.clip("BonusWheel/BeforeWin", 0.4f).active("result", {{0, 1}}).event(0, "SoundPlay", std::string("se_wheel_stop"));
  lib.clip("BonusWheel/Win", 0.5f)
      .active("result", {{0, 1}})
      .scale("result", {{0, 0.6f}, {0.3f, 1.05f}, {0.5f, 1}})
      .event(0, "SoundPlay", std::string("se_wheel_win"));
  lib.clip("BonusWheel/WinLoop", 1.0f)
      .loop()
      .active("result", {{0, 1}})
      .scale("pointer", {{0, 1}, {0.5f, 1.1f}, {1, 1}});
  // There are no parameters and no transitions here, so apart from the default state a state is
  // reached by playing it by name. The state names are therefore a contract with the popup's code.
  lib.controller("BonusWheel")
      .state("wheel_idle", "BonusWheel/Idle")
      .state("wheel_rolling", "BonusWheel/Rolling")
      .state("wheel_rolling_beforewin", "BonusWheel/BeforeWin")
      .state("wheel_rolling_win", "BonusWheel/Win")
      .state("wheel_rolling_win_loop", "BonusWheel/WinLoop")
      .defaultState("wheel_idle");

  lib.clip("UIWheelBonusWin/Show", 0.3f).scale("", {{0, 0.3f}, {0.2f, 1.08f}, {0.3f, 1}});
  // "End" is keyed at 0.4 s, the clip's last moment, so the shrink is complete when it fires. If
  // the length changes, move the event with it.
  lib.clip("UIWheelBonusWin/Close", 0.4f).scale("", {{0, 1}, {0.4f, 0.2f}}).event(0.4f, "End");
  // Close is reachable from Show alone, so the prize popup has to be shown before it can close.
  // "IsSkip" is a boolean and keeps its value, whereas "IsShow" is a trigger.
  lib.controller("UIWheelBonusWin")
      .trigger("IsShow")
      .boolean("IsSkip")
      .empty("Idle")
      .state("Show", "UIWheelBonusWin/Show")
      .state("Close", "UIWheelBonusWin/Close")
      .any("Show", plat::If("IsShow"))
      .from("Show", "Close", plat::If("IsSkip"))
      .defaultState("Idle");
}

// A text box 1000 wide around the parent's middle, which leaves 50 on either side in a window of
// the default width of 1100.
plat::Text* Line(plat::Builder& b, plat::GameObject* parent, std::string name, float y, std::string s, int size = 48) {
  return plat::ui::text(b, parent, std::move(name), {0, y, 1000, 90}, std::move(s), size);
}

// Gives the caller two results: the component as the return value and the window's root through
// the reference, which is overwritten. P is the component type to add to that root.
template <class P>
P* Window(plat::Builder& b, plat::GameObject*& root, std::string name, std::string title, plat::Vec2 size = kSmall) {
  root = gui::PopupWindow(b, std::move(name), std::move(title), size);
  return b.add<P>(root);
}

// ---- reward popups ----

template <class P>
plat::GameObject* BuildCountUp(plat::Builder& b, const char* name, const char* title, bool animated) {
  plat::GameObject* root = nullptr;
  // P needs the fields ani, textWinChip and btn_skip even when animated is false, since the branch
  // below is compiled for both popups.
  P* popup = Window<P>(b, root, name, title);
  if (animated) {
    plat::Animator* ani = b.add<plat::Animator>(root);
    ani->controller = b.anims().findController("ADBonus");
    popup->ani = ani;
  }
  Line(b, root, "txt_caption", 120, "FREE CHIPS");
  popup->textWinChip = plat::ui::text(b, root, "txt_win", {0, -20, 1000, 160}, "0", 110);
  plat::Button* skip = plat::ui::button(b, root, "btn_skip", {0, -220, 300, 110}, "SKIP");
  // The cast lets both popups bind the same ADBonus method, so P must be ADBonus or related to it
  // by inheritance.
  skip->onClick.AddListener(plat::Bind(static_cast<ADBonus*>(popup), &ADBonus::WinCountSkip));
  popup->btn_skip = &skip->gameObject();
  return root;
}

plat::GameObject* BuildAdBonus(plat::Builder& b) {
  return BuildCountUp<ADBonus>(b, "AD_Bonus_Popup", "ADVERT BONUS", true);
}
// Shares the advert bonus's layout but passes false: no Animator is added and ani is left as the
// component initialised it, so code using it has to allow for that.
plat::GameObject* BuildFacebookBonus(plat::Builder& b) {
  return BuildCountUp<FaceBookBonus>(b, "Facebook_Bonus_Popup", "LOGIN BONUS", false);
}

plat::GameObject* BuildNewbie(plat::Builder& b) {
  plat::GameObject* root = nullptr;
  NewbiePopup* popup = Window<NewbiePopup>(b, root, "Newbie_Popup", "WELCOME");
  Line(b, root, "txt_caption", 100, "A welcome gift for you");
  // The amount is plain text and is not handed to the popup, so a change of the gift itself has to
  // be repeated here.
  plat::ui::text(b, root, "txt_chips", {0, -20, 1000, 140}, "777,777", 100);
  plat::ui::button(b, root, "btn_collect", {0, -210, 380, 120}, "COLLECT")
      ->onClick.AddListener(plat::Bind(popup, &NewbiePopup::OnClickFreeCoins));
  return root;
}

// A popup that offers one thing: a caption, the button that takes it, and a close button.
template <class P>
plat::GameObject* BuildOffer(plat::Builder& b, const char* name, const char* title, const char* caption,
                             const char* button, const char* label, void (P::*take)()) {
  // The two names are easily swapped: button is the object's name, label the text on it. The take
  // method varies by popup, while closing goes through P's own OnClickClose.
  plat::GameObject* root = nullptr;
  P* popup = Window<P>(b, root, name, title);
  Line(b, root, "txt_caption", 80, caption);
  plat::ui::button(b, root, button, {0, -160, 400, 120}, label)->onClick.AddListener(plat::Bind(popup, take));
  gui::PopupCloseButton(b, root)->onClick.AddListener(plat::Bind(popup, &P::OnClickClose));
  return root;
}

// The 500,000 is only caption text; the shop's button carries the same figure as a separate
// literal.
plat::GameObject* BuildAllIn(plat::Builder& b) {
  return BuildOffer<Allin>(b, "All_In_Popup", "OUT OF CHIPS", "Watch a video for 500,000 free chips?", "btn_yes",
                           "WATCH", &Allin::OnClickYesButton);
}

plat::GameObject* BuildWaitBonusTime(plat::Builder& b) {
  plat::GameObject* root = nullptr;
  WaitBonusTime* popup = Window<WaitBonusTime>(b, root, "WaitBonusTime_Popup", "TIME BONUS");
  Line(b, root, "txt_caption", 100, "Your next free chips in");
  // Starts empty and is handed to the popup, which has to write the remaining time into it.
  popup->time_text = plat::ui::text(b, root, "txt_time", {0, -40, 800, 140}, "", 100);
  gui::PopupCloseButton(b, root)->onClick.AddListener(plat::Bind(popup, &WaitBonusTime::OnClickClose));
  return root;
}

plat::GameObject* BuildShop(plat::Builder& b) {
  plat::GameObject* root = nullptr;
  NormalShop* popup = Window<NormalShop>(b, root, "Shop_popup", "SHOP");
  Line(b, root, "txt_caption", 120, "Free chips for a video, every 40 minutes");
  plat::Button* watch = plat::ui::button(b, root, "btn_watch", {0, -60, 560, 140}, "WATCH  +500,000");
  watch->onClick.AddListener(plat::Bind(popup, &NormalShop::OnClickAdsButton));
  popup->watch_obj = &watch->gameObject();
  // The countdown and the watch button are both centred at y = -60, so showing both would lay one
  // over the other. The popup holds references to both and can switch between them.
  popup->time_text = plat::ui::text(b, root, "txt_time", {0, -60, 800, 140}, "", 100);
  gui::PopupCloseButton(b, root)->onClick.AddListener(plat::Bind(popup, &NormalShop::OnClickClose));
  return root;
}

// ---- daily wheel ----

UIWheelBonusWin* BuildPrizePopup(plat::Builder& b, plat::GameObject* parent) {
  // The final false creates the prize popup inactive, so it stays hidden under the wheel's root
  // until it is activated.
  plat::GameObject* prize = b.child(parent, "prize", {}, {1100, 640}, false);
  UIWheelBonusWin* win = b.add<UIWheelBonusWin>(prize);
  plat::Animator* ani = b.add<plat::Animator>(prize);
  ani->controller = b.anims().findController("UIWheelBonusWin");
  win->ani = ani;
  plat::ui::image(b, prize, "frame", {0, 0, 1100, 640},
                  b.sprite("wheel/prize_frame", {1100, 640}, plat::Color{0.35f, 0.12f, 0.4f, 1}, ""));
  plat::ui::text(b, prize, "title", {0, 200, 1000, 110}, "DAILY BONUS", 72);
  win->textWinChip = plat::ui::text(b, prize, "txt_win", {0, 20, 1000, 170}, "0", 120);
  plat::Button* skip = plat::ui::button(b, prize, "btn_skip", {0, -210, 340, 120}, "COLLECT");
  // The button reads COLLECT but is bound to Skip, and its object is named "btn_skip"; the
  // constraint table above refers to it by that name.
  skip->onClick.AddListener(plat::Bind(win, &UIWheelBonusWin::Skip));
  win->btn_skip = skip;
  return win;
}

plat::GameObject* BuildBonusWheel(plat::Builder& b) {
  constexpr plat::Vec2 size{1700, 1000};
  plat::GameObject* root = nullptr;
  BonusWheel* popup = Window<BonusWheel>(b, root, "BonusWheel", "DAILY BONUS WHEEL", size);
  plat::Animator* ani = b.add<plat::Animator>(root);
  // The controller drives the root, so its clip paths "result" and "pointer" are relative to it:
  // both objects must stay direct children of the root under those names.
  ani->controller = b.anims().findController("BonusWheel");
  popup->ani = ani;
  // Speed factor by the remaining fraction of the turn: full speed for the first half, then
  // slowing, never to a standstill.
  popup->aniFrontCurve.keys = {{0, 0.15f}, {0.15f, 0.5f}, {0.5f, 0.9f}, {1, 1}};

  // The board stands still under the turning wheel, whose children are the ten segments only:
  // slice k, its point at the centre, faces the pointer at the top when the wheel rests at
  // 378 - 36 k degrees, and its label runs along its middle, outwards.
  constexpr float kSlice = 340;
  // The x size runs along the radius and the y size across it. A 36 degree slice of radius 340 is
  // 2 * 340 * sin 18, about 210, between its outer corners, so a breadth of 218 holds it.
  constexpr plat::Vec2 kSliceSize{kSlice, 218};
  const plat::Vec3 centre{-330, -30, 0};
  // The disk's radius is 390 against 340 for the slices, so a rim of 50 shows around them. It
  // belongs to the root, not to the turning object, and so stays still.
  plat::ui::image(b, root, "wheel_bg", {centre.x, centre.y, 780, 780},
                  b.sprite("wheel/disk", {780, 780}, plat::Color{0.85f, 0.65f, 0.15f, 1}, ""));
  plat::GameObject* disk = b.child(root, "wheel", centre, {780, 780});
  const plat::Color colours[BonusWheel::kSegments] = {
      {0.96f, 0.72f, 0.18f, 1}, {0.9f, 0.22f, 0.27f, 1}, {0.23f, 0.53f, 1, 1},    {0.18f, 0.8f, 0.44f, 1},
      {0.65f, 0.37f, 0.92f, 1}, {1, 0.62f, 0.11f, 1},    {0.9f, 0.22f, 0.27f, 1}, {0.23f, 0.53f, 1, 1},
      {0.18f, 0.8f, 0.44f, 1},  {0.65f, 0.37f, 0.92f, 1}};
  for (int k = 0; k < BonusWheel::kSegments; ++k) {
    // Slice 0 lies at 72 degrees and each next one 36 further anticlockwise. Check with slice 3:
    // it lies at 180, rests at 378 - 108 = 270, and 180 + 270 = 450 is one full turn past 90, the
    // top. Changing the 72 means changing the resting angle too.
    const float deg = 72.0f + 36.0f * static_cast<float>(k);
    const float rad = deg * 3.1415927f / 180.0f;
    // The middle of the picture is placed half a slice length out, so its inner edge meets the
    // wheel's centre and its outer edge reaches 340. For slice 0 that is about (52.5, 161.7).
    plat::GameObject* segment = b.child(disk, fmt::format("segment_{}", k),
                                        {kSlice / 2 * std::cos(rad), kSlice / 2 * std::sin(rad), 0}, kSliceSize);
    // Turns the segment's own x axis outwards, which makes offsets along x inside it distances
    // along the radius.
    segment->transform().setLocalEulerAngles({0, 0, deg});
    plat::ui::image(b, segment, "bg", {0, 0, kSliceSize.x, kSliceSize.y},
                    b.sprite(fmt::format("wheel/segment_{}", k), kSliceSize, colours[k], ""));
    // At x = 70 the label's middle is 170 + 70 = 240 from the wheel's centre. Its box of 200 thus
    // spans 140 to 340, just clear of the hub's radius of 130.
    plat::Text* label = plat::ui::text(b, segment, "label", {70, 0, 200, 70}, "", 48);
    // Dark figures on the light gold and topaz slices, white on the others.
    if (k == 0 || k == 5) label->color = plat::Color{0.106f, 0.082f, 0.188f, 1};
  }
  // The popup turns this transform, so whatever must stand still, such as the hub and the pointer,
  // is a child of the root instead.
  popup->wheel = &disk->transform();
  plat::ui::image(b, root, "hub", {centre.x, centre.y, 260, 260},
                  b.sprite("wheel/hub", {260, 260}, plat::Color{0.85f, 0.65f, 0.15f, 1}, ""));
  plat::ui::image(b, root, "pointer", {centre.x, 395, 100, 130},
                  b.sprite("wheel/pointer", {100, 130}, plat::Color{0.95f, 0.95f, 0.95f, 1}, "V"));
  // Shares the hub's centre and is smaller, 200 against 260, so the hub frames it.
  popup->spin_btn = plat::ui::button(b, root, "btn_spin", {centre.x, centre.y, 200, 200}, "SPIN",
                                     b.sprite("wheel/spin", {200, 200}, plat::Color{0.9f, 0.22f, 0.27f, 1}, "SPIN"));
  popup->spin_btn->onClick.AddListener(plat::Bind(popup, &BonusWheel::OnClickSpinButton));
  popup->close_btn = gui::PopupCloseButton(b, root);
  popup->close_btn->onClick.AddListener(plat::Bind(popup, &BonusWheel::OnClickCloseButton));
  plat::Button* skip = plat::ui::button(b, root, "btn_skip", {centre.x, -440, 300, 100}, "SKIP");
  skip->onClick.AddListener(plat::Bind(popup, &BonusWheel::OnClickSkipButton));
  popup->skip_obj = &skip->gameObject();

  // The panel spans x from 70 to 770 and the disk ends at -330 + 390 = 60, which leaves a gap of
  // 10. The texts and the collect button are its children, so they scale with it when the Win clip
  // pops it in.
  plat::GameObject* result = b.child(root, "result", {420, -30, 0}, {700, 700});
  plat::ui::image(b, result, "bg", {0, 0, 700, 700},
                  b.sprite("wheel/result", {700, 700}, plat::Color{0.08f, 0.1f, 0.2f, 1}, ""));
  plat::ui::text(b, result, "lbl_login", {0, 270, 640, 60}, "LOGIN BONUS", 48);
  // The three figures start as "?", standing for amounts not yet known, until the popup writes
  // them.
  popup->login_bonus_text = plat::ui::text(b, result, "txt_login", {0, 200, 640, 80}, "?", 60);
  plat::ui::text(b, result, "lbl_wheel", {0, 110, 640, 60}, "WHEEL BONUS", 48);
  popup->wheel_bonus_text = plat::ui::text(b, result, "txt_wheel", {0, 40, 640, 80}, "?", 60);
  plat::ui::text(b, result, "lbl_total", {0, -50, 640, 60}, "TOTAL", 48);
  popup->total_bonus_text = plat::ui::text(b, result, "txt_total", {0, -130, 640, 100}, "?", 80);
  popup->collect_btn = plat::ui::button(b, result, "btn_collect", {0, -260, 340, 110}, "COLLECT");
  // Starts unpressable, because the panel is visible from the opening, before there is anything to
  // collect; it has to be enabled once there is.
  popup->collect_btn->interactable = false;
  popup->collect_btn->onClick.AddListener(plat::Bind(popup, &BonusWheel::OnClickCollectButton));

  // Added after the other parts, so it comes last among the root's children and lies over the
  // wheel and the result panel when shown.
  popup->uiWin = BuildPrizePopup(b, root);
  return root;
}

// ---- profile, options and the small popups ----

plat::GameObject* BuildProfile(plat::Builder& b) {
  plat::GameObject* root = nullptr;
  ProfilePopup* popup = Window<ProfilePopup>(b, root, "Profile_popup", "PROFILE", gui::kPopupSize);
  const plat::Color faces[4] = {
      {0.8f, 0.3f, 0.3f, 1}, {0.3f, 0.6f, 0.8f, 1}, {0.4f, 0.75f, 0.35f, 1}, {0.8f, 0.7f, 0.3f, 1}};
  // The position in this array is the picture's number: the toggles below use the same k. The
  // array must be full before the picture and the toggles are made, since both read from it.
  for (int k = 0; k < 4; ++k)
    popup->arr_profile_sprites.push_back(
        b.sprite(fmt::format("profile/face_{}", k), {200, 200}, faces[k], fmt::format("FACE {}", k + 1)));
  // Picture 1 only gives the image a starting look; none of the toggles is switched on to match
  // it.
  popup->user_img = plat::ui::image(b, root, "user_img", {-450, 170, 240, 240}, popup->arr_profile_sprites[1]);
  plat::GameObject* pictures = b.child(root, "pictures", {-450, -110, 0}, {400, 110});
  plat::ToggleGroup* group = b.add<plat::ToggleGroup>(pictures);
  for (int k = 0; k < 4; ++k) {
    plat::Toggle* t =
        plat::ui::toggle(b, pictures, fmt::format("toggle_{}", k), {-150.0f + 100.0f * k, 0, 86, 86}, false, group);
    // Captures k by value, as the loop variable is gone when the event fires. The new toggle value
    // is dropped, so OnClickToggle receives only the index, whether toggle k was switched on or
    // off.
    t->onValueChanged.AddListener(plat::Bind(popup, [popup, k](bool) { popup->OnClickToggle(k); }));
    // Each choice shows its picture; the toggle's mark sits on its corner as the sign of the one
    // chosen.
    plat::Image* face = plat::ui::quietImage(b, &t->gameObject(), "face", {0, 0, 72, 72},
                                             popup->arr_profile_sprites[static_cast<size_t>(k)]);
    // The face is added after the toggle's own parts and would cover the mark; as first sibling it
    // lies beneath it.
    face->transform().SetAsFirstSibling();
    if (plat::Graphic* mark = t->graphic.get()) {
      // A mark of 30 centred at 28 ends at 28 + 15 = 43, half the toggle's 86, so it sits flush in
      // the lower right corner.
      mark->transform().localPosition = {28, -28, 0};
      mark->transform().sizeDelta = {30, 30};
    }
    popup->arr_toggles.emplace_back(t);
  }
  plat::InputField* name = plat::ui::input(b, root, "nickname", {120, 300, 560, 90}, "Nickname", 16);
  // Bound to the end of editing rather than to each change, so the popup gets the finished name.
  name->onEndEdit.AddListener(plat::Bind(popup, &ProfilePopup::EditNickNameEnd));
  popup->nickName_text = name;
  plat::ui::button(b, root, "btn_edit", {480, 300, 160, 90}, "EDIT")
      ->onClick.AddListener(plat::Bind(popup, &ProfilePopup::OnClickEditNickNameButton));
  popup->chip_text = plat::ui::text(b, root, "chip_text", {120, 200, 700, 80}, "", 56);
  plat::ui::image(b, root, "exp_bg", {120, 120, 700, 40},
                  b.sprite("profile/exp_bg", {700, 40}, plat::Color{0.2f, 0.2f, 0.2f, 1}, ""));
  // Has the same rectangle as the background before it, so the filled part covers the background
  // from above.
  popup->exp_img = plat::ui::image(b, root, "exp_img", {120, 120, 700, 40},
                                   b.sprite("profile/exp", {700, 40}, plat::Color{0.3f, 0.8f, 0.3f, 1}, ""));
  // Filled and Horizontal make the picture show only its fill fraction along its width, so the
  // popup moves the bar by that fraction and never resizes it.
  popup->exp_img->type = plat::Image::Type::Filled;
  popup->exp_img->fillMethod = plat::Image::FillMethod::Horizontal;
  const char* labels[8] = {"Spins", "Total bet", "Free spins", "Bonus games",
                           "Wins",  "Big wins",  "Mega wins",  "Super wins"};
  // Pairs with labels by index, so both arrays must keep one order: k = 2 puts "Free spins" beside
  // free_spin_count_text. The entries point at the popup's own fields, which the loop fills
  // through them.
  plat::Ref<plat::Text>* fields[8] = {&popup->spin_count_text,       &popup->total_bet_text,
                                      &popup->free_spin_count_text,  &popup->bonus_spint_count_text,
                                      &popup->normal_win_count_text, &popup->big_win_coin_text,
                                      &popup->mega_win_coin_text,    &popup->super_win_coin_text};
  for (int k = 0; k < 8; ++k) {
    // Rows run down from 40 in steps of 55, so the eighth lies at 40 - 385 = -345.
    const float y = 40.0f - 55.0f * static_cast<float>(k);
    // The label's box ends at x = 110 and the value's begins at 120; with left and right alignment
    // a long figure grows towards its label.
    plat::ui::text(b, root, fmt::format("lbl_stat_{}", k), {-60, y, 340, 50}, labels[k], 36, plat::Text::Align::Left);
    *fields[k] =
        plat::ui::text(b, root, fmt::format("stat_{}", k), {340, y, 440, 50}, "0", 36, plat::Text::Align::Right);
  }
  gui::PopupCloseButton(b, root)->onClick.AddListener(plat::Bind(popup, &ProfilePopup::OnClickClose));
  return root;
}

plat::GameObject* BuildOptions(plat::Builder& b) {
  plat::GameObject* root = nullptr;
  GameOption* popup = Window<GameOption>(b, root, "GameOption", "OPTIONS", gui::kPopupSize);
  const char* names[3] = {"music", "sound", "push"};
  const char* labels[3] = {"Music", "Sound effects", "Notifications"};
  // Collected here first because the popup keeps each toggle in a differently named field; the
  // index order is that of names: music, sound, push.
  plat::Toggle* toggles[3] = {};
  for (int k = 0; k < 3; ++k) {
    const float y = 230.0f - 110.0f * static_cast<float>(k);
    plat::ui::text(b, root, fmt::format("lbl_{}", names[k]), {-200, y, 500, 80}, labels[k], 48,
                   plat::Text::Align::Left);
    toggles[k] = plat::ui::toggle(b, root, fmt::format("toggle_{}", names[k]), {250, y, 90, 90}, true);
  }
  popup->music_toggle = toggles[0];
  popup->sound_toggle = toggles[1];
  popup->push_toggle = toggles[2];
  // The handlers are attached after the toggles were created switched on, so that starting value
  // does not reach them as a change by the player.
  toggles[0]->onValueChanged.AddListener(plat::Bind(popup, &GameOption::MusicValueChange));
  toggles[1]->onValueChanged.AddListener(plat::Bind(popup, &GameOption::SoundValueChange));
  plat::ui::button(b, root, "btn_facebook", {-450, -130, 360, 110}, "LOG IN")
      ->onClick.AddListener(plat::Bind(popup, &GameOption::OnClickFaceBook));
  plat::ui::button(b, root, "btn_terms", {-50, -130, 360, 110}, "TERMS")
      ->onClick.AddListener(plat::Bind(popup, &GameOption::OnClickServicesWeb));
  plat::ui::button(b, root, "btn_privacy", {350, -130, 360, 110}, "PRIVACY")
      ->onClick.AddListener(plat::Bind(popup, &GameOption::OnClickPrivacyPolicy));
  plat::ui::button(b, root, "btn_support", {-50, -270, 360, 110}, "SUPPORT")
      ->onClick.AddListener(plat::Bind(popup, &GameOption::OnClickSupport));
  popup->version_text = plat::ui::text(b, root, "version_text", {500, -390, 300, 60}, "", 36);
  gui::PopupCloseButton(b, root)->onClick.AddListener(plat::Bind(popup, &GameOption::OnClickClose));
  return root;
}

plat::GameObject* BuildLogIn(plat::Builder& b) {
  return BuildOffer<FaceBookLogin>(b, "Facebook_LogIn_Popup", "LOG IN", "Log in and get 1,500,000 chips", "btn_connect",
                                   "CONNECT", &FaceBookLogin::OnClickConnect);
}

// P must offer OnClickYes and OnClickNo. No close button is added here, so the popup is answered
// through one of these two.
template <class P>
void YesNo(plat::Builder& b, plat::GameObject* root, P* popup, const char* question) {
  Line(b, root, "txt_question", 80, question, 56);
  plat::ui::button(b, root, "btn_yes", {-200, -150, 300, 120}, "YES")
      ->onClick.AddListener(plat::Bind(popup, &P::OnClickYes));
  plat::ui::button(b, root, "btn_no", {200, -150, 300, 120}, "NO")
      ->onClick.AddListener(plat::Bind(popup, &P::OnClickNo));
}

plat::GameObject* BuildGameClose(plat::Builder& b) {
  plat::GameObject* root = nullptr;
  YesNo(b, root, Window<GameClose>(b, root, "GameClose", "QUIT"), "Quit the game?");
  return root;
}

plat::GameObject* BuildReturnLobby(plat::Builder& b) {
  plat::GameObject* root = nullptr;
  YesNo(b, root, Window<ReturnLobby>(b, root, "ReturnLobby", "LOBBY"), "Leave the machine for the lobby?");
  return root;
}

plat::GameObject* BuildDummy(plat::Builder& b) {
  plat::GameObject* root = nullptr;
  DummyPopup* popup = Window<DummyPopup>(b, root, "Dummy_Popup", "COMING SOON");
  // The line is created empty and kept in the popup, so one template can serve different names;
  // the text has to be set after building.
  popup->popup_name_text = Line(b, root, "popup_name_text", 40, "", 60);
  gui::PopupCloseButton(b, root)->onClick.AddListener(plat::Bind(popup, &DummyPopup::OnClickClose));
  return root;
}

plat::GameObject* BuildInterruptedGame(plat::Builder& b) {
  plat::GameObject* root = nullptr;
  InterruptedGamePopup* popup = Window<InterruptedGamePopup>(b, root, "Interrupted_Game_Popup", "GAME RESUMED");
  popup->txt_message = Line(b, root, "txt_message", 40, "", 60);
  gui::PopupCloseButton(b, root)->onClick.AddListener(plat::Bind(popup, &InterruptedGamePopup::OnClickClose));
  return root;
}

// For popups with fixed text and nothing to fill in: P needs only OnClickClose, and no other part
// is handed to the component.
template <class P>
plat::GameObject* BuildPlaceholder(plat::Builder& b, const char* name, const char* title, const char* text) {
  plat::GameObject* root = nullptr;
  P* popup = Window<P>(b, root, name, title);
  Line(b, root, "txt_caption", 40, text);
  gui::PopupCloseButton(b, root)->onClick.AddListener(plat::Bind(popup, &P::OnClickClose));
  return root;
}

plat::GameObject* BuildSupport(plat::Builder& b) {
  return BuildPlaceholder<CustomerSupport>(b, "CustomerSupport_Popup", "SUPPORT", "Support opens here soon");
}
plat::GameObject* BuildFriends(plat::Builder& b) {
  return BuildPlaceholder<FriendsPopup>(b, "Friends_popup", "FRIENDS", "Friends are coming soon");
}
plat::GameObject* BuildInbox(plat::Builder& b) {
  return BuildPlaceholder<InBoxPopup>(b, "Inbox_popup", "INBOX", "Your inbox is empty");
}
plat::GameObject* BuildMission(plat::Builder& b) {
  return BuildPlaceholder<MissionPopup>(b, "Mission_popup", "MISSIONS", "Missions are coming soon");
}

}  // namespace

// The entry point for the lobby's popups. The paths are the keys under which the templates are
// asked for, so a changed path has to be changed wherever it is requested.
void RegisterLobbyPopups(plat::Registries& registries) {
  RegisterPopupAnims(registries.anims);
  const struct {
    const char* path;
    plat::BuildFn build;
  } templates[] = {
      {"Prefab/AD_Bonus_Popup", &BuildAdBonus},
      {"Prefab/Facebook_Bonus_Popup", &BuildFacebookBonus},
      {"Prefab/Newbie_Popup", &BuildNewbie},
      {"Prefab/All_In_Popup", &BuildAllIn},
      {"Prefab/WaitBonusTime_Popup", &BuildWaitBonusTime},
      {"Prefab/Shop_popup", &BuildShop},
      {"Prefab/BonusWheel", &BuildBonusWheel},
      {"Prefab/Profile_popup", &BuildProfile},
      {"Prefab/GameOption", &BuildOptions},
      {"Prefab/Facebook_LogIn_Popup", &BuildLogIn},
      {"Prefab/GameClose", &BuildGameClose},
      {"Prefab/Dummy_Popup", &BuildDummy},
      {"Prefab/Interrupted_Game_Popup", &BuildInterruptedGame},
      {"Prefab/CustomerSupport_Popup", &BuildSupport},
      {"Prefab/Friends_popup", &BuildFriends},
      {"Prefab/Inbox_popup", &BuildInbox},
      {"Prefab/Mission_popup", &BuildMission},
  };
  // Only function pointers are handed over, so this loop itself builds no popup.
  for (const auto& t : templates) registries.templates.add(t.path, t.build);
  // Registered apart from the table because its path is a named constant that is first converted
  // to a string, while the table holds plain literals.
  registries.templates.add(std::string(kReturnLobbyTemplate), &BuildReturnLobby);
}
