/*
 * Checks base64 encoding and decoding against the known short vectors, against longer byte runs
 * and against a second encoder written out in the test. Decoding yields an optional, so malformed
 * text gives no value, while empty text gives an empty byte vector. Encoding is tried both as a
 * returned string and into a caller's reused buffer, and the two must agree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "plat/base64.h"

namespace plat {
namespace {

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(Base64, Rfc4648Vectors) {
  const std::vector<std::pair<std::string, std::string>> vectors = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(Base64Encode(plain), encoded);
    EXPECT_EQ(Base64Decode(encoded), Bytes(plain)) << encoded;
  }
}

TEST(Base64, EveryByteValueRoundTripsAndWhitespaceIsSkipped) {
  std::vector<uint8_t> all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<uint8_t>(255 - i));
  // The lengths are 0, 37, 74 and so on up to 222. As 37 leaves remainder 1 when divided by 3,
  // they cycle through no padding, two pads and one pad.
  for (size_t len = 0; len <= all.size(); len += 37) {
    std::span<const uint8_t> part(all.data(), len);
    const std::string text = Base64Encode(part);
    EXPECT_EQ(Base64Decode(text), std::vector<uint8_t>(part.begin(), part.end()));
  }
  EXPECT_EQ(Base64Encode(all).find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
            std::string::npos);
  EXPECT_EQ(Base64Decode(" Zm9v\r\nYmFy\t"), Bytes("foobar"));
  // Whitespace may fall inside a quad and even just before its pad character; the quad is counted
  // without it.
  EXPECT_EQ(Base64Decode("Zm 8\n="), Bytes("fo"));
  EXPECT_EQ(Base64Decode(" \n "), Bytes(""));
}

// Every length up to a few blocks, so each way the end falls is met: the text is the one a plain
// sextet-by-sextet encoding gives.
TEST(Base64, EachLengthEncodesAsSextetsInTurn) {
  constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 64; ++i) bytes.push_back(static_cast<uint8_t>(i * 97 + 13));
  for (size_t len = 0; len <= bytes.size(); ++len) {
    SCOPED_TRACE(len);
    std::string want;
    for (size_t i = 0; i < len; i += 3) {
      const size_t n = std::min<size_t>(3, len - i);
      uint32_t group = 0;
      for (size_t k = 0; k < 3; ++k) group = group << 8 | (k < n ? bytes[i + k] : 0u);
      // A group of n bytes gives n + 1 letters, then pads. For the single byte 0x66 the group is
      // 0x660000, whose sextets 25 and 32 give "Zg", followed by "==".
      for (size_t k = 0; k < 4; ++k) want += k <= n ? kAlphabet[group >> (18 - 6 * k) & 63] : '=';
    }
    EXPECT_EQ(Base64Encode(std::span<const uint8_t>(bytes.data(), len)), want);
    // Into a buffer that held a longer text, and one that held a shorter one.
    for (std::string reused : {std::string(100, '#'), std::string("ab")}) {
      Base64EncodeTo(std::span<const uint8_t>(bytes.data(), len), reused);
      EXPECT_EQ(reused, want);
    }
  }
}

TEST(Base64, RejectsMalformedInput) {
  // In "Zh==" the h is 33, binary 100001, and its low four bits belong to no byte, so they must be
  // zero. The NUL case passes an explicit length because a plain literal would end at the NUL.
  const std::vector<std::pair<std::string, const char*>> bad = {
      {"Zg=", "short padding"},
      {"Zg", "missing padding"},
      {"Zm9vY", "length 5"},
      {"Z===", "three pad characters"},
      {"====", "padding only"},
      {"Zg==Zg==", "data after padding"},
      {"Zm8=Zm9v", "data after a single pad"},
      {"Zg=A", "pad inside the last quad"},
      {"Zh==", "non-zero bits after one byte"},
      {"Zm9=", "non-zero bits after two bytes"},
      {"Zm9v!A==", "bad character"},
      {"Zm9v-_==", "URL-safe alphabet"},
      {std::string("Zm9v\0AAA", 8), "NUL byte"},
      {"\xC3\xA9"
       "AA",
       "non-ASCII byte"},
      {"Zm9vYmFy=", "padding after a full quad"},
  };
  for (const auto& [text, why] : bad) {
    EXPECT_FALSE(Base64Decode(text).has_value()) << why;
  }
}

}  // namespace
}  // namespace plat
