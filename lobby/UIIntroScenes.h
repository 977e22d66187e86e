#pragma once
// The intro scene: loads the lobby scene in the background with its activation held back, and
// lets it replace the intro once the intro's animation says so.
#include "plat/anim.h"
#include "plat/object.h"

namespace plat {
class AsyncOperation;
}

class UIIntroScenes : public plat::Component {
 public:
  // The pending scene load (kept alive by the engine); null before the intro starts.
  plat::AsyncOperation* async = nullptr;

  // Animation event: the lobby scene takes over as soon as it has loaded.
  void AsyncEnd();

  PLAT_EVENTS(UIIntroScenes, PLAT_EV(AsyncEnd))

 protected:
  void Start() override;
};
