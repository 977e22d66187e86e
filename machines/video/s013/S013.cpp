#include "S013.h"

#include <string>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/SlotInfo.h"
#include "core/SoundManager.h"
#include "engine/machine/MachineNames.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UINumber.h"
#include "core/MyInfo.h"
#include "core/tween/Tween.h"
#include "core/tween/Tweener.h"
#include "VideoTemplate.h"
#include "plat/ui_builder.h"
#include "plat/random.h"
#include "plat/template.h"

namespace s013 {
namespace {

std::string FishPath() { return machine_names::TemplatePath(kNumber, "Fish"); }
constexpr int kFishPictures = 3;
constexpr int kFishCopies = 20;

// The template's values.
video::VideoLayout Layout() {
  video::VideoLayout l = video::MemberLayout(kNumber);
  // The family's five reels of three rows, at its sizes and speeds.
  l.payLines = kLines;
  l.infoLabels = {"", "INFO", "LOBBY", "CHEAT", "INBOX", "SHOP", "BET UP", "BET DOWN", "CASH OUT"};
  l.symbolLabels = {"SHELL",      "STARFISH", "CORAL", "PEARL", "SEAHORSE", "ANCHOR", "COMPASS",
                    "SHIP WHEEL", "TRIDENT",  "CROWN", "WILD",  "FREE",     "BONUS"};
  l.payTableNotes = {
      "A FREE symbol on each of reels 1 to 3 starts TEN FREE GAMES, in which wilds land more often. A BONUS "
      "symbol on each of reels 1, 3 and 5 starts the FISH BONUS: tap the fish for prizes until an empty one.",
      "WILD stands for every symbol but FREE and BONUS and shows after the reels stop. 25 lines pay from the "
      "left reel; SHIP WHEEL, TRIDENT and CROWN pay from two."};
  l.boxes = 0;
  l.lineEffectReels = {2, 3, 4};
  l.payLineDot = true;
  return l;
}

const video::VideoLayout& TheLayout() {
  static const video::VideoLayout layout = Layout();
  return layout;
}

// The reels' area the reveal sweeps, and its wave's width.
constexpr float kWaveWidth = 260;
plat::Vec2 RevealSize() {
  const video::VideoLayout& l = TheLayout();
  return {static_cast<float>(l.reels) * (l.symbolSize.x + l.spacing.x),
          static_cast<float>(l.rows) * (l.symbolSize.y + l.spacing.y)};
}

void RegisterClips(plat::AnimLibrary& lib) {
  // A short zoom as a join brings the credits back.
  lib.clip("013/Machine/idle", 0.1f).scale("", {{0, 1}});
  lib.clip("013/Machine/zoom_in", 0.5f).scale("", {{0, 0.96f}, {0.5f, 1}});
  lib.controller("013/Machine").state("idle", "013/Machine/idle").state("zoom_in", "013/Machine/zoom_in");
  // The reveal ("IsShow"): the wave crosses the reels in the 3 s before the wilds show.
  const float half = RevealSize().x / 2;
  lib.clip("013/Reveal/show", S013ReelMachine::kRevealShow)
      .active("wave", {{0, 1}, {S013ReelMachine::kRevealShow, 0}})
      .posX("wave", {{0, -half}, {S013ReelMachine::kRevealShow, half}})
      .alpha("wave/art",
             {{0, 0}, {0.4f, 1}, {S013ReelMachine::kRevealShow - 0.4f, 1}, {S013ReelMachine::kRevealShow, 0}});
  lib.controller("013/Reveal")
      .trigger("IsShow")
      .empty("idle")
      .state("show", "013/Reveal/show")
      .any("show", plat::If("IsShow"))
      .exit("show", "idle", 1.0f)
      .defaultState("idle");
  // The fish bonus: the title grows in and the intro's end starts the game ("IsIntro"), pulses
  // while fish swim ("IsBonus"), and fades as the total shows ("IsEnd").
  lib.clip("013/FishBonus/intro", 1.5f)
      .scale("title", {{0, 0.4f}, {0.6f, 1.15f}, {0.9f, 1}})
      .alpha("title", {{0, 0}, {0.4f, 1}})
      .event(1.5f, "StartBonusGame");
  lib.clip("013/FishBonus/bonus", 1.6f)
      .loop()
      .scale("title", {{0, 1}, {0.8f, 1.06f}, {1.6f, 1}})
      .alpha("title", {{0, 1}});
  lib.clip("013/FishBonus/end", 0.5f).alpha("title", {{0, 1}, {0.5f, 0}});
  lib.controller("013/FishBonus")
      .trigger("IsIntro")
      .trigger("IsBonus")
      .trigger("IsEnd")
      .empty("idle")
      .state("intro", "013/FishBonus/intro")
      .state("bonus", "013/FishBonus/bonus")
      .state("end", "013/FishBonus/end")
      .any("intro", plat::If("IsIntro"))
      .any("bonus", plat::If("IsBonus"))
      .any("end", plat::If("IsEnd"))
      .defaultState("idle");
}

plat::GameObject* BuildMachine(plat::Builder& b) {
  const video::VideoParts parts = video::PartsOf<S013, S013ReelMachine, S013UIInformation, S013UIWin, S013PayTable,
                                                 S013FreeWildlMachine, S013Animator, S013ReelLineEffect>();
  plat::GameObject* root = video::BuildVideoMachine(b, TheLayout(), parts);
  if (auto* wilds = root->GetComponentInChildren<S013FreeWildlMachine>(true))
    wilds->reelMachine = root->GetComponentInChildren<S013ReelMachine>(true);
  // The fish bonus, a slide above the reels.
  const video::VideoLayout& l = TheLayout();
  plat::GameObject* panel = b.child(root, "FishBonus", {0, l.slide, 0}, l.screen, true);
  // Beside the box bonus's screen: under the total panel and the popups drawn after it.
  if (plat::Transform* box = root->transform().Find("BonusGame"))
    panel->transform().SetSiblingIndex(box->GetSiblingIndex() + 1);
  plat::ui::quietImage(b, panel, "bg", {0, 0, l.screen.x, l.screen.y},
                       b.sprite("013/sea_bg", l.screen, plat::Color{0.1f, 0.4f, 0.7f, 1}));
  plat::ui::quietText(b, panel, "title", {0, 420, 1200, 90}, "TAP THE FISH", 64);
  S013BonusGame* bonus = b.add<S013BonusGame>(panel);
  bonus->bonusgame_ani = plat::ui::animator(b, panel, "013/FishBonus");
  bonus->total_text = plat::ui::quietText(b, panel, "total", {0, 340, 900, 70}, S013BonusGame::TotalText(0), 48);
  plat::GameObject* poolObj = b.child(panel, "FishPool", {0, 0, 0}, l.screen, true);
  S013FishPool* pool = b.add<S013FishPool>(poolObj);
  pool->Count = kFishCopies;
  if (plat::TemplateRegistry* t = b.templates()) pool->fish_template.t = t->find(FishPath());
  for (int k = 0; k < kFishPictures; ++k)
    pool->arr_fish_sprites.push_back(
        b.sprite(fmt::format("013/fish_{}", k), {240, 160}, plat::Color{1, 0.6f, 0.2f, 1}));
  bonus->pool = pool;
  // The join control, on the machine's screen between the last information button and SPIN, as
  // far from each as the information buttons stand apart.
  if (auto* machine = root->GetComponent<S013>()) {
    plat::Button* join = plat::ui::button(b, root, "btn_join", {540, -470, 180, 80}, "JOIN");
    join->onClick.AddListener([machine] { machine->OnClickJoinButton(); });
    join->interactable = false;
    machine->btn_join = join;
  }
  // The reveal: a wave of light sweeps the reels before the wilds show, over the line effects.
  const plat::Vec2 reels = RevealSize();
  plat::GameObject* reveal = b.child(root, "enter_show", {0, l.reelsY, 0}, reels, true);
  if (plat::Transform* effects = root->transform().Find("LineEffect"))
    reveal->transform().SetSiblingIndex(effects->GetSiblingIndex() + 1);
  plat::GameObject* wave = b.child(reveal, "wave", {}, {kWaveWidth, reels.y}, false);
  plat::ui::quietImage(b, wave, "art", {0, 0, kWaveWidth, reels.y},
                       b.sprite("013/reveal_wave", {kWaveWidth, reels.y}, plat::Color{0.8f, 0.95f, 1, 0.6f}));
  if (auto* machine = root->GetComponentInChildren<S013ReelMachine>(true))
    machine->enter_show_ani = plat::ui::animator(b, reveal, "013/Reveal");
  plat::ui::animator(b, root, "013/Machine");
  return root;
}

plat::GameObject* BuildFish(plat::Builder& b) {
  plat::GameObject* root = b.root("Fish", {240, 160});
  S013Fish* fish = b.add<S013Fish>(root);
  fish->button = plat::ui::button(b, root, "button", {0, 0, 240, 160}, "",
                                  b.sprite("013/fish_0", {240, 160}, plat::Color{1, 0.6f, 0.2f, 1}));
  fish->picture = fish->button->gameObject().GetComponent<plat::Image>();
  // The prize stands above the fish, clear of its picture.
  plat::Text* prize = plat::ui::quietText(b, root, "result_text", {0, S013Fish::kLabelAbove, 280, 60}, "", 46);
  prize->gameObject().SetActive(false);
  fish->result_text = prize;
  return root;
}

SoundManager* Sound() { return SoundManager::HasInstance() ? SoundManager::Instance() : nullptr; }

// The reel machine's values: the fish bonus on its own symbol (the filler's special one too), dotted
// lines deeper than the family's, the free games at once with no music of their own and the
// counter's end before the total panel, no trigger or total sound, the pachinko line-win sound, and
// the Mega and Super sounds swapped.
video::MachineSettings Settings() {
  return {
      .machineNumber = kSlotIndex,
      .draw = Draw(),
      .filler = {.symbol = kBonusSymbol},
      .lines = {.dotted = true, .dotZ = -755},
      .choice = {.opens = false},
      .freeGames = {.count = kFreeGames, .smallWinWait = 0, .endBeforePanel = true},
      // Two free-game symbols on reels 1 and 2 hold reel 3; two bonus symbols on reels 1 and 3 hold reel 5.
      .teasers = {.rows = {{.symbol = kFreeSymbol, .counted = {0, 1}, .waits = 2, .looped = false},
                           {.symbol = kBonusSymbol, .counted = {0, 2}, .waits = 4, .effect = 2, .looped = false}}},
      .sounds = {.trigger = "", .total = "", .lineWin = "pachi_reelwin", .freeMusic = "", .swapMegaAndSuper = true},
      .bonus = {.symbol = kBonusSymbol, .source = std::string(kFishBonus)},
  };
}

}  // namespace

void RegisterMaths();

}  // namespace s013

// ---- controller ----

void S013::testSpin() const {
  for (int pass = 0; pass < 1'000'000; ++pass) plat::Random::Range(0, 10'000);
}

S013::S013() {
  specialSymbols = {20, 21, 22};
  bets = s013::kBets;
  infoButtons = {InfoButton::UserInfo, InfoButton::Info,  InfoButton::Lobby,   InfoButton::Cheat,  InfoButton::Inbox,
                 InfoButton::Shop,     InfoButton::BetUp, InfoButton::BetDown, InfoButton::CashOut};
  readiness = Readiness::AtOnce;
  startMusic.clear();
  Rule(Handler::SpinPress).sound = "pachi_spin";
  Rule(Handler::OutOfChips).sound = "se_spin";
  Rule(Handler::BetStep).sound = "se_betting";
  Rule(Handler::BetUp).sound = "se_betting";
  Rule(Handler::BetDown).sound = "se_betting";
  Rule(Handler::MaxBet).sound = "pachi_maxbet";
  Rule(Handler::Info) = {"", Guard::NotHeld};
  Rule(Handler::Lobby) = {"", Guard::NotHeld};
  Rule(Handler::Shop) = {"", Guard::NotHeld};
}

void S013::OnClickCashOutButton() {
  SlotInfo* info = slotInfo();
  if (!info || !info->IsReadyPlay || check_cash_out || !Allowed(Handler::CashOut) || !seat_.BeginCashOut()) return;
  PlayFor(Handler::CashOut);
  check_cash_out = true;
  ShowJoin();
  if (UINumber* numbers = uiNumber.get()) numbers->UpdateZeroChip(std::string());
  info->IsReadyPlay = false;
  // The player is leaving: only JOIN acts now, so SPIN and the information buttons are greyed.
  if (UIButton* buttons = uiButton.get()) {
    if (plat::Button* spin = buttons->arrSpinButton[UIButton::kSpin].get()) spin->interactable = false;
    buttons->ActivateInfoButtons(false);
  }
  auto leave = [] {
    if (GUIManager* gui = GUIManager::Existing()) gui->DestroySlot();
  };
  // A join calls the leave off.
  seat_.Run(gameObject(), {{kLeaveAfter, leave}});
}

void S013::ShowJoin() {
  if (plat::Button* join = btn_join.get()) join->interactable = seat_.Leaving() && !Seat::JoinHeld();
}

void S013::LateUpdate() {
  ShowJoin();
  VideoSlot::LateUpdate();
}

void S013::OnClickJoinButton() {
  MyInfo* me = myInfo();
  if (!slotInfo() || !me || !seat_.BeginJoin(Seat::State::Leaving)) return;
  ShowJoin();
  if (UINumber* numbers = uiNumber.get()) {
    numbers->StopRoutine("UpdateZeroCredites");
    numbers->isShowZeroCredits = false;
  }
  auto countUp = [this, me] {
    if (plat::Animator* a = gameObject().GetComponent<plat::Animator>()) a->Play("zoom_in");
    // Back up from nothing to the chips.
    me->OldChip = 0;
    if (UINumber* numbers = uiNumber.get()) numbers->UpdateWinCredits(std::string());
    if (UIButton* buttons = uiButton.get()) buttons->ActivateInfoButtons(true);
  };
  auto ready = [this] {
    seat_.Sit();
    if (SlotInfo* s = slotInfo()) s->IsReadyPlay = true;
    if (UIButton* buttons = uiButton.get())
      if (plat::Button* spin = buttons->arrSpinButton[UIButton::kSpin].get()) spin->interactable = true;
    check_cash_out = false;
  };
  seat_.Run(gameObject(), {{kJoinWait, countUp}, {kJoinReady, ready}});
}

// ---- reel machine ----

S013ReelMachine::S013ReelMachine() { settings = s013::Settings(); }

void S013ReelMachine::Init(Slot* owner, int index, int payLines) {
  VideoReelMachine::Init(owner, index, payLines);
  if (Slot* s = slot.get()) fishBonus = s->gameObject().GetComponentInChildren<S013BonusGame>(true);
  if (S013BonusGame* bonus = fishBonus.get()) bonus->reelMachine = this;
}

void S013ReelMachine::SpinStrips() {
  if (VideoWildMachine* wilds = wild_machine.get()) wilds->HideWild();
  RandomReelSymbols(1);
}

void S013ReelMachine::DrawBase(plat::RandomSource& results) {
  s013::BaseSpin(results, settings.draw, slotInfo ? slotInfo->Bet : 0, *reelSetInfo, spin);
  Slot* owner = slot.get();
  if (owner && owner->is_free_cheat) {
    owner->is_free_cheat = false;
    s013::ForceFree(settings.draw, *reelSetInfo, spin);
  } else if (owner && owner->is_bonus_cheat) {
    owner->is_bonus_cheat = false;
    s013::ForceBonus(settings.draw, *reelSetInfo, spin);
  }
  record = spin.record;
}

void S013ReelMachine::DrawFree(plat::RandomSource& results) {
  s013::FreeSpin(results, settings.draw, slotInfo ? slotInfo->Bet : 0, *reelSetInfo, spin);
  record = spin.record;
}

void S013ReelMachine::OnSpinResponseSuccess() {
  spin.bonusWon = false;
  spin.record.newWilds.clear();
  StickyWildDraw();
  // Every wild of the window shows under the overlay after the stop; the reels land on plain
  // symbols in its place.
  wild_index_list = spin.record.newWilds;
  // A free-games cheat over a drawn wild keeps the wild's cell.
  std::erase_if(wild_index_list,
                [this](int cell) { return serverReelStrips(cell % reelRows, cell / reelRows) != settings.draw.wild; });
  is_show_wild_symbol = !wild_index_list.empty();
  tempServerReelStript = s013::HideWilds(plat::Random::Source(), settings.draw, serverReelStrips);
  // The free games end on the trigger window as the reels showed it: its wilds are shown only by
  // the overlay, which the end hides.
  if (slotInfo && slotInfo->IsWinFreeGames) free_win_ReelStript = tempServerReelStript;
  if (slotInfo && spin.bonusWon && !(slotInfo->IsRemainFreeGames)) slotInfo->IsWinBonusGames = true;
}

void S013ReelMachine::OnAllReelsStopped() {
  if (reelSetInfo) reelSetInfo->IsDoneSpin = true;
  ChangeState(States::ShowWildSymbol);
}

void S013ReelMachine::StepShowWildSymbol() {
  if (!is_show_wild_symbol) {
    ChangeState(States::Result);
    return;
  }
  ChangeState(States::None);
  if (plat::Animator* a = enter_show_ani.get()) a->SetTrigger("IsShow");
  Later(kRevealShow, [this] {
    if (VideoWildMachine* wilds = wild_machine.get()) wilds->ShowWild(wild_index_list);
  });
  Later(kRevealResult, [this] { ChangeState(States::Result); });
}

void S013ReelMachine::StepWinBonus() {
  if (!WaitForSeconds(2)) return;
  ChangeState(States::None);
  Slide(-settings.slideDistance, [this] {
    if (S013BonusGame* bonus = fishBonus.get()) bonus->BonusGameIntro();
  });
}

std::string S013ReelMachine::GetBigWinSoundFor(WinType type) const {
  if (slotInfo && slotInfo->IsRemainFreeGames) return {};
  return VideoReelMachine::GetBigWinSoundFor(type);
}

// ---- reel ----

void S013Reel::Landed() {
  VideoReelMachine* m = Machine();
  SoundManager* sound = s013::Sound();
  if (!m || !sound) return;
  const bool last = m->IsLastReel(index);
  if (last) sound->Stop("se_reelspin");
  const bool free = m->slotInfo && m->slotInfo->IsRemainFreeGames;
  if (m->isForcedStopReels) {
    if (last) sound->Play("se_reelstop", false);
  } else if (!free) {
    sound->Play("se_reelstop", false);
  }
}

void RegisterS013(plat::Registries& registries) {
  video::RegisterMemberTemplates<S013Reel, S013Symbol, S013WildSymbol, &s013::TheLayout>(registries);
  s013::RegisterClips(registries.anims);
  registries.templates.add(s013::FishPath(), &s013::BuildFish);
  registries.templates.add(s013::TheLayout().path, &s013::BuildMachine);
  s013::RegisterMaths();
}
