#pragma once
// The card cell, the win panel with its hand labels, and the counters of machine 003.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "SpecialViews.h"
#include "engine/reels/Symbol.h"
#include "engine/ui/UINumber.h"
#include "plat/object.h"
#include "plat/ui.h"

// A card cell: its picture objects all show the card's face, one sprite per card code (54). Base,
// Spin and On play "SymbolBase", Off "SymbolOff", Win "SymbolWin" on the animation of the first
// picture object; CardChange plays the opening flip "symbol_cardchange" there.
class S003Symbol : public Symbol {
 public:
  std::vector<const plat::Sprite*> arr_card_img;
  std::vector<plat::Ref<plat::Image>> arr_symbol_sprite;

  void SetSymbol(int index, int stopIndexValue) override;
  void ChangeState(States newState) override;
  void CardChange();

 protected:
  // The pictures keep the template's activation.
  void Awake() override {}

 private:
  void PlayClip(std::string_view clip);
};

// The win figure and, per pay line, a pay-info object whose children are the hand's label (0),
// its amount (1), a backing (2) and a dimming cover (3).
class S003UIInformation : public SpecialUIInformation {
 public:
  static constexpr int kAmountLength = 13;

  std::vector<plat::Ref<plat::GameObject>> arr_pay_info;

  // The label of a line pay, by exact comparison: 0.5 "One Pair" ... 50 "Straight\nFlush", any
  // other pay the top hand's "Royal\nStraight\nFlush".
  static std::string CheckPay(float pay);
  // Line `line`'s pay info shown: its label and pay x bet in yellow, its cover hidden.
  void ShowPayInfo(int line, float pay, uint64_t bet);
  // Line `line` highlighted (yellow, uncovered) and every other line's info dimmed (white, covered).
  void ShowOnePayInfo(int line, float pay, uint64_t bet);
  void AllHidePayInfo();

 protected:
  void Awake() override;

 private:
  plat::Text* ChildText(int line, int child) const;
  plat::GameObject* Child(int line, int child) const;
};

// The counters, with a second credits figure that always shows what the first shows.
class S003UINumber : public UINumber {
 public:
  plat::Ref<plat::Text> textCredits2;
  void SetCredits(uint64_t chip, int lenght) override;
};
