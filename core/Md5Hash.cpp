/*
 * Computes MD5 digests with nettle as upper-case hexadecimal text, and checks a given hash by
 * computing the digest again and comparing digit by digit.
 */
#include "core/Md5Hash.h"

#include <nettle/md5.h>

#include <array>
#include <cctype>

std::string Md5Hash::GetMd5Hash(std::string_view input) {
  md5_ctx ctx;
  md5_init(&ctx);
  md5_update(&ctx, input.size(), reinterpret_cast<const uint8_t*>(input.data()));
  std::array<uint8_t, MD5_DIGEST_SIZE> digest{};
  md5_digest(&ctx, digest.size(), digest.data());
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(2 * digest.size());
  for (uint8_t b : digest) {
    // High half first, so the byte 0x3F becomes "3F".
    out += kHex[b >> 4];
    out += kHex[b & 0xF];
  }
  return out;
}

bool Md5Hash::VerifyMd5Hash(std::string_view input, std::string_view hash) {
  const std::string mine = GetMd5Hash(input);
  // Must precede the loop, which indexes `hash` by the digest's length.
  if (hash.size() != mine.size()) return false;
  for (size_t i = 0; i < mine.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(hash[i])) != mine[i]) return false;
  return true;
}
