// The spin journal's text: the bytes a JSON document of its members dumps, as every stored record
// holds them, and read back to the same journal.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/SpinJournal.h"
#include "plat/json.h"
#include "plat/random.h"

namespace {

// The document the journal has always been stored as.
std::string DocumentText(const SpinJournal& j) {
  plat::Json answers = plat::Json::array();
  for (const SpinJournal::Answer& a : j.answers)
    answers.push_back(plat::Json{{"value", a.value}, {"stream", a.stream}});
  return plat::Json{{"machine", j.machine}, {"bet_index", j.betIndex}, {"stake", j.stake},
                    {"stream", j.stream},   {"state", j.state},        {"forced", j.forced},
                    {"answers", answers},   {"credited", j.credited},  {"stakes", j.laterStakes}}
      .dump();
}

std::string StreamAfter(int draws) {
  plat::Mt19937Source source(11);
  for (int i = 0; i < draws; ++i) source.RangeInt(0, 100);
  return source.State();
}

TEST(SpinJournalText, IsTheDocumentsDumpAndReadsBackAsTheJournal) {
  constexpr uint64_t kTop = std::numeric_limits<uint64_t>::max();
  constexpr int kLow = std::numeric_limits<int>::min(), kHigh = std::numeric_limits<int>::max();
  struct Case {
    const char* name;
    SpinJournal journal;
  };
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
      {"values at their ends", {kLow, kHigh, kTop, "s", "", "win:Big", {{kLow, ""}, {kHigh, "x"}}, kTop, kTop}},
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

// A record saved by an earlier version reads and saves again to the very same text.
TEST(SpinJournalText, AStoredTextSavesAgainUnchanged) {
  const std::string stored =
      R"({"answers":[{"stream":"0:00000001:9a1b2c3d","value":2}],"bet_index":1,"credited":450,"forced":"",)"
      R"("machine":12,"stake":900,"stakes":300,"state":"pool=7","stream":"624:deadbeef:00c0ffee"})";
  std::string why;
  const std::optional<SpinJournal> journal = SpinJournal::Decode(stored, &why);
  ASSERT_TRUE(journal.has_value()) << why;
  EXPECT_EQ(journal->Encode(), stored);
}

}  // namespace
