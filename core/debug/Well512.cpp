/*
 * Draws pseudo-random words from static state and reduces them to ranges by remainder. Both
 * bounded overloads go through Next(), so the first draw of either kind also triggers the seeding
 * check.
 */
#include "core/debug/Well512.h"

#include "plat/clock.h"
#include "plat/random.h"

void Well512::Seed() {
  plat::SeededRandom random(static_cast<int>(static_cast<uint32_t>(plat::Clock::Now().ticks)));
  for (uint32_t& word : state) word = static_cast<uint32_t>(random.Next());
  index = 0;
  seeded_ = true;
}

uint32_t Well512::Next() {
  if (!seeded_) {
    // A state written by hand counts as seeded; an all-zero state never leaves zero.
    seeded_ = true;
    bool empty = true;
    for (uint32_t w : state) empty = empty && w == 0;
    if (empty) Seed();
  }
  uint32_t a = state[index];
  uint32_t c = state[(index + 13) & 15];
  const uint32_t b = a ^ c ^ (a << 16) ^ (c << 15);
  c = state[(index + 9) & 15];
  c ^= c >> 11;
  a = state[index] = b ^ c;
  const uint32_t d = a ^ ((a << 5) & 0xDA442D24u);
  // Steps back one place modulo 16: 5 becomes 4, and 0 wraps to 15.
  index = (index + 15) & 15;
  a = state[index];
  state[index] = a ^ b ^ d ^ (a << 2) ^ (b << 18) ^ (c << 28);
  return state[index];
}

uint32_t Well512::Next(uint32_t maxValue) { return maxValue == 0 ? 0 : Next() % maxValue; }

uint32_t Well512::Next(int minValue, int maxValue) {
  const int64_t span = static_cast<int64_t>(maxValue) - static_cast<int64_t>(minValue);
  if (span <= 0) return static_cast<uint32_t>(minValue);
  // The upper bound is excluded: for (-5, 5) the span is 10, and a word of 27 gives -5 + 7 = 2. A
  // negative result is returned as its 32-bit pattern.
  return static_cast<uint32_t>(static_cast<int64_t>(minValue) +
                               static_cast<int64_t>(Next() % static_cast<uint64_t>(span)));
}
