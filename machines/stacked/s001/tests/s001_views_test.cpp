// S001's symbol clips, its effect animator and its sound relay, on the machine's own template.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim_lint.h"
#include "core/GUIManager.h"
#include "s001_fixture.h"
#include "S001Views.h"
#include "plat/anim.h"

namespace {

using s001_test::S001Fixture;
using States = Symbol::States;

// Lints the S001 templates, one test per template path, then drives the machine's symbol cells,
// effect animator and sound relay by direct calls. The later tests share a fixture that supplies
// the machine, its reels, the GUI and the list of playing sounds. Each puts its object in a known
// state, makes one call and compares the clip, animator state or sounds that result. Because cells
// and the sound list are reused between steps, they are reset before each case.
class S001Templates : public ::testing::TestWithParam<std::string> {};

TEST_P(S001Templates, BuildWithoutErrors) {
  // Each problem is a non-fatal failure, so one run reports all that the lint returns for this
  // path.
  for (const std::string& p : plat::testing::LintTemplateAt(&RegisterS001, GetParam())) ADD_FAILURE() << p;
}

INSTANTIATE_TEST_SUITE_P(S001, S001Templates, ::testing::ValuesIn(plat::testing::TemplatePaths(&RegisterS001)),
                         plat::testing::TemplateTestName);

class S001ViewsTest : public S001Fixture {
 protected:
  // A cell of the base machine's window showing `symbol`, at rest in `from`, its clip player stopped.
  S001Symbol* Cell(int symbol, States from) {
    auto* cell = dynamic_cast<S001Symbol*>(reels->VisibleCell(0, 1));
    if (!cell) return nullptr;
    cell->SetSymbol(symbol, cell->stopIndex);
    // Written straight to the field: going through ChangeState could start a clip of its own
    // before the call under test.
    cell->state = from;
    // The same cell serves every case, so a clip left from the previous one would otherwise be
    // read as this one's result.
    Player(*cell)->Stop();
    return cell;
  }
  static plat::Animation* Player(S001Symbol& cell) { return cell.GetComponent<plat::Animation>(); }
  // The clip the cell's player runs now, "" when none.
  static std::string Playing(S001Symbol& cell) {
    plat::Animation* anim = Player(cell);
    if (!anim || !anim->isPlaying()) return "";
    // Clip names may carry a path: "a/SymbolOn" gives "SymbolOn". Without a slash, rfind returns
    // npos, and npos + 1 wraps to 0, which keeps the whole name.
    for (const plat::AnimClip* clip : anim->clips)
      if (clip && anim->IsPlaying(clip->name)) return clip->name.substr(clip->name.rfind('/') + 1);
    // The player runs but none of its listed clips does; "?" matches no expected value, so the
    // case fails visibly.
    return "?";
  }
};

TEST_F(S001ViewsTest, EachStateChangePlaysItsClipInBothForms) {
  ASSERT_NE(machine, nullptr);
  const struct {
    const char* name;
    int symbol;
    States from;
    States to;
    const char* plain;   // ChangeState(state)
    const char* center;  // ChangeState(state, center)
  } cases[] = {
      {"normal base", 3, States::Off, States::Base, "SymbolBase", "SymbolBase"},
      {"wild base", 20, States::Off, States::Base, "SpecailSymbolBase", "SpecailSymbolCenter"},
      {"special base", 23, States::Off, States::Base, "SpecailSymbolBase", "SpecailSymbolCenter"},
      {"on", 3, States::Base, States::On, "SymbolOn", "SymbolOn"},
      {"off", 22, States::Base, States::Off, "SymbolOff", "SymbolOff"},
      {"win", 7, States::Base, States::Win, "SymbolWin", "SymbolWin"},
      {"hold", 22, States::Base, States::Hold, "SpecailSymbolHold", ""},
      {"etc", 0, States::Base, States::Etc, "SymbolHide", "SymbolHide"},
      {"spin", 4, States::Base, States::Spin, "", ""},
      {"pre-win", 4, States::Base, States::PreWin, "", ""},
      {"the state it has", 5, States::Win, States::Win, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool centerForm : {false, true}) {
      // Set up again for each form: after the plain call the cell already holds the target state,
      // and the last row expects such a change to play nothing.
      S001Symbol* cell = Cell(c.symbol, c.from);
      ASSERT_NE(cell, nullptr);
      if (centerForm)
        cell->ChangeState(c.to, true);
      else
        cell->ChangeState(c.to);
      EXPECT_EQ(Playing(*cell), centerForm ? c.center : c.plain) << (centerForm ? "center form" : "plain form");
      EXPECT_EQ(cell->GetState(), c.to);
    }
  }
}

TEST_F(S001ViewsTest, TheCentreClipPlaysWithoutChangingTheStoredState) {
  ASSERT_NE(machine, nullptr);
  // Win is stored so that a centre clip played by way of a change to Base would show up in the
  // state check.
  S001Symbol* cell = Cell(20, States::Win);
  ASSERT_NE(cell, nullptr);
  cell->InitCenter();
  EXPECT_EQ(Playing(*cell), "SpecailSymbolCenter");
  EXPECT_EQ(cell->GetState(), States::Win);
}

TEST_F(S001ViewsTest, TheLineEffectPlaysItsSoundThenItsState) {
  ASSERT_NE(machine, nullptr);
  plat::GameObject* effects =
      machine->transform().Find("Effects") ? &machine->transform().Find("Effects")->gameObject() : nullptr;
  ASSERT_NE(effects, nullptr);
  S001Animator* animator = effects->GetComponent<S001Animator>();
  ASSERT_NE(animator, nullptr);
  plat::Animator* ani = animator->ani.get();
  ASSERT_NE(ani, nullptr);
  const struct {
    int count;
    const char* sound;  // "" for none
    const char* state;  // the state after, "none" when nothing played
  } cases[] = {{0, "", "none"},
               {1, "se_zombie", "zombie-anime-weak"},
               {2, "se_zombie", "zombie-anime"},
               {3, "se_zombie_3over", "zombie-anime-strong"},
               {4, "se_zombie_3over", "zombie-anime-strong-4th"},
               {5, "se_zombie_3over", "zombie-anime-strong-5th"},
               {6, "", "none"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    // Clears the state of the previous count; without it, count 6 would still show the state left
    // by count 5 instead of "none".
    animator->Hide();
    resetSounds();
    animator->LineEffectShow(c.count);
    // An empty name must become an empty list, not a list holding one empty string.
    EXPECT_EQ(playing(), c.sound[0] ? std::vector<std::string>{c.sound} : std::vector<std::string>{});
    EXPECT_EQ(ani->CurrentState(), c.state);
  }
  // These calls follow one another without Hide, so each must replace the state the last one left.
  animator->FreeGameReady();
  EXPECT_EQ(ani->CurrentState(), "FreeGame_Ready");
  animator->DoorAni(true);
  EXPECT_EQ(ani->CurrentState(), "door-anime2-opening-width");
  animator->DoorAni(false);
  EXPECT_EQ(ani->CurrentState(), "door-anime2-opening-height");
}

TEST_F(S001ViewsTest, TheSoundRelayIsSilentUnderAPopupButAlwaysStops) {
  ASSERT_NE(machine, nullptr);
  S001SoundPlayer* relay = machine->free_game_obj->GetComponent<S001SoundPlayer>();
  ASSERT_NE(relay, nullptr);
  resetSounds();
  relay->SoundPlayLoop("se_zombie");
  relay->SoundPlay("se_zombie_3over");
  EXPECT_EQ(playing(), (std::vector<std::string>{"se_zombie", "se_zombie_3over"}));

  // The popup panel up, as under any popup or overlay.
  ASSERT_NE(gui->panel_popup_obj.get(), nullptr);
  gui->panel_popup_obj->SetActive(true);
  ASSERT_TRUE(gui->IsPopup());
  relay->SoundPlay("se_free_open");
  relay->SoundPlayLoop("se_free_open");
  EXPECT_EQ(playing(), (std::vector<std::string>{"se_zombie", "se_zombie_3over"})) << "nothing new under a popup";
  // Stopping still works while the popup is up, and removes only the named sound; the other plays
  // on.
  relay->SoundStop("se_zombie");
  EXPECT_EQ(playing(), std::vector<std::string>{"se_zombie_3over"});
}

TEST_F(S001ViewsTest, OpeningTheFreeViewPlaysItsSoundThroughTheRelay) {
  ASSERT_NE(machine, nullptr);
  // Checked before resetSounds, which would wipe the evidence of a sound started at entry.
  for (const std::string& sound : playing()) EXPECT_NE(sound, "se_free_open") << "the hidden view sounded at entry";
  resetSounds();
  machine->ShowFreegame();
  // The view is stepped after it is shown and before the sounds are read; exactly one sound may
  // have started by then.
  step(2);
  EXPECT_EQ(playing(), std::vector<std::string>{"se_free_open"});
}

}  // namespace
