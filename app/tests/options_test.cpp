/*
 * Checks that command line arguments become the right options or an error, and that the usage text
 * keeps up with what the program accepts. A parse gives either options or an error text, so a
 * table first sorts argument lists into accepted and refused, and two accepted lists are then
 * parsed again for their values. The help tests search the usage text for substrings, taking the
 * script commands from the script module's own list.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "options.h"
#include "plat/script.h"

TEST(Options, ParsesFlagsAndRejectsBadValues) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    // Must appear in the error of a refused row; accepted rows leave it empty and it is not looked
    // at.
    std::string errorPart;
  };
  // "12abc" starts with a valid number, so the whole value has to be read; 4294967296 is 2^32, one
  // more than 32 unsigned bits hold.
  const Case cases[] = {
      {{}, true, ""},
      {{"--headless", "--frames", "30", "--seed", "7", "--data-dir", "/tmp/x"}, true, ""},
      {{"--frames"}, false, "--frames"},
      {{"--frames", "-3"}, false, "--frames"},
      {{"--frames", "12abc"}, false, "--frames"},
      {{"--seed", "4294967296"}, false, "--seed"},
      {{"--data-dir", ""}, false, "--data-dir"},
      {{"--bogus"}, false, "--bogus"},
      {{"--window", "1920x1080", "--sim-time", "--script", "a.play", "--shots", "out"}, true, ""},
      {{"--window", "1280"}, false, "--window"},
      {{"--window", "12x720"}, false, "--window"},
      {{"--window", "1280x99999"}, false, "--window"},
      {{"--window", "x720"}, false, "--window"},
      {{"--window"}, false, "--window"},
      {{"--script"}, false, "--script"},
      {{"--shots", ""}, false, "--shots"},
  };
  for (const Case& c : cases) {
    ParsedOptions p = ParseOptions(c.args);
    EXPECT_EQ(p.options.has_value(), c.ok) << p.error;
    if (!c.ok) {
      EXPECT_NE(p.error.find(c.errorPart), std::string::npos) << p.error;
    }
  }
  Options o = *ParseOptions({"--headless", "--frames", "30", "--seed", "7", "--data-dir", "/tmp/x"}).options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 30);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.dataDir, "/tmp/x");
  // No --window was given, so this is the default width.
  EXPECT_EQ(o.windowWidth, 1280);
  EXPECT_FALSE(o.simTime);
  EXPECT_FALSE(o.developer) << "the developer setting is off unless asked for";
  Options w = *ParseOptions({"--window", "1920x1080", "--sim-time", "--script", "a.play", "--shots", "out"}).options;
  EXPECT_EQ(w.windowWidth, 1920);
  EXPECT_EQ(w.windowHeight, 1080);
  EXPECT_TRUE(w.simTime);
  EXPECT_EQ(w.script, "a.play");
  EXPECT_EQ(w.shotsDir, "out");
  EXPECT_TRUE(ParseOptions({"--headless", "--developer"}).options->developer);
}

TEST(Options, HelpNamesEveryScriptCommand) {
  const std::string help = UsageText();
  // The leading space makes the name start a word, so "wait" is not found inside "await".
  for (const std::string_view command : plat::script::CommandNames())
    EXPECT_NE(help.find(fmt::format(" {}", command)), std::string::npos) << command;
  EXPECT_NE(help.find("drag,"), std::string::npos) << help;
}

TEST(Options, HelpNamesTheDeveloperSetting) {
  const std::string help = UsageText();
  for (const char* part : {"--developer", "RESET", "player level N", "allow-error"})
    EXPECT_NE(help.find(part), std::string::npos) << part;
}
