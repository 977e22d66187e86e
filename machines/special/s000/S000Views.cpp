#include "S000Views.h"

#include <algorithm>
#include <utility>

#include "core/Util.h"
#include "plat/anim.h"
#include "plat/time.h"

namespace {
constexpr const char* kCountRoutine = "UpdateSpinWin";
}

void S000Symbol::ChangeState(States newState) {
  if (newState == state) return;
  state = newState;
  std::string_view clip = ClipName(newState);
  if (clip.empty()) return;
  plat::GameObject* picture = ShownPicture();
  plat::Animation* anim = picture ? picture->GetComponent<plat::Animation>() : nullptr;
  if (!anim) return;
  if (newState == States::Win) {
    bool hasWin = false;
    for (const plat::AnimClip* c : anim->clips)
      hasWin = hasWin || (c && (c->name == "SymbolWin" || c->name.ends_with("/SymbolWin")));
    if (!hasWin) clip = "SymbolWin_lowrank";
  }
  anim->Play(clip);
}

void S000UIInformation::Show(std::string text) {
  if (plat::Text* t = win_text.get()) t->text = std::move(text);
}

void S000UIInformation::SetWin(uint64_t win) {
  if (isSpinWin) StopRoutine(std::string_view(kCountRoutine));
  isSpinWin = false;
  timer = 0;
  winChip = win;
  Show(Util::ShortFormatNumber(win, kNumberLength, false, false, false));
}

void S000UIInformation::SpinWin(uint64_t win, bool isNumberCount, float countDuration, std::string sound) {
  winChip = win;
  if (!isNumberCount) {
    Show(Util::ShortFormatNumber(win, kNumberLength, false, false, false));
    return;
  }
  if (isSpinWin) {
    StopRoutine(std::string_view(kCountRoutine));
    StopCountingSound();
  }
  timer = 0;
  duration = countDuration;
  countingSound = std::move(sound);
  isSpinWin = true;
  Restart(UpdateSpinWin(), kCountRoutine);
}

plat::Routine S000UIInformation::UpdateSpinWin() {
  timer = 0;
  PlayCountingSound(true);
  while (isSpinWin && timer < duration) {
    timer = std::min(timer + plat::Time::deltaTime(), duration);
    Show(Util::ShortFormatNumberZero(Util::EaseLinear(timer, uint64_t{0}, winChip, duration), kNumberLength, false,
                                     false, false));
    co_await plat::NextFrame{};
  }
  isSpinWin = false;
  timer = 0;
  Show(Util::ShortFormatNumber(winChip, kNumberLength, false, false, false));
  StopCountingSound();
}
