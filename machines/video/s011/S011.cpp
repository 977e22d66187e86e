/*
 * Sets up and runs a five-reel machine whose strips are reshuffled before each base spin and whose
 * free games collect sticky wilds. Registration ties the template path to a builder that makes the
 * object tree from one shared layout and then hangs the sticks on it. In play the reel machine
 * shuffles its strips first and then passes them, with its settings and spin record, to the plain
 * draw functions, which write the window, the lines and the win. The count of placed wilds runs
 * through a series of free games and is zeroed when a new one is won. The simulation loop calls
 * the same draw functions on its own copy of the strips.
 */
#include "S011.h"

#include <string>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "core/SlotInfo.h"
#include "core/SoundManager.h"
#include "VideoTemplate.h"
#include "plat/template.h"
#include "plat/ui_builder.h"

namespace s011 {
namespace {

// Sizes the tables in AddSticks and numbers the pictures, stick_0 to stick_2: two posts, then the
// bar.
constexpr int kSticks = 3;

// The reel machine's values: the strip table reshuffled before every spin, dotted lines, a teaser
// played once, the free games at once with no line-win sound and no wait for a free win's banner,
// the Mega and Super sounds swapped, and every kind of base spin counted.
video::MachineSettings Settings() {
  // Fields not named here keep the family's defaults. Designated initialisers must follow the
  // order in which the struct declares them.
  return {
      .machineNumber = kSlotIndex,
      .draw = Draw(),
      .lines = {.dotted = true},
      .choice = {.opens = false},
      .freeGames = {.count = kFreeGames, .smallWinWait = 0},
      // The scatter on two reels before the last: the last waits under effect 2, "se_rwe" once.
      .teasers = {.rows = {{.effect = 2, .looped = false}}},
      .sounds = {.lineWin = "", .swapMegaAndSuper = true},
      .stripTable = true,
      .strips = Strips(),
      .statistics = {.spins = true, .triggers = true, .wins = true, .bigWins = true},
  };
}

// The template's values.
video::VideoLayout Layout() {
  video::VideoLayout l = video::MemberLayout(kNumber);
  // The family's five reels of three rows, at its sizes and speeds.
  l.payLines = kLines;
  // Counted from 0, BELL and SEVEN stand at 8 and 9, the two numbers Draw() lists in etcSymbols,
  // so keep the order in step with it.
  l.symbolLabels = {"CHERRY", "LEMON", "ORANGE", "PLUM",  "GRAPES", "MELON",
                    "BAR",    "STAR",  "BELL",   "SEVEN", "WILD",   "FREE"};
  // The text repeats values held elsewhere: kFreeGames (ten), kWildCap (twelve), kLines (25) and
  // the wild reels of Draw(). Change them together.
  l.payTableNotes = {
      "Three or more FREE symbols anywhere start TEN FREE GAMES. In every free game wilds may land on "
      "reels 2 to 5, and each one stays until the free games end: up to twelve in all.",
      "WILD stands for every symbol but FREE. 25 lines pay from the left reel; BELL and SEVEN pay from "
      "two. The reels reshuffle before every spin."};
  l.boxes = 0;
  // Names the event method S011Animator exposes through PLAT_EVENTS; the text below is its
  // argument and selects the free pictures. Both are matched as strings, so a rename there has to
  // be repeated here.
  l.appearEvent = "ChangeStickSprite";
  l.appearEventText = "free";
  l.lineEffectReels = {2, 3, 4};
  l.payLineDot = true;
  l.spinAutoClip = true;
  return l;
}

const video::VideoLayout& TheLayout() {
  // Built on the first call and kept for the life of the program, so references to it stay valid.
  static const video::VideoLayout layout = Layout();
  return layout;
}

// The sticks: two posts beside the reels and a bar over them, in their normal and free pictures.
void AddSticks(plat::Builder& b, plat::GameObject* root, S011Animator& counter) {
  const video::VideoLayout& l = TheLayout();
  const float width = (l.symbolSize.x + l.spacing.x) * static_cast<float>(l.reels);
  const float height = (l.symbolSize.y + l.spacing.y) * static_cast<float>(l.rows);
  // The bar is 120 wider than the reels, so half of it, width / 2 + 60, is just the posts'
  // distance from the centre: its ends lie over their middle lines.
  const plat::Vec2 sizes[kSticks] = {{40, height + 80}, {40, height + 80}, {width + 120, 30}};
  const plat::Vec2 places[kSticks] = {
      {-width / 2 - 60, l.reelsY}, {width / 2 + 60, l.reelsY}, {0, l.reelsY + height / 2 + 60}};
  for (int k = 0; k < kSticks; ++k) {
    const plat::Vec2 size = sizes[k];
    // Both pictures and the renderer of a stick are appended in the same pass, because
    // ChangeStickSprite pairs the three lists by index.
    counter.arr_stick_sprites.push_back(
        b.sprite(fmt::format("{}/stick_{}", l.art, k), size, plat::Color{0.8f, 0.6f, 0.2f, 1}));
    counter.arr_free_stick_sprites.push_back(
        b.sprite(fmt::format("{}/stick_free_{}", l.art, k), size, plat::Color{0.3f, 0.8f, 0.4f, 1}));
    plat::Image* img =
        plat::ui::quietImage(b, root, fmt::format("stick_{}", k), {places[k].x, places[k].y, size.x, size.y},
                             counter.arr_stick_sprites.back());
    // Behind everything but the background and the name: under the screens above the reels.
    img->transform().SetSiblingIndex(2 + k);
    counter.arr_stick_renderer.emplace_back(img);
  }
}

plat::GameObject* BuildMachine(plat::Builder& b) {
  const video::VideoParts parts = video::PartsOf<S011, S011ReelMachine, S011UIInformation, S011UIWin, S011PayTable,
                                                 S011FreeWildlMachine, S011Animator, S011ReelLineEffect>();
  // The family's builder has to run first: the steps after it look up objects it made, and skip
  // their work if one is not found.
  plat::GameObject* root = video::BuildVideoMachine(b, TheLayout(), parts);
  if (auto* wilds = root->GetComponentInChildren<S011FreeWildlMachine>(true))
    wilds->reelMachine = root->GetComponentInChildren<S011ReelMachine>(true);
  if (plat::Transform* counter = root->transform().Find("FreeCounter"))
    if (auto* animator = counter->gameObject().GetComponent<S011Animator>()) AddSticks(b, root, *animator);
  return root;
}

}  // namespace

// Defined in S011Maths.cpp, hence declared outside the unnamed namespace.
void RegisterMaths();

}  // namespace s011

// ---- controller ----

S011::S011() {
  bets = s011::kBets;
  readiness = Readiness::Delay;
  autoWithClip = true;
  lobbyLoading = true;
  Rule(Handler::SpinPress).sound = "pachi_spin";
  Rule(Handler::OutOfChips).sound = "se_spin";
  Rule(Handler::BetUp).sound = "se_betting";
  Rule(Handler::BetDown).sound = "se_betting";
  Rule(Handler::MaxBet).sound = "pachi_maxbet";
  Rule(Handler::Info).sound.clear();
  Rule(Handler::Lobby).sound.clear();
  // Replaces the whole rule, guard included, where the lines above change just the sound.
  Rule(Handler::Shop) = {"", Guard::NotHeld};
}

video::SimulatedSpins S011::testSpin(int passes, plat::RandomSource& random) const {
  video::SimulatedSpins tally;
  const auto* reels = dynamic_cast<const S011ReelMachine*>(reelMachine.get());
  const SlotInfo* info = slotInfo();
  // Without this machine's reels or the slot info the tally comes back as it was created, with no
  // spin simulated.
  if (!reels || !info) return tally;
  IntGrid strips = reels->GetJsonReelStrips();
  ReelSetInfo lines;
  video::SpinRecord spin;
  for (int pass = 0; pass < passes; ++pass) {
    ++tally.spins;
    // The bet is per line: at a bet of 100 a pass stakes 100 x 25 = 2500. Free games add to the
    // winnings but not to the stake.
    tally.stake += info->Bet * s011::kLines;
    video::ShuffleStrips(random, reels->settings.strips, strips);
    s011::BaseSpin(random, reels->settings.draw, reels->settings.strips, strips, info->Bet, lines, spin);
    tally.won += spin.win;
    if (!spin.freeGamesWon) continue;
    ++tally.freeGames;
    // Starts at 0 for each trigger, while the window in `spin` carries the wilds from one free
    // game to the next.
    int placed = 0;
    for (int k = 0; k < s011::kFreeGames; ++k) {
      s011::FreeSpin(random, reels->settings.draw, info->Bet, placed, lines, spin);
      tally.won += spin.win;
    }
  }
  return tally;
}

// ---- reel machine ----

S011ReelMachine::S011ReelMachine() { settings = s011::Settings(); }

void S011ReelMachine::SpinStrips() {
  // Free spins do not read the strips, so their order is left alone until the next base spin. That
  // one shuffles in place, on top of the order the last shuffle left.
  if (slotInfo && slotInfo->IsRemainFreeGames)
    RandomReelSymbols(1);
  else
    video::ShuffleStrips(plat::ResultRandom::Source(), settings.strips, jsonReelStrips);
}

void S011ReelMachine::DrawBase(plat::RandomSource& results) {
  // With no slot info the bet is 0: the window is still drawn, but the win is 0.
  s011::BaseSpin(results, settings.draw, settings.strips, jsonReelStrips, slotInfo ? slotInfo->Bet : 0, *reelSetInfo,
                 record);
}

void S011ReelMachine::DrawFree(plat::RandomSource& results) {
  // active_wild_count goes in by reference and FreeSpin raises it, which is how the cap holds over
  // the whole series.
  s011::FreeSpin(results, settings.draw, slotInfo ? slotInfo->Bet : 0, active_wild_count, *reelSetInfo, record);
}

void S011ReelMachine::OnFreeGamesWon() {
  // A count left at the cap of 12 by the last series would keep the new one from placing a single
  // wild.
  active_wild_count = 0;
  for (const auto& ref : reels)
    if (Reel* reel = ref.get()) reel->stopIndexCount = 0;
}

// ---- reel ----

void S011Reel::Landed() {
  VideoReelMachine* m = Machine();
  if (!m) return;
  SoundManager* sound = SoundManager::HasInstance() ? SoundManager::Instance() : nullptr;
  if (!sound) return;
  // The last reel ends the spinning sound whether or not the stop was forced.
  const bool last = m->IsLastReel(index);
  if (last) sound->Stop("se_reelspin");
  if (!m->isForcedStopReels)
    sound->Play("se_reelstop", false);
  else if (last)
    sound->Stop("se_reelstop");
}

// ---- counter and sticks ----

void S011Animator::ChangeStickSprite(const std::string& str) {
  const std::vector<const plat::Sprite*>& pictures = str == "free" ? arr_free_stick_sprites : arr_stick_sprites;
  // Stops at the shorter list, and passes over a stick whose image is gone.
  for (size_t k = 0; k < arr_stick_renderer.size() && k < pictures.size(); ++k)
    if (plat::Image* img = arr_stick_renderer[k].get()) img->sprite = pictures[k];
}

void S011Animator::FreeEnd() {
  // The family's own ending runs first; then the sticks leave their free pictures, which would
  // otherwise stay on through the base spins.
  VideoFreeCounter::FreeEnd();
  ChangeStickSprite(std::string());
}

void RegisterS011(plat::Registries& registries) {
  video::RegisterMemberTemplates<S011Reel, S011Symbol, S011WildSymbol, &s011::TheLayout>(registries);
  registries.templates.add(s011::TheLayout().path, &s011::BuildMachine);
  s011::RegisterMaths();
}
