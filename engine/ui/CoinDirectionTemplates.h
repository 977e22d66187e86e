#pragma once
// The coin fountain's scene pieces with placeholder art: the coin picture "coin/coin_01", the
// pooled "coin" and "effect" templates, the two holders under the direction panel, and the four
// path markers of a flight.
#include "plat/math.h"

namespace plat {
class Builder;
class GameObject;
struct Registries;
}  // namespace plat

// Registers the coin picture and the "coin" and "effect" templates. Run before the scene that
// carries the direction panel is built (UICoinDirection::Init loads the pictures under "coin/").
void RegisterCoinDirection(plat::Registries& registries);

// Adds under `panel` (the scene's "Panel_Direction") the idle holder "coin_hide", inactive, with
// the "coin" and "effect" templates inside, and the flight holder "coin_show".
void BuildCoinDirectionHolders(plat::Builder& b, plat::GameObject* panel);

// Adds the markers "pos_start", "pos_mid_1", "pos_mid_2" and "pos_end" under `set`.
void BuildCoinPathMarkers(plat::Builder& b, plat::GameObject* set, plat::Vec3 start, plat::Vec3 mid1, plat::Vec3 mid2,
                          plat::Vec3 end);
