/*
 * Checks clip synthesis by measuring the samples themselves: length, peak, pitch and click count
 * are compared with fixed numbers or with what the synth functions report. The pitch test asks for
 * a blip's frequency by name, renders the same name and counts zero crossings, so both answers
 * must agree. The tests share no state and can run in any order.
 */
#include "plat/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

using plat::synth::Kind;

// Rising zero crossings per second of the first `seconds` of a clip.
double MeasuredFrequency(const std::vector<std::int16_t>& s, double seconds) {
  // At 22050 samples per second, 0.2 s gives 4410 samples. One crossing more or less then moves
  // the result by 5 Hz.
  const std::size_t n = static_cast<std::size_t>(seconds * plat::synth::kSampleRate);
  int rising = 0;
  for (std::size_t i = 1; i < n && i < s.size(); ++i)
    if (s[i - 1] < 0 && s[i] >= 0) ++rising;
  return rising / seconds;
}

TEST(Synth, SameClipGivesSameSamplesAndTheDeclaredLength) {
  struct Case {
    Kind kind;
    const char* name;
    float length;
    std::size_t samples;
  };
  const Case cases[] = {
      {Kind::Blip, "se_button", 0.25f, 5513},  // 5512.5 rounds up
      {Kind::Loop, "bgm_lobby", 12.0f, 264600}, {Kind::Tick, "se_count", 1.0f, 22050}, {Kind::Blip, "zero", 0.0f, 0},
      {Kind::Blip, "negative", -1.0f, 0},       {Kind::Blip, "nan", std::nanf(""), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto a = plat::synth::Synthesize(c.kind, c.name, c.length);
    const auto b = plat::synth::Synthesize(c.kind, c.name, c.length);
    EXPECT_EQ(a.size(), c.samples);
    EXPECT_EQ(a, b);
    if (c.samples > 0) {
      int peak = 0;
      for (auto v : a) peak = std::max(peak, std::abs(static_cast<int>(v)));
      EXPECT_GT(peak, 1000) << "audible";
    }
  }
}

TEST(Synth, DeclaredLengthIsCapped) {
  // A finite length beyond 600 s is cut to 600 s, but infinity gives 0 samples rather than the
  // cap.
  EXPECT_EQ(plat::synth::SampleCount(1e9f), 600u * 22050u);
  EXPECT_EQ(plat::synth::SampleCount(std::numeric_limits<float>::infinity()), 0u);
  EXPECT_EQ(plat::synth::SampleCount(1.0f, 0), 0u);
}

TEST(Synth, BlipPitchComesFromTheNameAndStaysInRange) {
  bool sawDifferentPitches = false;
  const int first = plat::synth::BlipFrequency("se_button");
  for (const char* name : {"se_button", "se_coin", "se_spin", "se_reel_stop", "se_win", "", "x"}) {
    SCOPED_TRACE(name);
    const int f = plat::synth::BlipFrequency(name);
    EXPECT_GE(f, 300);
    EXPECT_LE(f, 1199);
    if (f != first) sawDifferentPitches = true;
    // The tone really has that pitch (zero crossings over the loud first 0.2 s, within 1.5%).
    const auto s = plat::synth::Synthesize(Kind::Blip, name, 0.5f);
    // The fixed 5 Hz covers one miscounted crossing in 0.2 s; for a 300 Hz tone the whole margin
    // is 9.5 Hz.
    EXPECT_NEAR(MeasuredFrequency(s, 0.2), f, f * 0.015 + 5.0);
  }
  EXPECT_TRUE(sawDifferentPitches);
}

TEST(Synth, HashIsFnv1a) {
  // Published FNV-1a 32-bit vectors: the pitch of every clip depends on them staying fixed.
  EXPECT_EQ(plat::synth::Fnv1a(""), 0x811c9dc5u);
  EXPECT_EQ(plat::synth::Fnv1a("a"), 0xe40c292cu);
  EXPECT_EQ(plat::synth::Fnv1a("foobar"), 0xbf9cf968u);
}

TEST(Synth, TickClicksTwelveTimesASecond) {
  const auto s = plat::synth::Synthesize(Kind::Tick, "se_count", 2.0f);
  int onsets = 0;
  bool inClick = false;
  for (auto v : s) {
    // A click is entered above 200 and left only on an exact 0, so a merely quiet sample inside it
    // does not start a new onset.
    const bool loud = std::abs(static_cast<int>(v)) > 200;
    if (loud && !inClick) ++onsets;
    if (loud)
      inClick = true;
    else if (v == 0)
      inClick = false;
  }
  EXPECT_EQ(onsets, 24);
}

TEST(Synth, KindNamesRoundTrip) {
  for (Kind k : {Kind::Blip, Kind::Loop, Kind::Tick}) EXPECT_EQ(plat::synth::ParseKind(plat::synth::KindName(k)), k);
  // Parsing is case-sensitive, and an empty name yields no kind rather than a default one.
  EXPECT_FALSE(plat::synth::ParseKind("Blip").has_value());
  EXPECT_FALSE(plat::synth::ParseKind("").has_value());
}

}  // namespace
