#pragma once
// The pooled pieces of the coin fountain: one coin, and one fountain of coins flying along a
// cubic curve. Plain data; UICoinDirection drives them.
#include <array>

#include "plat/math.h"
#include "plat/object.h"
#include "plat/ui.h"

struct CoinInfo {
  bool is_process = false;  // in flight
  int pnt = 0;              // picture frame shown, 0..8
  float time = 0;           // seconds of flight
  float time_frame = 0;     // seconds since the last frame change
  plat::Ref<plat::GameObject> go;
  plat::Ref<plat::Transform> tf;
  plat::Ref<plat::Image> img;
  plat::Vec3 pos_mid_1{};
  plat::Vec3 pos_mid_2{};

  void Init() {
    is_process = false;
    time = 0;
    time_frame = 0;
  }
};

struct CoinDirectionInfo {
  static constexpr int kCoins = 20;

  bool is_process = false;  // a flight runs
  int pnt = 0;              // coins launched so far
  int show_coin_count = 0;  // coins this flight launches (1..kCoins)
  float time = 0;           // seconds since the last launch
  float next_time = 0;      // gap before the next launch
  std::array<CoinInfo, kCoins> coins{};
  plat::Vec3 pos_start{};
  plat::Vec3 pos_end{};
  plat::Vec3 pos_mid_1{};
  plat::Vec3 pos_mid_2{};
  plat::Ref<plat::GameObject> obj_effect;
  plat::Ref<plat::Transform> tf_effect;
  plat::Ref<plat::Transform> tf_eff_start;
  plat::Ref<plat::Transform> tf_eff_end;
};
