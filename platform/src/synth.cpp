/*
 * Generates short 16-bit clips by formula, without random numbers or recorded sound. Synthesize
 * sizes the buffer through SampleCount and passes it to one of three fillers, which compute each
 * sample from its index alone, so nothing carries over between samples or calls. A name affects
 * the sound only through Fnv1a, which picks the pitch of a blip and the root of a loop; ticks
 * ignore it. The fillers divide by the rate and rely on SampleCount giving an empty buffer when
 * that is not positive.
 */
#include "plat/synth.h"

#include <algorithm>
#include <cmath>

namespace plat::synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;

std::int16_t ToPcm(double v) {
  // Without the clamp, a value beyond full scale would not fit in 16 bits. The ends map to -32767
  // and 32767.
  v = std::clamp(v, -1.0, 1.0);
  return static_cast<std::int16_t>(std::lround(v * 32767.0));
}

// Short linear fade-in so a clip does not start with a click.
double Attack(double t, double seconds) { return t < seconds ? t / seconds : 1.0; }

void FillBlip(std::vector<std::int16_t>& out, std::string_view name, int rate) {
  const double f = BlipFrequency(name);
  const double len = static_cast<double>(out.size()) / rate;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // The decay is scaled to the clip's length, so at any length it ends near exp(-5), under 1% of
    // full level.
    const double env = Attack(t, 0.002) * std::exp(-5.0 * t / len);
    out[i] = ToPcm(0.6 * env * std::sin(kTwoPi * f * t));
  }
}

void FillLoop(std::vector<std::int16_t>& out, std::string_view name, int rate) {
  // A major triad over a root picked from the name, a quarter second per note.
  const double root = 196.0 + static_cast<double>((Fnv1a(name) >> 8) % 130);
  const double ratios[3] = {1.0, 1.25, 1.5};
  const std::size_t noteLen = std::max<std::size_t>(1, static_cast<std::size_t>(rate) / 4);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const std::size_t note = i / noteLen;
    const double f = root * ratios[note % 3];
    const double tn = static_cast<double>(i % noteLen) / rate;  // time inside the note
    const double noteSeconds = static_cast<double>(noteLen) / rate;
    // Falls to about zero at the end of the note, so restarting the sine for the next one makes no
    // audible jump.
    const double env = Attack(tn, 0.005) * (1.0 - tn / noteSeconds);
    out[i] = ToPcm(0.35 * env * std::sin(kTwoPi * f * tn));
  }
}

void FillTick(std::vector<std::int16_t>& out, int rate) {
  // One 4 ms click of a 2.2 kHz tone every 1/12 s (exact timing, no drift); silence in between.
  const std::uint64_t r = static_cast<std::uint64_t>(rate);
  // At 44100 Hz this is 176 * 12 = 2112. Below 250 Hz the division gives 0 and the whole clip is
  // silent.
  const std::uint64_t clickTicks = (r / 250) * 12;  // click length in units of 1/(12*rate) s
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Integer arithmetic wraps exactly every rate/12 samples, 3675 at 44100 Hz, so no rounding
    // error builds up.
    const std::uint64_t phase = (static_cast<std::uint64_t>(i) * 12) % r;
    if (phase >= clickTicks) {
      out[i] = 0;
      continue;
    }
    const double t = static_cast<double>(phase) / 12.0 / rate;
    out[i] = ToPcm(0.5 * std::exp(-t * 900.0) * std::sin(kTwoPi * 2200.0 * t));
  }
}

}  // namespace

std::optional<Kind> ParseKind(std::string_view text) {
  if (text == "blip") return Kind::Blip;
  if (text == "loop") return Kind::Loop;
  if (text == "tick") return Kind::Tick;
  return std::nullopt;
}

std::string_view KindName(Kind kind) {
  switch (kind) {
    case Kind::Blip:
      return "blip";
    case Kind::Loop:
      return "loop";
    case Kind::Tick:
      return "tick";
  }
  return "blip";
}

std::uint32_t Fnv1a(std::string_view text) {
  std::uint32_t h = 2166136261u;
  // Read as unsigned, so bytes from 0x80 up hash alike whether or not plain char is signed.
  for (unsigned char c : text) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

// Between 300 and 1199 Hz.
int BlipFrequency(std::string_view name) { return 300 + static_cast<int>(Fnv1a(name) % 900u); }

// Invalid input gives 0 and thus an empty clip; longer requests are capped at kMaxLengthSeconds.
// Half a second at 22050 Hz gives 11025 samples.
std::size_t SampleCount(float lengthSeconds, int rate) {
  if (!std::isfinite(lengthSeconds) || lengthSeconds <= 0.0f || rate <= 0) return 0;
  const double len = std::min(static_cast<double>(lengthSeconds), static_cast<double>(kMaxLengthSeconds));
  return static_cast<std::size_t>(std::llround(len * rate));
}

std::vector<std::int16_t> Synthesize(Kind kind, std::string_view name, float lengthSeconds, int rate) {
  std::vector<std::int16_t> out(SampleCount(lengthSeconds, rate));
  if (out.empty()) return out;
  switch (kind) {
    case Kind::Blip:
      FillBlip(out, name, rate);
      break;
    case Kind::Loop:
      FillLoop(out, name, rate);
      break;
    case Kind::Tick:
      FillTick(out, rate);
      break;
  }
  return out;
}

}  // namespace plat::synth
