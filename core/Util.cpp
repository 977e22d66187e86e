/*
 * Turns amounts, durations and names into display text, steps count-ups, and wraps a few engine
 * tasks such as copying objects, adding event triggers and reading JSON. Number display first
 * brings a value into the unsigned 64-bit range, then formats it in full or divides it down and
 * adds a suffix from arrSuffixes. Text cutting walks UTF-8 by code point through one shared
 * decoder, so lengths and cuts agree. The count-up steps check their floating-point result before
 * converting it to an integer. CorrectionTime is the one value kept here between calls; the
 * cooldown stamps live in the data manager.
 */
#include "core/Util.h"

#include <cctype>
#include <cstdlib>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "plat/clock.h"
#include "plat/csformat.h"
#include "plat/log.h"
#include "plat/template.h"
#include "plat/transform.h"
#include "plat/ui.h"

namespace {

std::string FullText(uint64_t n, bool currency) { return plat::cs::Format(currency ? "{0:C0}" : "{0:N0}", n); }

// Counts bytes, which equals characters while the formatted text is plain ASCII.
int TextLength(const std::string& s) { return static_cast<int>(s.size()); }

}  // namespace

uint64_t Util::NegativeToZero(double value) {
  plat::Log::Warning(fmt::format("Util.ToUInt64():: negative amount {} shown as 0", value));
  return 0;
}

uint64_t Util::RoundToUInt64(double value) {
  if (std::isnan(value)) {
    plat::Log::Warning("Util.ToUInt64():: amount is not a number, shown as 0");
    return 0;
  }
  const double rounded = std::nearbyint(value);  // default rounding: to nearest, ties to even
  // A value such as -0.4 rounds to negative zero, which is not below 0, so it shows as 0 without a
  // warning.
  if (rounded < 0) return NegativeToZero(value);
  // 2^64 is the first double above the unsigned 64-bit range.
  if (rounded >= 18446744073709551616.0) {
    plat::Log::Warning(fmt::format("Util.ToUInt64():: amount {} above the 64-bit range, clamped", value));
    return std::numeric_limits<uint64_t>::max();
  }
  // The checks above leave only values from 0 to below 2^64; converting anything else would be
  // undefined behaviour.
  return static_cast<uint64_t>(rounded);
}

std::string Util::AddComma(double number) {
  // The negated test also catches NaN, which fails every comparison; it then shows as 0 by way of
  // RoundToUInt64.
  if (!(number >= 0)) return AddComma(RoundToUInt64(number));
  return plat::cs::Format("{0:N0}", number);
}

std::string Util::AddComma(uint64_t number) { return plat::cs::Format("{0:N0}", number); }

// Divides by 1000 until the estimated length fits. 1,234,567 has nine characters, so for a length
// of 6 one division is enough (9 - 3 = 6) and the result is "1,234K".
std::string Util::LongShort(uint64_t n, int length, bool currency) {
  const std::string s = FullText(n, currency);
  if (TextLength(s) <= length) return s;
  // The fit test uses the full text's length less three characters per division.
  size_t k = 0;
  for (size_t i = 1; i <= 3; ++i) {
    n /= 1000;
    if (TextLength(s) - 3 * static_cast<int>(i) <= length) {
      k = i;
      break;
    }
  }
  // Three divisions were not enough, so a fourth gives trillions, whether or not that fits.
  // 12,345,678,901,234 has 18 characters and for a length of 8 ends as "12T".
  if (k == 0) {
    n /= 1000;
    k = 4;
  }
  return FullText(n, currency) + std::string(arrSuffixes[k]);
}

std::string Util::CurrencyText(uint64_t n) { return FullText(n, true); }

// Picks the largest unit not above n and shows up to two digits after it. 12,345,678 with a length
// of 8 has the unit 1,000,000 and k = 2; the remainder 345,678 divided by 10,000 is 34, so it
// reads "12.34M". The length decides whether to shorten and whether one decimal is forced, but the
// result is not measured again.
std::string Util::Short(uint64_t n, int length, bool currency, bool minLengthCheck, Decimals decimals) {
  const std::string s = FullText(n, currency);
  if (TextLength(s) <= length) return s;

  static constexpr std::array<uint64_t, 4> kUnits{1'000'000'000'000ULL, 1'000'000'000ULL, 1'000'000ULL, 1'000ULL};
  uint64_t unit = 1000;
  size_t k = 0;
  for (size_t i = 0; i < kUnits.size(); ++i) {
    if (n >= kUnits[i]) {
      unit = kUnits[i];
      k = 4 - i;
      break;
    }
  }
  uint64_t wholePart = n / unit;
  // Below a thousand there is no unit to shorten by: the whole part is 0 and no fraction shows.
  if (k == 0) return FullText(wholePart, currency);

  // The next two digits, truncated, as a fraction 0.00 .. 0.99 in single precision.
  float fraction = static_cast<float>((n % unit) / (unit / 100)) / 100.0f;
  // A threshold of 0 keeps the one-decimal branch off for any length from 0 up.
  const int threshold = !minLengthCheck ? 0 : (currency ? 8 : 7);
  std::string fractionText;
  if (length < threshold) {
    // One decimal: the plain text of the fraction ("0.34") cut to three characters and read back.
    std::string plain = plat::cs::Format("{0}", fraction);
    // Cutting keeps 0.97 at 0.9, where rounding to one decimal would reach a whole unit.
    if (plain.size() > 3) plain.resize(3);
    fraction = std::strtof(plain.c_str(), nullptr);
    fractionText = plat::cs::Format("{0:.#}", fraction);
  } else {
    const char* form =
        decimals == Decimals::AlwaysTwo ? "{0:.00}" : (decimals == Decimals::AtMostOne ? "{0:.#}" : "{0:.##}");
    fractionText = plat::cs::Format(form, fraction);
    // One decimal rounded from .95 up is a whole unit: carried into the whole part, which would
    // otherwise read "999" + "1" + "M".
    if (fractionText == "1") {
      ++wholePart;
      fractionText.clear();
    }
  }
  return FullText(wholePart, currency) + plat::cs::Format("{0}{1}", fractionText, arrSuffixes[k]);
}

uint64_t Util::EaseLinear(float t, uint64_t b, uint64_t c, float d) {
  constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
  // Here c is the amount to add, not the target. The division may give infinity or NaN when d is
  // 0, and the tests below sort these out before any conversion.
  float step = static_cast<float>(c) * t;
  step = step / d;
  if (std::isinf(step) && step > 0) {
    // A zero duration: the count is over.
    plat::Log::Warning(fmt::format("Util.EaseLinear():: duration {} leaves no time to count, the count ends", d));
    return c > kMax - b ? kMax : b + c;
  }
  // Catches negative steps and NaN, for example 0 / 0 when both the time and the duration are 0;
  // the count stays at its start.
  if (!(step >= 0.0f)) {
    plat::Log::Warning(
        fmt::format("Util.EaseLinear():: step {} (t={}, d={}) is not an amount, taken as 0", step, t, d));
    return b;
  }
  // The largest 64-bit amount becomes exactly 2^64 in single precision, so a finished count can
  // reach this bound and must not be cast.
  const uint64_t add = step >= 18446744073709551616.0f ? kMax : static_cast<uint64_t>(step);
  // Compared with the room left above b, because b + add itself could wrap.
  return add > kMax - b ? kMax : b + add;
}

int Util::EaseLinear(float t, int b, int c, float d) {
  float step = static_cast<float>(c) * t;
  step = step / d;
  // The negated test rejects NaN and infinity along with steps too large for an int. A zero
  // duration therefore returns b here, while the unsigned version ends the count.
  if (!(std::fabs(step) < 2147483648.0f)) {
    plat::Log::Warning(fmt::format("Util.EaseLinear():: step {} (t={}, d={}) out of range, taken as 0", step, t, d));
    return b;
  }
  // Added in 64 bits so that the sum cannot overflow before it is clamped to the int range.
  const int64_t sum = static_cast<int64_t>(b) + static_cast<int64_t>(step);
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

int64_t Util::GetUnixEpochTime() { return plat::Clock::Now().ToUnixSeconds(); }

// Here c is the target, unlike in the overloads with a duration, so the value may also fall: from
// 100 to 50 at t = 0.5 gives 75.
uint64_t Util::EaseLinear(uint64_t b, uint64_t c, float t) {
  const float from = static_cast<float>(b);
  const float to = static_cast<float>(c);
  const float k = std::clamp(t, 0.0f, 1.0f);
  const float value = from + (to - from) * k;
  // A NaN t passes through the clamp and ends here as 0.
  if (!(value >= 0.0f)) return 0;
  if (value >= 18446744073709551616.0f) return std::numeric_limits<uint64_t>::max();
  return static_cast<uint64_t>(value);
}

void Util::SetCorrectionTime(int64_t clintTime, int64_t serverTime) {
  int64_t gap = 0;
  if (__builtin_sub_overflow(serverTime, clintTime, &gap)) return;  // no clock is that far off
  // A positive gap means the server is ahead. A gap of 15 seconds or less leaves CorrectionTime as
  // it was and does not reset it to 0.
  if (gap > 15 || gap < -15) CorrectionTime = gap;
}

// The nine hours are added to the instant itself, so use the result for reading date and time, not
// for comparing with UTC stamps.
plat::DateTimeUtc Util::GetKoreaUnixEpochTime() { return plat::Clock::Now().AddSeconds(9 * 3600); }

namespace {

std::string TwoDigits(int v) { return fmt::format("{:02}", v); }

// Hours, minutes and seconds of a duration below a day (negative counts as 0).
struct Hms {
  int h, m, s;
};
Hms Split(int seconds) {
  const int t = seconds < 0 ? 0 : seconds;
  return {(t % 86400) / 3600, (t % 3600) / 60, t % 60};
}

// Next code point of UTF-8 text; a malformed byte counts as one character of its own.
char32_t NextCodePoint(std::string_view s, size_t& i) {
  const auto c = static_cast<unsigned char>(s[i]);
  // The lead byte tells how many continuation bytes follow. If the text ends too soon or one of
  // them lacks the 10xxxxxx form, extra drops to 0 and the lead byte stands alone. The caller must
  // pass i below s.size().
  size_t extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  if (i + extra >= s.size()) extra = 0;
  for (size_t k = 1; k <= extra; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) extra = 0;
  // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three continuation
  // bytes.
  char32_t cp = extra == 0 ? c : c & (0x3Fu >> extra);
  for (size_t k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
  // Moves on by at least one byte, so loops over malformed text still end.
  i += 1 + extra;
  return cp;
}

// Blocks of letters without case (general category Lo) in the scripts a player name may use.
// Lo is also scattered over small ranges elsewhere; these cover the wide scripts that make a
// name longer on screen.
bool IsOtherLetter(char32_t c) {
  static constexpr std::pair<char32_t, char32_t> kRanges[] = {
      {0x05D0, 0x05EA}, {0x0620, 0x064A}, {0x0671, 0x06D3}, {0x0904, 0x0939},  {0x0E01, 0x0E30},
      {0x10D0, 0x10FA}, {0x1100, 0x11FF}, {0x3041, 0x3096}, {0x30A1, 0x30FA},  {0x3105, 0x312F},
      {0x3131, 0x318E}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xA960, 0xA97C},  {0xAC00, 0xD7A3},
      {0xD7B0, 0xD7FB}, {0xF900, 0xFAFF}, {0xFFA0, 0xFFDC}, {0x20000, 0x2FA1F}};
  for (const auto& [lo, hi] : kRanges)
    if (c >= lo && c <= hi) return true;
  return false;
}

// The first `count` code points of s.
std::string Prefix(std::string_view s, int count) {
  size_t i = 0;
  // Stops on a code point boundary, so no character is split; a count of 0 or less gives an empty
  // text.
  for (int k = 0; k < count && i < s.size(); ++k) NextCodePoint(s, i);
  return std::string(s.substr(0, i));
}

int CodePoints(std::string_view s) {
  int n = 0;
  for (size_t i = 0; i < s.size(); ++n) NextCodePoint(s, i);
  return n;
}

}  // namespace

std::string Util::GetTimeString(int seconds) {
  const Hms t = Split(seconds);
  return TwoDigits(t.h) + ":" + TwoDigits(t.m) + ":" + TwoDigits(t.s);
}

std::string Util::GetDayTimeString(int seconds) {
  // Days are truncated, so everything from 86,400 to 172,799 seconds reads "1 day".
  if (seconds >= 86400) return fmt::format("{}{}", seconds / 86400, seconds < 172800 ? " day" : " days");
  const Hms t = Split(seconds);
  const std::string ms = TwoDigits(t.m) + ":" + TwoDigits(t.s);
  return seconds >= 3600 ? TwoDigits(t.h) + ":" + ms : ms;
}

std::string Util::GetDayTimeAbbreviation(int seconds) {
  if (seconds >= 86400) return fmt::format("{}d", seconds / 86400);
  const Hms t = Split(seconds);
  const std::string ms = TwoDigits(t.m) + "m " + TwoDigits(t.s) + "s";
  return seconds >= 3600 ? TwoDigits(t.h) + "h " + ms : ms;
}

std::string Util::AddOrdinal(int num) {
  // Reduced to the last two digits so that 111 is caught as 11 and keeps "th", while 122 becomes
  // 22 and takes "nd".
  const int n = num > 100 ? num % 100 : num;
  const int last = ((n % 10) + 10) % 10;
  const char* suffix = "th";
  if (n != 11 && n != 12 && n != 13) {
    if (last == 1) suffix = "st";
    if (last == 2) suffix = "nd";
    if (last == 3) suffix = "rd";
  }
  return fmt::format("{}{}", num, suffix);
}

std::string Util::Capitalize(std::string_view s) {
  // The cast matters because a negative char, as in UTF-8 bytes, is not a valid argument for the
  // character functions.
  const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  std::string out(s);
  for (size_t i = 0; i < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(out[i]);
    out[i] = static_cast<char>(i == 0 ? std::toupper(c) : std::tolower(c));
  }
  return out;
}

bool Util::isContainHangul(std::string_view s) {
  for (size_t i = 0; i < s.size();)
    if (IsOtherLetter(NextCodePoint(s, i))) return true;
  return false;
}

std::optional<std::string> Util::AbbreviationString(const std::optional<std::string>& str, int length) {
  if (!str) return std::nullopt;
  const int count = CodePoints(*str);
  if (isContainHangul(*str)) {
    // Wide text has to leave two characters spare and gives up two more when cut. For a length of
    // 12, 11 wide characters are cut to 8 before the dots, while plain text is cut from 13
    // characters on, to 10. The max keeps small lengths from going negative.
    if (count > length - 2) return Prefix(*str, std::max(0, length - 4)) + "...";
  } else if (count > length) {
    return Prefix(*str, std::max(0, length - 2)) + "...";
  }
  return str;
}

void Util::AddEventTrigger(plat::EventTrigger& trigger, std::function<void()> action, plat::EventTriggerType type) {
  plat::EventTrigger::Entry entry;
  entry.eventID = type;
  entry.callback.AddListener([action = std::move(action)](plat::PointerEventData&) {
    // Calling an empty std::function would throw, so an empty action makes the entry do nothing.
    if (action) action();
  });
  trigger.triggers.push_back(std::move(entry));
}

bool Util::CheckEventDelay(std::string_view key, int64_t time) {
  DataManager* data = DataManager::Instance();
  if (!data) return false;
  const int64_t now = GetUnixEpochTime();
  // A missing or unreadable stamp counts as 0, so the first call for a key passes for any ordinary
  // cooldown.
  const int64_t stored = data->GetKeyData(key) ? data->GetKeyDataInt64(key).value_or(0) : 0;
  // The elapsed time must exceed the cooldown: with 10 seconds, a call at exactly 10 is still
  // refused and one at 11 passes.
  if (time >= now - stored) return false;
  // Stamped only on success, so refused calls do not prolong the wait.
  data->SetKeyData(key, plat::Json(now));
  return true;
}

plat::GameObject* Util::PutChild(plat::Transform* parent, plat::Transform* child) {
  // The child is tested before its object is taken, as that dereferences it; the other overload
  // checks the parent.
  return child ? PutChild(parent, &child->gameObject()) : nullptr;
}

plat::GameObject* Util::PutChild(plat::Transform* parent, plat::GameObject* child) {
  if (!parent || !child) return nullptr;
  plat::GameObject* copy = plat::Instantiate(child, parent);
  if (!copy) return nullptr;
  // Set after the copy is made, to replace the scale and position it would otherwise bring from
  // the source object.
  copy->transform().localScale = plat::Vec3{1, 1, 1};
  copy->transform().localPosition = plat::Vec3{0, 0, 0};
  return copy;
}

std::string Util::CreateUUID() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 32; ++i) {
    // A dash goes in before these digits, which makes 36 characters in all.
    if (i == 8 || i == 12 || i == 16 || i == 20) out += '-';
    out += kHex[plat::Random::Range(0, 16)];
  }
  return out;
}

std::string Util::JsonWrite(const std::map<std::string, plat::Json, std::less<>>& dictionary) {
  // Starts as an object, so an empty map is written as "{}" and not as null.
  plat::Json object = plat::Json::object();
  for (const auto& [key, value] : dictionary) object[key] = value;
  return object.dump();
}

std::optional<std::map<std::string, plat::Json, std::less<>>> Util::JsonRead(std::string_view text) {
  std::string why;
  auto parsed = plat::TryParseJson(text, {}, &why);
  // Valid JSON of another kind, such as an array or a number, is refused too; an empty object
  // passes and gives an empty map.
  if (!parsed || !parsed->is_object()) {
    plat::Log::Error(fmt::format("Util.JsonRead():: not a JSON object: {}", parsed ? "another value" : why));
    return std::nullopt;
  }
  std::map<std::string, plat::Json, std::less<>> out;
  for (auto it = parsed->begin(); it != parsed->end(); ++it) out.emplace(it.key(), it.value());
  return out;
}
