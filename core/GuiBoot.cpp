/*
 * Builds the lobby scene in code and registers it together with the overlay animations and
 * templates. RegisterGui stores BuildLobbyScene under kLobbyScene. When that function runs, it
 * creates the core managers, then a canvas with full-screen layers for the screens and panels, and
 * last GUIManager and CheatManager, whose references are filled from the pointers gathered on the
 * way. The overlays are built from the registered templates, so registration has to come before
 * the scene is built.
 */
#include "core/GuiBoot.h"

#include <string>

#include "core/CheatManager.h"
#include "core/CoreBoot.h"
#include "core/GUIManager.h"
#include "core/gui/GuiAnims.h"
#include "core/gui/OverlayTemplates.h"
#include "engine/UILevelUp.h"
#include "engine/UINormalWin.h"
#include "engine/UIWin.h"
#include "lobby/UILoading.h"
#include "lobby/UILobby.h"
#include "lobby/UIMyInfo.h"
#include "lobby/UITitle.h"
#include "plat/anim.h"
#include "plat/builder.h"
#include "plat/resources.h"
#include "plat/scene.h"
#include "plat/template.h"
#include "plat/ui_builder.h"
#include "plat/video.h"

namespace {

constexpr plat::Vec2 kScreen{1920, 1080};

plat::GameObject* Layer(plat::Builder& b, plat::GameObject* parent, std::string name, bool active = true) {
  // Each layer has the full 1920 by 1080 size and no offset from its parent, so positions inside
  // it count from the middle: the face picture at x -880, 100 wide, spans -930 to -830, just
  // inside the left edge at -960.
  return b.child(parent, std::move(name), {}, kScreen, active);
}

// A registered overlay template built into the popup panel, hidden until shown.
template <class T>
T* Overlay(plat::Builder& b, plat::GameObject* panel, std::string_view path) {
  const plat::Template* t = plat::Resources::Load<plat::Template>(path);
  plat::GameObject* go = t ? b.nest(*t, panel) : nullptr;
  // A missing template leaves a null reference and the build goes on. GUIManager logs when such an
  // overlay is asked for and, for big wins and level-ups, runs the callback at once.
  if (!go) {
    plat::Log::Error(fmt::format("Lobby_tidecrown:: overlay template '{}' is missing", path));
    return nullptr;
  }
  go->SetActive(false);
  return go->GetComponent<T>();
}

UILoading* BuildLoading(plat::Builder& b, plat::GameObject* canvas) {
  // The root stays active while the page, bar and swap parts below start hidden, so the component
  // is present and can switch on just the part it needs.
  plat::GameObject* root = Layer(b, canvas, "Panel_Loading");
  UILoading* loading = b.add<UILoading>(root);
  plat::GameObject* pages = b.child(root, "pages", {}, kScreen);
  loading->loading_page_parent_tf = &pages->transform();
  plat::Image* page0 = plat::ui::image(b, pages, "page_000", {0, 0, 1920, 1080},
                                       b.sprite("loading/page_000", kScreen, plat::Color{0.05f, 0.2f, 0.35f, 1}, "LOADING"));
  page0->gameObject().SetActive(false);
  loading->arr_loading_page_tf.push_back(&page0->transform());
  plat::GameObject* etc = b.child(root, "etc", {}, kScreen, false);
  loading->etc_obj = etc;
  plat::Image* bar = plat::ui::image(b, etc, "bar", {0, -420, 1200, 40},
                                     b.sprite("loading/bar", {1200, 40}, plat::Color{0.9f, 0.75f, 0.2f, 1}, ""));
  // A filled image shows only a share of its width: an amount of 0.25 shows 300 of the 1200 units.
  // It starts at 0, so no progress shows before any is reported.
  bar->type = plat::Image::Type::Filled;
  bar->fillMethod = plat::Image::FillMethod::Horizontal;
  bar->setFillAmount(0);
  loading->slider = bar;
  plat::GameObject* swap = b.child(root, "swap", {}, kScreen, false);
  loading->swap_obj = swap;
  for (int i = 0; i < 3; ++i) {
    // The three places lie side by side at x -2436, 0 and 2436. Each is 1920 wide, so the right
    // one begins at 1476, beyond the screen edge at 960, and only the middle one is in view at
    // rest.
    plat::GameObject* slot = b.child(swap, fmt::format("slot_{}", i), {static_cast<float>((i - 1) * 2436), 0, 0}, kScreen);
    b.child(slot, "frame", {}, kScreen);
    b.child(slot, "lock", {}, kScreen, false);
    loading->arr_swap_parent_tf[static_cast<size_t>(i)] = &slot->transform();
  }
  loading->swap_ui_obj = b.child(root, "swap_ui", {}, kScreen, false);
  return loading;
}

void BuildLobbyScene(plat::Scene&) {
  // Runs before anything else is built, so the core managers exist ahead of the two this scene
  // adds.
  CreateCoreManagers();
  plat::Builder b;
  plat::GameObject* canvas = b.root("Canvas", kScreen);
  b.add<plat::Canvas>(canvas);
  b.add<plat::CanvasScaler>(canvas);

  plat::GameObject* lobbyObj = Layer(b, canvas, "Panel_Lobby");
  UILobby* lobby = b.add<UILobby>(lobbyObj);
  plat::GameObject* bar = b.child(lobbyObj, "TopBar", {0, 480, 0}, {1920, 120});
  UIMyInfo* myInfo = b.add<UIMyInfo>(bar);
  myInfo->face_img = plat::ui::image(b, bar, "face", {-880, 0, 100, 100}, nullptr);
  myInfo->level_text = plat::ui::text(b, bar, "txt_level", {-700, 0, 200, 80}, "Lv.01", 40);
  plat::Image* exp = plat::ui::image(b, bar, "exp_bar", {-400, 0, 360, 30},
                                     b.sprite("lobby/exp_bar", {360, 30}, plat::Color{0.3f, 0.8f, 0.3f, 1}, ""));
  exp->type = plat::Image::Type::Filled;
  exp->fillMethod = plat::Image::FillMethod::Horizontal;
  myInfo->exp_slider = exp;
  myInfo->chip_text = plat::ui::text(b, bar, "txt_chip", {200, 0, 700, 80}, "0", 48);
  lobby->ui_myInfo = myInfo;

  plat::GameObject* slotPanel = Layer(b, canvas, "Panel_Slot");
  plat::GameObject* direction = Layer(b, canvas, "Panel_Direction");
  // GUIManager::CoinMove finds this child by its name under the direction panel; under another
  // name it would return nullptr.
  b.child(direction, "coin_move", {-700, 480, 0}, {100, 100});
  plat::GameObject* fence = Layer(b, canvas, "Panel_Fence");

  plat::GameObject* titleObj = Layer(b, canvas, "Panel_Title", false);
  UITitle* title = b.add<UITitle>(titleObj);
  plat::GameObject* videoObj = b.child(titleObj, "video", {}, kScreen, false);
  plat::VideoPlayer* video = b.add<plat::VideoPlayer>(videoObj);
  video->clip = plat::Resources::Load<plat::VideoClip>("Video/title");
  title->videoPlayer = video;
  title->version_text = plat::ui::text(b, titleObj, "txt_version", {860, -500, 200, 50}, "0.0.0", 28);

  plat::GameObject* doubleUp = Layer(b, canvas, "Panel_DoubleUp", false);

  plat::GameObject* popupPanel = Layer(b, canvas, "Panel_Popup", false);
  // The sprite is white and gets its look from the tint, so SetPanelBGAlpha can change the dimming
  // by colour alone. It starts as black at the same alpha that popups use.
  plat::Image* backdrop = plat::ui::image(b, popupPanel, "BG", {0, 0, kScreen.x, kScreen.y},
                                          b.sprite("popup/backdrop", kScreen, plat::Color::white(), ""),
                                          plat::Color{0, 0, 0, GUIManager::kBackdropAlpha});

  UILoading* loading = BuildLoading(b, canvas);

  plat::GameObject* cheatPanel = Layer(b, canvas, "Panel_Cheat", false);

  // The managers the scene carries, after the core's: they wake in this order.
  GUIManager* gui = plat::GameObject::Create("GUIManager")->AddComponent<GUIManager>();
  gui->panel_slot_obj = slotPanel;
  gui->panel_popup_obj = popupPanel;
  gui->popup_bg_img = backdrop;
  gui->panel_Direction = direction;
  gui->panel_fence_obj = fence;
  gui->ui_lobby = lobby;
  gui->ui_title = title;
  gui->ui_loading = loading;
  gui->doubleUp_obj = doubleUp;
  // The templates must stand in win type order, BigWin first and Jackpot last, because
  // ShowWinPopup picks the overlay by that index.
  for (size_t i = 0; i < 4; ++i) gui->arr_ui_win_popup[i] = Overlay<UIWin>(b, popupPanel, gui::kBigWinTemplates[i]);
  gui->ui_normal_win_popup = Overlay<UINormalWin>(b, popupPanel, gui::kNormalWinTemplate);
  gui->ui_levelUp_popup = Overlay<UILevelUp>(b, popupPanel, gui::kLevelUpTemplate);

  CheatManager* cheat = plat::GameObject::Create("CheatManager")->AddComponent<CheatManager>();
  cheat->cheat_panel_obj = cheatPanel;
  const char* winLabels[3] = {"BIG", "MEGA", "SUPER"};
  const char* gameLabels[3] = {"FREE", "BONUS", "JACKPOT"};
  for (size_t i = 0; i < 3; ++i) {
    // Rows sit at y 200, 50 and -100. With buttons 120 high, a step of 150 leaves a gap of 30
    // between them.
    const float y = 200 - static_cast<float>(i) * 150;
    cheat->arr_cheat_win_btn[i] = plat::ui::button(b, cheatPanel, fmt::format("btn_win_{}", i), {-200, y, 300, 120}, winLabels[i]);
    cheat->arr_cheat_game_btn[i] = plat::ui::button(b, cheatPanel, fmt::format("btn_game_{}", i), {200, y, 300, 120}, gameLabels[i]);
  }
}

}  // namespace

void RegisterGui(plat::Registries& registries) {
  gui::RegisterOverlayAnims(registries.anims);
  gui::RegisterOverlayTemplates(registries);
  // Only the function's address is stored here; the scene is built when it is called.
  registries.scenes.add(std::string(kLobbyScene), &BuildLobbyScene);
}
