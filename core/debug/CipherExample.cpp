/*
 * Encrypts and decrypts byte buffers and tries both directions out when the component starts. Each
 * direction runs the same key and IV check, then builds its own key schedule on the stack, so no
 * call depends on an earlier one. Start passes the output of RandomBytes to both, and what they
 * throw ends in its catch block as a log entry.
 */
#include "core/debug/CipherExample.h"

#include <nettle/aes.h>
#include <nettle/cbc.h>
#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fmt/format.h>

#include "plat/log.h"

namespace {

// Nettle gets bare pointers and reads 32 and 16 bytes from them whatever the vectors hold, so this
// has to run before data() is handed over.
void CheckKeyAndIv(const CipherExample::Bytes& key, const CipherExample::Bytes& iv) {
  if (key.empty()) throw std::invalid_argument("Key");
  if (iv.empty()) throw std::invalid_argument("IV");
  if (key.size() != CipherExample::kKeySize)
    throw std::invalid_argument(fmt::format("Key: {} bytes, not 32", key.size()));
  if (iv.size() != CipherExample::kIvSize) throw std::invalid_argument(fmt::format("IV: {} bytes, not 16", iv.size()));
}

// The block functions in the form CBC mode calls them.
void Encrypt(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src) {
  aes256_encrypt(static_cast<const aes256_ctx*>(ctx), length, dst, src);
}
void Decrypt(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src) {
  aes256_decrypt(static_cast<const aes256_ctx*>(ctx), length, dst, src);
}

}  // namespace

CipherExample::Bytes CipherExample::RandomBytes(size_t count) {
  Bytes out(count);
  size_t filled = 0;
  while (filled < count) {
    // getrandom may deliver fewer bytes than asked for, so the request covers just the part still
    // unfilled.
    const ssize_t n = getrandom(out.data() + filled, count - filled, 0);
    if (n < 0) {
      // A signal interrupted the call before it delivered a byte; the same request is made again.
      if (errno == EINTR) continue;
      throw std::runtime_error(fmt::format("getrandom failed: {}", std::strerror(errno)));
    }
    filled += static_cast<size_t>(n);
  }
  return out;
}

CipherExample::Bytes CipherExample::EncryptStringToBytes(std::string_view plainText, const Bytes& Key,
                                                         const Bytes& IV) {
  if (plainText.empty()) throw std::invalid_argument("plainText");
  CheckKeyAndIv(Key, IV);
  // PKCS#7: always 1..16 bytes of padding, each holding the count.
  const size_t pad = AES_BLOCK_SIZE - plainText.size() % AES_BLOCK_SIZE;
  // Example: the 29 characters in Start leave 13 over, so pad is 3 and data grows to 32 bytes. A
  // text of 16 gets a whole extra block, which lets decryption rely on padding being there.
  Bytes data(plainText.begin(), plainText.end());
  data.insert(data.end(), pad, static_cast<uint8_t>(pad));
  aes256_ctx ctx;
  aes256_set_encrypt_key(&ctx, Key.data());
  // CBC writes the last cipher block back into its IV buffer, so it works on a copy and the
  // caller's IV stays usable for decryption.
  Bytes iv = IV;
  Bytes out(data.size());
  cbc_encrypt(&ctx, &Encrypt, AES_BLOCK_SIZE, iv.data(), data.size(), out.data(), data.data());
  return out;
}

std::string CipherExample::DecryptStringFromBytes(const Bytes& cipherText, const Bytes& Key, const Bytes& IV) {
  if (cipherText.empty()) throw std::invalid_argument("cipherText");
  CheckKeyAndIv(Key, IV);
  // CBC handles whole blocks only. As empty input is already refused, at least 16 bytes remain and
  // out.back() below exists.
  if (cipherText.size() % AES_BLOCK_SIZE != 0)
    throw std::invalid_argument(fmt::format("cipherText: {} bytes is not a whole number of blocks", cipherText.size()));
  aes256_ctx ctx;
  // Decryption needs its own key schedule; the one for encryption does not fit aes256_decrypt.
  aes256_set_decrypt_key(&ctx, Key.data());
  Bytes iv = IV;
  Bytes out(cipherText.size());
  cbc_decrypt(&ctx, &Decrypt, AES_BLOCK_SIZE, iv.data(), cipherText.size(), out.data(), cipherText.data());
  const uint8_t pad = out.back();
  bool ok = pad >= 1 && pad <= AES_BLOCK_SIZE;
  // pad is at most 16 here and out at least that long, so the index cannot fall below 0.
  for (size_t i = 0; ok && i < pad; ++i) ok = out[out.size() - 1 - i] == pad;
  if (!ok) throw std::invalid_argument("cipherText: the padding is wrong (another key or IV?)");
  return std::string(out.begin(), out.end() - pad);
}

void CipherExample::Start() {
  try {
    const std::string original = "Here is some data to encrypt!";
    const Bytes key = RandomBytes(kKeySize);
    const Bytes iv = RandomBytes(kIvSize);
    const Bytes encrypted = EncryptStringToBytes(original, key, iv);
    const std::string roundtrip = DecryptStringFromBytes(encrypted, key, iv);
    plat::Log::Info(fmt::format("Original:   {}", original));
    plat::Log::Info(fmt::format("Round Trip: {}", roundtrip));
  } catch (const std::exception& e) {
    plat::Log::Error(fmt::format("Error: {}", e.what()));
  }
}
