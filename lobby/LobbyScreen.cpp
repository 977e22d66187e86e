#include "lobby/LobbyScreens.h"
#include "lobby/UILobby.h"
#include "lobby/UIMyInfo.h"
#include "plat/builder.h"
#include "plat/ui_builder.h"

UILobby* BuildLobbyScreen(plat::Builder& b, plat::GameObject* canvas) {
  plat::GameObject* lobbyObj = b.child(canvas, "Panel_Lobby", {}, {kScreenWidth, kScreenHeight});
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
  return lobby;
}
