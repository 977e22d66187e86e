/*
 * Flies coins along curves from a start to an end, using a fixed pool of flights that all callers
 * share through static state. Init clones the pool from templates in the scene and has to succeed
 * before Insert accepts a request. Insert claims a free flight, sets its points and returns its
 * index, or -1 when the request is dropped. Process, called once a frame, launches each flight's
 * coins at random gaps, moves them and returns them to the idle holder. A flight becomes free
 * again when its last coin has landed.
 */
#include "engine/ui/UICoinDirection.h"

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "plat/engine.h"
#include "plat/log.h"
#include "plat/random.h"
#include "plat/resources.h"
#include "plat/template.h"
#include "plat/time.h"

namespace {

// Accepts a null parent, so Init can make all four lookups and test them together. A missing
// "coin_hide" is therefore logged along with its two children.
plat::Transform* Child(plat::Transform* parent, std::string_view name, std::string_view where) {
  plat::Transform* t = parent ? parent->Find(name) : nullptr;
  if (!t) plat::Log::Error(fmt::format("UICoinDirection.Init():: '{}' has no child '{}'", where, name));
  return t;
}

void PlaceAtOrigin(plat::Transform& t) {
  t.localPosition = plat::Vec3::zero();
  t.localRotation = plat::Quat{};
  t.localScale = plat::Vec3::one();
}

// A copy of a pooled template under the idle holder, at its origin.
plat::GameObject* Copy(plat::GameObject* original, plat::Transform* parent, std::string name) {
  plat::GameObject* go = plat::Instantiate(original, parent);
  if (!go) return nullptr;
  go->name = std::move(name);
  PlaceAtOrigin(go->transform());
  return go;
}

float NextGap() { return plat::Random::Range(UICoinDirection::TIME_APPEAR_1, UICoinDirection::TIME_APPEAR_2); }

}  // namespace

bool UICoinDirection::Init() {
  // Every engine starts with an empty pool.
  static const bool registered = plat::RegisterStaticReset([] {
    objs = {};
    tf_show.reset();
    tf_hide.reset();
    spr_coins = {};
    show_coin_count = 1;
    ready_ = false;
  });
  (void)registered;
  // The flag alone is not enough: when tf_hide no longer yields a transform, the pool is built
  // anew.
  if (ready_ && tf_hide.get()) {
    plat::Log::Warning("UICoinDirection.Init():: the coin pool is already built");
    return true;
  }
  // Cleared before the work starts, so any early return below leaves the pool marked as not built
  // and Insert drops requests.
  ready_ = false;
  objs = {};
  plat::GameObject* panel = plat::GameObject::Find("Panel_Direction");
  if (!panel) {
    plat::Log::Error("UICoinDirection.Init():: no active 'Panel_Direction' in the scene; coins are off");
    return false;
  }
  plat::Transform* hide = Child(&panel->transform(), "coin_hide", "Panel_Direction");
  plat::Transform* show = Child(&panel->transform(), "coin_show", "Panel_Direction");
  plat::Transform* coinT = Child(hide, "coin", "Panel_Direction/coin_hide");
  plat::Transform* effectT = Child(hide, "effect", "Panel_Direction/coin_hide");
  if (!hide || !show || !coinT || !effectT) return false;
  tf_hide = hide;
  tf_show = show;
  plat::GameObject* coinTemplate = &coinT->gameObject();
  plat::GameObject* effectTemplate = &effectT->gameObject();

  for (int i = 0; i < MAXIMUM_DIRECTION; ++i) {
    CoinDirectionInfo& f = objs[static_cast<size_t>(i)];
    f.is_process = false;
    plat::GameObject* effect = Copy(effectTemplate, hide, fmt::format("effect_{}", i));
    if (!effect) return false;
    f.obj_effect = effect;
    f.tf_effect = &effect->transform();
    f.tf_eff_start = effect->transform().Find("pos_start");
    f.tf_eff_end = effect->transform().Find("pos_end");
    if (!f.tf_eff_start.get() || !f.tf_eff_end.get()) {
      plat::Log::Error("UICoinDirection.Init():: the template 'effect' lacks its markers 'pos_start' and 'pos_end'");
      return false;
    }
    for (int j = 0; j < MAXIMUM_COIN; ++j) {
      CoinInfo& c = f.coins[static_cast<size_t>(j)];
      plat::GameObject* go = Copy(coinTemplate, hide, fmt::format("{}_{}", i, j));
      if (!go) return false;
      c.go = go;
      c.tf = &go->transform();
      c.img = go->GetComponent<plat::Image>();
      if (!c.img.get()) {
        plat::Log::Error("UICoinDirection.Init():: the template 'coin' has no Image");
        return false;
      }
      c.Init();
    }
  }
  // Destroyed after the last copy is made. The failing returns above leave both templates in
  // place, where a later Init can find them again.
  plat::Destroy(coinTemplate);
  plat::Destroy(effectTemplate);

  const std::vector<plat::Sprite*> sprites = plat::Resources::LoadAll<plat::Sprite>("coin/");
  if (sprites.empty())
    plat::Log::Error("UICoinDirection.Init():: no sprite under 'coin/'; coins fly without a picture");
  // An empty folder does not fail Init: the entries are null and flights still run with their
  // usual timing.
  spr_coins.fill(sprites.empty() ? nullptr : sprites.front());
  ready_ = true;
  return true;
}

// The caller sets the points and show_coin_count first. `f` has to be an element of objs, because
// the returned index is its distance from the start of that array. All coins of the flight are
// reset, including those beyond the count.
int UICoinDirection::BeginFlight(CoinDirectionInfo& f) {
  f.is_process = true;
  f.pnt = 0;
  f.time = 0;
  f.next_time = NextGap();
  for (CoinInfo& c : f.coins) {
    if (plat::Transform* t = c.tf.get()) t->SetParent(tf_hide.get(), false);
    c.Init();
  }
  if (plat::Transform* t = f.tf_eff_start.get()) t->localPosition = f.pos_start;
  if (plat::Transform* t = f.tf_eff_end.get()) t->localPosition = f.pos_end;
  return static_cast<int>(&f - objs.data());
}

int UICoinDirection::Insert(plat::Transform* tf_set, int count) {
  const int clamped = std::clamp(count, 1, MAXIMUM_COIN);
  if (clamped != count)
    plat::Log::Warning(
        fmt::format("UICoinDirection.Insert():: coin count {} outside 1..{}; {} fly", count, MAXIMUM_COIN, clamped));
  // Stored before the checks below, so even a dropped request sets the count that the two-point
  // Insert uses next.
  show_coin_count = clamped;
  if (!ready_) {
    plat::Log::Warning("UICoinDirection.Insert():: the coin pool is not built; request dropped");
    return -1;
  }
  if (!tf_set) {
    plat::Log::Error("UICoinDirection.Insert():: no marker set given; request dropped");
    return -1;
  }
  const char* names[4] = {"pos_start", "pos_end", "pos_mid_1", "pos_mid_2"};
  plat::Vec3 points[4];
  // All four markers are read before a flight is claimed, so a missing one leaves the pool
  // untouched.
  for (int k = 0; k < 4; ++k) {
    plat::Transform* m = tf_set->Find(names[k]);
    if (!m) {
      plat::Log::Error(
          fmt::format("UICoinDirection.Insert():: '{}' has no marker '{}'; request dropped", tf_set->name(), names[k]));
      return -1;
    }
    points[k] = m->localPosition;
  }
  auto it = std::find_if(objs.begin(), objs.end(), [](const CoinDirectionInfo& f) { return !f.is_process; });
  if (it == objs.end()) return -1;  // four flights already run
  CoinDirectionInfo& f = *it;
  if (plat::GameObject* e = f.obj_effect.get()) e->SetActive(false);
  f.show_coin_count = clamped;
  f.pos_start = points[0];
  f.pos_end = points[1];
  f.pos_mid_1 = points[2];
  f.pos_mid_2 = points[3];
  return BeginFlight(f);
}

int UICoinDirection::Insert(plat::Vec3 start, plat::Vec3 end) {
  if (!ready_) {
    plat::Log::Warning("UICoinDirection.Insert():: the coin pool is not built; request dropped");
    return -1;
  }
  auto it = std::find_if(objs.begin(), objs.end(), [](const CoinDirectionInfo& f) { return !f.is_process; });
  if (it == objs.end()) return -1;
  CoinDirectionInfo& f = *it;
  f.show_coin_count = std::clamp(show_coin_count, 1, MAXIMUM_COIN);
  f.pos_start = start;
  f.pos_end = end;
  const plat::Vec3 d = (start - end) / 2.0f;
  // `side` is half the path turned by a right angle, so the middle points bend off the line by up
  // to 0.8 of that half, each to a random side. From (0, 0) to (600, 0), d is (-300, 0) and side
  // is (0, 300). With r1 = 0.5 and r2 = -0.5 the middle points are (200, 150) and (400, -150).
  const plat::Vec3 side{d.y, -d.x, 0};
  const float r1 = plat::Random::Range(-0.8f, 0.8f);
  const float r2 = plat::Random::Range(-0.8f, 0.8f);
  f.pos_mid_1 = start + (end - start) / 3.0f + side * r1;
  f.pos_mid_2 = start + (end - start) * (2.0f / 3.0f) + side * r2;
  return BeginFlight(f);
}

void UICoinDirection::Process() {
  for (int i = 0; i < MAXIMUM_DIRECTION; ++i)
    if (objs[static_cast<size_t>(i)].is_process) ProcessOne(i);
}

void UICoinDirection::Launch(CoinDirectionInfo& f, int idx) {
  CoinInfo& c = f.coins[static_cast<size_t>(idx)];
  const float scale = plat::Random::Range(SCALE_MIN, SCALE_MAX);
  // The middle points take no random offset: VALUE_RANDOM is 0.
  c.pos_mid_1 = f.pos_mid_1;
  c.pos_mid_2 = f.pos_mid_2;
  // Rand(kFrames - 1) gives 0 to kFrames - 2, so the coins do not all start on the same frame.
  c.pnt = Rand(kFrames - 1);
  c.time = 0;
  c.time_frame = 0;
  c.is_process = true;
  if (plat::Image* img = c.img.get()) img->sprite = spr_coins[static_cast<size_t>(c.pnt)];
  if (plat::Transform* t = c.tf.get()) {
    t->SetParent(tf_show.get(), false);
    t->localScale = plat::Vec3::one() * scale;
  }
  // With time at 0 this puts the coin on the start point in the same frame it joins the show
  // holder, so it does not appear where it last was.
  SetPosition(static_cast<int>(&f - objs.data()), idx);
}

void UICoinDirection::ProcessOne(int idx) {
  if (idx < 0 || idx >= MAXIMUM_DIRECTION) return;
  CoinDirectionInfo& f = objs[static_cast<size_t>(idx)];
  const float dt = plat::Time::deltaTime();
  for (int j = 0; j < MAXIMUM_COIN; ++j) {
    CoinInfo& c = f.coins[static_cast<size_t>(j)];
    if (!c.is_process) continue;
    c.time_frame += dt;
    // The remainder is carried over. A frame lasting 2.5 times TIME_FRAME steps the picture twice
    // and keeps half a step for the next call.
    while (c.time_frame >= TIME_FRAME) {
      c.time_frame -= TIME_FRAME;
      c.pnt = (c.pnt + 1) % kFrames;
      if (plat::Image* img = c.img.get()) img->sprite = spr_coins[static_cast<size_t>(c.pnt)];
    }
    c.time += dt;
    if (c.time >= TIME_LIFE) {
      c.is_process = false;
      if (plat::Transform* t = c.tf.get()) t->SetParent(tf_hide.get(), false);
    } else {
      SetPosition(idx, j);
    }
  }

  // Launching comes after the moving loop, so a new coin is not advanced by the frame that
  // launched it.
  if (f.pnt < f.show_coin_count) {
    f.time += dt;
    // One long frame may launch several coins. If the gaps drawn were 0.05 and 0.08 s, a frame of
    // 0.1 s would launch one coin and carry 0.05 s towards the next. The first coin waits for a
    // gap as well, drawn in BeginFlight.
    while (f.pnt < f.show_coin_count && f.next_time <= f.time) {
      f.time -= f.next_time;
      f.next_time = NextGap();
      Launch(f, f.pnt);
      ++f.pnt;
    }
  }
  if (f.pnt >= f.show_coin_count) {
    // The last coin launched lands last; the flight ends with it.
    const bool anyInFlight =
        std::any_of(f.coins.begin(), f.coins.end(), [](const CoinInfo& c) { return c.is_process; });
    // Clearing the flag hands the flight back to Insert's search for a free one.
    if (!anyInFlight) f.is_process = false;
  }
}

void UICoinDirection::SetPosition(int idx, int idx2) {
  CoinDirectionInfo& f = objs[static_cast<size_t>(idx)];
  CoinInfo& c = f.coins[static_cast<size_t>(idx2)];
  if (plat::Transform* t = c.tf.get())
    CalcPosition(*t, idx2, f.pos_start, c.pos_mid_1, c.pos_mid_2, f.pos_end, c.time / TIME_LIFE);
}

void UICoinDirection::CalcPosition(plat::Transform& tf, int idx2, plat::Vec3 p0, plat::Vec3 p1, plat::Vec3 p2,
                                   plat::Vec3 p3, float t) {
  (void)idx2;
  const float u = 1.0f - t;
  // A cubic Bezier curve: t = 0 gives p0, t = 1 gives p3, and the middle points pull the path
  // without lying on it in general. At t = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8, so (0, 0),
  // (200, 150), (400, -150) and (600, 0) give (300, 0).
  tf.localPosition = p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

int UICoinDirection::Rand(int range) {
  // Needed for the loop below: with a range of 0 each draw would equal the range and be refused
  // for ever.
  if (range <= 0) return 0;
  const float top = static_cast<float>(range);
  for (;;) {
    const int v = static_cast<int>(plat::Random::Range(0.0f, top));
    // A draw equal to the upper bound is thrown away and repeated, which keeps the result within 0
    // to range - 1.
    if (v != range) return v;
  }
}
