#include "engine/ui/GuiAnims.h"

#include "plat/anim.h"

// What the code of the overlays expects of these clips:
//
// | clip / controller    | constraint                                                                 |
// |----------------------|----------------------------------------------------------------------------|
// | UIWin/Show           | Once; never animates "btn_skip" (the code unlocks it at 0.1 s + the tier's |
// |                      | skip delay and hides it when the count ends). Shows "btn_collect" at 1 s,   |
// |                      | long before the 58/60 s count can end.                                     |
// | UIWin/Vertical       | entered on the trigger "IsVertical" (0.1 s after opening): a pose only.    |
// | UIWin/DoubleUp       | entered on "IsDoubleUp": shows "btn_doubleup" at 0.2 s, well inside the    |
// |                      | 3 s wait before the overlay collects itself.                               |
// | controller UIWin     | default state Show, so every new opening (the object re-activated) starts |
// |                      | over with the double-up button hidden.                                     |
// | UINormalWin/Show     | Once, 2 s, ends with the event "Hide": the banner keeps spins refused for  |
// |                      | those 2 s, then hides itself through the GUI manager.                      |
// | UILevelUp/Show       | Once, 0.3 s pop-in; the collect button is the only way out.                |
namespace gui {

void RegisterOverlayAnims(plat::AnimLibrary& lib) {
  lib.clip("UIWin/Show", 1.0f)
      .scale("", {{0, 0.2f}, {0.3f, 1.1f}, {0.4f, 1}})
      .active("btn_doubleup", {{0, 0}})
      .active("btn_collect", {{0, 0}, {1.0f, 1}});
  lib.clip("UIWin/Vertical", 0.1f).rotZ("", {{0, 0}}).active("btn_doubleup", {{0, 0}});
  lib.clip("UIWin/DoubleUp", 0.5f)
      .active("btn_doubleup", {{0, 0}, {0.2f, 1}})
      .active("btn_collect", {{0, 1}})
      .scale("btn_doubleup", {{0.2f, 0.5f}, {0.5f, 1}});
  lib.controller("UIWin")
      .trigger("IsVertical")
      .trigger("IsDoubleUp")
      .state("Show", "UIWin/Show")
      .state("Vertical", "UIWin/Vertical")
      .state("DoubleUp", "UIWin/DoubleUp")
      .any("Vertical", plat::If("IsVertical"))
      .any("DoubleUp", plat::If("IsDoubleUp"))
      .defaultState("Show");

  lib.clip("UINormalWin/Show", 2.0f).scale("", {{0, 0.5f}, {0.2f, 1}}).event(2.0f, "Hide");
  lib.clip("UILevelUp/Show", 0.3f).scale("", {{0, 0.2f}, {0.3f, 1}});
}

}  // namespace gui
