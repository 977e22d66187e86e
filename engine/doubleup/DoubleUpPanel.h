#pragma once
// The card double-up game's panel: its template (placeholder art: card faces built from the card
// codes, the round-number pictures, the messages and the loading page) and its clips and
// controllers.
#include <string_view>

namespace plat {
struct Registries;
class AnimLibrary;
}  // namespace plat

// Sprite keys of the panel's pictures.
inline constexpr std::string_view kDoubleUpSpriteFolder = "doubleup/";

// Clips "DoubleUpCard/card_back_on", "DoubleUpCard/card_turn", "DoubleUpCount/numberofpeople_change"
// and the controllers "DoubleUpTimer", "DoubleUpChoice", "DoubleUpRound", "DoubleUpWinMessage",
// "DoubleUpFailMessage".
void RegisterDoubleUpAnims(plat::AnimLibrary& lib);
// The clips and controllers, and the template gui::kDoubleUpTemplate.
void RegisterDoubleUp(plat::Registries& registries);
