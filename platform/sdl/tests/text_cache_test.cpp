// Strings are rasterized once per (text, size, wrap, alignment), whatever their colour, and
// dropped when they go unused.
#include <gtest/gtest.h>

#include "plat_sdl/text_cache.h"

namespace plat::sdl {
namespace {

// Gives each test a fresh software renderer drawing into a 64x64 memory surface, so no window is
// needed.
class TextCacheTest : public ::testing::Test {
 protected:
  TextCacheTest() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
  }
  // The renderer draws into the surface, so it goes first. Caches are locals of the test bodies
  // and are gone by then.
  ~TextCacheTest() override {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
};

TEST_F(TextCacheTest, AStringIsRasterizedOncePerSizeWrapAndAlignment) {
  TextCache cache(renderer);
  struct Case {
    const char* text;
    int size, wrap;
    Text::Align align;
    // A running total over one shared cache, so the order of the rows matters.
    long rasterizations;  // after this request
  };
  // Changing size, wrap, alignment or text adds one each; the empty string adds none. The last row
  // repeats the first and stays at 5, showing that the later requests did not displace it.
  const std::vector<Case> cases = {
      {"Credits 1,000", 32, 0, Text::Align::Left, 1},
      {"Credits 1,000", 32, 0, Text::Align::Left, 1},
      {"Credits 1,000", 33, 0, Text::Align::Left, 2},
      {"Credits 1,000", 32, 100, Text::Align::Left, 3},
      {"Credits 1,000", 32, 0, Text::Align::Right, 4},
      {"Credits 1,001", 32, 0, Text::Align::Left, 5},
      {"", 32, 0, Text::Align::Left, 5},
      {"Credits 1,000", 32, 0, Text::Align::Left, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TextCache::Entry* e = cache.Get(c.text, c.size, c.wrap, c.align);
    EXPECT_EQ(e == nullptr, std::string(c.text).empty());
    if (e) {
      EXPECT_GT(e->width, 0);
    }
    EXPECT_EQ(cache.rasterizations(), c.rasterizations);
  }
  // Wrapped at 100 pixels, the string takes two lines.
  EXPECT_GT(cache.Get("Credits 1,000", 32, 100, Text::Align::Left)->height,
            cache.Get("Credits 1,000", 32, 0, Text::Align::Left)->height);
}

TEST_F(TextCacheTest, UnusedStringsAreDroppedAndUsedOnesKept) {
  TextCache cache(renderer);
  cache.Get("kept", 20, 0, Text::Align::Center);
  cache.Get("dropped", 20, 0, Text::Align::Center);
  // 400 frames outlast the 300 given to EndFrame, so the string requested only before the loop
  // goes, while the one requested in each frame stays.
  for (int frame = 0; frame < 400; ++frame) {
    cache.Get("kept", 20, 0, Text::Align::Center);
    cache.EndFrame(300);
  }
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(cache.rasterizations(), 2);
  // Asking again raises the total from 2 to 3, which shows the entry was really gone.
  cache.Get("dropped", 20, 0, Text::Align::Center);
  EXPECT_EQ(cache.rasterizations(), 3);
}

TEST_F(TextCacheTest, AMissingFontDrawsNoTextAndSaysSoOnce) {
  // Capturing starts before the cache exists, so a warning from its constructor would count too.
  plat::LogCapture log;
  TextCache cache(renderer, "/nonexistent/font.ttf");
  EXPECT_EQ(cache.Get("a", 20, 0, Text::Align::Left), nullptr);
  EXPECT_EQ(cache.Get("b", 24, 0, Text::Align::Left), nullptr);
  EXPECT_EQ(log.count(LogLevel::Warning, "cannot open the font /nonexistent/font.ttf"), 1);
}

}  // namespace
}  // namespace plat::sdl
