#include "lobby/GuiBoot.h"

#include <string>
#include <vector>

#include "core/CheatManager.h"
#include "core/CoreBoot.h"
#include "core/GUIManager.h"
#include "engine/ui/GuiAnims.h"
#include "engine/ui/OverlayTemplates.h"
#include "core/social/SocialManager.h"
#include "engine/ui/CoinDirectionTemplates.h"
#include "engine/players/TablePlayerTemplates.h"
#include "engine/ui/UILevelUp.h"
#include "engine/ui/UINormalWin.h"
#include "engine/ui/UIWin.h"
#include "lobby/LobbyScreenAnims.h"
#include "lobby/LobbyScreens.h"
#include "lobby/LogoScreen.h"
#include "lobby/PlayerScriptLines.h"
#include "lobby/StartScreens.h"
#include "lobby/UILoading.h"
#include "lobby/UIMyInfo.h"
#include "lobby/UILobby.h"
#include "lobby/UITitle.h"
#include "plat/anim.h"
#include "plat/builder.h"
#include "plat/device.h"
#include "plat/eventsystem.h"
#include "plat/resources.h"
#include "plat/scene.h"
#include "plat/template.h"
#include "plat/ui_builder.h"

namespace {

constexpr plat::Vec2 kScreen{1920, 1080};
// The main camera stands this far in front of the screen's plane (z = 0), where the machines'
// canvas lies as the overlay canvas does.
constexpr float kCameraDistance = 100;

plat::GameObject* Layer(plat::Builder& b, plat::GameObject* parent, std::string name, bool active = true) {
  return b.child(parent, std::move(name), {}, kScreen, active);
}

// A registered overlay template built into the popup panel, hidden until shown.
template <class T>
T* Overlay(plat::Builder& b, plat::GameObject* panel, std::string_view path) {
  const plat::Template* t = plat::Resources::Load<plat::Template>(path);
  plat::GameObject* go = t ? b.nest(*t, panel) : nullptr;
  if (!go) {
    plat::Log::Error(fmt::format("Lobby_tidecrown:: overlay template '{}' is missing", path));
    return nullptr;
  }
  go->SetActive(false);
  return go->GetComponent<T>();
}

void BuildLobbyScene(plat::Scene&) {
  CreateCoreManagers();
  // The pictures the simulated table players pick from.
  std::vector<const plat::Sprite*> faces;
  for (const plat::Sprite* face : plat::Resources::LoadAll<plat::Sprite>(kTablePlayerFaces)) faces.push_back(face);
  SocialManager::Instance()->arr_face_sprites = std::move(faces);
  plat::Builder b;
  // The main camera: at the screen's centre with half the screen's height in view, so that world
  // units stay screen pixels. Turning it turns the machine's view (and only that).
  plat::GameObject* cameraObj = plat::GameObject::Create("Main Camera");
  cameraObj->tag = "MainCamera";
  cameraObj->transform().localPosition = {kScreen.x / 2, kScreen.y / 2, -kCameraDistance};
  auto* camera = b.add<plat::Camera>(cameraObj);
  camera->orthographicSize = kScreen.y / 2;
  camera->followsScreen = true;
  // The machines' layer, a canvas of its own seen through the main camera and upright in the
  // world, so that the camera's turn turns it. Made before "Canvas" at the same sorting order, it
  // draws below all of that (the lobby is hidden while a machine shows).
  plat::GameObject* slotPanel = plat::GameObject::Create("Panel_Slot");
  slotPanel->transform().sizeDelta = kScreen;
  auto* slotCanvas = b.add<plat::Canvas>(slotPanel);
  slotCanvas->renderMode = plat::Canvas::RenderMode::Camera;
  slotCanvas->turnsWithCamera = false;
  slotCanvas->planeDistance = kCameraDistance;
  // A machine that turns the screen to portrait changes this scaler's reference.
  b.add<plat::CanvasScaler>(slotPanel);

  plat::GameObject* canvas = b.root("Canvas", kScreen);
  b.add<plat::Canvas>(canvas);
  b.add<plat::CanvasScaler>(canvas);

  UILobby* lobby = BuildLobbyScreen(b, canvas);
  // The logo or the title hands over to the lobby; it is not shown under them.
  lobby->gameObject().SetActive(false);

  plat::GameObject* direction = Layer(b, canvas, "Panel_Direction");
  BuildCoinDirectionHolders(b, direction);
  // The flight a machine fires from its win to the lobby bar's chip count.
  plat::GameObject* coinMove = b.child(direction, "coin_move", {}, kScreen);
  BuildCoinPathMarkers(b, coinMove, {0, -200, 0}, {-300, 100, 0}, {-500, 350, 0}, {-700, 480, 0});
  plat::GameObject* fence = Layer(b, canvas, "Panel_Fence");

  UITitle* title = BuildTitleScreen(b, canvas);
  BuildLogoScreen(b, canvas);

  plat::GameObject* doubleUp = Layer(b, canvas, "Panel_DoubleUp", false);

  plat::GameObject* popupPanel = Layer(b, canvas, "Panel_Popup", false);
  // The backdrop dims and blocks the whole screen in either orientation, and with the layer turned
  // a quarter (S002's free games turn it).
  plat::Image* backdrop = plat::ui::image(b, popupPanel, "BG", {0, 0, kScreen.x, kScreen.x},
                                          b.sprite("popup/backdrop", kScreen, plat::Color::white(), ""),
                                          plat::Color{0, 0, 0, GUIManager::kBackdropAlpha});

  UILoading* loading = BuildLoadingScreen(b, canvas);

  plat::GameObject* cheatPanel = Layer(b, canvas, "Panel_Cheat", false);
  // The test panel dims the machine under it as popups do; the machine's buttons stay in reach.
  plat::ui::image(b, cheatPanel, "BG", {0, 0, kScreen.x, kScreen.y},
                  b.sprite("popup/backdrop", kScreen, plat::Color::white(), ""),
                  plat::Color{0, 0, 0, GUIManager::kBackdropAlpha})
      ->raycastTarget = false;

  b.add<plat::EventSystem>(plat::GameObject::Create("EventSystem"));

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
  for (size_t i = 0; i < 4; ++i) gui->arr_ui_win_popup[i] = Overlay<UIWin>(b, popupPanel, gui::kBigWinTemplates[i]);
  gui->ui_normal_win_popup = Overlay<UINormalWin>(b, popupPanel, gui::kNormalWinTemplate);
  gui->ui_levelUp_popup = Overlay<UILevelUp>(b, popupPanel, gui::kLevelUpTemplate);

  CheatManager* cheat = plat::GameObject::Create("CheatManager")->AddComponent<CheatManager>();
  cheat->cheat_panel_obj = cheatPanel;
  const char* winLabels[3] = {"BIG", "MEGA", "SUPER"};
  const char* gameLabels[3] = {"FREE", "BONUS", "JACKPOT"};
  for (size_t i = 0; i < 3; ++i) {
    const float y = 200 - static_cast<float>(i) * 150;
    cheat->arr_cheat_win_btn[i] =
        plat::ui::button(b, cheatPanel, fmt::format("btn_win_{}", i), {-200, y, 300, 120}, winLabels[i]);
    cheat->arr_cheat_game_btn[i] =
        plat::ui::button(b, cheatPanel, fmt::format("btn_game_{}", i), {200, y, 300, 120}, gameLabels[i]);
  }
}

}  // namespace

void RegisterGui(plat::Registries& registries) {
  MyInfo::chipDisplay = []() -> IChipDisplay* { return UIMyInfo::Existing(); };
  gui::RegisterOverlayAnims(registries.anims);
  gui::RegisterOverlayTemplates(registries);
  // What the lobby scene is built from.
  RegisterCoinDirection(registries);
  RegisterStartScreens(registries);
  RegisterLobbyScreen(registries);
  registries.scenes.add(std::string(kLobbyScene), &BuildLobbyScene);
  RegisterPlayerScriptLines();
}
