/*
 * Parses JSON text, turns its values into checked C++ types, and validates, repairs and quotes
 * UTF-8 text. Parsing measures the nesting before the library sees the text; field and value reads
 * then share one converter that checks type and range. Failures in these come back as an empty
 * optional instead of an exception, with a log line that parsing leaves out when no resource name
 * is given. The text helpers skim plain ASCII eight bytes at a time and take the slower path only
 * where needed. Nothing here keeps state between calls.
 */
#include "plat/json.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include <fmt/format.h>

#include "plat/log.h"

namespace plat {
namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0 if none starts there.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  if (c < 0x80) return 1;
  size_t n;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  // C0 and C1 could only begin overlong forms, and F5 and above would pass U+10FFFF, so none of
  // them is accepted as a lead byte.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;  // no overlong forms
    if (c == 0xED) hi = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;  // no overlong forms
    if (c == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  // The narrowed range applies to the second byte alone. ED A0 80 would be the surrogate U+D800
  // and fails here, as A0 is above 9F.
  if (b(i + 1) < lo || b(i + 1) > hi) return 0;
  for (size_t k = 2; k < n; ++k) {
    if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
  }
  return n;
}

// How many bytes from s[i] on are plain ASCII, counted eight at a time (saved records are
// mostly ASCII, and long).
size_t AsciiRun(std::string_view s, size_t i) {
  // Counts whole words only, so the result is a multiple of eight and can fall short of the real
  // run. For 13 ASCII bytes it gives 8, and callers step through the last five one at a time.
  const size_t start = i;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t word;
    // Copying avoids reading a uint64_t from an address that may not be aligned for it.
    std::memcpy(&word, s.data() + i, sizeof word);
    if (word & 0x8080808080808080ull) break;
  }
  return i - start;
}

// bool is tested first because it is an integral type too and would otherwise be called "an
// integer".
template <class T>
constexpr const char* Expected() {
  if constexpr (std::is_same_v<T, bool>)
    return "a boolean";
  else if constexpr (std::is_integral_v<T>)
    return "an integer";
  else if constexpr (std::is_floating_point_v<T>)
    return "a number";
  else if constexpr (std::is_same_v<T, std::string>)
    return "a string";
  else
    return "a value";
}

// Types are matched strictly: a string holding digits is no number, and 3.0 is refused for an
// integer because it is stored as a floating value.
template <class T>
std::optional<T> Convert(const Json& v, std::string_view what, std::string_view resource) {
  auto wrongType = [&]() -> std::optional<T> {
    Log::Error(fmt::format("Json.Field():: {}: {} is {}, expected {}", resource, what, v.type_name(), Expected<T>()));
    return std::nullopt;
  };
  auto outOfRange = [&]() -> std::optional<T> {
    Log::Error(fmt::format("Json.Field():: {}: {} value {} is out of range", resource, what, v.dump()));
    return std::nullopt;
  };
  if constexpr (std::is_same_v<T, Json>) {
    return v;
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!v.is_boolean()) return wrongType();
    return v.get<bool>();
  } else if constexpr (std::is_integral_v<T>) {
    if (!v.is_number_integer()) return wrongType();
    // Unsigned values are read as uint64_t, since they may lie above what int64_t holds. For int,
    // 3000000000 is above 2147483647 and is out of range.
    if (v.is_number_unsigned()) {
      const uint64_t u = v.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) return outOfRange();
      return static_cast<T>(u);
    }
    const int64_t i = v.get<int64_t>();
    if constexpr (std::is_unsigned_v<T>) {
      // The sign must be tested first: for uint64_t, -1 would cast to exactly the maximum and pass
      // the second test.
      if (i < 0 || static_cast<uint64_t>(i) > std::numeric_limits<T>::max()) return outOfRange();
    } else {
      if (i < std::numeric_limits<T>::min() || i > std::numeric_limits<T>::max()) return outOfRange();
    }
    return static_cast<T>(i);
  } else if constexpr (std::is_same_v<T, float>) {
    if (!v.is_number()) return wrongType();
    const double d = v.get<double>();
    // Written as a negated <= so that NaN, which fails every comparison, is refused along with
    // values such as 1e39.
    if (!(std::fabs(d) <= static_cast<double>(FLT_MAX))) return outOfRange();
    return static_cast<float>(d);
  } else if constexpr (std::is_same_v<T, double>) {
    if (!v.is_number()) return wrongType();
    return v.get<double>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!v.is_string()) return wrongType();
    return v.get<std::string>();
  }
}

// The deepest nesting of arrays and objects in `text`, counted without recursion and stopping
// as soon as it passes `limit`. Brackets inside strings do not count.
int NestingDepth(std::string_view text, int limit) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Skips the escaped character, so \" doesn't end the string.
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      if (deepest > limit) return deepest;
    } else if (c == ']' || c == '}') {
      // Closers aren't matched to their openers; malformed text is left for the parser to report.
      --depth;
    }
  }
  return deepest;
}

}  // namespace

// An empty resourceName silences the log, and whyNot is written only on failure. The depth test
// comes first, so text nested beyond the limit never reaches the parser.
std::optional<Json> TryParseJson(std::string_view text, std::string_view resourceName, std::string* whyNot) {
  auto fail = [&](std::string why) -> std::optional<Json> {
    if (!resourceName.empty()) Log::Error(fmt::format("Json.Parse():: {}: {}", resourceName, why));
    if (whyNot) *whyNot = std::move(why);
    return std::nullopt;
  };
  if (NestingDepth(text, kMaxJsonDepth) > kMaxJsonDepth) {
    return fail(fmt::format("nested deeper than {} levels", kMaxJsonDepth));
  }
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    return fail(e.what());
  }
}

// A field that is present but null is not "missing": it goes on to Convert, which refuses it as
// the wrong type unless T is Json.
template <class T>
std::optional<T> JsonField(const Json& j, std::string_view key, std::string_view resourceName) {
  if (!j.is_object()) {
    Log::Error(fmt::format("Json.Field():: {}: expected an object holding field '{}', found {}", resourceName, key,
                           j.type_name()));
    return std::nullopt;
  }
  auto it = j.find(key);
  if (it == j.end()) {
    Log::Error(fmt::format("Json.Field():: {}: field '{}' is missing", resourceName, key));
    return std::nullopt;
  }
  return Convert<T>(*it, fmt::format("field '{}'", key), resourceName);
}

template <class T>
std::optional<T> JsonAs(const Json& v, std::string_view what, std::string_view resourceName) {
  return Convert<T>(v, what, resourceName);
}

// The templates are defined in this source, so a type used from another one must be listed below
// or the program won't link.
#define PLAT_JSON_INSTANTIATE(T)                                                           \
  template std::optional<T> JsonField<T>(const Json&, std::string_view, std::string_view); \
  template std::optional<T> JsonAs<T>(const Json&, std::string_view, std::string_view);
PLAT_JSON_INSTANTIATE(bool)
PLAT_JSON_INSTANTIATE(int)
PLAT_JSON_INSTANTIATE(int64_t)
PLAT_JSON_INSTANTIATE(uint32_t)
PLAT_JSON_INSTANTIATE(uint64_t)
PLAT_JSON_INSTANTIATE(float)
PLAT_JSON_INSTANTIATE(double)
PLAT_JSON_INSTANTIATE(std::string)
PLAT_JSON_INSTANTIATE(Json)
#undef PLAT_JSON_INSTANTIATE

void AppendJsonString(std::string& out, std::string_view text) {
  // Any byte that dump may write otherwise: below 0x20, '"', '\\' or not ASCII. Tested eight at a
  // time (each test says only whether some byte of the word is one, which is all this needs).
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
  const auto anyZero = [](uint64_t v) { return ((v - kOnes) & ~v & kHighs) != 0; };
  // XOR with a repeated character turns matching bytes into zero for anyZero. Subtracting 0x20
  // sets the high bit of a control byte: 0x0A becomes 0xEA.
  const auto special = [&](uint64_t v) {
    return (v & kHighs) != 0 || ((v - kOnes * 0x20) & ~v & kHighs) != 0 || anyZero(v ^ (kOnes * '"')) ||
           anyZero(v ^ (kOnes * '\\'));
  };
  size_t i = 0;
  bool plain = true;
  for (; plain && i + 8 <= text.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, sizeof word);
    plain = !special(word);
  }
  for (; plain && i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    plain = c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
  }
  if (!plain) {
    // dump throws on invalid UTF-8 under its default error handling. It runs before the append, so
    // out is then unchanged.
    out += Json(std::string(text)).dump();
    return;
  }
  out += '"';
  out += text;
  out += '"';
}

bool IsValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    i += AsciiRun(text, i);
    // Utf8SequenceLength reads s[i] at once, so it must not be called at the end of the text.
    if (i == text.size()) break;
    const size_t n = Utf8SequenceLength(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

// Each byte that starts no valid sequence becomes U+FFFD, and the scan resumes at the next byte. A
// cut-off E2 82 therefore gives two replacements, and the result can be longer than the input.
std::string SanitizeUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (const size_t run = AsciiRun(text, i); run > 0) {
      out.append(text.substr(i, run));
      i += run;
      if (i == text.size()) break;
    }
    const size_t n = Utf8SequenceLength(text, i);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  return out;
}

}  // namespace plat
