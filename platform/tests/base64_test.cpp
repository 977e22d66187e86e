#include <gtest/gtest.h>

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
  for (size_t len = 0; len <= all.size(); len += 37) {
    std::span<const uint8_t> part(all.data(), len);
    const std::string text = Base64Encode(part);
    EXPECT_EQ(Base64Decode(text), std::vector<uint8_t>(part.begin(), part.end()));
  }
  EXPECT_EQ(Base64Encode(all).find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
            std::string::npos);
  EXPECT_EQ(Base64Decode(" Zm9v\r\nYmFy\t"), Bytes("foobar"));
  EXPECT_EQ(Base64Decode("Zm 8\n="), Bytes("fo"));
  EXPECT_EQ(Base64Decode(" \n "), Bytes(""));
}

TEST(Base64, RejectsMalformedInput) {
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
