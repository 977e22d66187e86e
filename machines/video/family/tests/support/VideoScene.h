#pragma once
// An engine over the game's own resources with `Register`'s games registered, and no scene entered: the
// home of the members' maths and strip-table tests, which need the registries and the resources
// but not the lobby.
//
//   class S021MathsTest : public video_test::VideoScene<&RegisterS021> {};
#include "scene_fixture.h"

namespace video_test {

template <void (*Register)(plat::Registries&)>
class VideoScene : public plat::testing::SceneFixture {
 protected:
  VideoScene() {
    plat::EngineConfig cfg = DefaultConfig();
    cfg.resourcesDir = SLOT_RESOURCES_DIR;
    cfg.registerGame = Register;
    restart(std::move(cfg));
  }
};

}  // namespace video_test
