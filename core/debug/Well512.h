#pragma once
// The WELL512a generator (Panneton, L'Ecuyer and Matsumoto): 16 words of state shared by the
// process. Seeded on first use from the platform clock's tick count through SeededRandom; a test
// may write `state` and `index` itself.
#include <array>
#include <cstdint>

class Well512 {
 public:
  static inline std::array<uint32_t, 16> state{};
  static inline uint32_t index = 0;

  // The next 32-bit word.
  static uint32_t Next();
  // Next() mod maxValue; 0 when maxValue is 0.
  static uint32_t Next(uint32_t maxValue);
  // minValue + Next() mod (maxValue - minValue), in 64-bit arithmetic; minValue when the range
  // is empty.
  static uint32_t Next(int minValue, int maxValue);
  // Seeds the state again from the clock.
  static void Seed();

 private:
  static inline bool seeded_ = false;
};
