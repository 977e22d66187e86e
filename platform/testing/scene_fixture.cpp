/*
 * Owns the engine that a test runs against and creates, replaces or quits it on request.
 */
#include "scene_fixture.h"

namespace plat::testing {

EngineConfig SceneFixture::DefaultConfig() {
  EngineConfig cfg;
  cfg.fixedDelta = 1.0f / 64.0f;
  return cfg;
}

SceneFixture::SceneFixture() : engine_(std::make_unique<Engine>(DefaultConfig())) {}

SceneFixture::~SceneFixture() { engine_.reset(); }

void SceneFixture::restart(EngineConfig config) {
  // The old engine must be gone before the new one is built; assigning make_unique directly would
  // have both alive for a moment.
  engine_.reset();
  engine_ = std::make_unique<Engine>(std::move(config));
}

void SceneFixture::shutdown() { engine_->Quit(); }

GameObject* SceneFixture::create(std::string name, GameObject* parent, bool active) {
  GameObject* go = GameObject::Create(std::move(name), parent);
  if (!active) go->SetActive(false);
  return go;
}

}  // namespace plat::testing
