#pragma once
// Base64 with the standard alphabet and '=' padding.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

std::string Base64Encode(std::span<const uint8_t> bytes);
std::string Base64Encode(std::string_view bytes);
// The same text into `out`, replacing what it held and reusing its room: for a caller that
// encodes long records over and over.
void Base64EncodeTo(std::span<const uint8_t> bytes, std::string& out);

// Whitespace (space, tab, CR, LF, FF, VT) is skipped. nullopt for anything else that is not
// canonical: a character outside the alphabet, a length that is not a multiple of 4, padding
// other than one or two '=' at the very end, or non-zero bits left over before the padding.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

}  // namespace plat
