#pragma once
// Plays one machine headless the way a player does, for the every-machine test and the maths
// report's presented mode: boots the game on a copy of its resources with the machine in the
// catalogue, plays guest, enters the machine from the lobby through the pager, presses spin,
// collects big-win and level-up overlays, declines double-up offers, answers the machine's own
// waits through its maths entry, and waits until the machine is idle again. Each spin's outcome is
// the one the machine booked into the SpinLedger.
//
//   machine_play::MachinePlayer player(&RegisterGame, {.machine = 900, .seed = 7});
//   std::string why;
//   if (!player.Start(why) || !player.Enter(why)) ...;
//   auto spin = player.Spin(why);  // nullopt with `why` when the machine got stuck or lost chips
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/SpinLedger.h"
#include "plat/template.h"

class Slot;
namespace plat::testing {
class GameDriver;
class TempDir;
}  // namespace plat::testing

namespace machine_play {

struct PlayerOptions {
  int machine = 900;
  uint32_t seed = 1;
  // -1: the maths entry's default bet.
  int betIndex = -1;
  // -1: the maths entry's default lines (a machine with a line choice only).
  int lines = -1;
  // Chips given to the player before entering, so that no spin runs short.
  uint64_t chips = 1'000'000'000'000ull;
  // Game seconds a spin may take from the press to idle before it counts as stuck.
  float maxSecondsPerSpin = 900.0f;
  // The developer setting (--developer): only with it is a test panel's outcome armed on a spin
  // honoured when the spin, cut off, is settled on the next start.
  bool developer = false;
  // S022's set-up simulator (S022::setUpSimulatorSpins): off unless asked for, so that a block of
  // the maths report starts from the strip table's order and a test entering S022 for another
  // reason does not wait for it.
  bool setUpSimulators = false;
  std::filesystem::path resources = SLOT_RESOURCES_DIR;
};

struct SpinReport {
  SpinOutcome outcome;
  // The player's holdings (MyInfo::Holdings: chips and a medal tray) around the spin.
  uint64_t chipsBefore = 0;
  uint64_t chipsAfter = 0;
  int frames = 0;
  // The frame after the press at which the spin journal closed (-1: the press opened none), and
  // what the spin had credited by then: a quit after it settles nothing more.
  int journalClosedAt = -1;
  uint64_t creditedWhenClosed = 0;
  // The player's answers the journal held when it closed.
  size_t journalAnswers = 0;
};

class MachinePlayer {
 public:
  using RegisterFn = void (*)(plat::Registries&);
  MachinePlayer(RegisterFn registerGame, PlayerOptions options);
  ~MachinePlayer();
  MachinePlayer(const MachinePlayer&) = delete;
  MachinePlayer& operator=(const MachinePlayer&) = delete;

  // Boots to the lobby as a guest with the first-run popups closed and the player at the
  // machine's unlock level with `chips`.
  bool Start(std::string& why);
  // The first tile opens the pager; its arrows page to the machine; play enters it. True once
  // the machine is ready for a spin.
  bool Enter(std::string& why);
  // The same clicks up to play, without waiting for the machine.
  bool PressPlay(std::string& why);
  // The same way in, returning on the first frame the machine is drawn with the loading screen
  // gone: before its intro, a cabinet's seat or anything else is answered.
  bool EnterDrawn(std::string& why);
  // One paid spin from the press to idle. nullopt, with the reason, when the press is refused,
  // the spin does not return to idle in time, the chips after it are not the chips before less
  // the stake plus every credit booked, or its journal closed before the spin credited all it won
  // (or stayed open once the machine was idle).
  std::optional<SpinReport> Spin(std::string& why);
  // Presses spin and returns at once (for leaving in the middle of a spin); false when refused.
  bool PressSpin(std::string& why);
  // Leaves through the machine's lobby button (or cash-out) and waits for the lobby.
  bool Leave(std::string& why);
  // Quits and starts the game again on the same saves.
  void Restart();
  // Kills the game (only what it saved survives) and starts it again.
  void Kill();

  plat::testing::GameDriver& driver() { return *driver_; }
  Slot* machine() const;
  bool Idle() const;
  // One frame of a player's answers: overlays collected, offers declined, the machine's waits.
  void AnswerOnce();
  // Reseeds the result stream with `seed` just before the player next answers the machine's own
  // wait (a choice, a pick), as a play script's seed line before a tap does.
  void ReseedBeforeNextAnswer(uint32_t seed) { reseedBeforeAnswer_ = seed; }

 private:
  bool ClickPath(const std::string& path, std::string& why);
  bool WaitUntilIdle(std::string& why, SpinReport& report);

  PlayerOptions options_;
  std::unique_ptr<plat::testing::TempDir> resources_;
  std::unique_ptr<plat::testing::GameDriver> driver_;
  // The machine's catalogue position and unlock level, or why the catalogue could not hold it.
  std::optional<std::pair<int, int>> place_;
  std::string placeError_;
  int catalogueIndex_ = -1;
  std::optional<uint32_t> reseedBeforeAnswer_;
};

}  // namespace machine_play
