/*
 * Checks which clip ClipSymbol picks for a state, and that repeating a state does not ask for the
 * win clip again.
 */
#include "engine/reels/ClipSymbol.h"

#include <string>

#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace {

// A cell whose win clip names the symbol and counts how often it was asked for.
class CountingSymbol : public ClipSymbol {
 public:
  // Mutable because WinClip is const and still has to count its calls.
  mutable int winClips = 0;

 protected:
  std::string WinClip() const override {
    ++winClips;
    return "win_" + std::to_string(Index);
  }
};

class ClipSymbolTest : public plat::testing::SceneFixture {
 protected:
  CountingSymbol* symbol = add<CountingSymbol>("Symbol1");
};

TEST_F(ClipSymbolTest, EachStateHasItsClipAndWinIsTheMachinesOwn) {
  using S = Symbol::States;
  // Set directly, without SetSymbol, so no picture or symbol map is needed; the win clip must then
  // be "win_7".
  symbol->Index = 7;
  const struct {
    S state;
    const char* clip;
  } cases[] = {{S::Base, "SymbolBase"}, {S::On, "SymbolBase"}, {S::Spin, "SymbolSpin"}, {S::Off, "SymbolOff"},
               {S::Win, "win_7"},       {S::PreWin, ""},       {S::Hold, ""},           {S::Etc, ""}};
  for (const auto& c : cases) EXPECT_EQ(symbol->ClipFor(c.state), c.clip) << static_cast<int>(c.state);
}

TEST_F(ClipSymbolTest, AWinAskedForAgainPlaysOnceUntilAnotherStateComesBetween) {
  using S = Symbol::States;
  symbol->ChangeState(S::Win);
  symbol->ChangeState(S::Win);
  EXPECT_EQ(symbol->winClips, 1);
  EXPECT_EQ(symbol->GetState(), S::Win);
  symbol->ChangeState(S::Base);
  // The repeated Base must change nothing; the Win after it is a real change and brings the count
  // to 2.
  symbol->ChangeState(S::Base);
  EXPECT_EQ(symbol->GetState(), S::Base);
  symbol->ChangeState(S::Win);
  EXPECT_EQ(symbol->winClips, 2);
}

}  // namespace
