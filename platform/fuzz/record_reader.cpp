// Any bytes: the record reader either rejects them or accepts them, and what it accepts is one
// exact encoding, so writing the parsed members back must give the same bytes.
#include <cstdlib>
#include <cstring>

#include "plat/binrecord.h"

namespace {

// Aborts rather than using assert, so a failed check still stops the fuzzer in builds that define
// NDEBUG.
void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace plat;
  std::string why;
  auto r = RecordReader::Parse(std::span<const uint8_t>(data, size), &why);
  if (!r) {
    Check(!why.empty());
    return 0;
  }
  RecordWriter w{std::string(r->typeName())};
  // Members are written in the order names() gives them, so the final comparison also tests that
  // this order matches the input's.
  for (const std::string& name : r->names()) {
    Check(r->has(name));
    const auto tag = r->tagOf(name);
    Check(tag.has_value());
    switch (*tag) {
      case RecordTag::Bool:
        w.add(name, *r->get<bool>(name));
        break;
      case RecordTag::I32:
        w.add(name, *r->get<int32_t>(name));
        break;
      case RecordTag::U32:
        w.add(name, *r->get<uint32_t>(name));
        break;
      case RecordTag::I64:
        w.add(name, *r->get<int64_t>(name));
        break;
      case RecordTag::U64:
        w.add(name, *r->get<uint64_t>(name));
        break;
      // The result is compared as bytes, not as numbers, so -0.0 coming back as 0.0 would fail
      // although the two compare equal.
      case RecordTag::F64:
        w.add(name, *r->get<double>(name));
        break;
      case RecordTag::F32:
        w.add(name, *r->get<float>(name));
        break;
      case RecordTag::String:
        w.add(name, *r->get<std::string>(name));
        break;
      // A null string is present but has no value: has() is true while get() must be empty, which
      // keeps it distinct from a zero-length String.
      case RecordTag::NullString:
        Check(r->isNull(name));
        Check(!r->get<std::string>(name).has_value());
        w.add(name, NullString{});
        break;
      case RecordTag::DateTime:
        w.add(name, *r->get<DateTimeUtc>(name));
        break;
    }
  }
  const std::vector<uint8_t> again = w.bytes();
  // Size is tested first, so memcmp runs only when both buffers hold size bytes.
  Check(again.size() == size && std::memcmp(again.data(), data, size) == 0);
  return 0;
}
