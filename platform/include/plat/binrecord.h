#pragma once
// A small self-describing binary record (what the game stores Base64-encoded in the preferences).
// Little-endian layout:
//   "PBR1" | u16 length + UTF-8 type name | u16 member count |
//   per member: u16 length + UTF-8 name, u8 tag, value
// Tags: 1 bool (u8 0/1), 2 i32, 3 u32, 4 i64, 5 u64, 6 f64, 7 string (u32 length + UTF-8),
//       8 null string (no value), 9 date-time (i64 ticks UTC), 10 f32.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "plat/clock.h"

namespace plat {

enum class RecordTag : uint8_t {
  Bool = 1,
  I32 = 2,
  U32 = 3,
  I64 = 4,
  U64 = 5,
  F64 = 6,
  String = 7,
  NullString = 8,
  DateTime = 9,
  F32 = 10,
};

// The value of a string member that holds nothing.
struct NullString {};

namespace detail {
using RecordValue =
    std::variant<bool, int32_t, uint32_t, int64_t, uint64_t, double, std::string, NullString, DateTimeUtc, float>;
}

class RecordWriter {
 public:
  explicit RecordWriter(std::string typeName);

  // Accepts bool, 32/64-bit signed and unsigned integers, float, double, DateTimeUtc, text
  // (std::string, std::string_view, const char*), std::optional<std::string> and NullString.
  // A member the reader would reject (duplicate name, name or text too long, text that is not
  // UTF-8, a date-time out of range) is not added and an error is logged.
  template <class V>
  void add(std::string_view name, const V& v) {
    using T = std::remove_cvref_t<V>;
    if constexpr (std::is_same_v<T, bool>) {
      put(name, detail::RecordValue(std::in_place_type<bool>, v));
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T> && sizeof(T) == 4) {
      put(name, detail::RecordValue(std::in_place_type<int32_t>, v));
    } else if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T> && sizeof(T) == 4) {
      put(name, detail::RecordValue(std::in_place_type<uint32_t>, v));
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T> && sizeof(T) == 8) {
      put(name, detail::RecordValue(std::in_place_type<int64_t>, v));
    } else if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T> && sizeof(T) == 8) {
      put(name, detail::RecordValue(std::in_place_type<uint64_t>, v));
    } else if constexpr (std::is_same_v<T, double>) {
      put(name, detail::RecordValue(std::in_place_type<double>, v));
    } else if constexpr (std::is_same_v<T, float>) {
      put(name, detail::RecordValue(std::in_place_type<float>, v));
    } else if constexpr (std::is_same_v<T, DateTimeUtc>) {
      put(name, detail::RecordValue(v));
    } else if constexpr (std::is_same_v<T, NullString>) {
      put(name, detail::RecordValue(NullString{}));
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
      if (v)
        put(name, detail::RecordValue(*v));
      else
        put(name, detail::RecordValue(NullString{}));
    } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
      put(name, detail::RecordValue(std::string(std::string_view(v))));
    } else {
      static_assert(sizeof(T) == 0, "RecordWriter::add: unsupported member type");
    }
  }
  // A null const char* is a null string.
  void add(std::string_view name, const char* text) {
    if (text)
      put(name, detail::RecordValue(std::string(text)));
    else
      put(name, detail::RecordValue(NullString{}));
  }

  // False once the type name or the member count could not be written (logged). bytes() is then
  // empty, which every reader rejects.
  bool ok() const { return ok_; }
  std::vector<uint8_t> bytes() const;

 private:
  void put(std::string_view name, detail::RecordValue value);
  std::string typeName_;
  std::vector<std::pair<std::string, detail::RecordValue>> members_;
  bool ok_ = true;
};

class RecordReader {
 public:
  // nullopt for anything but one exact record: bad magic, truncation, an unknown tag, a bool other
  // than 0/1, text that is not UTF-8, a date-time out of range, a duplicate member name, trailing
  // bytes. `whyNot` (optional) receives the reason. Nothing is logged: the caller names the data.
  static std::optional<RecordReader> Parse(std::span<const uint8_t> bytes, std::string* whyNot = nullptr);

  std::string_view typeName() const { return typeName_; }
  bool has(std::string_view name) const { return find(name) != nullptr; }
  std::optional<RecordTag> tagOf(std::string_view name) const;
  // Member names in stored order.
  std::vector<std::string> names() const;

  // The member as V when its tag is exactly V's: bool, int32_t, uint32_t, int64_t, uint64_t,
  // double, float, DateTimeUtc, std::string (a null string is not a string: nullopt).
  // std::optional<std::string> accepts a string or a null string, so get<std::optional<std::string>>
  // gives nullopt for absent, an empty optional for null, and the text otherwise.
  template <class V>
  std::optional<V> get(std::string_view name) const {
    const detail::RecordValue* v = find(name);
    if (!v) return std::nullopt;
    if constexpr (std::is_same_v<V, std::optional<std::string>>) {
      if (std::holds_alternative<NullString>(*v)) return std::optional<V>(std::in_place, std::nullopt);
      if (const auto* s = std::get_if<std::string>(v)) return std::optional<V>(std::in_place, *s);
      return std::nullopt;
    } else {
      static_assert(!std::is_same_v<V, NullString>, "use isNull()");
      if (const auto* x = std::get_if<V>(v)) return *x;
      return std::nullopt;
    }
  }
  // The member exists and is a null string.
  bool isNull(std::string_view name) const;

 private:
  const detail::RecordValue* find(std::string_view name) const;
  std::string typeName_;
  std::vector<std::pair<std::string, detail::RecordValue>> members_;
};

}  // namespace plat
