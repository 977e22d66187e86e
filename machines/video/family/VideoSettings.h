#pragma once
// The values that make a video machine the member it is, read by the family's reel machine. Each
// field holds the family's value, so a member states only what differs, in one place, with
// designated initialisers (S021 takes the family's values but for its draw).
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "VideoDraws.h"
#include "VideoStrips.h"
#include "plat/math.h"

namespace video {

// Ledger sources of the feature credits.
inline constexpr std::string_view kFreeGamesSource = "free games";
inline constexpr std::string_view kBoxBonusSource = "box bonus";

// A teaser: `symbol` (negative: the draw's scatter) landed on two of the `counted` reels (none:
// every reel before the waiting one) makes the reel `waits` (negative: the last) wait, with line
// effect `effect` and "se_rwe" (looped or played once) from the end of the reel before it to its
// own end. Each row is a rule of the engine's teaser table (engine/reels/Teaser.h).
struct Teaser {
  int symbol = -1;
  std::vector<int> counted{};
  int waits = -1;
  int effect = 0;
  bool looped = true;
};

// A member's values, grouped as a reader looks for them.
struct MachineSettings {
  int machineNumber = 17;  // sets MyInfo.SlotIndex: pay table, sound folder, cheats
  DrawSettings draw{};     // the result draw

  // The filler strips the reels show: normal symbols, and on the scatter reels one special cell at
  // a percent chance per reel, at creation and at every spin.
  struct Filler {
    std::vector<bool> scatterReels{true, false, true, false, true};
    int scatterCreate = 20;
    int scatterSpin = 30;
    int symbol = -1;  // the special symbol (negative: the draw's scatter)
  } filler{};

  // The pay lines: in one colour (margin, depth, half thickness), or dotted with the template's dot
  // (margin, dot distance, depth, and the dots' sorting order, which keeps them over the reels and
  // under the total panel and the popups).
  struct Lines {
    plat::Color colour = plat::Color::white();
    float margin = 80;
    float z = 40;
    float height = 4;
    bool dotted = false;
    float dotDistance = 50;
    float dotZ = -55;
    int dotOrder = 0;
  } lines{};

  // The choice screen a trigger opens, a slide above the reels (false: the free games start at
  // once, with no slide): its two faces at -x and +x, at y and z of `y`, and their names (box face
  // first).
  struct Choice {
    bool opens = true;
    float x = 420;
    plat::Vec3 y{0, -47, 133};
    std::array<std::string, 2> faceNames{"PICK A BOX", "FREE SPINS"};
  } choice{};

  struct FreeGames {
    int count = 10;  // the free games a trigger wins
    // Without the slide: the counter's start this long after the trigger, the first free spin
    // spinDelay later.
    float startWait = 2;
    float spinDelay = 3;
    // How long a free small win waits for its banner.
    float smallWinWait = 0.4f;
    // The end of free games with the counter's FreeEnd before the total panel; at the panel's
    // close the trigger window comes back, the overlay and the pay lines hide,
    // OnFreeGamesPanelClosed runs, and 0.5 s later the bar's win shows 0 and the machine hands
    // back. False: the counter's FreeEnd at the close, and the hand-back at once with the bar
    // showing the spin's win.
    bool endBeforePanel = false;
  } freeGames{};

  // The teaser rows; for every row a reel also counts when it holds one of alsoSymbols, and with
  // windowSymbol set (not negative) reels count only while the window holds it somewhere.
  struct Teasers {
    std::vector<Teaser> rows{Teaser{}};
    std::vector<int> alsoSymbols{};
    int windowSymbol = -1;
  } teasers{};

  // The sounds (none: silent): a trigger at the result, the total panel's counting, a line win,
  // and the free games' music. With swapMegaAndSuper the Mega and Super big wins play each other's
  // sound ("se_superwin" for Mega, "se_megawin" for Super).
  struct Sounds {
    std::string trigger = "se_specialstop";
    std::string total = "se_result";
    std::string lineWin = "se_win";
    std::string freeMusic = "bgm_freegame";
    bool swapMegaAndSuper = false;
  } sounds{};

  // A base spin that set IsWinBonusGames starts the machine's own bonus: its symbols light and
  // the machine enters Step::WinBonus; `source` is the ledger's name of that bonus.
  struct Bonus {
    int symbol = 22;
    std::string source{kBoxBonusSource};
  } bonus{};

  // A win above the first big-win threshold shows the big-win overlay; false: every win the banner.
  bool bigWinOverlay = true;

  // The base game stops on the run-length strip table "Json/Slot_Reel_Stript_Info/ReelStript_Info_<machine>"
  // (read at set-up into jsonReelStrips, [reel, position]); a table refused keeps the machine shut.
  bool stripTable = false;
  // Free games stop on a second table of the same form, "…/FreeReelStript_Info_<machine>" (read at
  // set-up into jsonFreeReelStrips, with the base table's settings but no skip reels).
  bool freeStripTable = false;
  StripSettings strips{};

  // The spin statistics this machine records itself (none: the spin ledger counts them).
  SpinStatistics statistics{};

  // The slide up to the screens above the reels, and the stop window's drop-in at start.
  float slideDistance = 1100;
  float introRise = 1000;
};

}  // namespace video
