#pragma once
// Coins that fly from one point to another along a cubic curve, turning through their picture
// frames as they fly. A fixed pool of four fountains of twenty coins each is built once from the
// scene's "Panel_Direction" (Init), advanced once per frame (Process) and fired by a machine
// (Insert). Nothing is created or destroyed after Init: coins move between the idle holder
// "coin_hide" and the flight holder "coin_show".
#include <array>

#include "engine/ui/CoinDirectionInfo.h"
#include "plat/asset.h"
#include "plat/math.h"
#include "plat/object.h"

class UICoinDirection : public plat::Component {
 public:
  static constexpr int MAXIMUM_DIRECTION = 4;
  static constexpr int MAXIMUM_COIN = CoinDirectionInfo::kCoins;
  static constexpr int kFrames = 9;
  static constexpr float TIME_LIFE = 1.0f;
  static constexpr float SCALE_MIN = 1.0f;
  static constexpr float SCALE_MAX = 1.0f;
  static constexpr float VALUE_RANDOM = 0.0f;
  static constexpr float TIME_APPEAR_1 = 0.02f;
  static constexpr float TIME_APPEAR_2 = 0.05f;
  static constexpr float TIME_FRAME = 0.05f;

  static inline std::array<CoinDirectionInfo, MAXIMUM_DIRECTION> objs{};
  static inline plat::Ref<plat::Transform> tf_show;
  static inline plat::Ref<plat::Transform> tf_hide;
  static inline std::array<const plat::Sprite*, kFrames> spr_coins{};
  // The count of the latest request (clamped); the two-point flight uses it. Each fountain keeps
  // its own copy, so a later request never changes a flight already under way.
  static inline int show_coin_count = 1;

  // Builds the pool under "Panel_Direction". False (logged) when the scene lacks a piece; the
  // fountain then drops every request.
  static bool Init();
  // Starts a flight of `count` coins along the markers "pos_start", "pos_mid_1", "pos_mid_2",
  // "pos_end" under tf_set (their local positions). The count is clamped to 1..MAXIMUM_COIN.
  // Returns the fountain used, or -1 when the request was dropped (all four busy, bad markers).
  static int Insert(plat::Transform* tf_set, int count);
  // A flight from start to end with random middle points pushed sideways.
  static int Insert(plat::Vec3 start, plat::Vec3 end);
  // Advances every running fountain by the frame time, in index order.
  static void Process();
  static void ProcessOne(int idx);
  static void SetPosition(int idx, int idx2);
  static void CalcPosition(plat::Transform& tf, int idx2, plat::Vec3 p0, plat::Vec3 p1, plat::Vec3 p2, plat::Vec3 p3,
                           float t);
  // An integer in 0..range-1 from a real draw in [0, range].
  static int Rand(int range);

  static bool IsReady() { return ready_; }

 private:
  static int BeginFlight(CoinDirectionInfo& f);
  static void Launch(CoinDirectionInfo& f, int idx);
  static inline bool ready_ = false;
};
