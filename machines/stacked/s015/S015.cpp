/*
 * Runs a stacked-reel slot with free games and a six-stage pick bonus. The strip tables are loaded
 * and checked first, and a faulty one keeps the machine closed. During a spin the reels pull
 * passing symbols from the shuffled strips through running counters, while the controller switches
 * views, music and popups around the free games. The bonus is a chain of delayed steps that shares
 * its stage, the current value and the running total in SlotInfo; the total is credited only at
 * the end, before the reel machine gets control back.
 */
#include "S015.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "core/SoundManager.h"
#include "core/Util.h"
#include "core/tween/Tween.h"
#include "core/tween/Tweener.h"
#include "engine/paytable/PayTable.h"
#include "engine/reels/RunStrips.h"
#include "engine/reels/ReelSetInfo.h"
#include "engine/ui/UINumber.h"
#include "engine/ui/UISingleJackpot.h"
#include "plat/json.h"
#include "plat/log.h"
#include "plat/random.h"
#include "plat/resources.h"

namespace {

// Asks HasInstance first, so the helpers below do nothing when there is no sound manager.
SoundManager* Sound() { return SoundManager::HasInstance() ? SoundManager::Instance() : nullptr; }
void Play(const std::string& name) {
  if (SoundManager* s = Sound()) s->Play(name, false);
}
void StopSound(const std::string& name) {
  if (SoundManager* s = Sound()) s->Stop(name);
}
void Music(const char* name) {
  if (SoundManager* s = Sound()) {
    s->StopBGM();
    s->PlayBGM(name, 0.6f, true);
  }
}
GUIManager* Gui() { return GUIManager::HasInstance() ? GUIManager::Instance() : nullptr; }

constexpr const char* kMainMusic = "bgm_normalgame";
constexpr const char* kFreeMusic = "bgm_freegame";
constexpr const char* kBonusMusic = "bgm_bonusgame";
constexpr const char* kAnticipation = "se_rwe";

}  // namespace

namespace s015 {

// Turns a roll into the value of a stage. The thresholds are cumulative: at stage 3, r = 45 is
// past 20 and 40 but below 60 and gives 3, while 60 or more gives 0. Each value returned for
// stages 1 to 6 also stands in that stage's row of kStages, so change the two together.
int Outcome(int stage, int r) {
  switch (stage) {
    case 1:
      return r < 60 ? 1 : 2;
    case 2:
      return r < 50 ? 1 : 2;
    case 3:
      return r < 20 ? 1 : r < 40 ? 2 : r < 60 ? 3 : 0;
    case 4:
      return r < 33 ? 2 : r < 66 ? 3 : 0;
    case 5:
      return r < 22 ? 3 : r < 44 ? 4 : 0;
    case 6:
      // The last stage multiplies the total, and no roll here gives 0, which would wipe it out.
      return r < 40 ? 2 : r < 70 ? 3 : r < 90 ? 4 : 5;
    default:
      return 0;
  }
}

namespace {

// Every reel of a strip table the family read has a row of its own, and every cell of it a
// symbol: cells the runs leave would all be symbol 0, a strip the machine was not made for.
bool EveryCellNamed(const char* resource, const std::string& text, int reels, std::string& error) {
  const auto parsed = plat::TryParseJson(text, resource);  // the run reader read it as sound
  if (!parsed) return false;
  const plat::Json& json = *parsed;
  // Compared before the loop, so a table with too few or too many elements is refused whatever its
  // counts are.
  if (static_cast<int>(json.size()) != reels) {
    error = fmt::format("{}: {} elements for {} reels", resource, json.size(), reels);
    return false;
  }
  for (size_t r = 0; r < json.size(); ++r) {
    int64_t cells = 0;
    for (const plat::Json& n : json[r]["COUNT"]) {
      // A count is capped at kStripLength + 1, here 1,001, before it is added. A huge number then
      // cannot wrap the sum round to a valid one, yet still makes the total too large to pass. A
      // negative count adds nothing.
      if (n.is_number_unsigned())
        cells += static_cast<int64_t>(std::min<uint64_t>(n.get<uint64_t>(), kStripLength + 1));
      else if (n.get<int64_t>() > 0)
        cells += n.get<int64_t>();
    }
    // The match must be exact: runs of 600 and 400 fill the 1,000 cells, whereas 600 and 399 leave
    // one unnamed.
    if (cells != kStripLength) {
      error = fmt::format("{} element {}: 'COUNT' names {} of the strip's {} cells", resource, r, cells, kStripLength);
      return false;
    }
  }
  return true;
}

}  // namespace

// On any failure the machine is refused and `strips` keeps what it held, because the grid is moved
// in only after both checks have passed.
bool LoadStrips(const char* resource, bool freeStrips, int reels, IntGrid& strips) {
  const auto* asset = plat::Resources::Load<plat::TextAsset>(resource);
  if (!asset) {
    Slot::RefuseToOpen(
        fmt::format("S015.LoadStrips():: the strips '{}' are missing; the machine stays closed", resource));
    return false;
  }
  // The free strips decide the free windows and hold normal symbols only; the base strips feed
  // the passing symbols and may show the specials too.
  std::vector<int> allowed{0, 1, 2, 3, 4, 5, 6, 7};
  if (!freeStrips)
    allowed.insert(allowed.end(), {stacked::kFreeSymbol, stacked::kBonusSymbol, stacked::kJackpotSymbol});
  std::string error;
  std::optional<IntGrid> read = run_strips::Read(asset->text, resource, reels, kStripLength, allowed, error);
  // The order matters: EveryCellNamed indexes "COUNT" without checking its shape and so relies on
  // the reader having accepted the text. When the read fails it is not called, and the reader's
  // error stays in the message.
  if (!read || !EveryCellNamed(resource, asset->text, reels, error)) {
    Slot::RefuseToOpen(fmt::format("S015.LoadStrips():: {}; the machine stays closed", error));
    return false;
  }
  strips = std::move(*read);
  return true;
}

// Position plays no part: two matching symbols on the same reel count as two.
int CheckAllSpecialSymbol(const IntGrid& slots, int freeGamesSymbol) {
  int count = 0;
  for (int r = 0; r < slots.rows(); ++r)
    for (int c = 0; c < slots.cols(); ++c) count += slots(r, c) == freeGamesSymbol ? 1 : 0;
  return count;
}

// `strips` is taken by value because every spin shuffles it in place; the caller's grid is not
// disturbed.
StripTest TestSpin(IntGrid strips, const stacked::LineEvaluator& lines, plat::RandomSource& draws, int spins) {
  StripTest record;
  const int reels = strips.rows();
  const int length = strips.cols();
  // An empty grid gives a record of zeros; going on would take a remainder by a zero length below.
  if (reels <= 0 || length <= 0) return record;
  IntGrid window(3, reels);
  ReelSetInfo info;
  for (int spin = 0; spin < spins; ++spin) {
    stacked::ShuffleStrips(draws, strips);
    for (int reel = 0; reel < reels; ++reel) {
      const int stop = draws.RangeInt(0, length);
      // The strip is treated as a ring: with 1,000 cells, a stop at 999 shows cells 999, 0 and 1.
      for (int row = 0; row < window.rows(); ++row) window(row, reel) = strips(reel, (stop + row) % length);
    }
    ++record.spins;
    if (CheckAllSpecialSymbol(window, stacked::kFreeSymbol) >= 3) ++record.freeWindows;
    const int divided = lines.Evaluate(window, info);
    // Only positive dividends are summed, since a negative one would wrap when cast to unsigned.
    if (divided > 0) record.dividend += static_cast<uint64_t>(divided);
  }
  return record;
}

}  // namespace s015

// ---- controller ----

S015::S015() {
  // Matches symbols 0 to 7, the normal ones LoadStrips allows in both tables.
  normalSymbols = 8;
  specialSymbols = {stacked::kFreeSymbol, stacked::kBonusSymbol, stacked::kJackpotSymbol};
  bets = s015::kBets;
  mainMusic = kMainMusic;
  freeMusic = kFreeMusic;
  jackpotSettings = s015::kJackpot;
  loopingSounds = {"se_credit", "se_reelspin", kAnticipation, "se_result"};
  openingSeconds = 2;
  autoSwitchSeconds = 0.25f;
  autoSwitchClip = "Auto";
  levelUpStep = true;
  freeWaits = {.start = 0, .shown = 3.5f, .endReady = 1, .end = 1, .result = 1};
  freeOpenSound.clear();
}

// Draws from plat::Random and not from the result source, so a simulation takes no draws from the
// one that decides free windows. Without a base machine the record is all zeros.
s015::StripTest S015::testSpin() const {
  const StackedReelMachine* base = reelMachine.get();
  if (!base) return {};
  return s015::TestSpin(base->GetJsonReelStrips(), base->evaluator, plat::Random::Source(), 100'000);
}

// Null when no animator is set or it is of another type, so callers test the result.
S015Animator* S015::Animator() const { return dynamic_cast<S015Animator*>(uiAnimator.get()); }

// The base lines are built here because S015ReelMachine turns basePayLinesAtInit off.
void S015::OnOpeningEnd() {
  if (StackedReelMachine* base = reelMachine.get()) base->CreateMainGamePayLines();
}

// Opens only when play is ready, auto play is off and the spin is at rest.
void S015::OnClickPayTableButton() {
  const SlotInfo* info = slotInfo();
  if (!info || !info->IsReadyPlay || info->IsCheckAutoPlay || !SpinAtRest()) return;
  if (plat::GameObject* p = paytable_obj.get()) p->SetActive(true);
}

void S015::OnClickLobbyButton() {
  const SlotInfo* info = slotInfo();
  if (!info || !info->IsReadyPlay || info->IsCheckAutoPlay) return;
  Play("se_button");
  // After DestroySlot only the local `gui` is used, so nothing here depends on this object
  // outliving that call.
  if (GUIManager* gui = Gui()) {
    gui->DestroySlot();
    gui->ShowTimeLoading(-1, 2.0f, nullptr);
  }
}

// Looser than the lobby button: only auto play blocks it, so it also works when play is not ready
// or there is no slot info.
void S015::OnClickCashOutButton() {
  const SlotInfo* info = slotInfo();
  if (info && info->IsCheckAutoPlay) return;
  if (GUIManager* gui = Gui()) gui->DestroySlot();
}

void S015::PlayFreeIntro() {
  S015Animator* a = Animator();
  // Without an animator the intro is skipped and the free games still open, at once.
  if (!a) {
    ShowFreegame();
    return;
  }
  a->FreeGameStart();
  // The view turns once the monkey has played; leaving the machine drops the delay with it.
  Delayed(S015Animator::kIntroSeconds, [this] { ShowFreegame(); });
}

// Whatever is switched off here must be switched on again in HideFreeView, or the base game
// returns without its background or jackpot display.
void S015::ShowFreeView() {
  StackedSlot::ShowFreeView();
  if (plat::GameObject* bg = ui_bg_obj.get()) bg->SetActive(false);
  if (UISingleJackpot* j = uiJackpot.get()) j->gameObject().SetActive(false);
  // The free music starts with the view, not at the first free spin.
  if (SlotInfo* info = slotInfo()) info->IsFreeGamesPlayBgm = false;
  Music(kFreeMusic);
  if (S015Animator* a = Animator()) a->FreeActive(true);
}

void S015::HideFreeView() {
  StackedSlot::HideFreeView();
  if (plat::GameObject* bg = ui_bg_obj.get()) bg->SetActive(true);
  if (UISingleJackpot* j = uiJackpot.get()) j->gameObject().SetActive(true);
  if (S015Animator* a = Animator()) a->FreeActive(false);
}

// The first call fills every counter image with the full count and plays the countdown; later
// calls rewrite only image 1, with one less than the count.
void S015::ShowFreeSpinCount(bool first) {
  S015Animator* a = Animator();
  if (!a) return;
  if (first)
    a->FreeGameCount();
  else
    a->SetFreeCountSprite(1);
}

void S015::OnFreeGamesEndReady() {
  if (S015Animator* a = Animator()) a->FreeGameEndHide();
}

// With a popup, the flow continues through free_game_ending_func, which is handed to ShowWin.
// S015UIWin closes only by the skip, so the player is waited for even in auto play. If the popup
// or slot info is missing, the family's own ending runs instead.
void S015::PresentFreeGamesEnd() {
  if (SoundManager* s = Sound()) s->StopBGM();
  SlotInfo* info = slotInfo();
  S015UIWin* popup = free_result_popup.get();
  if (!popup || !info) {
    StackedSlot::PresentFreeGamesEnd();
    return;
  }
  popup->ShowWin(WinType::BonusWin, info->FreeGamesTotalPayout, "se_result", free_game_ending_func, 30);
}

// ---- reel machine ----

S015ReelMachine::S015ReelMachine() {
  machineNumber = s015::kNumber;
  logName = s015::kName;
  freeGames = s015::kFreeGames;
  // Left to S015::OnOpeningEnd, which calls CreateMainGamePayLines.
  basePayLinesAtInit = false;
  freeStopSound = bonusStopSound = jackpotStopSound = "se_specialstop";
  winSound = "se_win";
  winFreeEndSeconds = 0;
  freeBigWinMusic = true;
  sendResultTracking = true;
}

void S015ReelMachine::Init(Slot* owner, int index, int paylines) {
  StackedReelMachine::Init(owner, index, paylines);
  // Only the machine at index 0 loads the base strips. A failure clears setUpOk; success leaves it
  // as the family's Init set it.
  if (index == 0 && !SetReelStripsJson(0, 0)) setUpOk = false;
}

// The arguments are ignored: this machine has one base table, whatever counts or asset name are
// passed.
bool S015ReelMachine::SetReelStripsJson(int downCount, int upCount, const std::string& assetName) {
  (void)downCount;
  (void)upCount;
  (void)assetName;
  return s015::LoadStrips(s015::kStrips, false, reelCols, jsonReelStrips);
}

bool S015ReelMachine::SetFreeReelStripsJson(const std::string& assetName) {
  (void)assetName;
  // `true` makes LoadStrips reject the free-game, bonus and jackpot symbols in this table.
  return s015::LoadStrips(s015::kFreeStrips, true, reelCols, jsonFreeReelStrips);
}

void S015ReelMachine::ShuffleStrips(bool freeGames) {
  // The free strips decide the free windows: their shuffle is a result draw. The base strips only
  // feed the passing symbols.
  if (freeGames)
    stacked::ShuffleStrips(plat::ResultRandom::Source(), jsonFreeReelStrips);
  else
    stacked::ShuffleStrips(plat::Random::Source(), jsonReelStrips);
}

// Cuts the window from the same grid that ShuffleStrips(true) reorders, using the source the
// caller passes in.
void S015ReelMachine::DrawFree(plat::RandomSource& results) {
  stacked::DrawStripFreeWindow(results, jsonFreeReelStrips, serverReelStrips);
}

void S015ReelMachine::CreateMainGamePayLines() { CreateOneColorPayLinesPool(plat::Color::white(), 80, 55, 4); }

void S015ReelMachine::CreateFreePayLinesPool() { CreateOneColorPayLinesPool(plat::Color::white(), 80, 4, 4); }

void S015ReelMachine::HideEffects() {
  for (const auto& ref : arrReelLineEffect)
    if (StackedReelLineEffect* e = ref.get()) e->HideAll();
}

// Effects and the anticipation sound are cleared here because CheckReelLineEffect returns early
// once a stop is forced, so its hide calls can no longer do it.
void S015ReelMachine::SetForcedStopReels() {
  HideEffects();
  StackedReelMachine::SetForcedStopReels();
  // The flag is set by the callback in CheckReelLineEffect; clearing it keeps a second forced stop
  // from stopping the sound again.
  if (isPlayRainbowSound) {
    isPlayRainbowSound = false;
    StopSound(kAnticipation);
  }
}

void S015ReelMachine::CheckReelLineEffect(int reelIndex) {
  if (!reelSetInfo || isForcedStopReels || (slotInfo && slotInfo->IsRemainFreeGames)) return;
  teasers.Landed(reelIndex, lastReelIndex, TeaserCells(), [this](const teaser::Effect& e, bool show) {
    // Recorded before the effect is looked up, so a missing effect object does not leave the sound
    // flag out of date.
    isPlayRainbowSound = show;
    const size_t k = static_cast<size_t>(e.clip);
    // A clip number outside the list gives no effect; a negative one becomes a huge index in the
    // cast and fails the same test.
    StackedReelLineEffect* effect = k < arrReelLineEffect.size() ? arrReelLineEffect[k].get() : nullptr;
    if (!effect) return;
    if (show)
      effect->Show(StackedReelLineEffect::EffectType::Rainbow);
    else
      effect->Hide(StackedReelLineEffect::EffectType::Rainbow);
  });
}

// ---- reel ----

int S015Reel::NextBaseStripSymbol() {
  const ReelMachine* m = reelMachine.get();
  const IntGrid* strips = m ? &m->GetJsonReelStrips() : nullptr;
  // With no strips, or no row for this reel, the reel's own strip is used and the running counter
  // stays where it is.
  if (!strips || strips->cols() == 0 || !strips->Contains(index, 0)) return StripValue(stopIndexCount);
  // The remainder is taken on reading as well as on advancing, so a counter left over from a
  // longer strip still lands inside. With 1,000 cells, 999 is read and the counter goes back to 0.
  const int symbol = (*strips)(index, normal_stop_index_count % strips->cols());
  normal_stop_index_count = (normal_stop_index_count + 1) % strips->cols();
  return symbol;
}

// Chooses among three sources, each with its own counter: the base strips outside free games, the
// free strips on a free machine, and otherwise the reel's own strip. A free machine whose free
// strips are empty falls through to the last one.
int S015Reel::EnteringSymbol() {
  const ReelMachine* m = reelMachine.get();
  if (!InFreeGames()) return NextBaseStripSymbol();
  if (OnFreeMachine() && m) {
    const IntGrid& strips = m->GetJsonFreeReelStrips();
    if (strips.cols() > 0 && strips.Contains(index, 0)) {
      const int symbol = strips(index, free_stop_index_count % strips.cols());
      free_stop_index_count = (free_stop_index_count + 1) % strips.cols();
      return symbol;
    }
  }
  // The big reel: its own strip.
  const int symbol = StripValue(stopIndexCount);
  // The counter moves only when the strip has cells, which avoids a remainder by zero.
  if (const int len = strips() ? strips()->cols() : 0; len > 0) stopIndexCount = (stopIndexCount + 1) % len;
  return symbol;
}

// Outside free games `position` is ignored and each call advances the running counter, so asking
// twice gives two successive symbols.
int S015Reel::AfterWindowSymbol(int position) { return InFreeGames() ? StripValue(position) : NextBaseStripSymbol(); }

void S015Reel::LandingSounds() {
  const ReelMachine* m = reelMachine.get();
  if (!m) return;
  const bool last = m->IsLastReel(index);
  if (m->reelSetIndex == 0) {
    // Comes before the return below, so the spinning loop also ends in free games and after a
    // forced stop.
    if (last) StopSound("se_reelspin");
    if (InFreeGames() || m->isForcedStopReels) return;
    const IntGrid* grid = window();
    bool free = false;
    if (grid)
      for (int r = 0; r < grid->rows(); ++r)
        free = free || (grid->Contains(r, index) && (*grid)(r, index) == stacked::kFreeSymbol);
    // Reel 2 plays "se_free2" if any of its rows shows the free symbol, otherwise the plain stop
    // sound.
    Play(free ? fmt::format("se_free{}", index) : std::string("se_reelstop"));
    return;
  }
  if (!InFreeGames()) return;
  // The spinning loop ends with the last reel of machine 3, so the other free machines can stop
  // without silencing it.
  if (m->reelSetIndex == 3 && last) StopSound("se_reelspin");
  // Only the first and last reels of a free machine sound, so the reels between them stop
  // silently.
  if (index == 0 || last) Play("se_reelstop");
}

// ---- symbol and line effect ----

void S015Symbol::ChangeState(States newState) {
  // Repeating a state from PreWin upwards is ignored. Lower states pass even when unchanged, so
  // their animator flags are written again.
  if (newState == state && static_cast<int>(newState) >= static_cast<int>(States::PreWin)) return;
  // Stored before the animator is looked up, so the state is right even on a cell without one.
  state = newState;
  plat::Animator* a = gameObject().GetComponent<plat::Animator>();
  if (!a) return;
  switch (newState) {
    case States::Base:
      a->SetBool("IsWin", false);
      a->SetBool("IsOff", false);
      break;
    case States::On:
    case States::Win:
      a->SetBool("IsWin", true);
      a->SetBool("IsOff", false);
      break;
    case States::Off:
      a->SetBool("IsWin", false);
      a->SetBool("IsOff", true);
      break;
    default:
      break;
  }
}

void S015ReelLineEffect::HideAll() {
  if (plat::Animator* a = animator.get()) a->SetBool("IsShow", false);
}
void S015ReelLineEffect::Show(EffectType) {
  if (plat::Animator* a = animator.get()) a->SetBool("IsShow", true);
}
// All effect types share the one flag, so hiding any of them hides the lot.
void S015ReelLineEffect::Hide(EffectType) { HideAll(); }

// ---- animator ----

void S015Animator::FreeGameStart() {
  if (plat::Animator* a = free_intro_ani.get()) a->Play("EnterToFreegame_Monkey");
}

void S015Animator::FreeGameEndHide() {
  if (plat::Animator* a = free_intro_ani.get()) a->Play("EnterToFreegame_Monkey_leaves");
}

void S015Animator::CloseReel() {
  if (plat::Animator* a = free_intro_ani.get()) a->Play("close_door_for_bonusgame");
}

void S015Animator::FreeActive(bool active) {
  if (plat::Animator* a = free_ani.get()) a->Play(active ? "Free_On" : "Free_None");
}

// The number is itself the index into arr_num_sprites. Outside the list, or with no image, nothing
// changes and the old digit stays.
void S015Animator::ShowCount(plat::Image* image, int number) {
  if (!image || number < 0 || static_cast<size_t>(number) >= arr_num_sprites.size()) return;
  image->sprite = arr_num_sprites[static_cast<size_t>(number)];
}

void S015Animator::FreeGameCount() {
  const DataManager* data = DataManager::Instance();
  const int count = data && data->slotInfo ? data->slotInfo->FreeGamesCount : 0;
  for (const auto& ref : arr_count_img) ShowCount(ref.get(), count);
  if (plat::Animator* a = free_ani.get()) a->Play("countdown");
}

void S015Animator::SetFreeCountSprite(int index) {
  const DataManager* data = DataManager::Instance();
  const int count = data && data->slotInfo ? data->slotInfo->FreeGamesCount : 0;
  // With a count of 5 the image gets sprite 4. A count of 0 gives -1, which ShowCount refuses.
  if (index >= 0 && static_cast<size_t>(index) < arr_count_img.size())
    ShowCount(arr_count_img[static_cast<size_t>(index)].get(), count - 1);
}

// ---- pick bonus ----

void S015BonusButton::Awake() {
  ani = gameObject().GetComponent<plat::Animator>();
  click_btn = gameObject().GetComponent<plat::Button>();
  if (plat::Transform* t = transform().Find("multiple_text")) multi_text = t->gameObject().GetComponent<plat::Text>();
}

// A button with no clickable control reads as not interactable, so OnClickSelect ignores it.
bool S015BonusButton::interactable() const {
  const plat::Button* b = click_btn.get();
  return b && b->interactable;
}

void S015BonusButton::setInteractable(bool on) {
  if (plat::Button* b = click_btn.get()) b->interactable = on;
}

// The last stage shows a bare factor; the others show chips, so a value of 2 at a total bet of
// 5,000 stands for 10,000.
void S015BonusButton::SetMultiText(double multi, bool multistage) {
  plat::Text* t = multi_text.get();
  if (!t) return;
  if (multistage) {
    t->text = fmt::format("x{}", multi);
    return;
  }
  const DataManager* data = DataManager::Instance();
  const double totalBet = data && data->slotInfo ? static_cast<double>(data->slotInfo->TotalBet) : 0.0;
  t->text = Util::AddComma(totalBet * multi);
}

void S015BonusButton::Reveal(double multi, bool multistage, const char* win, const char* collect) {
  // Marks the button as turned, so Result passes over it when it reveals the rest. A value of 0
  // plays the collect clip and leaves the text untouched.
  check_show = true;
  if (multi > 0) {
    if (plat::Animator* a = ani.get()) a->Play(win);
    SetMultiText(multi, multistage);
  } else if (plat::Animator* a = ani.get()) {
    a->Play(collect);
  }
}

void S015BonusButton::OnClick(double multi, bool multistage) {
  Reveal(multi, multistage, "button_click_multiple", "button_click_collect");
}

// Same reveal as a tap, but with the dimmed clips.
void S015BonusButton::ShowResult(double multi, bool multistage) {
  Reveal(multi, multistage, "button_click_multiple_dim", "button_click_collect_dim");
}

void S015BonusButton::ShowIdle() {
  if (plat::Animator* a = ani.get()) a->Play("button_idle");
}

S015BonusGame::S015BonusGame() {
  stageValues = s015::kStages;
  outcomeRule = &s015::Outcome;
}

// Picks are paid in total bets; without slot info the stake is 0.
uint64_t S015BonusGame::StageBet() const { return slotInfo ? slotInfo->TotalBet : 0; }

void S015BonusGame::Init() {
  StackedBonusGame::Init();
  ani = gameObject().GetComponent<plat::Animator>();
  // Init runs from both ShowBonusIntro and StartBonusGame. The guard keeps the second run from
  // adding another listener to each button.
  if (listening_) return;
  listening_ = true;
  arr_select_btn.clear();
  for (size_t i = 0; i < arr_bonus_btn.size(); ++i) {
    S015BonusButton* button = arr_bonus_btn[i].get();
    plat::Button* click = button ? button->click_btn.get() : nullptr;
    // Covers a button whose click_btn has not been filled in by its Awake yet.
    if (!click && button) click = button->gameObject().GetComponent<plat::Button>();
    // A missing control is stored too, which keeps the indices in step with arr_bonus_btn.
    arr_select_btn.emplace_back(click);
    if (click) click->onClick.AddListener(plat::Bind(this, [this, i] { OnClickSelect(static_cast<int>(i)); }));
  }
  if (plat::GameObject* bg = bg_obj.get()) bg->SetActive(false);
}

void S015BonusGame::ShowBonusIntro() {
  Init();
  StackedReelMachine* m = reelMachine.get();
  if (const auto* slot = m ? dynamic_cast<const S015*>(m->slot.get()) : nullptr)
    if (S015Animator* a = slot->Animator()) a->CloseReel();
  // The buttons stay off until NextStage turns them on, so no tap can arrive before a stage has
  // its values.
  for (const auto& ref : arr_bonus_btn)
    if (S015BonusButton* b = ref.get()) b->setInteractable(false);
  Later(kIntroDoor, [this] {
    if (plat::Animator* a = ani.get()) a->SetBool("IsFreeGame", true);
    if (plat::GameObject* bg = bg_obj.get()) bg->SetActive(true);
    Music(kBonusMusic);
    // Nested so that the steps follow each other: 1.0 for the door, 3.0 here and 2.2 in
    // StartBonusGame put the first stage 6.2 after the start.
    Later(kIntroStart, [this] { StartBonusGame(); });
  });
}

void S015BonusGame::StartBonusGame() {
  Init();
  stage = 0;
  // The bonus keeps its running total in the free-game payout field, so an earlier amount must be
  // cleared first.
  if (slotInfo) slotInfo->FreeGamesTotalPayout = 0;
  ShowTotal();
  Later(kFirstStage, [this] { NextStage(); });
}

void S015BonusGame::NextStage() {
  stage += 1;
  // Must come before the buttons are enabled: a tap reads its value straight from this list.
  SetWinList(stage);
  for (const auto& ref : arr_bonus_btn)
    if (S015BonusButton* b = ref.get()) {
      b->ShowIdle();
      b->check_show = false;
      b->setInteractable(true);
    }
}

void S015BonusGame::OnClickSelect(int index) {
  if (index < 0 || static_cast<size_t>(index) >= arr_bonus_btn.size()) return;
  S015BonusButton* tapped = arr_bonus_btn[static_cast<size_t>(index)].get();
  // One pick per stage: the buttons take taps only while the game waits for one.
  if (!tapped || !tapped->interactable()) return;
  Play("se_button");
  for (const auto& ref : arr_bonus_btn)
    if (S015BonusButton* b = ref.get()) b->setInteractable(false);
  JournalPick(index);
  // Entry 0 is the drawn outcome, whichever button was tapped; `index` only decides where it
  // appears.
  dividend = arr_win_dividend[0];
  tapped->OnClick(dividend, stage > 5);
  Result();
}

void S015BonusGame::Result() {
  Later(kTotalAfter, [this] {
    if (slotInfo) {
      // At a total bet of 5,000, a value of 2 in stage 1 adds 10,000; in stage 6 a value of 3
      // turns 50,000 into 150,000.
      slotInfo->FreeGamesTotalPayout = stacked::AddPick(slotInfo->FreeGamesTotalPayout, stage, dividend, StageBet());
      ShowTotal();
    }
    Later(kOthersAfter, [this] {
      // Starts at 1 because entry 0 went to the tapped button. If button 2 of five was tapped,
      // buttons 0, 1, 3 and 4 show entries 1 to 4.
      size_t next = 1;
      for (const auto& ref : arr_bonus_btn)
        if (S015BonusButton* b = ref.get(); b && !b->check_show && next < arr_win_dividend.size())
          b->ShowResult(arr_win_dividend[next++], stage > 5);
      Later(kNextAfter, [this] {
        if (stacked::NextStageFollows(stage, dividend))
          NextStage();
        else
          End();
      });
    });
  });
}

void S015BonusGame::End() {
  if (SoundManager* s = Sound()) s->StopBGM();
  const uint64_t total = slotInfo ? slotInfo->FreeGamesTotalPayout : 0;
  StackedReelMachine* m = reelMachine.get();
  const auto* slot = m ? dynamic_cast<const S015*>(m->slot.get()) : nullptr;
  S015UIWin* popup = slot ? slot->free_result_popup.get() : nullptr;
  // Without a popup the total is still credited, straight away.
  if (!popup) {
    Closed(total);
    return;
  }
  // The total is captured by value, so the credit equals the amount shown even if the slot info
  // changes while the popup is open.
  popup->ShowWin(
      WinType::BonusWin, total, "se_result", [this, total] { Closed(total); }, 30);
}

void S015BonusGame::Closed(uint64_t total) {
  Music(kMainMusic);
  if (plat::Animator* a = ani.get()) a->SetBool("IsFreeGame", false);
  if (plat::GameObject* bg = bg_obj.get()) bg->SetActive(false);
  if (myInfo && total > 0) {
    myInfo->CreditWin(StackedReelMachine::kBonus, total);
    // Saved at once: leaving before the next spin would otherwise lose the credit.
    myInfo->LocalDataSave();
  }
  if (StackedReelMachine* m = reelMachine.get()) {
    if (UINumber* numbers = m->uiNumber.get()) numbers->UpdateWinCredits("");
    // Comes last, so the win is already credited and saved when the reel machine moves on.
    m->ChangeState(StackedReelMachine::States::WinBonusEnd);
  }
}
