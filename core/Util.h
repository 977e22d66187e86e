#pragma once
// Shared number display of chips and wins, the linear count-up step and the cooldown clock.
#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

class Util {
 public:
  // Index k is the suffix of a number divided by 1000 k times.
  static constexpr std::array<std::string_view, 5> arrSuffixes{"", "K", "M", "B", "T"};

  // Amounts are shown as unsigned 64-bit values. A negative or non-numeric value is logged and
  // shown as 0; a floating-point value is rounded to the nearest integer, ties to even.
  template <class N>
  static uint64_t ToUInt64(N number) {
    if constexpr (std::is_same_v<N, bool>) {
      return number ? 1 : 0;
    } else if constexpr (std::is_integral_v<N>) {
      if constexpr (std::is_signed_v<N>) {
        if (number < 0) return NegativeToZero(static_cast<double>(number));
      }
      return static_cast<uint64_t>(number);
    } else {
      static_assert(std::is_floating_point_v<N>, "Util::ToUInt64: number type expected");
      return RoundToUInt64(static_cast<double>(number));
    }
  }

  // "{0:N0}" of the number. A double is rounded by the format (half away from zero).
  static std::string AddComma(double number);
  static std::string AddComma(int32_t number) { return AddComma(ToUInt64(number)); }
  static std::string AddComma(int64_t number) { return AddComma(ToUInt64(number)); }
  static std::string AddComma(uint64_t number);

  // The full text (currency form "$1,234" when asked), or the number shortened by whole
  // thousands with a suffix and no decimals, so that it fits `length` characters.
  // `isContainSuffixInLength` and `isMinLengthCheck` have no effect.
  template <class N>
  static std::string Long_ShortFormatNumber(N number, int length, bool isContainCurrency, bool isContainSuffixInLength,
                                            bool isMinLengthCheck) {
    (void)isContainSuffixInLength;
    (void)isMinLengthCheck;
    return LongShort(ToUInt64(number), length, isContainCurrency);
  }

  // The full text, or the whole number of the largest fitting unit with up to two decimals and a
  // suffix. With the minimum-length check and a budget below 7 (8 with currency) one decimal is
  // kept, truncated.
  template <class N>
  static std::string ShortFormatNumber(N number, int length, bool isContainCurrency, bool isContainSuffixInLength,
                                       bool isMinLengthCheck) {
    (void)isContainSuffixInLength;
    return Short(ToUInt64(number), length, isContainCurrency, isMinLengthCheck, false);
  }

  // As ShortFormatNumber, but the decimals always show two digits in the normal case.
  template <class N>
  static std::string ShortFormatNumberZero(N number, int length, bool isContainCurrency, bool isContainSuffixInLength,
                                           bool isMinLengthCheck) {
    (void)isContainSuffixInLength;
    return Short(ToUInt64(number), length, isContainCurrency, isMinLengthCheck, true);
  }

  // Count-up step: b + trunc(float(c) * t / d), product and quotient in single precision.
  // Amounts above 2^24 are approximate; callers write the exact amount when the count ends.
  static uint64_t EaseLinear(float t, uint64_t b, uint64_t c, float d);
  // The same for 32-bit integers, truncated toward zero.
  static int EaseLinear(float t, int b, int c, float d);

  // Current UTC time as whole seconds since 1970 (the clock of the bonus cooldowns).
  static int64_t GetUnixEpochTime();

  // Chip amounts that saturate at the largest value instead of wrapping (a wrapped prize would pay
  // almost nothing).
  static uint64_t SaturatingMul(uint64_t a, uint64_t b) {
    uint64_t r = 0;
    return __builtin_mul_overflow(a, b, &r) ? UINT64_MAX : r;
  }
  static uint64_t SaturatingAdd(uint64_t a, uint64_t b) {
    uint64_t r = 0;
    return __builtin_add_overflow(a, b, &r) ? UINT64_MAX : r;
  }

  // Seconds left of a cooldown that started at `lastTime` (UTC seconds), clamped to [0, cooldown]
  // and computed without overflow, so a damaged or future stamp can neither wrap nor lock a bonus
  // for longer than one cooldown.
  static int64_t CooldownRemaining(int64_t lastTime, int64_t now, int64_t cooldown) {
    int64_t elapsed = 0;
    if (__builtin_sub_overflow(now, lastTime, &elapsed)) elapsed = now < lastTime ? INT64_MIN : INT64_MAX;
    if (elapsed <= 0) return cooldown;
    if (elapsed >= cooldown) return 0;
    return cooldown - elapsed;
  }

 private:
  static uint64_t NegativeToZero(double value);
  static uint64_t RoundToUInt64(double value);
  static std::string LongShort(uint64_t n, int length, bool currency);
  static std::string Short(uint64_t n, int length, bool currency, bool minLengthCheck, bool alwaysTwoDigits);
};
