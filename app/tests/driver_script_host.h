#pragma once
// Runs play scripts on a GameDriver's engine, one driver frame per step. A seed or clock line is
// refused (the tests that use it set neither), and so is a shot unless a host draws them.
#include <cstdint>
#include <string>

#include "game_driver.h"
#include "plat/script.h"
#include "plat/time.h"

namespace game_test {

class DriverScriptHost : public plat::script::Host {
 public:
  explicit DriverScriptHost(plat::testing::GameDriver& d) : d_(d) {}
  plat::Engine& engine() override { return d_.engine(); }
  float StepFrame() override {
    d_.frames(1);
    return plat::Time::unscaledDeltaTime();
  }
  bool Reseed(uint32_t, std::string& error) override { return Refuse(error); }
  bool SetClock(plat::DateTimeUtc, std::string& error) override { return Refuse(error); }
  bool Shot(const std::string&, plat::script::ShotResult&, std::string& error) override { return Refuse(error); }

 protected:
  static bool Refuse(std::string& error) {
    error = "not in this test";
    return false;
  }

 private:
  plat::testing::GameDriver& d_;
};

}  // namespace game_test
