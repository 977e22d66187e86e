// Util's further number forms, time texts, strings, shuffles and the cooldown stamp.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/Util.h"
#include "core_fixture.h"
#include "plat/clock.h"
#include "plat/log.h"
#include "plat/random.h"
#include "plat/builder.h"
#include "plat/template.h"
#include "plat/transform.h"
#include "plat/ui.h"
#include "scene_fixture.h"

namespace {

// Checks Util's helpers for numbers, times, text, lists and ids, mostly with tables of inputs and
// expected results, then those that need a running app or a scene. The clock, the random source
// and Util::CorrectionTime are shared by the whole process. A test that replaces one of them puts
// it back before it ends, or later tests would read the wrong time or draws. The cooldown test
// works on the DataManager of a freshly restarted app, and the last two tests build their objects
// in a scene.
struct FormCase {
  uint64_t number;
  std::string oneDecimal;  // ShortFormatNumber2, check off
  std::string slotShort;   // SlotShortFormatNumber
};

// Budget 5, no currency.
TEST(UtilFormatMore, OneDecimalAndSlotFormsAtBudgetFive) {
  // The number stays in full while it fits the budget: "1,000" has five characters, "12,000" has
  // six and becomes 12K. The slot form cuts to two decimals instead of rounding, so 12,345 gives
  // 12.34K. A carry doesn't change the unit: 999,999,999 becomes 1,000M, not 1B.
  const FormCase cases[] = {
      {999, "999", "999"},
      {1'000, "1,000", "1,000"},
      {12'000, "12K", "12K"},
      // The one decimal is the two digits rounded: .05 shows as .1, .94 as .9.
      {12'050, "12.1K", "12.05K"},
      {12'345, "12.3K", "12.34K"},
      {12'940, "12.9K", "12.94K"},
      {1'234'567, "1.2M", "1.23M"},
      {507'058'616'046ULL, "507.1B", "507.05B"},
      {102'078'051'920'116ULL, "102.1T", "102.07T"},
      // .95 and above round to a whole unit, carried into the whole part.
      {12'950, "13K", "12.95K"},
      {999'999'999, "1,000M", "999.99M"},
      {1'234'567'890'123ULL, "1.2T", "1.23T"},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(Util::ShortFormatNumber2(c.number, 5, false, false, false), c.oneDecimal);
    EXPECT_EQ(Util::SlotShortFormatNumber(c.number, 5), c.slotShort);
  }
  // With the minimum-length check a budget below 7 (8 with currency) cuts the decimal; from there on it
  // is rounded.
  EXPECT_EQ(Util::ShortFormatNumber2(12'990, 5, false, false, true), "12.9K");
  EXPECT_EQ(Util::ShortFormatNumber2(507'058'616'046ULL, 8, false, false, true), "507.1B");
  // The currency sign moves the limit to 8, so this budget just reaches rounding: .95 becomes a
  // whole unit and 507 turns into 508.
  EXPECT_EQ(Util::ShortFormatNumber2(507'958'616'046ULL, 8, true, false, true), "$508B");
  EXPECT_EQ(Util::AddCurrency(1'234'567), "$1,234,567");
  EXPECT_EQ(Util::AddCurrency(0.5), "$0") << "rounded to even";
}

// Here b and c are the two end amounts, unlike the four-argument EaseLinear, where c is the change
// added to b. A falling pair must work although the amounts are unsigned: 200 to 100 at 0.25 gives
// 175.
TEST(UtilEaseMore, LerpOfTwoAmountsClampsItsProgress) {
  struct Case {
    uint64_t b, c;
    float t;
    uint64_t expected;
  };
  const Case cases[] = {
      {100, 200, 0.5f, 150},
      {100, 200, -1.0f, 100},
      {100, 200, 2.0f, 200},
      {200, 100, 0.25f, 175},
      {0, 16'777'217, 1.0f, 16'777'216},  // single precision
  };
  for (const Case& c : cases) EXPECT_EQ(Util::EaseLinear(c.b, c.c, c.t), c.expected) << c.b << " " << c.c << " " << c.t;
}

TEST(UtilClockMore, ServerOffsetIsTakenOnlyBeyondFifteenSeconds) {
  plat::ManualClock clock(plat::DateTimeUtc::FromUnixSeconds(1'700'000'000));
  plat::Clock::SetCurrent(&clock);
  struct Case {
    int64_t client, server, expected;
  };
  // The offset is server minus client, so a server behind gives a negative one. A gap of exactly
  // 15 is ignored either way. The last pair's difference doesn't fit in 64 signed bits and must
  // give no offset.
  const Case cases[] = {{1000, 1015, 0}, {1000, 985, 0}, {1000, 1016, 16}, {1000, 980, -20}, {INT64_MIN, INT64_MAX, 0}};
  for (const Case& c : cases) {
    // Cleared for each case, so that an expected 0 can't be confused with a value left by the case
    // before.
    Util::CorrectionTime = 0;
    Util::SetCorrectionTime(c.client, c.server);
    EXPECT_EQ(Util::CorrectionTime, c.expected) << c.client << " " << c.server;
  }
  Util::CorrectionTime = 16;
  EXPECT_EQ(Util::GetServerUnixEpochTime(), 1'700'000'016);
  Util::CorrectionTime = 0;
  // The result is a UTC date-time moved on by nine hours: its fields read as Korean local time,
  // but it is not the current instant.
  EXPECT_EQ(Util::GetKoreaUnixEpochTime(), plat::DateTimeUtc::FromUnixSeconds(1'700'000'000 + 9 * 3600));
  // One day plus 3,661 s, which is 1 h 1 min 1 s, after the start of 1970.
  EXPECT_EQ(Util::epoch2string(86'400 + 3'661).ToIso().substr(0, 19), "1970-01-02T01:01:01");
  // The clock is a local variable, so it must be taken out before the test returns and the pointer
  // dangles.
  plat::Clock::SetCurrent(nullptr);
}

TEST(UtilTimeText, ClockDayAndAbbreviatedForms) {
  struct Case {
    int seconds;
    const char* clock;
    const char* day;
    const char* abbreviation;
  };
  // The clock form drops whole days: 90,061 s is a day and 3,661 s, shown as 01:01:01. The other
  // two show hours only from 3,600 s on, and from 86,400 s just the number of full days.
  const Case cases[] = {
      {0, "00:00:00", "00:00", "00m 00s"},
      {59, "00:00:59", "00:59", "00m 59s"},
      {125, "00:02:05", "02:05", "02m 05s"},
      {3'599, "00:59:59", "59:59", "59m 59s"},
      {3'600, "01:00:00", "01:00:00", "01h 00m 00s"},
      {3'725, "01:02:05", "01:02:05", "01h 02m 05s"},
      {86'399, "23:59:59", "23:59:59", "23h 59m 59s"},
      {86'400, "00:00:00", "1 day", "1d"},
      {90'061, "01:01:01", "1 day", "1d"},
      {172'800, "00:00:00", "2 days", "2d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(Util::GetTimeString(c.seconds), c.clock);
    EXPECT_EQ(Util::GetDayTimeString(c.seconds), c.day);
    EXPECT_EQ(Util::GetDayTimeAbbreviation(c.seconds), c.abbreviation);
  }
}

TEST(UtilText, Ordinals) {
  // 11, 12 and 13 take "th" in any hundred, so 111 does too, while 21 and 122 go by their last
  // digit.
  const std::pair<int, const char*> cases[] = {{1, "1st"},     {2, "2nd"},     {3, "3rd"},     {4, "4th"},
                                               {11, "11th"},   {12, "12th"},   {13, "13th"},   {21, "21st"},
                                               {100, "100th"}, {111, "111th"}, {112, "112th"}, {122, "122nd"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(Util::AddOrdinal(n), text);
}

TEST(UtilText, CapitalizeAbbreviateAndOtherLetters) {
  EXPECT_EQ(Util::Capitalize("  hELLO wORLD \n"), "Hello world");
  struct Case {
    std::optional<std::string> text;
    int length;
    std::optional<std::string> expected;
    bool otherLetters;
  };
  // Hangul and Japanese characters take up two places each, so three of them fill a length of 6. A
  // text that is too long keeps length - 2 places, with the dots added on top: four letters or two
  // Hangul at 6, and one Japanese character at 5, where three places have no room for a second.
  const Case cases[] = {
      {std::nullopt, 6, std::nullopt, false},
      {"abcdef", 6, "abcdef", false},
      {"abcdefg", 6, "abcd...", false},
      {"\xea\xb0\x80\xeb\x82\x98\xeb\x8b\xa4", 6, "\xea\xb0\x80\xeb\x82\x98\xeb\x8b\xa4", true},  // 3 Hangul
      {"\xea\xb0\x80\xeb\x82\x98\xeb\x8b\xa4\xeb\x9d\xbc\xeb\xa7\x88", 6, "\xea\xb0\x80\xeb\x82\x98...", true},
      {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xa7\xe3\x81\x99", 5, "\xe6\x97\xa5...", true},  // Japanese
      {"caf\xc3\xa9s", 4, "ca...", false},  // an accented Latin letter is not one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.value_or("<null>"));
    EXPECT_EQ(Util::AbbreviationString(c.text, c.length), c.expected);
    if (c.text) {
      // True for Japanese as well as Hangul, whatever the name suggests.
      EXPECT_EQ(Util::isContainHangul(*c.text), c.otherLetters);
    }
  }
}

TEST(UtilList, ShuffleWalksBackwardWithDrawsBelowTheIndex) {
  plat::ScriptedSource source;
  // One draw for each swap, at index 3, 2 and 1: swapping with 0, 1 and 0 turns 0 1 2 3 into 3 1 2
  // 0, then 3 2 1 0, then 2 3 1 0. The upper bound is exclusive, so an item is never swapped with
  // itself.
  source.PushInts({0, 1, 0});
  plat::Random::SetSource(&source);
  std::vector<int> items{0, 1, 2, 3};
  Util::Shuffle(items);
  plat::Random::SetSource(nullptr);
  EXPECT_EQ(items, (std::vector<int>{2, 3, 1, 0}));
  ASSERT_EQ(source.tape().size(), 3u);
  EXPECT_EQ(source.tape()[0].hi, 3);
  EXPECT_EQ(source.tape()[2].hi, 1);

  std::vector<int> first{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::vector<int> second = first;
  Util::ShuffleSeed(first);
  Util::ShuffleSeed(second);
  EXPECT_EQ(first, second) << "the same order at every call";
  EXPECT_NE(first, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // Sorting restores the full list, which shows that the shuffle neither lost nor doubled an item.
  std::sort(second.begin(), second.end());
  EXPECT_EQ(second, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(UtilMisc, IdsJsonEnumsAndColours) {
  const std::string id = Util::CreateUUID();
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"))) << id;
  EXPECT_NE(Util::CreateUUID(), id);

  const std::map<std::string, plat::Json, std::less<>> dic{{"a", 1}, {"b", "two"}};
  EXPECT_EQ(Util::JsonRead(Util::JsonWrite(dic)), dic);
  plat::LogCapture cap;
  // Valid JSON, but an array and not an object, so it is refused and logged just like the broken
  // text below.
  EXPECT_EQ(Util::JsonRead("[1, 2]"), std::nullopt);
  EXPECT_EQ(Util::JsonRead("{"), std::nullopt);
  EXPECT_EQ(cap.count(plat::LogLevel::Error, "Util.JsonRead()"), 2);

  enum class Face { Box, Free };
  // Listed in the enumerators' order, since a name's place in this table stands for its value.
  // Matching is case-sensitive.
  constexpr std::array<std::string_view, 2> kFaces{"Box", "Free"};
  EXPECT_EQ(Util::EnumParse<Face>("Free", kFaces), Face::Free);
  EXPECT_EQ(Util::EnumParse<Face>("free", kFaces), std::nullopt);

  // Each channel is divided by 255, so 51 becomes 0.2.
  EXPECT_EQ(Util::GetColorCode(255, 0, 51, 255), plat::Color(1, 0, 0.2f, 1));
}

class EventDelayTest : public core_test::CoreFixture {
 protected:
  EventDelayTest() { restartApp(); }
};

TEST_F(EventDelayTest, StampsTheStoreOncePerCooldown) {
  DataManager& dm = *DataManager::Instance();
  EXPECT_TRUE(Util::CheckEventDelay("gift", 60)) << "no stamp yet";
  EXPECT_EQ(dm.GetKeyDataInt64("gift"), core_test::kNowUnix);
  clock.Advance(60);
  EXPECT_FALSE(Util::CheckEventDelay("gift", 60)) << "60 s is not past a 60 s cooldown";
  clock.Advance(1);
  // Passes only because the refused check at 60 s left the stamp alone. Had it stamped again, just
  // one second would have gone by here.
  EXPECT_TRUE(Util::CheckEventDelay("gift", 60));
  EXPECT_EQ(dm.GetKeyDataInt64("gift"), core_test::kNowUnix + 61);
  EXPECT_EQ(dm.GetDataDic().count("gift"), 1u);
  // The whole code is compared, so a mere prefix doesn't match.
  EXPECT_TRUE(dm.EqualsCountryCode("etc"));
  EXPECT_FALSE(dm.EqualsCountryCode("et"));
}

class UtilSceneTest : public plat::testing::SceneFixture {};

plat::GameObject* BuildCard(plat::Builder& b) { return b.root("card"); }

TEST_F(UtilSceneTest, EventTriggerEntryRunsOnlyOnItsEvent) {
  auto* trigger = create("button")->AddComponent<plat::EventTrigger>();
  int clicks = 0;
  Util::AddEventTrigger(
      *trigger, [&] { ++clicks; }, plat::EventTriggerType::PointerClick);
  plat::PointerEventData data;
  // The handlers are called directly, so no pointer input or event system is needed. The press
  // reaches the same trigger but must not run an entry registered for clicks.
  trigger->OnPointerDown(data);
  EXPECT_EQ(clicks, 0);
  trigger->OnPointerClick(data);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UtilSceneTest, PutChildCopiesUnderTheParentAtScaleOneAndTheOrigin) {
  plat::GameObject* parent = create("parent");
  const plat::Template card("test/card", &BuildCard);
  plat::GameObject* original = plat::Instantiate(card);
  // Position and scale are set away from their defaults, so the copy's values below can only come
  // from a reset.
  original->transform().localPosition = plat::Vec3(5, 6, 7);
  original->transform().localScale = plat::Vec3(3, 3, 3);
  plat::GameObject* copy = Util::PutChild(&parent->transform(), &original->transform());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, original);
  EXPECT_EQ(copy->transform().parent(), &parent->transform());
  EXPECT_EQ(copy->transform().localScale, plat::Vec3(1, 1, 1));
  EXPECT_EQ(copy->transform().localPosition, plat::Vec3(0, 0, 0));
  EXPECT_EQ(original->transform().localPosition, plat::Vec3(5, 6, 7)) << "the original stays";
  // With no parent, nothing is returned.
  EXPECT_EQ(Util::PutChild(nullptr, original), nullptr);
}

}  // namespace
