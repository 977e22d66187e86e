#pragma once
// Shared number display of chips and wins, the linear count-up step and the cooldown clock.
#include <algorithm>
#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "plat/clock.h"
#include "plat/json.h"
#include "plat/math.h"
#include "plat/random.h"

namespace plat {
class EventTrigger;
class GameObject;
class Transform;
enum class EventTriggerType;
}  // namespace plat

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
    return Short(ToUInt64(number), length, isContainCurrency, isMinLengthCheck, Decimals::Normal);
  }

  // As ShortFormatNumber, but the decimals always show two digits in the normal case.
  template <class N>
  static std::string ShortFormatNumberZero(N number, int length, bool isContainCurrency, bool isContainSuffixInLength,
                                           bool isMinLengthCheck) {
    (void)isContainSuffixInLength;
    return Short(ToUInt64(number), length, isContainCurrency, isMinLengthCheck, Decimals::AlwaysTwo);
  }

  // As ShortFormatNumber, but with at most one decimal: the two digits kept are rounded to one
  // (12,050 reads "12.1K"), and .95 and up round to a whole unit carried into the whole part
  // (12,950 reads "13K", 999,999,999 "1,000M", in the same unit). With the minimum-length check and
  // a budget below 7 (8 with currency) the decimal is cut instead, as in ShortFormatNumber.
  template <class N>
  static std::string ShortFormatNumber2(N number, int length, bool isContainCurrency, bool isContainSuffixInLength,
                                        bool isMinLengthCheck) {
    (void)isContainSuffixInLength;
    return Short(ToUInt64(number), length, isContainCurrency, isMinLengthCheck, Decimals::AtMostOne);
  }

  // As ShortFormatNumber with no currency and no minimum-length check: up to two decimals.
  template <class N>
  static std::string SlotShortFormatNumber(N number, int length) {
    return Short(ToUInt64(number), length, false, false, Decimals::Normal);
  }

  // "{0:C0}" of the number.
  template <class N>
  static std::string AddCurrency(N number) {
    return CurrencyText(ToUInt64(number));
  }

  // Count-up step: b + trunc(float(c) * t / d), product and quotient in single precision.
  // Amounts above 2^24 are approximate; callers write the exact amount when the count ends.
  static uint64_t EaseLinear(float t, uint64_t b, uint64_t c, float d);
  // The same for 32-bit integers, truncated toward zero.
  static int EaseLinear(float t, int b, int c, float d);
  // b and c in single precision, interpolated by t clamped to 0..1, truncated.
  static uint64_t EaseLinear(uint64_t b, uint64_t c, float t);

  // Current UTC time as whole seconds since 1970 (the clock of the bonus cooldowns).
  static int64_t GetUnixEpochTime();

  // Offset in seconds between a server clock and the device clock; 0 until set.
  static inline int64_t CorrectionTime = 0;
  // Takes the server's offset when the clocks differ by more than 15 seconds.
  static void SetCorrectionTime(int64_t clintTime, int64_t serverTime);
  static int64_t GetServerUnixEpochTime() { return GetUnixEpochTime() + CorrectionTime; }
  // Now in UTC+9.
  static plat::DateTimeUtc GetKoreaUnixEpochTime();
  // 1970-01-01 00:00:00 UTC plus `epoch` seconds.
  static plat::DateTimeUtc epoch2string(int64_t epoch) { return plat::DateTimeUtc::FromUnixSeconds(epoch); }

  // Time of day "hh:mm:ss"; whole days are dropped.
  static std::string GetTimeString(int seconds);
  // "N day"/"N days" from a day on, else "mm:ss" with "hh:" in front from an hour on.
  static std::string GetDayTimeString(int seconds);
  // "Nd" from a day on, else "mm m ss s" with "hh h " in front from an hour on (3725: "01h 02m 05s").
  static std::string GetDayTimeAbbreviation(int seconds);

  // 1st, 2nd, 3rd, 4th, 11th, 21st, 111th, 122nd.
  static std::string AddOrdinal(int num);
  // Trimmed, the first character upper case and the rest lower case (ASCII letters).
  static std::string Capitalize(std::string_view s);
  // Cut to fit `length` characters with "..." appended; a text with letters of other scripts
  // (Hangul, CJK and the like, general category Lo) is cut two characters sooner, as they are wide.
  // Lengths count code points of UTF-8 text.
  static std::optional<std::string> AbbreviationString(const std::optional<std::string>& str, int length);
  // True when some character is an "other letter" (general category Lo).
  static bool isContainHangul(std::string_view s);

  // A colour from 0..255 channels.
  static plat::Color GetColorCode(float r, float g, float b, float alpha) {
    return plat::Color{r / 255.0f, g / 255.0f, b / 255.0f, alpha / 255.0f};
  }
  // Adds an entry to `trigger` that calls `action` on events of `type`.
  static void AddEventTrigger(plat::EventTrigger& trigger, std::function<void()> action, plat::EventTriggerType type);
  // Cooldown in the data manager's temporary store: false while `time` seconds have not passed
  // since the stamp under `key`; else stamps now and returns true.
  static bool CheckEventDelay(std::string_view key, int64_t time);
  // A copy of `child` under `parent` at local scale 1 and local position 0; nullptr when either is missing.
  static plat::GameObject* PutChild(plat::Transform* parent, plat::Transform* child);
  static plat::GameObject* PutChild(plat::Transform* parent, plat::GameObject* child);

  // A random identifier in the 8-4-4-4-12 hexadecimal form, from the shared random source.
  static std::string CreateUUID();
  static std::string JsonWrite(const std::map<std::string, plat::Json, std::less<>>& dictionary);
  // Absent (logged) when the text is not a JSON object.
  static std::optional<std::map<std::string, plat::Json, std::less<>>> JsonRead(std::string_view text);

  // Backward swap walk: for i from count - 1 down to 1, swap i with j drawn from [0, i).
  template <class T>
  static void Shuffle(std::span<T> items) {
    for (size_t i = items.size(); i-- > 1;)
      std::swap(items[i], items[static_cast<size_t>(plat::Random::Range(0, static_cast<int>(i)))]);
  }
  template <class T>
  static void Shuffle(std::vector<T>& items) {
    Shuffle(std::span<T>(items));
  }
  // The same walk with j = (next value of a generator seeded with 1) mod i: the same order at
  // every call.
  template <class T>
  static void ShuffleSeed(std::vector<T>& items) {
    plat::SeededRandom random(1);
    for (size_t i = items.size(); i-- > 1;) std::swap(items[i], items[static_cast<size_t>(random.Next()) % i]);
  }

  // The value of E whose name is `text`; `names` lists the names by value from 0.
  template <class E, size_t N>
  static std::optional<E> EnumParse(std::string_view text, const std::array<std::string_view, N>& names) {
    for (size_t i = 0; i < N; ++i)
      if (names[i] == text) return static_cast<E>(i);
    return std::nullopt;
  }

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

  // Counts a text from one amount to another in the short form (core/tween/TweenText.h).
  class TweenText;

 private:
  enum class Decimals { Normal, AlwaysTwo, AtMostOne };
  static std::string CurrencyText(uint64_t n);
  static uint64_t NegativeToZero(double value);
  static uint64_t RoundToUInt64(double value);
  static std::string LongShort(uint64_t n, int length, bool currency);
  static std::string Short(uint64_t n, int length, bool currency, bool minLengthCheck, Decimals decimals);
};
