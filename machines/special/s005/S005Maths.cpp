#include "S005Maths.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "S005.h"
#include "engine/machine/MachineMaths.h"
#include "plat/log.h"
#include "plat/resources.h"

namespace s005 {

namespace {
Strips gStrips{};
bool gLoaded = false;
// The medals a game of bet index `betIndex` stakes: 1 to 3.
int MedalsForBet(int betIndex) { return betIndex < 0 ? 1 : (betIndex > 2 ? 3 : betIndex + 1); }
constexpr int kBets = 3;

// The medals of a game after the kit spin's first: the replayed journal's bet for it when that
// comes next, else `medals`.
int LaterMedals(MachineMaths* presses, int medals) {
  const std::optional<int> next = presses ? presses->NextReplayedValue() : std::nullopt;
  if (!next || *next < kBetAnswers) return medals;
  // A value past the bets is refused by ReplayedAnswer (logged), which gives 0: the bet stands.
  const int bet = presses->ReplayedAnswer(kBetAnswers + kBets).value_or(0) - kBetAnswers;
  return bet >= 0 ? bet + 1 : medals;
}
}  // namespace

const Strips& LoadedStrips() { return gStrips; }
bool StripsLoaded() { return gLoaded; }

bool LoadStrips() {
  const auto* asset = plat::Resources::Load<plat::TextAsset>(kStripResource);
  if (!asset) {
    plat::Log::Error(fmt::format("{} maths:: strip table '{}' is missing", s005::kName, kStripResource));
    return false;
  }
  std::string why;
  if (!ParseStrips(asset->text, kStripResource, gStrips, why)) {
    plat::Log::Error(fmt::format("{} maths:: {}", s005::kName, why));
    return false;
  }
  gLoaded = true;
  return true;
}

GameResult PlayGame(GameState& state, const Strips& strips, int betIndex, plat::RandomSource& results,
                    const std::array<int, kReels>* forced, MachineMaths* presses) {
  const int lines = LinesForBet(betIndex);
  const bool paid = !state.replayArmed;
  const Control control = StartGame(state, lines, results);
  const StopPlan plan = DrawStopPlan(results);
  Window window{};
  std::array<bool, kReels> stopped{};
  for (int k = 0; k < kReels; ++k) {
    int reel = plan.order[static_cast<size_t>(k)];
    int planned = plan.cell[static_cast<size_t>(k)];
    if (const std::optional<int> press = presses ? presses->ReplayedAnswer(kStopPresses) : std::nullopt;
        press && !stopped[static_cast<size_t>(*press / kStripLength)]) {
      reel = *press / kStripLength;
      planned = *press % kStripLength;
    } else if (stopped[static_cast<size_t>(reel)]) {
      // A press for a reel already standing: the first reel still spinning stops instead.
      reel = static_cast<int>(std::find(stopped.begin(), stopped.end(), false) - stopped.begin());
    }
    stopped[static_cast<size_t>(reel)] = true;
    const int cell =
        forced && (*forced)[static_cast<size_t>(reel)] >= 0 ? (*forced)[static_cast<size_t>(reel)] : planned;
    const int at = SnapPosition(control, reel, k + 1, cell, results);
    PlaceReel(window, strips, reel, at);
  }
  return SettleGame(state, paid, window, lines, results);
}

SpinOutcome PlaySpin(GameState& state, const Strips& strips, int betIndex, plat::RandomSource& results, bool forcedWin,
                     MachineMaths* presses) {
  const std::array<int, kReels> win = WinStops(strips);
  const int firstMedals = MedalsForBet(betIndex);
  SpinOutcome outcome;
  bool first = true;
  while (first || !state.Plain()) {
    const int medals = first ? firstMedals : LaterMedals(presses, firstMedals);
    const bool inBonus = state.bonusGames;
    const bool lamp = state.lampLit;
    const GameResult r = PlayGame(state, strips, medals - 1, results, first && forcedWin ? &win : nullptr, presses);
    if (r.paid) outcome.stake += static_cast<uint64_t>(medals) * kMedalChips;
    if (r.payout.medals > 0) outcome.Credit(PaySource(inBonus, lamp), r.payout.medals * kMedalChips);
    for (const std::string_view feature : Features(r)) outcome.Feature(feature);
    first = false;
  }
  return outcome;
}

}  // namespace s005

namespace {

class MedalMaths : public MachineMaths {
 public:
  SpinOutcome Spin(plat::RandomSource& results, int betIndex) override {
    const bool win = forcedWin_;
    forcedWin_ = false;
    return s005::PlaySpin(state_, s005::LoadedStrips(), betIndex, results, win, this);
  }
  // A paid game from the plain machine: betIndex + 1 medals.
  uint64_t Stake(int betIndex) const override {
    return static_cast<uint64_t>(s005::MedalsForBet(betIndex)) * s005::kMedalChips;
  }
  // The test panel's win tiers all force the same paying window; nothing else is offered.
  bool Force(std::string_view forced) override {
    forcedWin_ = forced.starts_with("win:");
    return forced.empty() || forcedWin_;
  }

 private:
  s005::GameState state_;
  bool forcedWin_ = false;
};

}  // namespace

void RegisterS005Maths() {
  MachineMathsEntry entry;
  entry.machine = 5;
  entry.name = fmt::format("{} medal pachislot", s005::kName);
  entry.betCount = 3;
  entry.defaultBet = 2;
  entry.prepare = [] { return s005::LoadStrips(); };
  // A maths object plays on the strips whoever made it (a settlement, a test) has loaded.
  entry.create = [] {
    if (!s005::StripsLoaded()) s005::LoadStrips();
    return std::make_unique<MedalMaths>();
  };
  entry.answer = [](Slot& machine) -> std::string {
    auto* cabinet = dynamic_cast<S005*>(&machine);
    return cabinet ? cabinet->KitAnswer() : std::string();
  };
  entry.busy = [](const Slot& machine) {
    const auto* cabinet = dynamic_cast<const S005*>(&machine);
    return cabinet && cabinet->KitBusy();
  };
  MachineMathsRegistry::Register(std::move(entry));
}
