// Any text: the decoder rejects it or accepts only canonical Base64 (plus whitespace), so encoding
// what it decoded gives the input back without its whitespace. Encoding the raw bytes and
// decoding that must give the bytes back.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "plat/base64.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace plat;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto decoded = Base64Decode(text)) {
    std::string canonical;
    for (char c : text) {
      if (!IsSpace(c)) canonical += c;
    }
    Check(Base64Encode(*decoded) == canonical);
  }
  const std::string encoded = Base64Encode(std::span<const uint8_t>(data, size));
  const auto back = Base64Decode(encoded);
  Check(back.has_value() && back->size() == size && std::equal(back->begin(), back->end(), data));
  return 0;
}
