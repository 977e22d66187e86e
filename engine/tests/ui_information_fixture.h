#pragma once
// The slot core with the test machine and the information panels registered, frames of 1/64 s.
#include <string>

#include "engine/ui/UIInformationTemplates.h"
#include "support/SlotFixture.h"

namespace info_test {

inline void RegisterAll(plat::Registries& r) {
  test_machine::RegisterTestMachine(r);
  RegisterInformationPanels(r);
}

class InformationFixture : public slot_test::SlotFixture {
 protected:
  InformationFixture() : SlotFixture(1.0f / 64.0f, &RegisterAll) {
    step(1);  // a frame has run, so the frame time seen by a count's first step is one frame
    resetSounds();
  }

  // "$1,234" -> 1234.
  static uint64_t Digits(const std::string& shown) {
    std::string digits;
    for (char ch : shown)
      if (ch >= '0' && ch <= '9') digits += ch;
    return digits.empty() ? 0 : std::stoull(digits);
  }
};

}  // namespace info_test
