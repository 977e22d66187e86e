// The spin journal's text: the bytes a JSON document of its members dumps, as every stored record
// holds them, and read back to the same journal.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/SpinJournal.h"
#include "plat/json.h"
#include "plat/random.h"

namespace {

// The document the journal has always been stored as.
std::string DocumentText(const SpinJournal& j) {
  // Built with the general JSON type and without SpinJournal's own code, so Encode is held to the
  // member order and escaping that dump gives.
  plat::Json answers = plat::Json::array();
  for (const SpinJournal::Answer& a : j.answers)
    answers.push_back(plat::Json{{"value", a.value}, {"stream", a.stream}});
  plat::Json document{{"machine", j.machine}, {"bet_index", j.betIndex}, {"stake", j.stake},
                      {"stream", j.stream},   {"state", j.state},        {"forced", j.forced},
                      {"answers", answers},   {"credited", j.credited},  {"stakes", j.laterStakes}};
  // A journal of a press before games were numbered has no serial.
  if (j.serial != 0) document["serial"] = j.serial;
  return document.dump();
}

// The fixed seed makes the state text the same in each run, while different draw counts give
// different texts. The 700 draws used below go past the 624 words of a Mersenne Twister's state,
// so the table has been refilled by then.
std::string StreamAfter(int draws) {
  plat::Mt19937Source source(11);
  for (int i = 0; i < draws; ++i) source.RangeInt(0, 100);
  return source.State();
}

// Both checks are needed: equality with the dump fixes the bytes, and Decode shows that no member
// is lost on the way back.
TEST(SpinJournalText, IsTheDocumentsDumpAndReadsBackAsTheJournal) {
  constexpr uint64_t kTop = std::numeric_limits<uint64_t>::max();
  constexpr int kLow = std::numeric_limits<int>::min(), kHigh = std::numeric_limits<int>::max();
  struct Case {
    const char* name;
    SpinJournal journal;
  };
  // Journals are filled by position. The tenth value is the serial, and a case that leaves it off
  // has serial 0, which is written as no member at all.
  const std::vector<Case> cases = {
      {"a journal of defaults", SpinJournal{}},
      {"a press with no answer", {5, 2, 3'000, StreamAfter(0), "", "", {}, 0, 0}},
      {"a medal spin's stop presses and later stakes",
       {5,
        3,
        3'000,
        StreamAfter(1),
        "tray=4",
        "bonus",
        {{0, StreamAfter(2)}, {1, StreamAfter(3)}, {2, StreamAfter(700)}},
        10'000,
        6'000}},
      {"values at their ends", {kLow, kHigh, kTop, "s", "", "win:Big", {{kLow, ""}, {kHigh, "x"}}, kTop, kTop, kTop}},
      {"a numbered press", {5, 2, 3'000, StreamAfter(0), "", "", {}, 0, 0, 12}},
      {"text that must be escaped",
       {21,
        0,
        1,
        "a\"b\\c",
        "line\nnext\ttab\x01\x1f\x7f",
        "caf\xC3\xA9 \xF0\x9D\x84\x9E",
        {{-3, "q\"\\\b\f\r"}},
        7,
        0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = c.journal.Encode();
    EXPECT_EQ(text, DocumentText(c.journal));
    std::string why;
    const std::optional<SpinJournal> back = SpinJournal::Decode(text, &why);
    ASSERT_TRUE(back.has_value()) << why;
    EXPECT_EQ(*back, c.journal);
  }
}

// Text that is not a journal is refused with the member that is wrong.
TEST(SpinJournalText, TextThatIsNoJournalIsRefusedNamingWhy) {
  // The serial is 12 and not 0 because Encode would otherwise leave the member out and the serial
  // case would have nothing to replace.
  SpinJournal j{5, 2, 3'000, StreamAfter(0), "", "", {}, 0, 0, 12};
  const std::string text = j.Encode();
  // Replaces the first match in a copy of the valid text. The text searched for must occur: with
  // npos from find, replace throws out_of_range. The closing quote in "stake" keeps it from
  // matching "stakes".
  const auto replaced = [&](std::string_view what, std::string_view with) {
    std::string out = text;
    return out.replace(out.find(what), what.size(), with);
  };
  // The last field is the part of the message that must appear, not the whole of it. The
  // overflowing stake is 2 to the power 64, one more than uint64_t holds.
  const struct {
    const char* name;
    std::string text;
    const char* why;
  } cases[] = {
      {"truncated", text.substr(0, text.size() - 1), "not a JSON object"},
      {"a list", "[]", "not a JSON object"},
      {"the stake missing", replaced("\"stake\":3000,", ""), "member \"stake\""},
      {"credited below 0", replaced("\"credited\":0", "\"credited\":-5"), "member \"credited\""},
      {"a stake past 64 bits", replaced("\"stake\":3000", "\"stake\":18446744073709551616"), "member \"stake\""},
      {"a serial below 0", replaced("\"serial\":12", "\"serial\":-1"), "member \"serial\""},
      {"an answer without its stream", replaced("\"answers\":[]", "\"answers\":[{\"value\":1}]"), "answer 0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    EXPECT_FALSE(SpinJournal::Decode(c.text, &why).has_value());
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
}

// A record saved by an earlier version reads and saves again to the very same text.
TEST(SpinJournalText, AStoredTextSavesAgainUnchanged) {
  // A literal, not the output of Encode, so a change made to both Encode and Decode still shows
  // here. It has no serial; Decode must read that as 0 and Encode must leave it out again.
  const std::string stored =
      R"({"answers":[{"stream":"0:00000001:9a1b2c3d","value":2}],"bet_index":1,"credited":450,"forced":"",)"
      R"("machine":12,"stake":900,"stakes":300,"state":"pool=7","stream":"624:deadbeef:00c0ffee"})";
  std::string why;
  const std::optional<SpinJournal> journal = SpinJournal::Decode(stored, &why);
  ASSERT_TRUE(journal.has_value()) << why;
  EXPECT_EQ(journal->Encode(), stored);
}

}  // namespace
