/*
 * Writes typed records with RecordWriter, parses the bytes with RecordReader and checks what comes
 * back. SampleRecord supplies one record that the round-trip test reads member by member and the
 * corruption test damages one spot at a time. Parsing accepts a record whole or not at all, and
 * can report a reason. The writer in turn drops members that the reader would reject, so that what
 * it did accept still parses.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "plat/binrecord.h"
#include "plat/log.h"

namespace plat {
namespace {

// The corruption test patches this record at fixed offsets, so the 17-character type name and
// "flag" as the first member must stay as they are. The number of members, 13, is also built into
// that test's count cases.
std::vector<uint8_t> SampleRecord() {
  RecordWriter w("ProbabilityRecord");
  w.add("flag", true);
  w.add("off", false);
  w.add("i32", INT32_MIN);
  w.add("u32", UINT32_MAX);
  w.add("i64", INT64_MIN);
  w.add("u64", UINT64_MAX);
  w.add("f64", -0.1);
  w.add("f32", 3.25f);
  w.add("text", std::string("h\xC3\xA9llo"));
  w.add("empty", std::string());
  w.add("none", NullString{});
  w.add("maybe", std::optional<std::string>());
  w.add("when", DateTimeUtc::MaxValue());
  return w.bytes();
}

TEST(BinaryRecord, EveryTagRoundTrips) {
  const auto bytes = SampleRecord();
  auto r = RecordReader::Parse(bytes);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->typeName(), "ProbabilityRecord");
  EXPECT_EQ(r->names(), (std::vector<std::string>{"flag", "off", "i32", "u32", "i64", "u64", "f64", "f32", "text",
                                                  "empty", "none", "maybe", "when"}));
  EXPECT_EQ(r->get<bool>("flag"), true);
  EXPECT_EQ(r->get<bool>("off"), false);
  EXPECT_EQ(r->get<int32_t>("i32"), INT32_MIN);
  EXPECT_EQ(r->get<uint32_t>("u32"), UINT32_MAX);
  EXPECT_EQ(r->get<int64_t>("i64"), INT64_MIN);
  EXPECT_EQ(r->get<uint64_t>("u64"), UINT64_MAX);
  EXPECT_EQ(r->get<double>("f64"), -0.1);
  EXPECT_EQ(r->get<float>("f32"), 3.25f);
  EXPECT_EQ(r->get<std::string>("text"), "h\xC3\xA9llo");
  EXPECT_EQ(r->get<std::string>("empty"), "");
  EXPECT_EQ(r->get<DateTimeUtc>("when"), DateTimeUtc::MaxValue());

  // Null, empty and absent are three different answers.
  EXPECT_TRUE(r->isNull("none"));
  EXPECT_TRUE(r->isNull("maybe"));
  EXPECT_FALSE(r->isNull("empty"));
  EXPECT_FALSE(r->get<std::string>("none").has_value());
  // The outer optional says whether the member was found with a fitting tag, the inner one whether
  // the text is non-null. std::in_place is needed because passing std::nullopt directly would
  // empty the outer optional instead.
  EXPECT_EQ(r->get<std::optional<std::string>>("none"),
            std::optional<std::optional<std::string>>(std::in_place, std::nullopt));
  EXPECT_EQ(r->get<std::optional<std::string>>("text"), std::optional<std::optional<std::string>>("h\xC3\xA9llo"));
  EXPECT_FALSE(r->get<std::optional<std::string>>("absent").has_value());
  EXPECT_FALSE(r->has("absent"));
  EXPECT_EQ(r->tagOf("none"), RecordTag::NullString);

  // The tag must match exactly: no silent widening or reinterpretation.
  EXPECT_FALSE(r->get<int64_t>("i32").has_value());
  EXPECT_FALSE(r->get<double>("f32").has_value());
  EXPECT_FALSE(r->get<uint32_t>("i32").has_value());
  EXPECT_FALSE(r->get<int32_t>("flag").has_value());
  EXPECT_FALSE(r->get<int64_t>("when").has_value());

  // Floating values keep their exact bits.
  RecordWriter w("F");
  w.add("nan", std::numeric_limits<double>::quiet_NaN());
  w.add("neg0", -0.0);
  w.add("denorm", std::numeric_limits<float>::denorm_min());
  auto f = RecordReader::Parse(w.bytes());
  ASSERT_TRUE(f.has_value());
  // NaN compares unequal even to itself and -0.0 compares equal to 0.0, so an equality check could
  // not show that these two survived.
  EXPECT_TRUE(std::isnan(*f->get<double>("nan")));
  EXPECT_TRUE(std::signbit(*f->get<double>("neg0")));
  EXPECT_EQ(f->get<float>("denorm"), std::numeric_limits<float>::denorm_min());
}

TEST(BinaryRecord, ExactLayout) {
  RecordWriter w("T");
  w.add("a", int32_t{0x01020304});
  w.add("s", "hi");
  w.add("n", NullString{});
  // After the four magic bytes come a u16 name length, the type name and a u16 member count, here
  // 3. Each member is then a u16 name length, the name, a one-byte tag and its payload. The whole
  // record is 31 bytes.
  const std::vector<uint8_t> expected = {'P', 'B', 'R', '1', 1, 0, 'T', 3, 0,         //
                                         1,   0,   'a', 2,   4, 3, 2,   1,            // i32, little-endian
                                         1,   0,   's', 7,   2, 0, 0,   0, 'h', 'i',  // string, u32 length
                                         1,   0,   'n', 8};                           // null string: tag only
  EXPECT_EQ(w.bytes(), expected);
}

// Takes the vector by value, so the caller's good record stays intact for the next case. An offset
// past the end throws from at() instead of writing out of bounds.
std::vector<uint8_t> Patched(std::vector<uint8_t> b, size_t at, uint8_t v) {
  b.at(at) = v;
  return b;
}

TEST(BinaryRecord, RejectsCorruptData) {
  const auto good = SampleRecord();
  // Offsets in the sample: magic 0..3, type name length 4..5, name 6..22, count 23..24,
  // first member "flag": length 25..26, name 27..30, tag 31, value 32.
  ASSERT_TRUE(RecordReader::Parse(good).has_value());
  // Tag 1 is a bool. If the sample's layout shifts, this stops the test before the patches below
  // land on the wrong bytes.
  ASSERT_EQ(good[31], 1);

  auto withTrailing = good;
  withTrailing.push_back(0);
  auto duplicate = [] {
    // Two members both named "a", hand-built since the writer refuses this.
    return std::vector<uint8_t>{'P', 'B', 'R', '1', 0, 0, 2, 0, 1, 0, 'a', 1, 0, 1, 0, 'a', 1, 1};
  }();
  RecordWriter dt("D");
  dt.add("t", DateTimeUtc::MinValue());
  auto negativeTicks = dt.bytes();
  // The ticks are the last field and little-endian, so the final byte carries the sign. Setting it
  // to 0x80 turns MinValue's zero into a negative count.
  negativeTicks.back() = 0x80;
  RecordWriter str("S");
  str.add("s", "ok");
  auto badUtf8 = str.bytes();
  // The text "ok" ends the record, so this replaces its 'o'. The byte 0xC0 cannot occur in valid
  // UTF-8.
  badUtf8[badUtf8.size() - 2] = 0xC0;

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  // Each reason is matched as a part of the message. Members are numbered from zero: a count of 14
  // makes the reader look for member 13 after the real thirteen and run out of bytes, while a
  // count of 12 leaves "when" unread as trailing bytes.
  const std::vector<Case> cases = {
      {"empty", {}, "bad magic"},
      {"bad magic", Patched(good, 3, '2'), "bad magic"},
      {"unknown tag 11", Patched(good, 31, 11), "unknown tag 11"},
      {"unknown tag 0", Patched(good, 31, 0), "unknown tag 0"},
      {"bool holding 2", Patched(good, 32, 2), "bool 'flag' holds 2"},
      {"trailing byte", withTrailing, "1 trailing byte"},
      {"count too high", Patched(good, 23, 14), "truncated name of member 13"},
      {"count too low", Patched(good, 23, 12), "trailing byte"},
      {"duplicate name", duplicate, "duplicate member 'a'"},
      {"date-time before year 1", negativeTicks, "out of range"},
      {"text not UTF-8", badUtf8, "not UTF-8"},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(RecordReader::Parse(c.bytes, &why).has_value()) << c.what;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
  }
  // Every truncation, at every byte, is caught.
  for (size_t len = 0; len < good.size(); ++len) {
    EXPECT_FALSE(RecordReader::Parse(std::span(good.data(), len)).has_value()) << "cut at " << len;
  }
}

TEST(BinaryRecord, WriterRefusesMembersTheReaderWouldReject) {
  LogCapture cap;
  RecordWriter w("W");
  w.add("a", 1);
  w.add("a", 2);                                  // duplicate
  w.add("\xFF", 3);                               // name not UTF-8
  w.add("b", std::string("\xE2\x82"));            // truncated UTF-8 sequence
  w.add("c", DateTimeUtc{-5});                    // before year 1
  w.add(std::string(70000, 'n'), 4);              // name longer than u16
  w.add("d", static_cast<const char*>(nullptr));  // null text is a null string
  // Five refusals: the second "a", the two members with bad UTF-8, the negative date and the
  // overlong name. The null pointer is not among them, since it is stored as a null string.
  EXPECT_EQ(cap.count(LogLevel::Error, "RecordWriter.add():: W: member"), 5);
  auto r = RecordReader::Parse(w.bytes());
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->names(), (std::vector<std::string>{"a", "d"}));
  // The first value of a duplicated name stays; the later one is dropped.
  EXPECT_EQ(r->get<int32_t>("a"), 1);
  EXPECT_TRUE(r->isNull("d"));

  // A type name over 65535 bytes does not fit its u16 length. That spoils the whole writer, not
  // just one member: ok() is false and bytes() is empty, which the reader refuses too.
  RecordWriter tooLong(std::string(70000, 't'));
  EXPECT_FALSE(tooLong.ok());
  EXPECT_TRUE(tooLong.bytes().empty());
  EXPECT_FALSE(RecordReader::Parse(tooLong.bytes()).has_value());
}

}  // namespace
}  // namespace plat
