/*
 * Turns named, typed members into a compact byte record and reads such a record back. RecordWriter
 * checks members as put() takes them, and bytes() lays them out. RecordReader::Parse walks the
 * same layout through a bounds-checked Cursor and refuses the whole record at the first fault.
 * Numbers are stored lowest byte first, floats as their bit patterns, whatever the host's byte
 * order. The writer's visitor, TagOf and the parser's switch must agree on each type, so they have
 * to change together.
 */
#include "plat/binrecord.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <set>

#include <fmt/format.h>

#include "plat/json.h"
#include "plat/log.h"

namespace plat {
namespace {

// A record is these four bytes, a 16-bit length and the type name, a 16-bit member count, then the
// members. Each member is a 16-bit length and its name, one tag byte, and the value.
constexpr char kMagic[4] = {'P', 'B', 'R', '1'};

template <class U>
void PutLe(std::vector<uint8_t>& out, U v) {
  // Shifting makes the order independent of the host: the 16-bit value 0x1234 is written as 34 12.
  for (size_t i = 0; i < sizeof(U); ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Copies the bits with memcpy, because reading a float through an integer pointer is undefined
// behaviour.
template <class F, class U>
U BitsOf(F f) {
  static_assert(sizeof(F) == sizeof(U));
  U u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// The case numbers are the positions of the alternatives in detail::RecordValue, so reordering the
// variant changes the tags written. The default stands for index 9, the float; a further
// alternative needs its own case.
RecordTag TagOf(const detail::RecordValue& v) {
  switch (v.index()) {
    case 0:
      return RecordTag::Bool;
    case 1:
      return RecordTag::I32;
    case 2:
      return RecordTag::U32;
    case 3:
      return RecordTag::I64;
    case 4:
      return RecordTag::U64;
    case 5:
      return RecordTag::F64;
    case 6:
      return RecordTag::String;
    case 7:
      return RecordTag::NullString;
    case 8:
      return RecordTag::DateTime;
    default:
      return RecordTag::F32;
  }
}

// Bounds-checked little-endian reading.
class Cursor {
 public:
  explicit Cursor(std::span<const uint8_t> b) : b_(b) {}
  template <class U>
  bool read(U& out) {
    // pos_ never passes the end, so this subtraction cannot wrap, whereas pos_ plus a huge length
    // taken from the input could.
    if (b_.size() - pos_ < sizeof(U)) return false;
    U v = 0;
    for (size_t i = 0; i < sizeof(U); ++i) v = static_cast<U>(v | static_cast<U>(U{b_[pos_ + i]} << (8 * i)));
    pos_ += sizeof(U);
    out = v;
    return true;
  }
  // On failure both the position and `out` stay as they were.
  bool text(size_t n, std::string& out) {
    if (b_.size() - pos_ < n) return false;
    out.assign(reinterpret_cast<const char*>(b_.data() + pos_), n);
    pos_ += n;
    return true;
  }
  bool skip(size_t n) {
    if (b_.size() - pos_ < n) return false;
    pos_ += n;
    return true;
  }
  size_t left() const { return b_.size() - pos_; }

 private:
  std::span<const uint8_t> b_;
  size_t pos_ = 0;
};

}  // namespace

// The name's length must fit the 16-bit field. With a bad name the writer still takes members, but
// bytes() returns an empty vector.
RecordWriter::RecordWriter(std::string typeName) : typeName_(std::move(typeName)) {
  if (typeName_.size() > std::numeric_limits<uint16_t>::max() || !IsValidUtf8(typeName_)) {
    Log::Error(fmt::format("RecordWriter.RecordWriter():: type name '{}' is too long or not UTF-8",
                           SanitizeUtf8(typeName_.substr(0, 80))));
    ok_ = false;
  }
}

// A refused member is logged and left out, while those already added stay. The checks mirror what
// Parse refuses, so that a written record can be read back.
void RecordWriter::put(std::string_view name, detail::RecordValue value) {
  auto reject = [&](std::string_view why) {
    Log::Error(fmt::format("RecordWriter.add():: {}: member '{}' not added: {}", SanitizeUtf8(typeName_.substr(0, 80)),
                           SanitizeUtf8(name.substr(0, 80)), why));
  };
  if (name.size() > std::numeric_limits<uint16_t>::max() || !IsValidUtf8(name)) return reject("bad name");
  for (const auto& m : members_) {
    if (m.first == name) return reject("duplicate name");
  }
  // The count is stored in 16 bits, so 65535 members is the limit.
  if (members_.size() >= std::numeric_limits<uint16_t>::max()) return reject("too many members");
  if (const auto* s = std::get_if<std::string>(&value)) {
    if (s->size() > std::numeric_limits<uint32_t>::max()) return reject("text too long");
    if (!IsValidUtf8(*s)) return reject("text is not UTF-8");
  }
  if (const auto* t = std::get_if<DateTimeUtc>(&value); t && !t->valid()) return reject("date-time out of range");
  members_.emplace_back(std::string(name), std::move(value));
}

std::vector<uint8_t> RecordWriter::bytes() const {
  if (!ok_) return {};
  // Text is copied as bytes in one piece, into a vector sized once: a record may hold long texts.
  const auto append = [](std::vector<uint8_t>& to, std::string_view text) {
    const auto* p = reinterpret_cast<const uint8_t*>(text.data());
    to.insert(to.end(), p, p + text.size());
  };
  // An upper bound: the 4 covers the two 16-bit fields of the header. Each member counts 2 for the
  // name length, 1 for the tag and 8 for the widest fixed value; text adds its 32-bit length and
  // bytes. A bool uses 1 of the 8.
  size_t size = sizeof kMagic + 4 + typeName_.size();
  for (const auto& [name, value] : members_) {
    size += 2 + name.size() + 1 + 8;
    if (const auto* s = std::get_if<std::string>(&value)) size += 4 + s->size();
  }
  std::vector<uint8_t> out;
  out.reserve(size);
  out.assign(std::begin(kMagic), std::end(kMagic));
  PutLe(out, static_cast<uint16_t>(typeName_.size()));
  append(out, typeName_);
  PutLe(out, static_cast<uint16_t>(members_.size()));
  for (const auto& [name, value] : members_) {
    PutLe(out, static_cast<uint16_t>(name.size()));
    append(out, name);
    out.push_back(static_cast<uint8_t>(TagOf(value)));
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, bool>)
            out.push_back(v ? 1 : 0);
          else if constexpr (std::is_same_v<T, int32_t>)
            PutLe(out, static_cast<uint32_t>(v));
          else if constexpr (std::is_same_v<T, uint32_t>)
            PutLe(out, v);
          else if constexpr (std::is_same_v<T, int64_t>)
            PutLe(out, static_cast<uint64_t>(v));
          else if constexpr (std::is_same_v<T, uint64_t>)
            PutLe(out, v);
          else if constexpr (std::is_same_v<T, double>)
            PutLe(out, BitsOf<double, uint64_t>(v));
          else if constexpr (std::is_same_v<T, float>)
            PutLe(out, BitsOf<float, uint32_t>(v));
          else if constexpr (std::is_same_v<T, DateTimeUtc>)
            PutLe(out, static_cast<uint64_t>(v.ticks));
          else if constexpr (std::is_same_v<T, std::string>) {
            PutLe(out, static_cast<uint32_t>(v.size()));
            append(out, v);
          }
          // NullString: the tag alone
        },
        value);
  }
  return out;
}

// `whyNot` may be null and is written only on failure.
std::optional<RecordReader> RecordReader::Parse(std::span<const uint8_t> bytes, std::string* whyNot) {
  auto fail = [&](std::string why) -> std::optional<RecordReader> {
    if (whyNot) *whyNot = std::move(why);
    return std::nullopt;
  };
  Cursor c(bytes);
  // The size is tested first, so memcmp does not read past a short input.
  if (bytes.size() < 4 || std::memcmp(bytes.data(), kMagic, 4) != 0 || !c.skip(4)) return fail("bad magic");

  RecordReader r;
  uint16_t len = 0;
  if (!c.read(len) || !c.text(len, r.typeName_)) return fail("truncated type name");
  if (!IsValidUtf8(r.typeName_)) return fail("type name is not UTF-8");
  uint16_t count = 0;
  if (!c.read(count)) return fail("truncated member count");
  // The count comes from the input, so the reservation is also limited by the bytes left: a
  // claimed 65535 members with 40 bytes remaining reserves 10. It is only a hint, and the vector
  // can still grow.
  r.members_.reserve(std::min<size_t>(count, c.left() / 4));

  std::set<std::string, std::less<>> seen;
  for (uint16_t m = 0; m < count; ++m) {
    std::string name;
    if (!c.read(len) || !c.text(len, name)) return fail(fmt::format("truncated name of member {}", m));
    if (!IsValidUtf8(name)) return fail(fmt::format("name of member {} is not UTF-8", m));
    // insert() copies the name, which leaves the original free to be moved into members_ below.
    if (!seen.insert(name).second) return fail(fmt::format("duplicate member '{}'", name));
    uint8_t tag = 0;
    if (!c.read(tag)) return fail(fmt::format("truncated tag of '{}'", name));
    const std::string truncated = fmt::format("truncated value of '{}'", name);
    detail::RecordValue value;
    switch (static_cast<RecordTag>(tag)) {
      case RecordTag::Bool: {
        uint8_t b;
        if (!c.read(b)) return fail(truncated);
        // Only 0 and 1 are accepted, the two bytes the writer produces.
        if (b > 1) return fail(fmt::format("bool '{}' holds {}", name, b));
        value = b == 1;
        break;
      }
      case RecordTag::I32: {
        uint32_t u;
        if (!c.read(u)) return fail(truncated);
        // The bits carry over unchanged, so 0xFFFFFFFF becomes -1.
        value = static_cast<int32_t>(u);
        break;
      }
      case RecordTag::U32: {
        uint32_t u;
        if (!c.read(u)) return fail(truncated);
        value = u;
        break;
      }
      case RecordTag::I64: {
        uint64_t u;
        if (!c.read(u)) return fail(truncated);
        value = static_cast<int64_t>(u);
        break;
      }
      case RecordTag::U64: {
        uint64_t u;
        if (!c.read(u)) return fail(truncated);
        value = u;
        break;
      }
      case RecordTag::F64: {
        uint64_t u;
        if (!c.read(u)) return fail(truncated);
        double d;
        std::memcpy(&d, &u, sizeof d);
        value = d;
        break;
      }
      case RecordTag::F32: {
        uint32_t u;
        if (!c.read(u)) return fail(truncated);
        float f;
        std::memcpy(&f, &u, sizeof f);
        value = f;
        break;
      }
      case RecordTag::String: {
        uint32_t n;
        std::string s;
        if (!c.read(n) || !c.text(n, s)) return fail(truncated);
        if (!IsValidUtf8(s)) return fail(fmt::format("text of '{}' is not UTF-8", name));
        value = std::move(s);
        break;
      }
      // The tag is the whole value, so no bytes are read.
      case RecordTag::NullString:
        value = NullString{};
        break;
      case RecordTag::DateTime: {
        uint64_t u;
        if (!c.read(u)) return fail(truncated);
        DateTimeUtc t{static_cast<int64_t>(u)};
        if (!t.valid()) return fail(fmt::format("date-time '{}' is out of range", name));
        value = t;
        break;
      }
      // The size of an unknown value cannot be told, so the members after it could not be located
      // either.
      default:
        return fail(fmt::format("unknown tag {} of '{}'", tag, name));
    }
    r.members_.emplace_back(std::move(name), std::move(value));
  }
  // The members must use up the input exactly.
  if (c.left() != 0) return fail(fmt::format("{} trailing byte(s)", c.left()));
  return r;
}

// Returns a pointer into members_, or null if the name is absent, so the result must not outlive
// the reader.
const detail::RecordValue* RecordReader::find(std::string_view name) const {
  for (const auto& m : members_) {
    if (m.first == name) return &m.second;
  }
  return nullptr;
}

std::optional<RecordTag> RecordReader::tagOf(std::string_view name) const {
  const detail::RecordValue* v = find(name);
  if (!v) return std::nullopt;
  return TagOf(*v);
}

std::vector<std::string> RecordReader::names() const {
  std::vector<std::string> out;
  out.reserve(members_.size());
  for (const auto& m : members_) out.push_back(m.first);
  return out;
}

// False for a missing member as well as for an empty string, which is a String and not a
// NullString.
bool RecordReader::isNull(std::string_view name) const {
  const detail::RecordValue* v = find(name);
  return v && std::holds_alternative<NullString>(*v);
}

}  // namespace plat
