// Development aids: the WELL512a generator against published outputs, the cipher's round trip and
// its refusals, and the frame-rate badge at three frame rates.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/debug/CipherExample.h"
#include "core/debug/Fps.h"
#include "core/debug/TestScene.h"
#include "core/debug/Well512.h"
#include "plat/core.h"
#include "plat/ui.h"
#include "scene_fixture.h"

namespace {

// Published reference outputs of WELL512a: from a state of sixteen 0xFFFFFFFF words, the outputs
// after the first million; and from a given state, the eleventh output.
TEST(Well512, MatchesThePublishedReferenceOutputs) {
  // The generator's state and index are static and shared by every test in the program, so both
  // are set here before any draw; a leftover index would start the sequence at another word.
  Well512::state.fill(0xFFFFFFFFu);
  Well512::index = 0;
  for (int i = 0; i < 1'000'000; ++i) Well512::Next();
  for (uint32_t expected : {0x482c89fbu, 0x496ffe2cu, 0x743dc88eu, 0x6a334ca7u}) EXPECT_EQ(Well512::Next(), expected);

  // The state is given as signed numbers and stored by conversion modulo 2^32: -59172568 becomes
  // 4294967296 - 59172568 = 4235794728, the same 32 bits.
  const int32_t given[16] = {123456789,  -59172568,  -423908753, -928090592,  68836822,    1269219612,
                             -77824293,  1060662926, -480941754, -1907295641, -1075035823, 292129001,
                             -146556871, 1240875097, -120842159, 551407414};
  for (int i = 0; i < 16; ++i) Well512::state[static_cast<size_t>(i)] = static_cast<uint32_t>(given[i]);
  Well512::index = 0;
  // Ten outputs are thrown away so that the next call yields the eleventh, the one being compared.
  for (int i = 0; i < 10; ++i) Well512::Next();
  EXPECT_EQ(Well512::Next(), 108509171u);
}

TEST(Well512, RangesStayInsideTheirBounds) {
  Well512::Seed();
  for (int i = 0; i < 10'000; ++i) {
    EXPECT_LT(Well512::Next(0, 200), 200u);
    const uint32_t v = Well512::Next(-5, 5);  // the result is unsigned: -5 comes back as 2^32 - 5
    // The lower bound is included and the upper one is not: -5 to -1 come back as 0xFFFFFFFB to
    // 0xFFFFFFFF, and 0 to 4 as themselves, so a 5 would fail.
    EXPECT_TRUE(v >= 0xFFFFFFFBu || v < 5u) << v;
    EXPECT_LT(Well512::Next(7u), 7u);
  }
  EXPECT_EQ(Well512::Next(0u), 0u) << "an empty range divides by nothing";
  // Equal signed bounds give the lower bound back, here 3, rather than 0.
  EXPECT_EQ(Well512::Next(3, 3), 3u);
}

TEST(Cipher, RoundTripsUnderAFreshKeyAndRefusesBadArguments) {
  const auto key = CipherExample::RandomBytes(CipherExample::kKeySize);
  const auto iv = CipherExample::RandomBytes(CipherExample::kIvSize);
  EXPECT_NE(key, CipherExample::RandomBytes(CipherExample::kKeySize));
  // The lengths 1, 16 and 29 sit on either side of a 16-byte block and exactly on it. The
  // 16-character text must still grow, so it seals to at least 32 bytes.
  for (const std::string text : {"x", "exactly sixteen!", "Here is some data to encrypt!"}) {
    const auto sealed = CipherExample::EncryptStringToBytes(text, key, iv);
    EXPECT_EQ(sealed.size() % 16, 0u);
    EXPECT_GT(sealed.size(), text.size()) << "padding always adds";
    EXPECT_EQ(CipherExample::DecryptStringFromBytes(sealed, key, iv), text);
  }
  // One refused call; names is the text its exception message must begin with, which ties the
  // refusal to the right argument.
  struct Case {
    const char* name;
    std::string plain;
    CipherExample::Bytes key, iv;
    const char* names;
  };
  const Case cases[] = {
      {"no text", "", key, iv, "plainText"},
      {"no key", "a", {}, iv, "Key"},
      {"no IV", "a", key, {}, "IV"},
      {"short key", "a", CipherExample::Bytes(16, 1), iv, "Key"},
  };
  for (const Case& c : cases) {
    try {
      CipherExample::EncryptStringToBytes(c.plain, c.key, c.iv);
      // Reached only when nothing was thrown. An exception of another type is not caught below and
      // fails the test as well.
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const std::invalid_argument& e) {
      // rfind with position 0 can match only at the start, so this is a prefix test: 0 means the
      // message begins with the argument's name.
      EXPECT_EQ(std::string(e.what()).rfind(c.names, 0), 0u) << c.name << ": " << e.what();
    }
  }
  EXPECT_THROW(CipherExample::DecryptStringFromBytes({}, key, iv), std::invalid_argument);
  // Fifteen bytes are not a whole number of 16-byte blocks, so they are refused, as is the empty
  // input above.
  EXPECT_THROW(CipherExample::DecryptStringFromBytes(CipherExample::Bytes(15, 0), key, iv), std::invalid_argument);
  const auto sealed = CipherExample::EncryptStringToBytes("secret", key, iv);
  auto otherKey = key;
  // Flipping all eight bits of one byte makes the key differ whatever random value it held.
  otherKey[0] ^= 0xFF;
  // A wrong key almost always leaves broken padding; when it does not, the text is not the secret.
  try {
    EXPECT_NE(CipherExample::DecryptStringFromBytes(sealed, otherKey, iv), "secret");
  } catch (const std::invalid_argument&) {
  }
}

using plat::GameObject;

class DebugSceneTest : public plat::testing::SceneFixture {};

TEST_F(DebugSceneTest, CipherExampleLogsTheSentenceBeforeAndAfter) {
  create("cipher")->AddComponent<CipherExample>();
  step();
  EXPECT_TRUE(log.contains("Original:   Here is some data to encrypt!"));
  EXPECT_TRUE(log.contains("Round Trip: Here is some data to encrypt!"));
  EXPECT_FALSE(log.contains("Error: "));
}

TEST_F(DebugSceneTest, FpsShowsTheRateInItsColour) {
  struct Case {
    float frame;
    const char* shown;
    plat::Color colour;
  };
  // The colour does not follow the rate in one direction: white at 64, red at 20 and yellow at 5
  // frames per second.
  const Case cases[] = {{1.0f / 64, "64.0 FPS\n", plat::Color::white()},
                        {1.0f / 20, "20.0 FPS\n", plat::Color(1, 0, 0, 1)},
                        {1.0f / 5, "5.0 FPS\n", plat::Color(1, 1, 0, 1)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    plat::EngineConfig cfg = DefaultConfig();
    cfg.fixedDelta = c.frame;
    // The frame length belongs to the engine's configuration, so each case needs a new engine, and
    // the badge has to be built after the restart.
    restart(std::move(cfg));
    GameObject* badge = create("fps");
    badge->AddComponent<plat::Image>();
    plat::Text* text = create("Text", badge)->AddComponent<plat::Text>();
    badge->AddComponent<Fps>();
    // The first period's figure is shown at the end of the second.
    step(static_cast<int>(2.0f / c.frame));
    // Only the beginning of the text is compared; whatever follows the first line break is left
    // open.
    EXPECT_EQ(text->text.rfind(c.shown, 0), 0u) << text->text;
    EXPECT_EQ(text->color, c.colour);
  }
}

TEST_F(DebugSceneTest, TouchFieldDrawsFromTheGenerator) {
  Well512::state.fill(1);
  Well512::index = 0;
  create("field")->AddComponent<TestTouchField>();
  step();
  // The state was filled with ones, so one changed word is enough to show that the field drew from
  // this generator.
  EXPECT_NE(Well512::state, (std::array<uint32_t, 16>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
}

}  // namespace
