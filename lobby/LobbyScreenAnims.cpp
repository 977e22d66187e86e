#include "lobby/LobbyScreenAnims.h"

#include <string>

#include "plat/anim.h"
#include "plat/template.h"

void RegisterLobbyScreen(plat::Registries& registries) {
  plat::AnimLibrary& lib = registries.anims;
  using Interp = plat::ClipBuilder::Interp;

  // Lengths: a ready button breathes slowly (1.2 s a pulse) to invite a tap without nagging; the
  // waiting look settles in a quarter second; the wheel turns once every 6 s, calm enough to read
  // its segments.
  lib.clip("LobbyTimeBonus/button_None_newUi", 1.2f)
      .loop()
      .alpha("", {{0, 1}})
      .scale("", {{0, 1}, {0.6f, 1.08f}, {1.2f, 1}}, Interp::Smooth);
  lib.clip("LobbyTimeBonus/button_disable_newUi", 0.25f).scale("", {{0, 1}}).alpha("", {{0, 1}, {0.25f, 0.6f}});
  lib.controller(std::string(kLobbyTimeBonusController))
      .state("button_None_newUi", "LobbyTimeBonus/button_None_newUi")
      .state("button_disable_newUi", "LobbyTimeBonus/button_disable_newUi")
      .defaultState("button_disable_newUi");

  // The countdown under the title shows only in the claimed look.
  lib.clip("LobbyWheelBonus/bonus_wheel_idle", 6.0f)
      .loop()
      .alpha("", {{0, 1}})
      .rotZ("wheel", {{0, 0}, {6.0f, -360}})
      .active("time_wheel_bonus_text", {{0, 0}});
  lib.clip("LobbyWheelBonus/bonus_wheel_disabled", 0.25f)
      .rotZ("wheel", {{0, 0}})
      .alpha("", {{0, 1}, {0.25f, 0.5f}})
      .active("time_wheel_bonus_text", {{0, 1}});
  lib.controller(std::string(kLobbyWheelController))
      .state("bonus_wheel_idle", "LobbyWheelBonus/bonus_wheel_idle")
      .state("bonus_wheel_disabled", "LobbyWheelBonus/bonus_wheel_disabled")
      .defaultState("bonus_wheel_disabled");
}
