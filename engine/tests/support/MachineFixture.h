/*
 * Loads the test machine's template, instantiates it and runs one frame, so a test body starts
 * with a machine that is ready to play. The accessors reach its buttons by position and its labels
 * by name.
 */
#pragma once
// The test machine built from its template and set up (its first frame has run).
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/UIButton.h"
#include "engine/ui/UINumber.h"
#include "plat/resources.h"
#include "plat/template.h"
#include "support/SlotFixture.h"
#include "support/TestMachine.h"

namespace slot_test {

class MachineFixture : public SlotFixture {
 protected:
  explicit MachineFixture(float frame = 1.0f / 64.0f) : SlotFixture(frame) {
    const plat::Template* t = plat::Resources::Load<plat::Template>(test_machine::kPath);
    // A constructor cannot use ASSERT, so a failed load goes on with null pointers, which the
    // lines below check for.
    EXPECT_NE(t, nullptr);
    if (t) root = plat::Instantiate(*t);
    machine = root ? root->GetComponent<TestMachine>() : nullptr;
    step(1);  // the start hook sets the machine up
    reels = machine ? machine->reelMachine.get() : nullptr;
    // Comes last, so sounds from the set-up are not counted.
    resetSounds();
  }

  plat::Button* Info(int k) const { return machine->uiButton->arrInfoButton[static_cast<size_t>(k)].get(); }
  plat::Button* SpinSet(int k) const { return machine->uiButton->arrSpinButton[static_cast<size_t>(k)].get(); }
  // A missing label gives a text that fails the comparison.
  std::string Text(const char* which) const {
    plat::Transform* t = machine->uiNumber->transform().Find(which);
    return t ? t->gameObject().GetComponent<plat::Text>()->text : std::string("<none>");
  }

  plat::GameObject* root = nullptr;
  TestMachine* machine = nullptr;
  TestReelMachine* reels = nullptr;
};

}  // namespace slot_test
