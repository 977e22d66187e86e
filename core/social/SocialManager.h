#pragma once
// The single bridge to the social network's SDK: starts it, logs the player in with read
// permissions, keeps the player's social id and token in the player record, fetches the name and
// a 150x150 picture, and stops game time while the SDK's own screen covers the game. It also holds
// the name pool of the simulated table players.
#include <string>
#include <string_view>
#include <vector>

#include "core/MonoSingleton.h"
#include "plat/event.h"
#include "plat/sdk.h"

namespace plat {
class Sprite;
}
class MyInfo;

class SocialManager : public MonoSingleton<SocialManager> {
 public:
  static constexpr std::string_view kNameList = "Json/Social_Name_List";

  // Names for the simulated table players, in the list's order; a player takes one when it sits
  // down and puts it back when it leaves.
  std::vector<std::string> dummy_name_list;
  // Pictures the simulated table players pick from (set in the scene).
  std::vector<const plat::Sprite*> arr_face_sprites;
  // Callbacks of the login in progress (either may be empty); cleared when the answer arrives.
  plat::Action success_callback;
  plat::Action error_callback;
  // Refreshes the lobby's top bar; the top bar installs it. Run when the picture has arrived.
  plat::Action refresh_top_bar;

  void Init() override;
  void InitCallback();
  // The SDK's screen hides the game (false) or shows it again (true): time scale 0 or 1.
  void OnHideGame(bool isGameShown);

  // Logs in with "public_profile" and "email"; the answer arrives in AuthCallback.
  void FBLogin(plat::Action success, plat::Action error);
  void AuthCallback(const plat::LoginResult& result);
  // Asks for the player's name; sets NickName when it arrives.
  void GetUserName();
  // Runs completeCallBack at once when the picture is held; otherwise asks for it and runs
  // completeCallBack when the answer arrives, with or without a picture.
  void GetPlayerPhoto(plat::Action completeCallBack);
  // Refreshes a returning player's name and picture.
  void FBUserDataAllLoad();

 private:
  // The player record, or nullptr (logged) when the data manager has none.
  MyInfo* Info(std::string_view method);
  void LoadNameList();
  void RefreshTopBar();
};
