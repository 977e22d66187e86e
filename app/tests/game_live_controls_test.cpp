// No dead live control: in each state a player meets a machine in (just drawn, before its intro,
// seat or opening is over; ready for a spin; half a second into a spin; S004 after its MENU; three
// seconds into the feature that the test panel's first game starts; on its way out, while a machine
// that leaves slowly is still drawn, where only the machine's own buttons count; back and ready
// after a big win's double-up, lost or won once and collected), every button drawn live
// (every_machine::DrawnLive) does something when pressed: just after the press (a lamp's blink)
// or a second later the screen, the machine's state or the scene differs from the same run left
// alone. A press that only plays the button's sound is dead.
//
// Each press plays from a fresh start of the game on the same seed, so that the run left alone is
// the very same run without the press.
//
// And SPIN's look is what a press does, frame by frame: from PLAY to the first spin (left alone
// but for a cabinet's seat, up to the first frame SPIN is drawn live, pressed the frame before and
// that frame; and tapped all along), from a spin's press through its reels, its win and its banner
// to the next spin, the same through the test panel's first feature (its choice and picks answered
// as a player answers them), from the frame a big win's double-up (lost, or won once and
// collected) closes, through the way back, to the next spin, and with the pay table open. Each tap
// is judged by the frame the player sees as they lift the finger: SPIN drawn live and the tap
// spins, or drawn greyed (or hidden, or covered) and it does not. A machine that keeps SPIN live
// while it cannot spin answers such a tap with a lamp of its own, lit as the finger lifts.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "engine/doubleup/DoubleUp.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIPayTable.h"
#include "engine/machine/Slot.h"
#include "every_machine.h"
#include "game_driver.h"
#include "game_registry.h"
#include "machine_player.h"
#include "plat/object.h"
#include "plat/time.h"
#include "plat/ui.h"
#include "support/TestBudget.h"

namespace {

using plat::testing::GameDriver;

enum class State { Drawn, Ready, Spinning, AfterMenu, InFeature, Leaving, DoubleUpLost, DoubleUpWon };

struct Row {
  int machine;
  State state;
};

// The frames a press's answer is looked for in: a glance just after the press, and the look at
// the end.
constexpr int kAnswerFrames = 60;
constexpr int kGlanceFrames = 6;
// The frames from the spin press to the look at a spinning machine.
constexpr int kSpinFrames = 30;
// Why a machine without a feature has no row in its feature.
constexpr const char* kNoFeature = "the test panel starts no feature";
// How long into its feature a machine is looked at.
constexpr int kInFeatureFrames = 180;
// How long after the back key a leaving machine is looked at.
constexpr int kLeavingFrames = 20;
// Where SPIN's look is checked against its taps.
enum class Moment { Entry, EntryTapped, Spin, Feature, PayTable, DoubleUpLost, DoubleUpWon };

// Machines whose buttons' looks and presses still disagree, with their mending left to the
// engineers of those machines: by machine and state (a Moment for SPIN's taps), what the player
// sees, and the buttons (by name) concerned. A row fails as usual when any other button is at
// fault; drop a row once its machine greys them.
struct StillLive {
  const char* sees;
  std::set<std::string> buttons;
};
const std::map<std::pair<int, State>, StillLive> kStillLive = {};
// Machines that keep SPIN drawn live while no spin can start and answer its tap with a lamp (a
// lever that asks the player to wait): the lamp's lit picture.
const std::map<int, const char*> kRefusalLamps = {{5, "**/bet_effect/state_lamp_2/on"}};
// SPIN's taps (the buttons named are the spin set's).
const std::map<std::pair<int, Moment>, StillLive> kSpinStillLive = {};

// True when every dead button (a path, then what the press hit or the game said) is one the
// machine's entry names.
bool AllKnown(const StillLive& known, const std::vector<std::string>& dead) {
  for (const std::string& path : dead) {
    const std::string button = path.substr(0, path.find(' '));
    if (!known.buttons.count(button.substr(button.rfind('/') + 1))) return false;
  }
  return true;
}

// What the player can tell apart: every active object where it is, its texts, pictures and
// whether its controls act, the scene, the popups, the spins played and the chips.
std::string Signature() {
  std::string s;
  for (const plat::Component* c : plat::FindObjectsOfType<plat::Component>()) {
    const plat::GameObject& go = c->gameObject();
    const plat::Vec3 at = go.transform().position();
    s += fmt::format("{} {:.0f},{:.0f}", GameDriver::PathOf(&go), at.x, at.y);
    if (const auto* text = dynamic_cast<const plat::Text*>(c)) s += " '" + text->text + "'";
    if (const auto* image = dynamic_cast<const plat::Image*>(c))
      s += fmt::format(" {} {:.2f}", image->sprite ? image->sprite->key : "", image->color.a);
    if (const auto* control = dynamic_cast<const plat::Selectable*>(c)) s += control->interactable ? " on" : " off";
    s += '\n';
  }
  GUIManager* gui = GUIManager::Existing();
  s += fmt::format("lobby {} popup {} spins {} chips {}\n", gui && gui->IsLobby(), gui && gui->IsPopup(),
                   DataManager::Instance()->spinLedger.SpinCount(), DataManager::Player()->Holdings());
  return s;
}

// The buttons drawn live now, by path; on the way out only those of the machine still drawn.
std::vector<std::string> LiveButtons(State state) {
  const GUIManager* gui = GUIManager::Existing();
  const plat::GameObject* machine = gui ? gui->slot_obj.get() : nullptr;
  if (state == State::Leaving && !machine) return {};
  const std::string under = machine ? GameDriver::PathOf(machine) + "/" : std::string();
  std::vector<std::string> live;
  for (const plat::Button* button : plat::FindObjectsOfType<plat::Button>()) {
    if (!every_machine::DrawnLive(*button)) continue;
    std::string path = GameDriver::PathOf(&button->gameObject());
    if (state != State::Leaving || path.starts_with(under)) live.push_back(std::move(path));
  }
  return live;
}

// Plays a fresh game to the row's state; false with why when it cannot be reached.
bool Reach(machine_play::MachinePlayer& player, const Row& row, std::string& why) {
  if (!player.Start(why)) return false;
  if (row.state == State::Drawn) return player.EnterDrawn(why);
  if (!player.Enter(why)) return false;
  if (row.state == State::Spinning) {
    if (!player.PressSpin(why)) return false;
    player.driver().frames(kSpinFrames);
  }
  if (row.state == State::AfterMenu) {
    const plat::testing::ClickResult menu = player.driver().click("**/btn_menu");
    if (!menu.invoked) {
      why = "MENU could not be pressed: " + menu.hitPath;
      return false;
    }
    player.driver().frames(kAnswerFrames);
  }
  if (row.state == State::InFeature) {
    const std::vector<every_machine::PanelOutcome> features =
        every_machine::PanelFeatures(every_machine::PanelOutcomes());
    if (features.empty()) {
      why = kNoFeature;
      return false;
    }
    every_machine::Arm(features.front());
    if (!player.PressSpin(why)) return false;
    const SlotInfo* info = DataManager::Instance()->slotInfo.get();
    if (!player.driver().waitUntil(
            [&] {
              return info->IsWinBonusGames || info->IsWinFreeGames || info->IsRemainBonusGames ||
                     info->IsRemainFreeGames;
            },
            30.0f)) {
      why = features.front().name + " did not start";
      return false;
    }
    player.driver().frames(kInFeatureFrames);
  }
  if (row.state == State::Leaving) {
    player.driver().pressBack();
    player.driver().frames(kLeavingFrames);
  }
  if (row.state == State::DoubleUpLost || row.state == State::DoubleUpWon) {
    const std::optional<every_machine::DoubleUpPlayed> played =
        every_machine::PlayDoubleUp(player, row.state == State::DoubleUpWon, why);
    if (!played) return false;
    // The first frame the machine is back and ready.
    if (!player.driver().waitUntil(
            [&] {
              player.AnswerOnce();
              return every_machine::BackFromDoubleUp(player, *played->game);
            },
            60.0f)) {
      why = "the machine was not ready again after the double-up";
      return false;
    }
  }
  return true;
}

std::string RowName(const Row& row) {
  return fmt::format("S{:03}_{}", row.machine,
                     row.state == State::Drawn          ? "Drawn"
                     : row.state == State::Ready        ? "Ready"
                     : row.state == State::Spinning     ? "Spinning"
                     : row.state == State::Leaving      ? "Leaving"
                     : row.state == State::InFeature    ? "InFeature"
                     : row.state == State::DoubleUpLost ? "DoubleUpLost"
                     : row.state == State::DoubleUpWon  ? "DoubleUpWonAndCollected"
                                                        : "AfterMenu");
}

void PrintTo(const Row& row, std::ostream* out) { *out << RowName(row); }

machine_play::PlayerOptions Options(const Row& row) { return {.machine = row.machine, .seed = 21, .developer = true}; }

class LiveControlsTest : public ::testing::TestWithParam<Row> {};

TEST_P(LiveControlsTest, EveryButtonDrawnLiveDoesSomething) {
  const Row& row = GetParam();
  // Each press replays the whole double-up, some 40 s a row under the sanitizers: there the way
  // back is followed by SPIN's taps alone.
  if (test_budget::kSanitized && (row.state == State::DoubleUpLost || row.state == State::DoubleUpWon))
    GTEST_SKIP() << "a press after the double-up: Release run only";
  std::string why;
  // The run left alone: its live buttons, and what it shows a press's time later.
  std::vector<std::string> buttons;
  std::string glance;
  std::string alone;
  int end = 0;
  {
    machine_play::MachinePlayer player(&RegisterGame, Options(row));
    if (!Reach(player, row, why) && (why == kNoFeature || every_machine::NoDoubleUp(why))) GTEST_SKIP() << why;
    ASSERT_EQ(why, "");
    buttons = LiveButtons(row.state);
    // A click takes a frame down and one up.
    end = plat::Time::frameCount() + 2 + kAnswerFrames;
    player.driver().frames(2 + kGlanceFrames);
    glance = Signature();
    player.driver().frames(kAnswerFrames - kGlanceFrames);
    alone = Signature();
  }
  // A machine gone at once leaves nothing of its own to press, a spinning one may rightly grey
  // every control, and a feature may play by itself.
  if (row.state != State::Leaving && row.state != State::InFeature && row.state != State::Spinning) {
    ASSERT_FALSE(buttons.empty()) << "no button is drawn live";
  }
  std::vector<std::string> dead;
  for (const std::string& path : buttons) {
    machine_play::MachinePlayer player(&RegisterGame, Options(row));
    ASSERT_TRUE(Reach(player, row, why)) << why;
    player.driver().log().clear();
    const plat::testing::ClickResult click = player.driver().click(path);
    player.driver().frames(kGlanceFrames);
    const bool answeredAtOnce = Signature() != glance;
    player.driver().frames(kAnswerFrames - kGlanceFrames);
    ASSERT_EQ(plat::Time::frameCount(), end) << path << ": the run did not play alike up to the press";
    // What the game said about the press, for the failure line.
    std::string said;
    for (const plat::LogEntry& line : player.driver().log().entries())
      if (line.level != plat::LogLevel::Info) said += " [" + line.text + "]";
    if (!click.invoked)
      dead.push_back(fmt::format("{} (the press hit {}){}", path, click.hitPath, said));
    else if (!answeredAtOnce && Signature() == alone)
      dead.push_back(path + said);
  }
  std::string list;
  for (const std::string& d : dead) list += "\n  " + d;
  if (!dead.empty())
    if (const auto known = kStillLive.find({row.machine, row.state});
        known != kStillLive.end() && AllKnown(known->second, dead))
      GTEST_SKIP() << known->second.sees << ":" << list;
  EXPECT_EQ(list, "") << "of " << buttons.size() << " buttons drawn live, these do nothing:";
}

std::vector<Row> Rows() {
  std::vector<Row> rows;
  for (int machine : every_machine::CatalogueMachines()) {
    rows.push_back({machine, State::Drawn});
    rows.push_back({machine, State::Ready});
    rows.push_back({machine, State::Spinning});
    rows.push_back({machine, State::InFeature});
    rows.push_back({machine, State::Leaving});
    rows.push_back({machine, State::DoubleUpLost});
    rows.push_back({machine, State::DoubleUpWon});
  }
  rows.push_back({4, State::AfterMenu});
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Machines, LiveControlsTest, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& info) { return RowName(info.param); });

// ---- SPIN's look against its taps ----

struct SpinRow {
  int machine;
  Moment moment;
};

std::string SpinRowName(const SpinRow& row) {
  return fmt::format("S{:03}_{}", row.machine,
                     row.moment == Moment::Entry          ? "Entry"
                     : row.moment == Moment::EntryTapped  ? "EntryTapped"
                     : row.moment == Moment::Spin         ? "Spin"
                     : row.moment == Moment::Feature      ? "Feature"
                     : row.moment == Moment::DoubleUpLost ? "DoubleUpLost"
                     : row.moment == Moment::DoubleUpWon  ? "DoubleUpWonAndCollected"
                                                          : "PayTable");
}

void PrintTo(const SpinRow& row, std::ostream* out) { *out << SpinRowName(row); }

// The frames the look is followed for: PLAY to the first live SPIN, a spin to the next one, and a
// spin that wins a feature to the spin after the feature. A feature plays spins of its own: S012's
// seven free spins turn three machines each, the last for nine seconds, and end some 95 s after the
// press that won them.
constexpr int kEntryFrames = 30 * 60;
constexpr int kSpinRoundFrames = 90 * 60;
constexpr int kFeatureRoundFrames = 180 * 60;
// Taps on the open pay table.
constexpr int kPayTableTaps = 20;
// Under the sanitizers a tap every few frames' pairs rather than every pair.
constexpr int kTapEvery = test_budget::kSanitized ? 4 : 1;

int64_t SpinCount() { return DataManager::Instance()->spinLedger.SpinCount(); }

plat::Button* SpinButtonOf(const machine_play::MachinePlayer& player) {
  const Slot* slot = player.machine();
  return slot && slot->uiButton ? slot->uiButton->arrSpinButton[UIButton::kSpin].get() : nullptr;
}

// One tap where SPIN stands: the look the player sees as the finger goes down, down, a frame, the
// look as it lifts, up, a frame. Nothing but frames when no machine with a spin button is open yet.
struct Tap {
  bool pressed = false;
  bool liveAtDown = false;
  bool liveAtUp = false;
  bool spun = false;
  bool skippedCount = false;  // the tap cut a win's count-up short, as SPIN does during one
  bool lampLit = false;       // the machine's refusal lamp was lit as the finger lifted
};

bool WinCounting() {
  const SlotInfo* info = DataManager::Instance()->slotInfo.get();
  return info && info->IsGreaterThanWin;
}
// The lamp `machine` answers a refused tap on SPIN with, or nullptr.
const char* RefusalLamp(int machine) {
  const auto lamp = kRefusalLamps.find(machine);
  return lamp == kRefusalLamps.end() ? nullptr : lamp->second;
}

Tap TapSpin(machine_play::MachinePlayer& player, const char* refusalLamp) {
  const plat::Button* spin = SpinButtonOf(player);
  GameDriver& d = player.driver();
  if (!spin) {
    d.frames(2);
    return {};
  }
  const int64_t before = SpinCount();
  const bool counting = WinCounting();
  const plat::Vec2 at = plat::ScreenCenterOf(spin->gameObject());
  const bool liveAtDown = every_machine::DrawnLive(*spin);
  d.input().PointerDown(at);
  d.frames(1);
  const bool liveAtUp = every_machine::DrawnLive(*spin);
  d.input().PointerUp(at);
  d.frames(1);
  const bool lampLit = refusalLamp && d.active(refusalLamp);
  return {true, liveAtDown, liveAtUp, SpinCount() > before, counting && !WinCounting(), lampLit};
}

// A tap whose look and effect disagree, as a failure line; empty when they agree. A tap on SPIN
// drawn live as the finger goes down and as it lifts spins, cuts a win's count-up short, or finds
// the machine's refusal lamp lit; any other tap does not spin. (One whose look changes in between
// may do either: nothing but a spin would tell.)
std::string Judged(const Tap& tap, int frame) {
  if (!tap.pressed) return {};
  if (tap.spun && !(tap.liveAtDown && tap.liveAtUp))
    return fmt::format("frame {}: the tap spun with SPIN drawn greyed or hidden as the finger {}", frame,
                       tap.liveAtDown ? "lifted" : "went down");
  if (!tap.spun && !tap.skippedCount && !tap.lampLit && tap.liveAtDown && tap.liveAtUp)
    return fmt::format("frame {}: SPIN drawn live and the tap did nothing", frame);
  return {};
}

// One frame of an entry left alone but for the seat a cabinet asks the player to take.
void AnsweredFrame(machine_play::MachinePlayer& player) {
  player.AnswerOnce();
  player.driver().frames(1);
}

// SPIN tapped every pair of frames (every few pairs under the sanitizers), the player answering
// the frames between as a player does, until a tap spins or `frames` have passed; each tap judged
// by `judge` (`refusalLamp` as TapSpin's). True once a tap spun.
bool TappedUntilSpun(machine_play::MachinePlayer& player, int frames, const char* refusalLamp,
                     const std::function<void(const Tap&, int)>& judge) {
  for (int frame = 0; frame < frames; frame += 2 * kTapEvery) {
    player.AnswerOnce();
    player.driver().frames(2 * (kTapEvery - 1));
    const Tap tap = TapSpin(player, refusalLamp);
    judge(tap, frame);
    if (tap.spun) return true;
  }
  return false;
}

class SpinLooksAsItActsTest : public ::testing::TestWithParam<SpinRow> {};

TEST_P(SpinLooksAsItActsTest, SpinDrawnLiveExactlyWhenATapSpins) {
  const SpinRow& row = GetParam();
  const machine_play::PlayerOptions options{.machine = row.machine, .seed = 21, .developer = true};
  const char* const lamp = RefusalLamp(row.machine);
  std::string why;
  std::vector<std::string> faults;
  auto judge = [&](const Tap& tap, int frame) {
    if (std::string fault = Judged(tap, frame); !fault.empty()) faults.push_back(std::move(fault));
  };
  switch (row.moment) {
    case Moment::Entry: {
      // Left alone but for the machine's own questions (a cabinet's seat): the first frame after
      // PLAY that SPIN is drawn live.
      int firstLive = -1;
      {
        machine_play::MachinePlayer player(&RegisterGame, options);
        ASSERT_TRUE(player.Start(why) && player.PressPlay(why)) << why;
        for (int frame = 1; frame <= kEntryFrames && firstLive < 0; ++frame) {
          AnsweredFrame(player);
          const plat::Button* spin = SpinButtonOf(player);
          if (spin && every_machine::DrawnLive(*spin)) firstLive = frame;
        }
      }
      if (firstLive <= 1) {
        faults.push_back(firstLive < 0 ? "SPIN was never drawn live after PLAY" : "SPIN was drawn live at PLAY");
        break;
      }
      // Pressed on the frame before (SPIN greyed) and on that frame.
      for (const int down : {firstLive - 1, firstLive}) {
        machine_play::MachinePlayer player(&RegisterGame, options);
        ASSERT_TRUE(player.Start(why) && player.PressPlay(why)) << why;
        for (int frame = 1; frame <= down; ++frame) AnsweredFrame(player);
        const Tap tap = TapSpin(player, lamp);
        judge(tap, down);
        EXPECT_EQ(tap.liveAtDown, down == firstLive) << "frame " << down << ": the look differs from the run alone";
        if (down == firstLive) {
          EXPECT_TRUE(tap.spun) << "the first tap on SPIN drawn live did nothing";
        }
      }
      break;
    }
    case Moment::EntryTapped: {
      machine_play::MachinePlayer player(&RegisterGame, options);
      ASSERT_TRUE(player.Start(why) && player.PressPlay(why)) << why;
      if (!TappedUntilSpun(player, kEntryFrames, lamp, judge))
        faults.push_back(fmt::format("no tap spun within {} s of PLAY", kEntryFrames / 60));
      break;
    }
    case Moment::Spin:
    case Moment::Feature: {
      machine_play::MachinePlayer player(&RegisterGame, options);
      ASSERT_TRUE(player.Start(why) && player.Enter(why)) << why;
      if (row.moment == Moment::Feature) {
        const std::vector<every_machine::PanelOutcome> features =
            every_machine::PanelFeatures(every_machine::PanelOutcomes());
        if (features.empty()) GTEST_SKIP() << kNoFeature;
        every_machine::Arm(features.front());
      }
      ASSERT_TRUE(player.PressSpin(why)) << why;
      const int round = row.moment == Moment::Feature ? kFeatureRoundFrames : kSpinRoundFrames;
      if (!TappedUntilSpun(player, round, lamp, judge))
        faults.push_back(fmt::format("no tap started the next spin within {} s", round / 60));
      break;
    }
    case Moment::DoubleUpLost:
    case Moment::DoubleUpWon: {
      machine_play::MachinePlayer player(&RegisterGame, options);
      ASSERT_TRUE(player.Start(why) && player.Enter(why)) << why;
      const std::optional<every_machine::DoubleUpPlayed> played =
          every_machine::PlayDoubleUp(player, row.moment == Moment::DoubleUpWon, why);
      if (!played && every_machine::NoDoubleUp(why)) GTEST_SKIP() << why;
      ASSERT_TRUE(played) << why;
      // From the frame the double-up's screen closes: the loading screen on the way back, then the
      // machine going on, up to the tap that spins.
      ASSERT_TRUE(player.driver().waitUntil([&] { return !played->game->IsPlaying(); }, 60.0f))
          << "the double-up did not end";
      if (!TappedUntilSpun(player, kSpinRoundFrames, lamp, judge))
        faults.push_back(fmt::format("no tap spun within {} s of the double-up", kSpinRoundFrames / 60));
      break;
    }
    case Moment::PayTable: {
      machine_play::MachinePlayer player(&RegisterGame, options);
      ASSERT_TRUE(player.Start(why) && player.Enter(why)) << why;
      const Slot* slot = player.machine();
      ASSERT_NE(slot, nullptr);
      const std::vector<UIPayTable*> tables = slot->gameObject().GetComponentsInChildren<UIPayTable>(true);
      if (tables.empty()) GTEST_SKIP() << "the machine has no pay table of its own";
      // Opened as its info button opens it.
      tables.front()->gameObject().SetActive(true);
      player.driver().frames(2);
      for (int k = 0; k < kPayTableTaps; k += kTapEvery) judge(TapSpin(player, lamp), 2 * k);
      break;
    }
  }
  std::string list;
  for (const std::string& f : faults) list += "\n  " + f;
  if (!faults.empty())
    if (const auto known = kSpinStillLive.find({row.machine, row.moment}); known != kSpinStillLive.end())
      GTEST_SKIP() << known->second.sees << ":" << list;
  EXPECT_EQ(list, "") << "SPIN's look and its taps disagree:";
}

std::vector<SpinRow> SpinRows() {
  std::vector<SpinRow> rows;
  for (int machine : every_machine::CatalogueMachines())
    for (Moment moment : {Moment::Entry, Moment::EntryTapped, Moment::Spin, Moment::Feature, Moment::PayTable,
                          Moment::DoubleUpLost, Moment::DoubleUpWon})
      rows.push_back({machine, moment});
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Machines, SpinLooksAsItActsTest, ::testing::ValuesIn(SpinRows()),
                         [](const ::testing::TestParamInfo<SpinRow>& info) { return SpinRowName(info.param); });

}  // namespace
