#pragma once
// Placeholder sound synthesis. Every clip the game names is generated at run time from its
// manifest entry (name, length, kind), so the game has sound without shipping audio files.
// Output is 22.05 kHz mono int16 and depends only on (kind, name, length, rate): the same
// clip always has the same samples, on every run and in every build.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace plat::synth {

inline constexpr int kSampleRate = 22050;
// Longest clip a manifest may declare; guards against a typo allocating gigabytes.
inline constexpr float kMaxLengthSeconds = 600.0f;

enum class Kind {
  Blip,  // decaying sine, pitch from the clip name (effects)
  Loop,  // three-note arpeggio repeated over the length (music)
  Tick,  // short clicks at 12 Hz (looped count-up sounds)
};

// "blip" / "loop" / "tick"; anything else is nullopt.
std::optional<Kind> ParseKind(std::string_view text);
std::string_view KindName(Kind kind);

// 32-bit FNV-1a: a stable hash of our own (std::hash differs between library versions).
std::uint32_t Fnv1a(std::string_view text);

// Pitch of a blip: 300 + Fnv1a(name) % 900 Hz, so in [300, 1199].
int BlipFrequency(std::string_view name);

// Number of samples for a clip of `lengthSeconds` at `rate` (rounded; 0 for a non-positive,
// non-finite or non-positive-rate input; the length is capped at kMaxLengthSeconds).
std::size_t SampleCount(float lengthSeconds, int rate = kSampleRate);

// The clip's samples.
std::vector<std::int16_t> Synthesize(Kind kind, std::string_view name, float lengthSeconds, int rate = kSampleRate);

}  // namespace plat::synth
