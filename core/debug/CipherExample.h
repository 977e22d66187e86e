#pragma once
// A round trip of one sentence through AES-256 in CBC mode with PKCS#7 padding (Nettle), under a
// key and IV drawn fresh from the system's random source and kept nowhere. Logs the sentence
// before and after; any failure is logged as "Error: " and its message.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plat/object.h"

class CipherExample : public plat::Component {
 public:
  using Bytes = std::vector<uint8_t>;
  static constexpr size_t kKeySize = 32;
  static constexpr size_t kIvSize = 16;

  // Both throw std::invalid_argument naming an empty argument ("plainText" or "cipherText",
  // "Key", "IV") or a key or IV of the wrong size; the decryption also for a cipher text that is
  // not whole blocks or whose padding is wrong (the key or IV does not match).
  static Bytes EncryptStringToBytes(std::string_view plainText, const Bytes& Key, const Bytes& IV);
  static std::string DecryptStringFromBytes(const Bytes& cipherText, const Bytes& Key, const Bytes& IV);
  // `count` bytes from getrandom; throws std::runtime_error when the source fails.
  static Bytes RandomBytes(size_t count);

 protected:
  void Start() override;
};
