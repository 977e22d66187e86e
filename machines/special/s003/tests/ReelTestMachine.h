#pragma once
// A reel machine for tests of machine 003's reel: 5 x 3 S003Reels over the filler strips and the
// result window a test gives. Spin writes both in the press, as machine 003 does, marks the result
// in place (unless the test holds it back) and starts every reel in the next frame; the last reel
// to stand moves it to Result and counts the report. Registered only by tests, as "Prefab/930",
// with its reel and symbol templates.
#include <string_view>

#include "engine/IntGrid.h"
#include "engine/ReelMachine.h"
#include "plat/object.h"

namespace plat {
struct Registries;
}

namespace reel_test {
inline constexpr std::string_view kPath = "Prefab/930";
inline constexpr std::string_view kReelPath = "Prefab/930Reel";
inline constexpr std::string_view kSymbolPath = "Prefab/930Symbol";
inline constexpr int kRows = 3;
inline constexpr int kCols = 5;
inline constexpr int kSymbols = 6;  // symbols 0 .. 5, one picture each
inline constexpr int kStripLength = 8;

void RegisterReelTestMachine(plat::Registries& registries);
}  // namespace reel_test

class ReelTestMachine : public ReelMachine {
 public:
  enum class States { None, Start, Result };

  // The next spin's filler strips [reel, position] (empty: the strips stay) and window [row, reel].
  IntGrid nextStrips;
  IntGrid nextWindow;
  // Whether the press marks the result in place; a test that holds it back calls SetReadyToStopReels.
  bool readyAtPress = true;
  // Reports of the end of a spin, and the frame of the last one.
  int results = 0;
  int resultFrame = -1;

  // The symbol map of the test symbols, then the base set-up without a controller.
  void SetUp(int reelSet);
  void Spin() override;
  void OnAllReelsStopped() override;

 protected:
  void Update() override;
};
