#pragma once
// A test fixture with a running headless engine and an empty active scene.
//
//   class MyTest : public plat::testing::SceneFixture {};
//   TEST_F(MyTest, X) { auto* c = add<MyComp>("obj"); step(3); ... }
//
// The engine steps 1/64 s per frame (exact binary fractions); restart(cfg) replaces it with one
// built from another config. `log` records every line logged during the test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "plat/core.h"

namespace plat::testing {

class SceneFixture : public ::testing::Test {
 public:
  static EngineConfig DefaultConfig();

 protected:
  SceneFixture();
  ~SceneFixture() override;

  Engine& engine() { return *engine_; }
  // Destroys the current engine (quit sequence, static resets) and starts a new one.
  void restart(EngineConfig config = DefaultConfig());
  // Ends the engine now (quit sequence) so a test can check what quitting did.
  void shutdown();

  void step(int frames = 1) { engine_->RunFrames(frames); }
  void seconds(float s) { engine_->RunSeconds(s); }

  // A new object (active unless told otherwise) under parent, or a root of the active scene.
  GameObject* create(std::string name, GameObject* parent = nullptr, bool active = true);
  // A new object holding one new component T(args...).
  template <class T, class... A>
  T* add(std::string name, A&&... args) {
    return create(std::move(name))->AddComponent<T>(std::forward<A>(args)...);
  }

  LogCapture log;

 private:
  std::unique_ptr<Engine> engine_;
};

}  // namespace plat::testing
