#pragma once
// The MD5 digest (RFC 1321) that names stored package files.
#include <string>
#include <string_view>

class Md5Hash {
 public:
  // The digest of the text's bytes (UTF-8) as 32 upper-case hexadecimal digits.
  static std::string GetMd5Hash(std::string_view input);
  // True when the digest of `input` equals `hash`, ignoring case.
  static bool VerifyMd5Hash(std::string_view input, std::string_view hash);
};
