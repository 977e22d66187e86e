#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "lobby/LobbyScreenAnims.h"
#include "lobby/LobbyScreens.h"
#include "lobby/UILobby.h"
#include "lobby/UIMyInfo.h"
#include "lobby/UISlot.h"
#include "lobby/UISwapPage.h"
#include "plat/anim.h"
#include "plat/application.h"
#include "plat/builder.h"
#include "plat/ui_builder.h"

namespace {

using plat::Color;

plat::Animator* AddAnimator(plat::Builder& b, plat::GameObject* go, std::string_view controller) {
  plat::Animator* animator = b.add<plat::Animator>(go);
  if (!animator) return nullptr;
  // Scenes assembled without the lobby's clips (tool and core tests) get a button that keeps its look.
  if (b.anims().hasController(controller)) animator->controller = b.anims().findController(controller);
  // The lobby sets the state as it is shown; the animator must not fall back to its default then.
  animator->keepStateOnDisable = true;
  return animator;
}

// One tile per catalogue entry, each opening the pager at its own catalogue position.
// The row fills the screen right of the left column (banner, event and developer buttons).
constexpr float kLeftColumn = 440;

plat::Vec2 RowSize() {
  const SlotList* list = DataManager::Instance()->slotList.get();
  const int count = list ? list->Count() : 0;
  return {static_cast<float>(count) * UILobby::kTileWidth + UILobby::kTileMargin, UILobby::kRowHeight};
}

// How far the row can be dragged from its start to its end, and past either end by half the
// viewport (the elastic pull).
float RowTravel() {
  const float viewport = kScreenWidth - kLeftColumn;
  return std::max(0.0f, RowSize().x - viewport) + viewport * 0.5f;
}

constexpr float kLayerWidth = 2600;

// A parallax layer: its picture, and mirrored copies of it to its right so that the layer still
// covers the screen after it has drifted `travel` to the left (every drag of the row moves the
// layers left, whichever way it goes). Mirrored, neighbouring copies meet without a seam.
plat::Image* ParallaxLayer(plat::Builder& b, plat::GameObject* parent, const std::string& name, plat::Rect r,
                           const plat::Sprite* sprite, float travel) {
  plat::Image* layer = plat::ui::image(b, parent, name, r, sprite);
  layer->raycastTarget = false;
  const float uncovered = travel - (r.width - kScreenWidth) * 0.5f;
  const int copies = uncovered > 0 ? static_cast<int>(std::ceil(uncovered / r.width)) : 0;
  for (int i = 1; i <= copies; ++i) {
    const plat::Rect at{r.width * static_cast<float>(i), 0, r.width, r.height};
    plat::Image* copy = plat::ui::image(b, &layer->gameObject(), fmt::format("{}_{}", name, i), at, sprite);
    copy->raycastTarget = false;
    if (i % 2 == 1) copy->transform().localScale = {-1, 1, 1};
  }
  return layer;
}

void BuildTiles(plat::Builder& b, UILobby* lobby, plat::GameObject* parent) {
  const SlotList* list = DataManager::Instance()->slotList.get();
  const int count = list ? list->Count() : 0;
  const plat::Vec2 rowSize = RowSize();
  plat::ScrollRect* scroll =
      plat::ui::scroll(b, parent, "SlotScroll", {kLeftColumn / 2, -40, kScreenWidth - kLeftColumn, UILobby::kRowHeight},
                       rowSize, true, false);
  scroll->movementType = plat::ScrollRect::MovementType::Elastic;
  // Tiles dragged past the row's edges are clipped there, in the picture and for clicks.
  b.add<plat::Mask>(&scroll->viewport->gameObject());
  lobby->tfContent = scroll->content;
  scroll->onValueChanged.AddListener(plat::Bind(lobby, &UILobby::ChangeScroll));
  plat::GameObject* content = &scroll->content->gameObject();
  for (int i = 0; i < count; ++i) {
    const int machine = list->GetSlotIndex(i);
    const float x = UILobby::kTileMargin * 0.5f + UILobby::kTileWidth * (static_cast<float>(i) + 0.5f);
    plat::Button* button =
        plat::ui::button(b, content, fmt::format("slot_{}", i), {x, -UILobby::kRowHeight * 0.5f, 400, 640}, "",
                         b.sprite(fmt::format("lobby/tile_{:03}", machine), {400, 640}, Color{0.15f, 0.3f, 0.55f, 1},
                                  fmt::format("MACHINE {:03}", machine)));
    plat::GameObject* tileObj = &button->gameObject();
    UISlot* tile = b.add<UISlot>(tileObj);
    tile->slot_index = i;
    button->onClick.AddListener(plat::Bind(tile, &UISlot::OnClickSlot));
    b.add<plat::Image>(b.child(tileObj, "jackpot_bg", {0, 240, 0}, {360, 70}))->sprite =
        b.sprite("lobby/jackpot_bg", {360, 70}, Color{0.4f, 0.1f, 0.1f, 1}, "");
    tile->jackpot_txt = plat::ui::text(b, tileObj, "txt_jackpot", {0, 240, 360, 70}, "0", 36);
    plat::ui::image(b, tileObj, "chain", {0, 0, 400, 640},
                    b.sprite("lobby/chain", {400, 640}, Color{0.3f, 0.3f, 0.3f, 0.6f}, ""))
        ->raycastTarget = false;
    plat::ui::image(b, tileObj, "locked_icon", {0, -180, 160, 160},
                    b.sprite("lobby/locked_icon", {160, 160}, Color{0.8f, 0.7f, 0.2f, 1}, "LOCK"))
        ->raycastTarget = false;
  }
}

void BuildTopBar(plat::Builder& b, UILobby* lobby, plat::GameObject* parent) {
  plat::GameObject* bar = b.child(parent, "TopBar", {0, 480, 0}, {1920, 120});
  UIMyInfo* myInfo = b.add<UIMyInfo>(bar);
  // The lobby is built hidden under the start screens; rewards and the login refresh this bar
  // before it first shows.
  UIMyInfo::RegisterBeforeWaking(myInfo);
  plat::ui::image(b, bar, "bg", {0, 0, 1920, 120},
                  b.sprite("lobby/top_bar", {1920, 120}, Color{0.1f, 0.15f, 0.3f, 1}, ""))
      ->raycastTarget = false;
  myInfo->imagePic = plat::ui::image(b, bar, "imagePic", {-880, 0, 100, 100},
                                     b.sprite("lobby/face", {100, 100}, Color{0.6f, 0.6f, 0.6f, 1}, "?"));
  myInfo->textLevel = plat::ui::text(b, bar, "textLevel", {-720, 0, 180, 80}, "Lv.01", 40);
  plat::ui::image(b, bar, "exp_frame", {-420, 0, 370, 38},
                  b.sprite("lobby/exp_frame", {370, 38}, Color{0.1f, 0.1f, 0.1f, 1}, ""));
  plat::Image* exp = plat::ui::image(b, bar, "imageExpGauge", {-420, 0, 360, 30},
                                     b.sprite("lobby/exp_bar", {360, 30}, Color{0.3f, 0.8f, 0.3f, 1}, ""));
  exp->type = plat::Image::Type::Filled;
  exp->fillMethod = plat::Image::FillMethod::Horizontal;
  myInfo->imageExpGauge = exp;
  myInfo->textChips = plat::ui::text(b, bar, "textChips", {150, 0, 600, 80}, "0", 48);
  plat::ui::button(b, bar, "btn_shop", {560, 0, 200, 90}, "SHOP")
      ->onClick.AddListener(plat::Bind(lobby, &UILobby::OnClickShopButton));
  plat::ui::button(b, bar, "btn_facebook", {720, 0, 100, 90}, "f")
      ->onClick.AddListener(plat::Bind(lobby, &UILobby::OnClickFacebookLogin));
  plat::ui::button(b, bar, "btn_option", {860, 0, 100, 90}, "OPT")
      ->onClick.AddListener(plat::Bind(lobby, &UILobby::OnClickOption));
  lobby->ui_myInfo = myInfo;
}

void BuildBanner(plat::Builder& b, plat::GameObject* parent) {
  plat::GameObject* banner = b.child(parent, "Banner", {-740, 250, 0}, {400, 200});
  b.add<plat::Image>(banner)->color = Color{0, 0, 0, 0.3f};
  b.add<plat::Mask>(banner);
  UISwapPage* swap = b.add<UISwapPage>(banner);
  swap->current = &b.child(banner, "current", {0, 0, 0}, {400, 200})->transform();
  swap->next = &b.child(banner, "next", {-UISwapPage::kPageWidth, 0, 0}, {400, 200})->transform();
  plat::GameObject* pages = b.child(banner, "pages", {}, {400, 200});
  swap->pages_parent = &pages->transform();
  const Color colours[3] = {{0.7f, 0.3f, 0.2f, 1}, {0.2f, 0.5f, 0.7f, 1}, {0.5f, 0.3f, 0.7f, 1}};
  const char* labels[3] = {"WELCOME BONUS", "NEW MACHINES", "DAILY WHEEL"};
  for (int i = 0; i < 3; ++i) {
    plat::Image* page = plat::ui::image(b, pages, fmt::format("banner_{}", i), {0, 0, 400, 200},
                                        b.sprite(fmt::format("lobby/banner_{}", i), {400, 200}, colours[i], labels[i]));
    page->gameObject().SetActive(false);
  }
  plat::GameObject* toggles = b.child(banner, "Toggles", {0, -85, 0}, {120, 24});
  plat::ToggleGroup* group = b.add<plat::ToggleGroup>(toggles);
  for (int i = 0; i < 3; ++i)
    plat::ui::toggle(b, toggles, fmt::format("toggle_{}", i), {static_cast<float>(i - 1) * 36, 0, 24, 24}, i == 0,
                     group);
}

void BuildBonusButtons(plat::Builder& b, UILobby* lobby, plat::GameObject* parent) {
  plat::Button* timeBonus = plat::ui::button(b, parent, "btn_time_bonus", {-560, -470, 300, 110}, "",
                                             b.sprite("lobby/time_bonus", {300, 110}, Color{0.2f, 0.6f, 0.3f, 1}, ""));
  timeBonus->onClick.AddListener(plat::Bind(lobby, &UILobby::OnClickTimeBonus));
  plat::GameObject* tb = &timeBonus->gameObject();
  lobby->time_bonus_ani = AddAnimator(b, tb, kLobbyTimeBonusController);
  plat::ui::text(b, tb, "txt_title", {0, 25, 280, 50}, "TIME BONUS", 32)->raycastTarget = false;
  // The lower line of the button: the countdown while waiting, COLLECT while ready.
  lobby->time_bonus_text2 = plat::ui::text(b, tb, "time_bonus_text2", {-45, -25, 190, 50}, "", 32);
  lobby->time_bonus_text2->raycastTarget = false;
  // The short countdown rides beside it on the waiting line, so it never shows a stale time on a
  // ready button.
  plat::GameObject* badge = &plat::ui::image(b, &lobby->time_bonus_text2->gameObject(), "time_badge", {135, 0, 90, 36},
                                             b.sprite("lobby/time_badge", {90, 36}, Color{0.1f, 0.1f, 0.1f, 0.85f}, ""))
                                 ->gameObject();
  badge->GetComponent<plat::Image>()->raycastTarget = false;
  lobby->time_bonus_text = plat::ui::text(b, badge, "time_bonus_text", {0, 0, 90, 36}, "", 24);
  lobby->time_bonus_text->raycastTarget = false;
  plat::GameObject* ready = b.child(tb, "time_bonus_obj2", {0, -25, 0}, {200, 50}, false);
  plat::ui::text(b, ready, "txt_collect", {0, 0, 200, 50}, "COLLECT", 32);
  lobby->time_bonus_obj2 = ready;

  plat::Button* wheel = plat::ui::button(b, parent, "btn_wheel", {-200, -470, 300, 110}, "",
                                         b.sprite("lobby/wheel_button", {300, 110}, Color{0.6f, 0.4f, 0.1f, 1}, ""));
  wheel->onClick.AddListener(plat::Bind(lobby, &UILobby::OnClickBonusWheelButton));
  plat::GameObject* wb = &wheel->gameObject();
  lobby->time_wheel_bonus_ani = AddAnimator(b, wb, kLobbyWheelController);
  plat::ui::image(b, wb, "wheel", {-110, 0, 90, 90}, b.sprite("lobby/wheel", {90, 90}, Color{0.9f, 0.8f, 0.3f, 1}, "*"))
      ->raycastTarget = false;
  plat::ui::text(b, wb, "txt_title", {45, 18, 200, 50}, "DAILY WHEEL", 30)->raycastTarget = false;
  // Under the title; the claimed look shows it, the available look hides it.
  lobby->time_wheel_bonus_text = plat::ui::text(b, wb, "time_wheel_bonus_text", {45, -28, 200, 40}, "", 28);
  lobby->time_wheel_bonus_text->raycastTarget = false;
}

void BuildBottomButtons(plat::Builder& b, UILobby* lobby, plat::GameObject* parent) {
  struct Entry {
    const char* name;
    const char* label;
    void (UILobby::*handler)();
  };
  const Entry entries[] = {
      {"btn_mission", "MISSION", &UILobby::OnClickMisstionButton},
      {"btn_profile", "PROFILE", &UILobby::OnClickProfileButton},
      {"btn_friends", "FRIENDS", &UILobby::OnClickFriendsButton},
      {"btn_inbox", "INBOX", &UILobby::OnClickInBoxButton},
      {"btn_ads", "FREE", &UILobby::OnClickAds},
  };
  // The last button ends inside the screen's right edge.
  float x = 130;
  for (const Entry& e : entries) {
    plat::Button* button = plat::ui::button(b, parent, e.name, {x, -470, 170, 100}, e.label);
    button->onClick.AddListener(plat::Bind(lobby, e.handler));
    // FREE answers a press with the button sound and nothing else, so it is drawn in the look of a
    // button that does not act; it stays pressable for its sound.
    if (e.handler == &UILobby::OnClickAds)
      if (plat::Image* look = button->image()) look->color = button->disabledColor;
    x += 180;
  }
  plat::ui::button(b, parent, "btn_event", {-740, 90, 200, 80}, "EVENT")
      ->onClick.AddListener(plat::Bind(lobby, [lobby] { lobby->OnClickDummyPopup("EVENTS"); }));
  // Developer buttons, shown only with the developer setting.
  plat::GameObject* dev = b.child(parent, "Developer", {-740, -160, 0}, {160, 300}, plat::Application::developerMode());
  plat::ui::button(b, dev, "btn_reset", {0, 100, 150, 60}, "RESET")
      ->onClick.AddListener(plat::Bind(lobby, &UILobby::OnClickUserInfoReset));
  plat::ui::button(b, dev, "btn_doubleup", {0, 30, 150, 60}, "DOUBLE")
      ->onClick.AddListener(plat::Bind(lobby, &UILobby::OnClickDoubleUp));
  plat::ui::button(b, dev, "btn_test", {0, -40, 150, 60}, "TEST")
      ->onClick.AddListener(plat::Bind(lobby, &UILobby::OnClickTestButton));
}

}  // namespace

UILobby* BuildLobbyScreen(plat::Builder& b, plat::GameObject* canvas) {
  plat::GameObject* lobbyObj = b.child(canvas, "Panel_Lobby", {}, {kScreenWidth, kScreenHeight});
  UILobby* lobby = b.add<UILobby>(lobbyObj);

  // Parallax layers, wider than the screen so they can drift with the row.
  const float rowTravel = RowTravel();
  plat::Image* bg = ParallaxLayer(b, lobbyObj, "bg", {0, 0, kLayerWidth, 1080},
                                  b.sprite("lobby/bg", {kLayerWidth, 1080}, Color{0.08f, 0.1f, 0.2f, 1}, ""),
                                  -UILobby::kParallaxBg * rowTravel);
  lobby->tf_move_bg = &bg->transform();
  const Color buildingColours[3] = {{0.12f, 0.15f, 0.3f, 1}, {0.16f, 0.2f, 0.36f, 1}, {0.2f, 0.25f, 0.42f, 1}};
  for (int k = 0; k < 3; ++k) {
    const float height = 360 - static_cast<float>(k) * 80;
    plat::Image* layer =
        ParallaxLayer(b, lobbyObj, fmt::format("building_{}", k), {0, -540 + height * 0.5f, kLayerWidth, height},
                      b.sprite(fmt::format("lobby/building_{}", k), {kLayerWidth, height}, buildingColours[k], ""),
                      -UILobby::kParallaxBuildings[static_cast<size_t>(k)] * rowTravel);
    lobby->arr_tf_move_building.emplace_back(&layer->transform());
  }

  BuildTiles(b, lobby, lobbyObj);
  BuildTopBar(b, lobby, lobbyObj);
  BuildBanner(b, lobbyObj);
  BuildBonusButtons(b, lobby, lobbyObj);
  BuildBottomButtons(b, lobby, lobbyObj);
  return lobby;
}
