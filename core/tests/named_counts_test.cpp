// The amounts by name a spin books: kept in the order of a std::map, whatever order they arrive in
// and however many there are, with every name's text held once for the run.
#include <cstdint>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/NamedCounts.h"

namespace {

// The entries as a std::map would list them.
std::vector<std::pair<std::string, uint64_t>> Listed(const NamedCounts<uint64_t>& counts) {
  std::vector<std::pair<std::string, uint64_t>> listed;
  for (const auto& [name, amount] : counts) listed.emplace_back(std::string(name), amount);
  return listed;
}

TEST(NamedCounts, KeepTheOrderAndSumsOfAMapWhateverTheOrderOfBooking) {
  // Names that share prefixes, differ only in length, or are empty; more of them than fit inline.
  const std::vector<std::string> pool = {
      "base", "bonus",   "bonus again", "box bonus", "free games", "hand: flush", "hand: four", "hand: fo",
      "",     "jackpot", "z",           "bonus 20",  "replay",     "a",           "base game",  "hand: one pair"};
  std::mt19937 draw(11);
  for (const size_t distinct :
       {size_t{1}, size_t{3}, NamedCounts<uint64_t>::kInline, NamedCounts<uint64_t>::kInline + 1, pool.size()}) {
    SCOPED_TRACE(distinct);
    for (int round = 0; round < 20; ++round) {
      NamedCounts<uint64_t> counts;
      std::map<std::string, uint64_t, std::less<>> want;
      for (int n = 0; n < 40; ++n) {
        const std::string& name = pool[draw() % distinct];
        const uint64_t amount = draw() % 100;
        counts[std::string(name)] += amount;  // a temporary text: the entry keeps its own
        want[name] += amount;
      }
      ASSERT_EQ(Listed(counts), (std::vector<std::pair<std::string, uint64_t>>(want.begin(), want.end())));
      ASSERT_EQ(counts.size(), want.size());
      for (const std::string& name : pool) {
        ASSERT_EQ(counts.contains(name), want.contains(name)) << name;
        ASSERT_EQ(counts.count(name), want.count(name)) << name;
        if (want.contains(name)) {
          ASSERT_EQ(counts.at(name), want.at(name)) << name;
        }
      }
      // Copies and moves keep every entry, inline or not.
      NamedCounts<uint64_t> copy = counts;
      EXPECT_EQ(copy, counts);
      NamedCounts<uint64_t> moved = std::move(copy);
      EXPECT_EQ(moved, counts);
      copy = moved;
      EXPECT_EQ(Listed(copy), Listed(counts));
    }
  }
}

TEST(NamedCounts, CompareByNameAndAmountAndSayWhatIsMissing) {
  NamedCounts<int> a;
  a["free games"] = 2;
  a["bonus"] = 1;
  NamedCounts<int> b;
  b["bonus"] = 1;
  b["free games"] = 2;
  EXPECT_EQ(a, b);
  b["free games"] = 3;
  EXPECT_FALSE(a == b);
  b["free games"] = 2;
  b["jackpot"] = 0;
  EXPECT_FALSE(a == b);
  EXPECT_EQ(a.find("jackpot"), a.end());
  EXPECT_THROW((void)a.at("jackpot"), std::out_of_range);
  a.clear();
  EXPECT_TRUE(a.empty());
  EXPECT_EQ(a.begin(), a.end());
}

TEST(NamedCounts, AnInternedNameFindsTheEntryOfTheSameText) {
  const std::string_view bonus = named_counts::Intern(std::string("bonus"));
  EXPECT_EQ(bonus.data(), named_counts::Intern("bonus").data());
  EXPECT_NE(bonus.data(), named_counts::Intern("bonus ").data());
  NamedCounts<uint64_t> counts;
  counts["bonus"] += 5;
  counts.AtInterned(bonus) += 2;
  counts.AtInterned(named_counts::Intern("base")) += 1;
  EXPECT_EQ(Listed(counts), (std::vector<std::pair<std::string, uint64_t>>{{"base", 1}, {"bonus", 7}}));
}

TEST(NamedCounts, EveryThreadGetsTheSameStoredText) {
  std::vector<const char*> seen(4);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < seen.size(); ++t)
    threads.emplace_back([&seen, t] { seen[t] = named_counts::Intern(std::string("shared by threads")).data(); });
  for (std::thread& thread : threads) thread.join();
  for (const char* data : seen) EXPECT_EQ(data, named_counts::Intern("shared by threads").data());
}

}  // namespace
