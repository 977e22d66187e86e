#pragma once
// JSON reading that never throws, with typed field getters that name the resource and the field
// in their errors, plus the UTF-8 checks that keep text JSON can hold.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace plat {

using Json = nlohmann::json;

// Arrays and objects nested deeper than this are refused before parsing, so hostile text can
// neither exhaust the stack nor make later copies of the value recurse without bound.
inline constexpr int kMaxJsonDepth = 64;

// nullopt when `text` is not one complete JSON value or nests deeper than kMaxJsonDepth. With a
// resource name the reason is logged as an error naming it; `whyNot`, when given, receives it.
std::optional<Json> TryParseJson(std::string_view text, std::string_view resourceName = {},
                                 std::string* whyNot = nullptr);

// The member `key` of the object `j` as T. Missing, of another type or out of T's range:
// nullopt and a logged error "<resource>: field '<key>' ...".
// T is one of bool, int, int64_t, uint32_t, uint64_t, float, double, std::string, Json.
// Integer types take only JSON integers; float and double take any number.
template <class T>
std::optional<T> JsonField(const Json& j, std::string_view key, std::string_view resourceName);

// The same, for a value that is not a member (array elements): `what` names it in errors.
template <class T>
std::optional<T> JsonAs(const Json& v, std::string_view what, std::string_view resourceName);

// Appends `text` as a JSON string, the very bytes Json(text).dump() writes (quoted, escaped; text
// that is not valid UTF-8 throws as dump does). For records written often: printable ASCII, the
// usual content, is copied whole rather than escaped character by character.
void AppendJsonString(std::string& out, std::string_view text);

bool IsValidUtf8(std::string_view text);
// Invalid bytes replaced by U+FFFD; valid text is returned unchanged.
std::string SanitizeUtf8(std::string_view text);

}  // namespace plat
