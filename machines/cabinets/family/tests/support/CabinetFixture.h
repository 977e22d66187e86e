#pragma once
// A cabinet entered from the lobby scene by GUIManager.CreateSlot, on a fixed frame of 1/60 s,
// with the machine's sounds copied from the game's resources and its result draws scripted:
//
//   class S006Test : public cabinet_test::CabinetFixture {
//     S006Test() : CabinetFixture(&cabinet_test::WithScene<RegisterS006>, 6) {}
//   };
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "CabinetReelMachine.h"
#include "CabinetSlot.h"
#include "CabinetViews.h"
#include "engine/reels/IntGrid.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILevelUp.h"
#include "engine/ui/UINumber.h"
#include "lobby/PopupTemplates.h"
#include "support/LobbyMachineFixture.h"

namespace cabinet_test {

template <void (*Member)(plat::Registries&)>
void WithPopups(plat::Registries& r) {
  RegisterLobbyPopups(r);
  Member(r);
}

template <void (*Member)(plat::Registries&)>
void WithScene(plat::Registries& r) {
  slot_test::WithLobby<&WithPopups<Member>>(r);
}

class CabinetFixture : public slot_test::LobbyMachineFixture<CabinetSlot, CabinetReelMachine> {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  // A level table whose first level no spin leaves, unless a test brings the player close to it.
  static constexpr const char* kLevels = R"([{"EXP":2000000000,"BC":20000},{"EXP":2100000000,"BC":30000}])";

  CabinetFixture(RegisterFn registerGame, int number) : LobbyMachineFixture(registerGame, kFrame), number_(number) {
    Copy(fmt::format("Sounds/{:03}/clips.json", number));
    Copy("Json/Cheat_Info.json");
    // The pay table each cabinet reads at set-up (S008 reads none).
    if (const std::string table = fmt::format("Json/Slot_Win_Info/SymbolWin_Info{}.json", number);
        std::filesystem::exists(std::filesystem::path(SLOT_RESOURCES_DIR) / table))
      Copy(table);
    WriteCatalogue(number, false, kLevels);
    Restart();
    Open();
  }

  // The lobby scene with the machine open and its first frame run; a player below a million
  // chips (a fresh one) gets ten million, one relaunched keeps what was saved.
  void Open() { EnterFromLobby(number_, &TopUp, 1); }
  static void TopUp(MyInfo& me) {
    if (me.Chip < 1'000'000) me.Chip = 10'000'000;
  }

  // The game started again on the same stores.
  void Relaunch() {
    plat::ResultRandom::SetSource(nullptr);
    Restart();
    TakeManagers();
  }

  void Seconds(float s) { engine().RunSeconds(s); }
  bool Until(const std::function<bool()>& pred, float seconds = 30.0f) { return engine().RunUntil(pred, seconds); }

  // Join pressed and its 1.6 s run.
  bool Join() {
    machine->OnClickJoinButton();
    return Until([&] { return info->IsReadyPlay; }, 5.0f);
  }
  int64_t Spins() const { return data->spinLedger.SpinCount(); }
  // The next press draws r (the fills fall back to the seeded source).
  void Script(int r) { results.PushInt(r); }
  bool Press() {
    const int64_t before = Spins();
    machine->OnClickSpinButton();
    return Spins() == before + 1;
  }
  // The press runs until every reel stands and the result step has run.
  bool SpinToResult(int r) {
    Script(r);
    if (!Press()) return false;
    return Until([&] { return info->IsStartSpin; }, 30.0f);
  }
  bool InState(CabinetReelMachine::States s) const { return reels->InState(s); }
  // A player's tap: like the event system, a button acts only while it takes presses.
  static bool Tap(plat::Button* button) {
    if (!button || !button->IsInteractable()) return false;
    button->onClick.Invoke();
    return true;
  }
  // Every spin press a player can make (a tap of the auto and of the spin button), then the
  // controller's own spin press as auto play makes it.
  void PressSpinButtons() {
    Tap(Spin(UIButton::kAuto));
    Tap(Spin(UIButton::kSpin));
    machine->OnClickSpinButton();
  }
  plat::Button* Spin(int k) const { return machine->uiButton->arrSpinButton[static_cast<size_t>(k)].get(); }
  plat::Button* Info(int k) const { return machine->uiButton->arrInfoButton[static_cast<size_t>(k)].get(); }
  std::string Credits() const {
    plat::Transform* t = machine->uiNumber->transform().Find("Credits");
    return t ? t->gameObject().GetComponent<plat::Text>()->text : std::string("<none>");
  }
  float CabinetY() const { return machine->transform().localPosition.y; }
  // The topper's plate stands whole inside the 1080-unit high view with the cabinet at y.
  bool TopperInView(float y) const {
    const plat::Transform* cabinet = machine->transform().Find("Cabinet");
    const plat::Transform* plate = machine->transform().Find("Cabinet/topper/plate");
    if (!cabinet || !plate || !plate->parent()) return false;
    const float centre = y + cabinet->localPosition.y + plate->parent()->localPosition.y;
    return std::abs(centre) + plate->sizeDelta.y / 2 <= 540;
  }
  // The player a spin short of the next level.
  void NearLevelUp() { me->Exp = me->MaxExp > 0 ? me->MaxExp : 2'000'000'000; }
  bool LevelUpShown() const {
    const UILevelUp* overlay = gui->ui_levelUp_popup.get();
    return overlay && overlay->gameObject().activeInHierarchy();
  }
  bool ReelSpinning(int reel) const { return reels->GetReel(reel)->isSpinning; }
  // Adds the clips playing now to `heard`; true once `clip` is among them.
  bool Heard(const std::string& clip, std::vector<std::string>& heard) {
    for (const std::string& s : playing())
      if (std::find(heard.begin(), heard.end(), s) == heard.end()) heard.push_back(s);
    return std::find(heard.begin(), heard.end(), clip) != heard.end();
  }
  // A player seated by `join` while the intro's reels still turn: the spin button's press starts
  // nothing, and the auto button's starts auto play only once the intro stands (its first spin
  // draws the losing r `loss`), each spin staked once.
  void ExpectIntroPressesWaitForTheStop(const std::function<void()>& join, int loss) {
    const uint64_t chips = me->Chip;
    const uint64_t exp = me->Exp;
    ASSERT_TRUE(machine->introSpin);
    join();
    ASSERT_TRUE(Until([&] { return info->IsReadyPlay; }, 5.0f));
    ASSERT_TRUE(machine->introSpin);
    Tap(Spin(UIButton::kSpin));
    machine->OnClickSpinButton();
    EXPECT_EQ(Spins(), 0);
    EXPECT_EQ(me->Chip, chips);
    EXPECT_EQ(me->Exp, exp);
    ASSERT_TRUE(Tap(Spin(UIButton::kAuto)));
    EXPECT_TRUE(info->IsAutoPlay);
    Script(loss);
    ASSERT_TRUE(IntroStopped());
    EXPECT_EQ(Spins(), 0);
    EXPECT_EQ(me->Chip, chips);
    ASSERT_TRUE(Until([&] { return Spins() == 1; }, 3.0f));
    ASSERT_TRUE(Tap(Spin(UIButton::kAuto)));
    EXPECT_FALSE(info->IsAutoPlay);
    ASSERT_TRUE(Until([&] { return info->IsStartSpin && InState(CabinetReelMachine::States::None); }));
    Seconds(2);
    EXPECT_EQ(Spins(), 1);
    EXPECT_EQ(me->Chip, chips - info->TotalBet);
    EXPECT_EQ(me->Exp, exp + info->TotalBet);
    EXPECT_EQ(data->spinLedger.Spin(0)->stake, info->TotalBet);
  }
  // Symbols on the middle line of reels 0 and 1, with the cabinet ready to play or not, and
  // whether they hold the last reel for the teaser.
  struct TeaserCase {
    int first, second;
    bool ready;
    bool teases;
  };
  // Each case's teaser, and none for any of them once the reels are stopped by force.
  void ExpectTeasers(const std::vector<TeaserCase>& cases) {
    for (const TeaserCase& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.first << " " << c.second << " ready " << c.ready);
      reels->serverReelStrips = IntGrid(3, 3, cabinet::kBlank);
      reels->serverReelStrips(1, 0) = c.first;
      reels->serverReelStrips(1, 1) = c.second;
      reels->isForcedStopReels = false;
      info->IsReadyPlay = c.ready;
      EXPECT_EQ(reels->CheckReelSpinDelay(reels->lastReelIndex - 1), c.teases);
      reels->isForcedStopReels = true;
      EXPECT_FALSE(reels->CheckReelSpinDelay(reels->lastReelIndex - 1));
    }
  }
  // A level-up bonus left waiting when the machine opens, around the intro: the record ends with
  // the bonus paid exactly once, the cabinet is ready only once seated, and a Cash Out during the
  // intro opens no overlay and runs no Join. `seat` brings the player to the seat once the intro
  // stands (the machine's own way: waiting for its automatic Join, or pressing Join); true once seated.
  void ExpectAWaitingLevelUpBonusAroundTheIntroIsPaidOnce(const std::function<bool()>& seat) {
    enum class Way { CollectAtOnce, CollectSeated, CashOutDuringIntro };
    constexpr uint64_t kBonus = 20'000;
    for (Way way : {Way::CollectAtOnce, Way::CollectSeated, Way::CashOutDuringIntro}) {
      SCOPED_TRACE(static_cast<int>(way));
      if (way != Way::CollectAtOnce) {
        Relaunch();
        Open();
      }
      ASSERT_TRUE(machine->introSpin);
      me->LevelUpBonusList = {kBonus};
      me->LocalCoinDataSave();
      const uint64_t chips = me->Chip;
      if (way == Way::CashOutDuringIntro) {
        // Late in the intro, so that its result comes before the cabinet closes.
        ASSERT_TRUE(Until([&] { return !ReelSpinning(0); }));
        machine->OnClickCashOutButton();
        ASSERT_TRUE(machine->IsCashingOut());
        ASSERT_TRUE(IntroStopped());
        step(3);
        EXPECT_FALSE(LevelUpShown());
        EXPECT_FALSE(machine->IsJoining());
        EXPECT_FALSE(info->IsReadyPlay);
        EXPECT_EQ(me->LevelUpBonusList, (std::vector<uint64_t>{kBonus}));
        ASSERT_TRUE(Until([&] { return !gui->IsInGame(); }, 5.0f));
        EXPECT_FALSE(LevelUpShown());
      } else {
        ASSERT_TRUE(IntroStopped());
        ASSERT_TRUE(Until([&] { return LevelUpShown(); }, 2.0f));
        EXPECT_FALSE(info->IsReadyPlay);
        if (way == Way::CollectSeated) {
          ASSERT_TRUE(seat());
        }
        gui->ui_levelUp_popup->OnClickCollect();
        EXPECT_EQ(me->Chip, chips + kBonus);
        EXPECT_EQ(info->IsReadyPlay, machine->IsSeated());
        if (way == Way::CollectAtOnce) {
          ASSERT_TRUE(seat());
        }
        ASSERT_TRUE(Until([&] { return info->IsReadyPlay; }, 3.0f));
        EXPECT_TRUE(machine->IsSeated());
      }
      Relaunch();
      EXPECT_EQ(me->Chip, chips + kBonus);
      EXPECT_TRUE(me->LevelUpBonusList.empty());
    }
  }
  // Before the seat only Cash Out is drawn live: the spin, auto and other information buttons are
  // greyed, on entry and again once an intro waiting for Join has stood. `seat` seats the player
  // (true once seated); from then on those buttons are live.
  void ExpectOnlyCashOutLiveUntilSeated(const std::function<bool()>& seat) {
    auto unseated = [&](const char* when) {
      SCOPED_TRACE(when);
      EXPECT_TRUE(Info(0)->interactable);
      for (int k = 1; k < 6; ++k) EXPECT_FALSE(Info(k)->interactable) << "information button " << k;
      EXPECT_FALSE(Spin(UIButton::kSpin)->interactable);
      EXPECT_FALSE(Spin(UIButton::kAuto)->interactable);
    };
    unseated("entered");
    if (machine->introSpin && !machine->config.intro.autoJoin) {
      ASSERT_TRUE(IntroStopped());
      step(3);
      unseated("the intro stood");
    }
    ASSERT_TRUE(seat());
    for (int k = 0; k < 5; ++k) EXPECT_TRUE(Info(k)->interactable) << "information button " << k;
    EXPECT_TRUE(Spin(UIButton::kSpin)->interactable);
    EXPECT_TRUE(Spin(UIButton::kAuto)->interactable);
  }
  // The digits of a text as a number ("1,234" -> 1234); -1 when it holds none.
  static int64_t Digits(const std::string& text) {
    int64_t value = -1;
    for (char c : text)
      if (c >= '0' && c <= '9') value = (value < 0 ? 0 : value * 10) + (c - '0');
    return value;
  }
  // The draw that lands the table's lowest small win (a row of its own, no feature).
  int SmallWinDraw() const {
    const cabinet::OutcomeTable& t = reels->table;
    int draw = -1, lowest = 0;
    for (size_t k = 0; k < t.rows.size(); ++k) {
      const cabinet::OutcomeRow& row = t.rows[k];
      if (row.bonus || row.multiplier <= 0 || row.multiplier > 8 || (draw >= 0 && row.multiplier >= lowest)) continue;
      draw = k == 0 ? 0 : t.thresholds[k - 1];
      lowest = row.multiplier;
    }
    return draw;
  }
  // A Cash Out pressed while the reels of a winning spin still turn: drawn live and taken (the
  // result is paid and saved at the press); the meter counts down to 0 and stays there as the
  // reels land, the win display showing the win; the machine closes 2.5 s after the press and the
  // chips after the spin are kept and saved. `seat` seats the player.
  void ExpectCashOutWhileTheReelsTurn(const std::function<bool()>& seat) {
    ASSERT_TRUE(seat());
    ASSERT_TRUE(Until([&] { return info->IsReadyPlay && info->IsStartSpin && !machine->introSpin; }, 10.0f));
    const int draw = SmallWinDraw();
    ASSERT_GE(draw, 0);
    Script(draw);
    ASSERT_TRUE(Press());
    // Late in the spin, so that its reels land while the player leaves.
    Seconds(1.0f);
    ASSERT_FALSE(info->IsStartSpin) << "the reels turn";
    ASSERT_FALSE(CabinetSlot::FeatureWon(*info));
    const uint64_t payout = info->WinTotalPayout;
    ASSERT_GT(payout, 0u);
    const uint64_t chips = me->Chip;
    EXPECT_TRUE(Info(0)->IsInteractable()) << "Cash Out is live while the reels turn";
    for (int k = 1; k < 6; ++k) EXPECT_FALSE(Info(k)->interactable) << "information button " << k;
    ASSERT_TRUE(Tap(Info(0)));
    step(1);
    float since = kFrame;
    EXPECT_TRUE(machine->IsCashingOut());
    EXPECT_FALSE(Info(0)->interactable) << "a second Cash Out is not wanted";
    EXPECT_FALSE(Spin(UIButton::kStop)->interactable) << "nothing of the leaving cabinet acts";
    while (!info->IsStartSpin && since < 2.3f) {
      step(1);
      since += kFrame;
    }
    ASSERT_TRUE(info->IsStartSpin) << "the reels stand before the machine closes";
    step(3);
    EXPECT_EQ(Digits(reels->uiInformation->win_text->text), static_cast<int64_t>(payout));
    EXPECT_FALSE(gui->IsPopup()) << "no overlay over the leaving cabinet";
    Seconds(std::max(0.0f, 1.2f - since));
    EXPECT_EQ(Credits(), "0") << "nothing counts back into the emptied meter";
    EXPECT_TRUE(Until([&] { return !gui->IsInGame(); }, 1.5f));
    EXPECT_EQ(me->Chip, chips);
    Relaunch();
    EXPECT_EQ(me->Chip, chips) << "saved";
  }
  // The SEATED plate keeps its place on the screen while the cabinet glides to the INFO page and
  // back.
  void ExpectTheSeatedPlateToStayPut(const std::function<bool()>& seat) {
    ASSERT_TRUE(seat());
    ASSERT_TRUE(Until([&] { return info->IsReadyPlay && info->IsStartSpin && !machine->introSpin; }, 10.0f));
    const plat::Transform* plate = machine->transform().Find("profile_UI");
    ASSERT_NE(plate, nullptr);
    ASSERT_TRUE(plate->gameObject().activeInHierarchy());
    auto screenY = [&] { return machine->transform().localPosition.y + plate->localPosition.y; };
    const float seated = screenY();
    machine->OnClickInfoButton();
    for (int frame = 0; frame < 40; ++frame) {
      step(1);
      EXPECT_NEAR(screenY(), seated, 0.01f) << "frame " << frame << " of the move";
    }
    EXPECT_NE(CabinetY(), config().pageY[1]) << "the cabinet moved";
    machine->ShowPage(1);
    ASSERT_TRUE(Until([&] { return !machine->is_swipe_move; }, 10.0f));
    EXPECT_NEAR(screenY(), seated, 0.01f);
  }
  const CabinetConfig& config() const { return machine->config; }

  // Until the intro spin's reels stand and its result step has run.
  bool IntroStopped() {
    return Until([&] { return !machine->introSpin; }, 10.0f);
  }

 private:
  int number_;
};

}  // namespace cabinet_test
