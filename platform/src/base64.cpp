#include "plat/base64.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace plat {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr int8_t kPad = -2;
constexpr int8_t kSpace = -3;
constexpr int8_t kBad = -1;

constexpr std::array<int8_t, 256> MakeTable() {
  std::array<int8_t, 256> t{};
  for (auto& v : t) v = kBad;
  for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
  t['='] = kPad;
  for (char c : {' ', '\t', '\r', '\n', '\f', '\v'}) t[static_cast<unsigned char>(c)] = kSpace;
  return t;
}
constexpr std::array<int8_t, 256> kTable = MakeTable();

// The two characters of every 12-bit group, in writing order: half the lookups of one a sextet.
constexpr std::array<std::array<char, 2>, 4096> MakePairs() {
  std::array<std::array<char, 2>, 4096> t{};
  for (size_t i = 0; i < t.size(); ++i) t[i] = {kAlphabet[i >> 6], kAlphabet[i & 63]};
  return t;
}
constexpr std::array<std::array<char, 2>, 4096> kPairs = MakePairs();

}  // namespace

std::string Base64Encode(std::span<const uint8_t> bytes) {
  std::string out;
  Base64EncodeTo(bytes, out);
  return out;
}

void Base64EncodeTo(std::span<const uint8_t> bytes, std::string& out) {
  const size_t size = (bytes.size() + 2) / 3 * 4;
  out.resize(size);
  // Only the padding needs a value beforehand; every other character is written below.
  if (size >= 2) out.replace(size - 2, 2, "==");
  char* to = out.data();
  size_t i = 0;
  // Six bytes at a time from one eight-byte load, written as eight characters at once (saved
  // records are tens of kilobytes, encoded at every save).
  for (; i + 8 <= bytes.size(); i += 6, to += 8) {
    uint64_t n;
    std::memcpy(&n, bytes.data() + i, sizeof n);
    n = __builtin_bswap64(n);
    char quad[8];
    std::memcpy(quad, kPairs[n >> 52].data(), 2);
    std::memcpy(quad + 2, kPairs[n >> 40 & 4095].data(), 2);
    std::memcpy(quad + 4, kPairs[n >> 28 & 4095].data(), 2);
    std::memcpy(quad + 6, kPairs[n >> 16 & 4095].data(), 2);
    std::memcpy(to, quad, sizeof quad);
  }
  for (; i + 3 <= bytes.size(); i += 3, to += 4) {
    const uint32_t n = uint32_t{bytes[i]} << 16 | uint32_t{bytes[i + 1]} << 8 | bytes[i + 2];
    std::memcpy(to, kPairs[n >> 12].data(), 2);
    std::memcpy(to + 2, kPairs[n & 4095].data(), 2);
  }
  // The last one or two bytes, padded with the '=' already there.
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    const uint32_t n = uint32_t{bytes[i]} << 16 | (rest == 2 ? uint32_t{bytes[i + 1]} << 8 : 0);
    to[0] = kAlphabet[n >> 18 & 63];
    to[1] = kAlphabet[n >> 12 & 63];
    if (rest == 2) to[2] = kAlphabet[n >> 6 & 63];
  }
}

std::string Base64Encode(std::string_view bytes) {
  return Base64Encode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text) {
  // Sextets of the significant characters; padding is counted, and nothing may follow it.
  std::vector<uint8_t> sextets;
  sextets.reserve(text.size());
  size_t pads = 0;
  for (char ch : text) {
    const int8_t v = kTable[static_cast<unsigned char>(ch)];
    if (v == kSpace) continue;
    if (v == kBad) return std::nullopt;
    if (v == kPad) {
      ++pads;
      continue;
    }
    if (pads > 0) return std::nullopt;  // data after padding
    sextets.push_back(static_cast<uint8_t>(v));
  }
  if ((sextets.size() + pads) % 4 != 0 || pads > 2) return std::nullopt;
  const size_t tail = sextets.size() % 4;  // 0, 2 or 3 sextets in a padded last quad
  if ((tail == 0 && pads != 0) || tail == 1 || (tail == 2 && pads != 2) || (tail == 3 && pads != 1)) {
    return std::nullopt;
  }

  std::vector<uint8_t> out;
  out.reserve(sextets.size() / 4 * 3 + 2);
  size_t i = 0;
  for (; i + 4 <= sextets.size(); i += 4) {
    const uint32_t n =
        uint32_t{sextets[i]} << 18 | uint32_t{sextets[i + 1]} << 12 | uint32_t{sextets[i + 2]} << 6 | sextets[i + 3];
    out.push_back(static_cast<uint8_t>(n >> 16));
    out.push_back(static_cast<uint8_t>(n >> 8));
    out.push_back(static_cast<uint8_t>(n));
  }
  if (tail == 2) {
    if (sextets[i + 1] & 0x0F) return std::nullopt;  // bits that no byte carries
    out.push_back(static_cast<uint8_t>(sextets[i] << 2 | sextets[i + 1] >> 4));
  } else if (tail == 3) {
    if (sextets[i + 2] & 0x03) return std::nullopt;
    out.push_back(static_cast<uint8_t>(sextets[i] << 2 | sextets[i + 1] >> 4));
    out.push_back(static_cast<uint8_t>((sextets[i + 1] & 0x0F) << 4 | sextets[i + 2] >> 2));
  }
  return out;
}

}  // namespace plat
