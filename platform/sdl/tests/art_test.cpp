// Pictures from SVG files: which files give a picture and which the placeholder (with one error
// naming a bad file), the folder's picture map, rasterizing once per size, nine-slice borders, and
// what a draw list records of each sprite.
#include <gtest/gtest.h>

#include <string>

#include "game_driver.h"
#include "plat/engine.h"
#include "plat/log.h"
#include "plat/template.h"
#include "plat/ui.h"
#include "plat_sdl/art.h"
#include "plat_sdl/draw_list.h"
#include "temp_dir.h"
#include "test_screen.h"

namespace plat::sdl {
namespace {

// A red disc on a transparent 100 x 60 picture.
constexpr const char* kDisc = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="60" viewBox="0 0 100 60">)"
                              R"(<circle cx="50" cy="30" r="25" fill="#ff0000"/></svg>)";

// A 100 x 100 frame: a 10-unit blue border around a white centre, as a nine-slice.
constexpr const char* kFrame =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" data-slice="10 10 10 10" data-label="true">)"
    R"(<rect width="100" height="100" fill="#0000ff"/><rect x="10" y="10" width="80" height="80" fill="#ffffff"/>)"
    R"(</svg>)";

// Pixels are stored row by row without padding, as 0xAARRGGBB: at width 100, (2, 1) is index 102.
// Nothing checks the range, so x and y must lie inside the image.
std::uint32_t Pixel(const ArtImage& image, int x, int y) {
  return image.argb[static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)];
}

// Writes one file per kind of input, then looks each key up twice under its own log capture. A
// null error in the table means the lookup must stay silent, whether it finds a picture or not.
TEST(ArtLibraryTest, EachKindOfFileGivesThePictureOrThePlaceholderAndBadOnesAreNamedOnce) {
  testing::TempDir dir("art");
  dir.write("Art/good.svg", kDisc);
  dir.write("Art/not_svg.svg", "PNG is not what this is\n");
  const std::string disc = kDisc;
  dir.write("Art/truncated.svg", disc.substr(0, disc.size() / 2));
  // Cuts off the closing "</svg>", which is 6 characters, so that a comment can be put inside the
  // element.
  std::string big = disc.substr(0, disc.size() - 6);
  // The padding alone is kMaxFileBytes long, so the file exceeds the limit while remaining
  // well-formed. Size is then the only reason to refuse it.
  big += "<!--" + std::string(ArtLibrary::kMaxFileBytes, 'x') + "--></svg>";
  dir.write("Art/big.svg", big);
  dir.write("Art/nosize.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="5" height="5"/></svg>)");

  struct Case {
    const char* key;
    bool picture;
    const char* error;  // the file named by the one error, or none
  };
  const Case cases[] = {
      {"good", true, nullptr},     {"not_svg", false, "not_svg.svg"}, {"truncated", false, "truncated.svg"},
      {"big", false, "big.svg"},   {"nosize", false, "nosize.svg"},   {"missing", false, nullptr},
      {"../good", false, nullptr},
  };
  ArtLibrary art(dir / "Art");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Declared inside the loop so that each case counts only its own errors.
    LogCapture log;
    const ArtPicture* p = art.Find(c.key);
    EXPECT_EQ(p != nullptr, c.picture);
    art.Find(c.key);  // asked again: answered from what was found, not told again
    // Checked after both lookups: an error repeated by the second one would make the count 2.
    EXPECT_EQ(log.errors(), c.error ? 1 : 0) << log.dump();
    if (c.error) {
      EXPECT_EQ(log.count(LogLevel::Error, c.error), 1) << log.dump();
    }
  }
  const ArtPicture* good = art.Find("good");
  ASSERT_TRUE(good);
  EXPECT_EQ(good->size(), (Vec2{100, 60}));
  EXPECT_EQ(good->path(), "good");
}

// Covers a folder's pictures.json: plain names, names ending in a star, and entries that cannot be
// used. Comparing pointers with Load shows that an alias returns the very same picture as its
// target, not a second copy.
TEST(ArtLibraryTest, AFolderMapsItsNamesToSharedPicturesExactNamesFirst) {
  testing::TempDir dir("art");
  dir.write("Art/Symbols/crown.svg", kDisc);
  dir.write("Art/Frames/button.svg", kFrame);
  dir.write("Art/S001/symbol_1.svg", kDisc);
  // Three entries are usable: symbol_0, btn_* and btn_spin. The other four point outside, hold a
  // number instead of a name, or name pictures that were not written above.
  dir.write("Art/S001/pictures.json",
            R"({"symbol_0": "Symbols/crown", "btn_*": "Frames/button", "btn_spin": "Symbols/crown",
                "symbol_9": "../outside", "symbol_8": 3, "symbol_7": "Symbols/lost", "star_*": "Frames/gone"})");
  ArtLibrary art(dir / "Art");
  // Capturing starts before the first lookup, so the counts below cover all of them together.
  LogCapture log;
  EXPECT_EQ(art.Find("S001/symbol_0"), art.Load("Symbols/crown"));
  EXPECT_EQ(art.Find("S001/symbol_1")->path(), "S001/symbol_1") << "a file of the folder's own comes first";
  EXPECT_EQ(art.Find("S001/btn_auto_320x130"), art.Load("Frames/button"));
  // This name fits both "btn_*" and "btn_spin". The exact entry wins, so the result is the crown
  // and not the button frame.
  EXPECT_EQ(art.Find("S001/btn_spin"), art.Load("Symbols/crown"));
  // Neither a file nor an entry fits this name. It gives no picture, and it adds nothing to the
  // error count below.
  EXPECT_EQ(art.Find("S001/symbol_2"), nullptr);
  EXPECT_EQ(art.Find("S001/symbol_9"), nullptr);
  EXPECT_EQ(art.Find("S001/symbol_8"), nullptr);
  // An alias to a picture that does not exist is named with its target, once, and maps nothing.
  EXPECT_EQ(art.Find("S001/symbol_7"), nullptr);
  EXPECT_EQ(art.Find("S001/star_1"), nullptr);
  EXPECT_EQ(log.count(LogLevel::Error, "\"symbol_7\" names \"Symbols/lost\", which has no picture"), 1) << log.dump();
  EXPECT_EQ(log.count(LogLevel::Error, "\"star_*\" names \"Frames/gone\""), 1) << log.dump();
  // One message for each of the four unusable entries, including the two checked just above.
  EXPECT_EQ(log.count(LogLevel::Error, "pictures.json"), 4) << log.dump();
  EXPECT_TRUE(art.Load("Frames/button")->nineSlice());
  EXPECT_TRUE(art.Load("Frames/button")->labelled());
  EXPECT_FALSE(art.Load("Symbols/crown")->labelled());
}

// Asks for two sizes and then for both again. The same pointers must come back, so the first image
// has to stay valid after the second is built.
TEST(ArtLibraryTest, APictureIsRasterizedOncePerSize) {
  testing::TempDir dir("art");
  dir.write("Art/good.svg", kDisc);
  ArtLibrary art(dir / "Art");
  const ArtPicture* p = art.Find("good");
  ASSERT_TRUE(p);
  const ArtImage* small = art.Rasterize(*p, 100, 60);
  const ArtImage* large = art.Rasterize(*p, 200, 120);
  ASSERT_TRUE(small && large);
  EXPECT_EQ(art.rasterizations(), 2);
  EXPECT_NE(small, large);
  EXPECT_EQ(art.Rasterize(*p, 100, 60), small);
  EXPECT_EQ(art.Rasterize(*p, 200, 120), large);
  EXPECT_EQ(art.rasterizations(), 2) << "drawing again at a known size builds nothing";
  EXPECT_EQ(large->width, 200);
  EXPECT_EQ(large->height, 120);
  // At 200 x 120 everything is doubled: the disc's centre moves from (50, 30) to (100, 60) and its
  // radius from 25 to 50. The point (2, 2) is about 114 pixels from that centre, well outside.
  EXPECT_EQ(Pixel(*large, 100, 60), 0xffff0000u) << "opaque red in the disc's centre";
  EXPECT_EQ(Pixel(*large, 2, 2), 0u) << "transparent outside it";
}

// Samples points on both sides of each expected border edge, so that a border drawn too thick
// fails as well as one drawn too thin.
TEST(ArtLibraryTest, ANineSliceKeepsItsBordersWhereverItIsStretched) {
  testing::TempDir dir("art");
  dir.write("Art/frame.svg", kFrame);
  ArtLibrary art(dir / "Art");
  const ArtPicture* p = art.Find("frame");
  ASSERT_TRUE(p);
  const ArtImage* wide = art.Rasterize(*p, 400, 100, 1);
  ASSERT_TRUE(wide);
  // The border stays 10 pixels thick on every side; stretched plainly it would be 40 on the sides.
  EXPECT_EQ(Pixel(*wide, 5, 50), 0xff0000ffu);
  // Just past the 10-pixel border, so white. A plain stretch from 100 to 400 would still be blue
  // here.
  EXPECT_EQ(Pixel(*wide, 14, 50), 0xffffffffu);
  // The right border covers columns 390 to 399, so 394 is blue and 385, below, is already white.
  EXPECT_EQ(Pixel(*wide, 394, 50), 0xff0000ffu);
  EXPECT_EQ(Pixel(*wide, 385, 50), 0xffffffffu);
  EXPECT_EQ(Pixel(*wide, 200, 5), 0xff0000ffu);
  // At twice the screen scale the borders are twice as thick.
  const ArtImage* scaled = art.Rasterize(*p, 400, 100, 2);
  ASSERT_TRUE(scaled);
  // With 20-pixel borders, column 15 is blue where scale 1 would give white, and column 25 is past
  // the edge.
  EXPECT_EQ(Pixel(*scaled, 15, 50), 0xff0000ffu);
  EXPECT_EQ(Pixel(*scaled, 25, 50), 0xffffffffu);
}

// Runs the test screen headless over a temporary resources folder whose only picture is test/coin,
// so one draw list holds both art and placeholders.
class ArtDrawListTest : public ::testing::Test {
 protected:
  ArtDrawListTest()
      : d(&sdltest::RegisterTestScreen, [this] {
          EngineConfig c = testing::HeadlessDefaults();
          c.resourcesDir = dir.path();
          return c;
        }) {
    // Written after d is constructed but before the first frame runs, so the file is there when
    // the list is built.
    dir.write("Art/test/coin.svg", kDisc);
    d.frames(1);
  }
  // Must stay declared before d: the configuration callback reads dir.path(), and reverse
  // destruction keeps the folder in place until the driver is gone.
  testing::TempDir dir{"art"};
  testing::GameDriver d;
};

TEST_F(ArtDrawListTest, TheShotNamesEachPictureAndWhetherItIsArtOrThePlaceholder) {
  const DrawList list = BuildDrawList();
  // The output and logical sizes are equal, so the letterbox neither scales nor shifts anything.
  const Json j = ToJson(list, Letterbox::Fit(1920, 1080, 1920, 1080));
  const Json* coin = nullptr;
  const Json* symbol = nullptr;
  // Iterates by reference because the addresses of the matches are kept. They point into j, which
  // must stay alive and unchanged until the last check.
  for (const Json& it : j["items"]) {
    if (it["path"] == "Coin") coin = &it;
    if (it["path"] == "Canvas/Reels/sym_0_0") symbol = &it;
  }
  ASSERT_TRUE(coin && symbol);
  EXPECT_EQ((*coin)["sprite"], "test/coin");
  EXPECT_EQ((*coin)["source"], "art");
  EXPECT_EQ((*coin)["colour"], (Json{255, 255, 255, 255})) << "a picture shows in its own colours";
  EXPECT_FALSE(coin->contains("text")) << "the placeholder's label is not written on a picture";
  // No file was written for this symbol, so it falls back to the placeholder and, unlike the coin,
  // keeps its label text.
  EXPECT_EQ((*symbol)["source"], "placeholder");
  EXPECT_EQ((*symbol)["text"], "7");
  // Building the list and its JSON only finds pictures. Pixels are not needed until something is
  // drawn, so the count must still be 0.
  EXPECT_EQ(ArtLibrary::Current()->rasterizations(), 0) << "a draw list rasterizes nothing";
}

}  // namespace
}  // namespace plat::sdl
