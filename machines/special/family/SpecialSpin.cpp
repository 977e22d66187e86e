/*
 * Plays one paid press through Slot::PlayRound: a constant table gives the order of the steps, and
 * a hooks object supplies the parts that differ, such as the stake, the draw and the jackpot feed.
 * The hooks object only refers to the caller's arguments and lives on the stack for that one call.
 */
#include "SpecialSpin.h"

#include "SpecialJackpot.h"
#include "engine/machine/KeptJackpot.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "core/SoundManager.h"
#include "engine/machine/ReelMachine.h"
#include "engine/machine/Slot.h"
#include "engine/ui/UIButton.h"

namespace special {

namespace {

// Every press stakes (a bonus game adds its stake to its spin) and feeds the jackpot.
class Round final : public Slot::RoundHooks {
 public:
  Round(const SpinPress& press, const plat::Action& pressSound, const std::function<MyInfo::StakeBooking()>& booking)
      : RoundHooks(press.slot), press_(press), pressSound_(pressSound), booking_(booking) {}
  bool FeatureSpin(const SlotInfo&) override { return false; }
  void OutOfChips(const SlotInfo& info) override {
    if (!info.IsAutoPlay) pressSound_();
    if (GUIManager* gui = GUIManager::Existing()) gui->ShowNoCredit();
  }
  void PressSound(const SlotInfo& info, bool) override {
    if (!info.IsAutoPlay) pressSound_();
  }
  // The booking is asked for here, when the Stake step runs, not when the press begins.
  bool Stake() override { return slot_.TakeStake(booking_()); }
  void Draw(bool) override { press_.reels.Spin(); }
  void AfterDraw(SlotInfo& info, bool) override {
    // The feed below takes entry 0, which an empty list does not have.
    if (info.jackpotList.empty()) info.jackpotList.push_back(0);
    FeedJackpot(info.jackpotList[0], info.TotalBet);
    // Follows the feed, so the info handed over has been fed; number 0 counts as a machine, only a
    // negative one skips this.
    if (press_.keptJackpot >= 0) kept_jackpot::Keep(press_.keptJackpot, info);
  }

 private:
  const SpinPress& press_;
  const plat::Action& pressSound_;
  const std::function<MyInfo::StakeBooking()>& booking_;
};

}  // namespace

void PressSpin(const SpinPress& press, const plat::Action& pressSound,
               const std::function<MyInfo::StakeBooking()>& booking) {
  using enum Slot::RoundStep;
  // Stake precedes Draw, so the chips are taken before the reels spin.
  static constexpr Slot::RoundRow kPress[] = {{CanPress}, {Chips},     {Starting}, {PressSound}, {Buttons},
                                              {InitSpin}, {ReelStart}, {Lock},     {Stake},      {ClearPayout},
                                              {Draw},     {AfterDraw}, {Respond}};
  Round hooks(press, pressSound, booking);
  press.slot.PlayRound(kPress, hooks);
}

}  // namespace special
