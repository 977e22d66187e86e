/*
 * Exercises the JSON helpers on fixed inputs: parsing that answers a failure with an empty
 * optional, typed reads that log why a value was refused, UTF-8 checking and mending, and string
 * escaping held against the library's own dump. Parsing and typed reads are judged twice, by their
 * result and by what a LogCapture counted meanwhile. The later tests also move odd bytes across
 * eight-byte boundaries, where a word-at-a-time scan could go wrong.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "plat/json.h"
#include "plat/log.h"

namespace plat {
namespace {

TEST(Json, TryParseNeverThrows) {
  EXPECT_EQ(TryParseJson(R"({"a": [1, 2.5, "x", null, true]})"), Json::parse(R"({"a": [1, 2.5, "x", null, true]})"));
  EXPECT_EQ(TryParseJson(" 7 "), Json(7));
  // Each text breaks strict JSON in its own way: nothing at all, an unclosed object, a trailing
  // comma, text after the value, a cut literal, a byte that is not UTF-8, single quotes, a
  // comment, a leading zero.
  for (const char* bad : {"", "{", "[1,]", R"({"a":1} x)", "nul", "\"\xFF\"", "{'a':1}", "// c\n1", "01"}) {
    EXPECT_FALSE(TryParseJson(bad).has_value()) << bad;
  }
  // Nesting this deep must end in an empty result too; a parser that recursed per bracket could
  // run out of stack here.
  std::string deep(100000, '[');
  EXPECT_FALSE(TryParseJson(deep).has_value());

  // Lives across both calls below, so a total of one error shows that the second, unnamed failure
  // added none.
  LogCapture cap;
  EXPECT_FALSE(TryParseJson("[1,", "Json/Slot_Info").has_value());
  EXPECT_EQ(cap.count(LogLevel::Error, "Json.Parse():: Json/Slot_Info: "), 1);
  EXPECT_FALSE(TryParseJson("[1,").has_value());
  EXPECT_EQ(cap.errors(), 1);  // silent without a resource name
}

TEST(Json, TypedFieldsNameResourceAndField) {
  // 3000000000 is above int's 2147483647 but fits 64 bits, 1e300 is beyond float, and 5.0 is
  // stored as floating point, so an integer read refuses it despite its whole value.
  const Json j = Json::parse(R"({"i": 5, "neg": -1, "big": 3000000000, "huge": 1e300, "f": 2.5, "whole": 5.0,
                                 "s": "text", "b": true, "n": null, "arr": [1]})");
  struct Case {
    const char* what;
    std::function<bool()> ok;  // value as expected (or nullopt as expected)
    const char* error;         // expected error text, or nullptr for none
  };
  const char* R = "Json/Test";
  const std::vector<Case> cases = {
      {"int", [&] { return JsonField<int>(j, "i", R) == 5; }, nullptr},
      {"int64 negative", [&] { return JsonField<int64_t>(j, "neg", R) == -1; }, nullptr},
      {"uint64", [&] { return JsonField<uint64_t>(j, "big", R) == 3000000000u; }, nullptr},
      {"double from integer", [&] { return JsonField<double>(j, "i", R) == 5.0; }, nullptr},
      {"float", [&] { return JsonField<float>(j, "f", R) == 2.5f; }, nullptr},
      {"string", [&] { return JsonField<std::string>(j, "s", R) == "text"; }, nullptr},
      {"bool", [&] { return JsonField<bool>(j, "b", R) == true; }, nullptr},
      {"any value", [&] { return JsonField<Json>(j, "arr", R) == Json::array({1}); }, nullptr},
      {"missing", [&] { return !JsonField<int>(j, "nope", R); }, "Json/Test: field 'nope' is missing"},
      {"int out of range", [&] { return !JsonField<int>(j, "big", R); },
       "field 'big' value 3000000000 is out of range"},
      {"unsigned from negative", [&] { return !JsonField<uint32_t>(j, "neg", R); }, "field 'neg' value -1"},
      {"float out of range", [&] { return !JsonField<float>(j, "huge", R); }, "field 'huge' value"},
      {"int from fraction", [&] { return !JsonField<int>(j, "f", R); }, "field 'f' is number, expected an integer"},
      {"int from 5.0", [&] { return !JsonField<int>(j, "whole", R); }, "expected an integer"},
      {"int from string", [&] { return !JsonField<int>(j, "s", R); }, "field 's' is string, expected an integer"},
      {"string from null", [&] { return !JsonField<std::string>(j, "n", R); }, "field 'n' is null, expected a string"},
      {"bool from number", [&] { return !JsonField<bool>(j, "i", R); }, "expected a boolean"},
      {"not an object", [&] { return !JsonField<int>(j["arr"], "i", R); }, "expected an object holding field 'i'"},
      {"array element", [&] { return !JsonAs<std::string>(j["arr"][0], "arr[0]", R); }, "Json/Test: arr[0] is number"},
  };
  for (const auto& c : cases) {
    // A new capture per case keeps the counts to that one read: the lambda does its work inside
    // c.ok().
    LogCapture cap;
    EXPECT_TRUE(c.ok()) << c.what;
    if (c.error) {
      EXPECT_EQ(cap.count(LogLevel::Error, c.error), 1) << c.what << "\n" << cap.dump();
    } else {
      EXPECT_EQ(cap.errors(), 0) << c.what << "\n" << cap.dump();
    }
  }
}

TEST(Json, Utf8Validation) {
  // The empty text, then sequences of one to four bytes; the last is U+10FFFF, the highest code
  // point.
  for (const char* good : {"", "abc", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9D\x84\x9E", "\xF4\x8F\xBF\xBF"}) {
    EXPECT_TRUE(IsValidUtf8(good)) << good;
    EXPECT_EQ(SanitizeUtf8(good), good);
  }
  // Overlong forms of '/' in two and three bytes, the surrogate U+D800, a value past U+10FFFF, a
  // cut sequence, a stray continuation byte, a byte UTF-8 has no use for, and a lead byte at the
  // end.
  for (const char* bad :
       {"\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82", "\x80", "\xFF", "a\xC3"}) {
    EXPECT_FALSE(IsValidUtf8(bad)) << bad;
    EXPECT_TRUE(IsValidUtf8(SanitizeUtf8(bad)));
  }
  // The literals are split because a hex escape takes in every hex digit that follows, so the b
  // would become part of the number. The bad byte turns into U+FFFD, which is EF BF BD.
  EXPECT_EQ(SanitizeUtf8("a\xFF"
                         "b"),
            "a\xEF\xBF\xBD"
            "b");
}

// Plain ASCII is passed over eight bytes at a time: a sequence placed at every offset across
// those words, after and before runs of ASCII, is still judged (and mended) by itself.
TEST(Json, Utf8ValidationAcrossAsciiRuns) {
  struct Case {
    std::string_view sequence;
    bool valid;
    std::string_view sanitized;
  };
  // Mending goes byte by byte: the cut E2 82 gives two replacement characters, not one for the
  // pair.
  const Case cases[] = {
      {"\xC3\xA9", true, "\xC3\xA9"},
      {"\xF0\x9D\x84\x9E", true, "\xF0\x9D\x84\x9E"},
      {"\xFF", false, "\xEF\xBF\xBD"},
      {"\xE2\x82", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xC0\xAF", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    // Up to 17 leading bytes reach past two whole words, so the sequence starts at each offset
    // within a word and also straddles a boundary.
    for (size_t before = 0; before < 18; ++before) {
      for (const size_t after : {size_t{0}, size_t{1}, size_t{7}, size_t{8}, size_t{13}}) {
        const std::string head(before, 'a'), tail(after, 'z');
        const std::string text = head + std::string(c.sequence) + tail;
        SCOPED_TRACE(testing::Message() << before << " before, " << after << " after");
        EXPECT_EQ(IsValidUtf8(text), c.valid);
        EXPECT_EQ(SanitizeUtf8(text), head + std::string(c.sanitized) + tail);
      }
    }
  }
  EXPECT_TRUE(IsValidUtf8(std::string(1000, 'q')));
  // 1000 is 125 whole words, so the bad byte sits alone in the remainder after them.
  EXPECT_FALSE(IsValidUtf8(std::string(1000, 'q') + "\x80"));
}

// Every byte value at every place of an eight-byte word, among plain text, and whole UTF-8
// sequences: the appended text is what the library's dump writes, and text it refuses is refused.
TEST(Json, AppendedStringsAreTheBytesTheLibraryDumps) {
  // The library's dump throws on invalid UTF-8; that refusal becomes nullopt so it can be compared
  // like a result.
  const auto dumped = [](const std::string& text) -> std::optional<std::string> {
    try {
      return Json(text).dump();
    } catch (const Json::exception&) {
      return std::nullopt;
    }
  };
  const auto appended = [](const std::string& text) -> std::optional<std::string> {
    std::string out = "[";
    try {
      AppendJsonString(out, text);
    } catch (const Json::exception&) {
      return std::nullopt;
    }
    EXPECT_EQ(out.front(), '[');
    return out.substr(1);
  };
  std::vector<std::string> texts = {
      "", "0:0000abcd:ffffffff", std::string(5000, '7'), "\xC3\xA9t\xC3\xA9", "\xF0\x9D\x84\x9E", "a\"b\\c/d"};
  // The byte ends a text of at + 1 and has eight more after it in one of at + 9: for at = 7 that
  // is one full word, then two. Values from 0x80 up are invalid alone, so both sides must refuse
  // them.
  for (int b = 0; b < 256; ++b)
    for (const size_t at : {size_t{0}, size_t{3}, size_t{7}, size_t{8}, size_t{12}, size_t{16}})
      for (const size_t length : {at + 1, at + 9}) {
        std::string text(length, 'a');
        text[at] = static_cast<char>(b);
        texts.push_back(text);
      }
  for (const std::string& text : texts) {
    SCOPED_TRACE(testing::Message() << "text of " << text.size() << " bytes: " << testing::PrintToString(text));
    EXPECT_EQ(appended(text), dumped(text));
  }
}

}  // namespace
}  // namespace plat
