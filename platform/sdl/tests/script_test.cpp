// Play scripts: what parses (and what is refused, with its line), and what running one does to a
// small screen: clicks through the event system, blocked clicks, expectations, the back key,
// holds and waits in frames, the host's seed/clock/shot, and the SDK dialogs.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fmt/format.h>

#include "game_driver.h"
#include "plat/builder.h"
#include "plat/device.h"
#include "plat/log.h"
#include "plat/script.h"
#include "plat/sdk.h"
#include "plat/time.h"
#include "plat/ui.h"
#include "plat/ui_builder.h"
#include "temp_dir.h"
#include "test_screen.h"

namespace plat {
namespace {

using script::Op;

// Runs one line at a time through the parser and compares each field of the command, including
// those the line does not set. A command that leaves a field alone must therefore still give the
// expected default: no path, no text, zero seconds, a count of 0 and active as true. The exception
// is "back", whose count is 1 when none is written.
TEST(ScriptParse, GoodLinesGiveTheirCommands) {
  struct Case {
    const char* line;
    Op op;
    const char* path;
    const char* text;
    float seconds;
    int count;
    bool active;
  };
  // The rows also pin the lexing. Leading blanks and a trailing "# held" are dropped, quotes keep
  // the space in "My Button", and the carriage return of "back 3\r" does not spoil the number.
  // Inside quotes, backslash-quote gives a quote and a double backslash gives one backslash. An
  // empty quoted text is a valid argument for expect-text, though not for a path.
  const std::vector<Case> cases = {
      {"click Canvas/btn_spin", Op::Click, "Canvas/btn_spin", "", 0, 0, true},
      {"  hold \"Canvas/My Button\" 1.5   # held", Op::Hold, "Canvas/My Button", "", 1.5f, 0, true},
      {"wait 0.25", Op::Wait, "", "", 0.25f, 0, true},
      {"frames 10", Op::Frames, "", "", 0, 10, true},
      {"expect-text Canvas/Spins \"Spins: 1\"", Op::ExpectText, "Canvas/Spins", "Spins: 1", 0, 0, true},
      {R"(expect-text **/Say "a \"quoted\" \\ word")", Op::ExpectText, "**/Say", R"(a "quoted" \ word)", 0, 0, true},
      {"expect-text Canvas/Empty \"\"", Op::ExpectText, "Canvas/Empty", "", 0, 0, true},
      {"expect-active Canvas/Popup false", Op::ExpectActive, "Canvas/Popup", "", 0, 0, false},
      {"expect-active Canvas/Popup", Op::ExpectActive, "Canvas/Popup", "", 0, 0, true},
      {"back", Op::Back, "", "", 0, 1, true},
      {"back 3\r", Op::Back, "", "", 0, 3, true},
      {"shot lobby-01.v2", Op::Shot, "", "lobby-01.v2", 0, 0, true},
      {"allow-error \"no popup template 'Prefab/X'\"", Op::AllowError, "", "no popup template 'Prefab/X'", 0, 0, true},
      {"player level 26", Op::PlayerLevel, "", "", 0, 26, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const script::ParseResult r = script::Parse(c.line, "t.play");
    // The script is an optional, so it has to be checked before it is dereferenced below. ASSERT
    // leaves the whole test, not just this row, so the rows after a failing one are not tried.
    ASSERT_TRUE(r.script) << (r.errors.empty() ? "" : r.errors.front());
    ASSERT_EQ(r.script->commands.size(), 1u);
    const script::Command& cmd = r.script->commands.front();
    EXPECT_EQ(cmd.op, c.op);
    EXPECT_EQ(cmd.line, 1);
    EXPECT_EQ(cmd.path, c.path);
    EXPECT_EQ(cmd.text, c.text);
    EXPECT_FLOAT_EQ(cmd.seconds, c.seconds);
    EXPECT_EQ(cmd.count, c.count);
    EXPECT_EQ(cmd.active, c.active);
  }
  // 4294967295 is the largest 32-bit value and must come through whole; one more is refused in the
  // bad-lines test below. The second command also shows that lines are numbered from 1.
  const script::ParseResult seeded = script::Parse("seed 4294967295\nclock 2025-03-01T12:30:00Z", "t.play");
  ASSERT_TRUE(seeded.script);
  EXPECT_EQ(seeded.script->commands[0].seed, 4294967295u);
  EXPECT_EQ(seeded.script->commands[1].time.ToIso(), "2025-03-01T12:30:00Z");
  EXPECT_EQ(seeded.script->commands[1].line, 2);
  // Chips are 64-bit: this is 2^64 - 1, which would be lost if the number passed through a 32-bit
  // integer or a double on its way.
  const script::ParseResult chips = script::Parse("player chips 18446744073709551615", "t.play");
  ASSERT_TRUE(chips.script);
  EXPECT_EQ(chips.script->commands[0].op, Op::PlayerChips);
  EXPECT_EQ(chips.script->commands[0].chips, 18446744073709551615u);

  // Four lines in one script, so m[0] to m[3] below follow the order they are written in. The
  // first drag leaves out its seconds and the second gives 1.5, which covers both forms; the two
  // shots do the same for blank-ok.
  const script::ParseResult moves = script::Parse(
      "drag Canvas/Row -600 20.5\ndrag **/tile 0 -40 1.5\n"
      "shot empty blank-ok\nshot lobby",
      "t.play");
  ASSERT_TRUE(moves.script) << (moves.errors.empty() ? "" : moves.errors[0]);
  const std::vector<script::Command>& m = moves.script->commands;
  EXPECT_EQ(m[0].op, Op::Drag);
  EXPECT_EQ(m[0].path, "Canvas/Row");
  EXPECT_FLOAT_EQ(m[0].dx, -600);
  EXPECT_FLOAT_EQ(m[0].dy, 20.5f);
  EXPECT_FLOAT_EQ(m[0].seconds, 0.25f) << "the default length of a drag";
  EXPECT_FLOAT_EQ(m[1].dy, -40);
  EXPECT_FLOAT_EQ(m[1].seconds, 1.5f);
  EXPECT_TRUE(m[2].blankOk);
  EXPECT_EQ(m[2].text, "empty");
  EXPECT_FALSE(m[3].blankOk);

  // The word "landscape" stands for LandscapeLeft in particular, so a script cannot ask for the
  // other landscape side with it.
  const script::ParseResult turns = script::Parse("turn portrait\nturn landscape", "t.play");
  ASSERT_TRUE(turns.script) << (turns.errors.empty() ? "" : turns.errors[0]);
  EXPECT_EQ(turns.script->commands[0].op, Op::Turn);
  EXPECT_EQ(turns.script->commands[0].orientation, DeviceOrientation::Portrait);
  EXPECT_EQ(turns.script->commands[1].orientation, DeviceOrientation::LandscapeLeft);
}

TEST(ScriptParse, AByteOrderMarkIsSkippedAndAScriptWithoutCommandsIsRefused) {
  // The first three bytes are the UTF-8 byte order mark. Left in place they would become part of
  // the first word, and "seed" would be an unknown command. A \x escape in C++ takes in all hex
  // digits that follow it, so the text right after \xBF must not start with 0-9 or a-f; 's' here
  // and '#' below do not.
  const script::ParseResult bom = script::Parse("\xEF\xBB\xBFseed 7\nframes 2\n", "bom.play");
  ASSERT_TRUE(bom.script) << (bom.errors.empty() ? "" : bom.errors[0]);
  ASSERT_EQ(bom.script->commands.size(), 2u);
  EXPECT_EQ(bom.script->commands[0].op, Op::Seed);

  testing::TempDir dir("tidecrown-scripts");
  dir.write("empty.play", "");
  dir.write("notes.play", "\xEF\xBB\xBF# only a comment\n\n   \n");
  dir.write("folder/inside.play", "frames 1\n");
  struct Case {
    std::filesystem::path file;
    const char* error;
  };
  // The table holds only paths, so the files need to exist by the time the loop runs, not here:
  // fifo.play and huge.play are made below. missing.play is deliberately never written.
  const std::vector<Case> cases = {
      {dir.path() / "empty.play", "holds no command"},
      {dir.path() / "notes.play", "holds no command"},
      {dir.path() / "folder", "is a folder, not a script"},
      {dir.path() / "missing.play", "cannot read the script"},
      {dir.path() / "fifo.play", "is not a regular file"},
      {"/dev/zero", "is not a regular file"},
      {dir.path() / "huge.play", "over the 1048576 a script may hold"},
  };
  // Found before reading: a FIFO with no writer would wait for ever, /dev/zero never ends.
  ASSERT_EQ(::mkfifo((dir.path() / "fifo.play").c_str(), 0600), 0);
  // "frames 1\n" is 9 bytes, so huge.play is 9 bytes over the cap, while at_cap.play with its
  // 1048576 - 9 filler bytes lands on it exactly. The filler is one long comment, which leaves a
  // single command in the file, so only the size can decide.
  dir.write("huge.play", "frames 1\n" + std::string(script::kMaxScriptBytes, '#'));
  dir.write("at_cap.play", "frames 1\n" + std::string(script::kMaxScriptBytes - 9, '#'));
  EXPECT_TRUE(script::ParseFile(dir.path() / "at_cap.play").script) << "a script of the cap itself is read";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    const script::ParseResult r = script::ParseFile(c.file);
    EXPECT_FALSE(r.script);
    ASSERT_EQ(r.errors.size(), 1u);
    // rfind with position 0 matches at the start only, which makes it a starts-with test. These
    // errors concern the file as a whole, so the path is followed by ": " at once, with no line
    // number between.
    EXPECT_EQ(r.errors[0].rfind(c.file.string() + ": ", 0), 0u) << r.errors[0];
    EXPECT_NE(r.errors[0].find(c.error), std::string::npos) << r.errors[0];
  }
  EXPECT_TRUE(script::ParseFile(dir.path() / "folder/inside.play").script);
}

TEST(ScriptParse, BadLinesAreRefusedWithTheirLineAndReason) {
  struct Case {
    const char* line;
    const char* error;
  };
  // Several rows sit just past a limit: seed 4294967296 is one over 32 bits, chips
  // 18446744073709551616 one over 64 bits, and "back 0" and "player level 0" are one below the
  // smallest value allowed. Others make sure that a number is read to its end: "frames 1.5" must
  // not pass as 1.
  const std::vector<Case> cases = {
      {"clik Canvas/btn", "unknown command 'clik'"},
      {"click", "click takes 1 argument"},
      {"click a b", "click takes 1 argument"},
      {"click \"\"", "needs a non-empty path"},
      {"hold Canvas/btn", "hold takes 2 arguments"},
      {"wait -1", "'-1' is not a number of seconds"},
      {"wait soon", "'soon' is not a number of seconds"},
      {"wait nan", "'nan' is not a number of seconds"},
      {"wait 1e9", "'1e9' is not a number of seconds"},
      {"frames 1.5", "'1.5' is not a count of frames"},
      {"frames -2", "'-2' is not a count of frames"},
      {"back 0", "'0' is not a count of frames"},
      {"expect-active Canvas/Popup maybe", "'maybe' is neither true nor false"},
      {"expect-text Canvas/Spins", "expect-text takes 2 arguments"},
      {"seed -1", "'-1' is not a whole number"},
      {"seed 4294967296", "'4294967296' is not a whole number"},
      {"clock 2025-13-01T00:00:00Z", "is not a UTC time"},
      {"clock tomorrow", "is not a UTC time"},
      {"shot ../outside", "'../outside' is not a valid name"},
      {"shot .hidden", "'.hidden' is not a valid name"},
      {"shot a/b", "'a/b' is not a valid name"},
      {"shot a maybe", "'maybe' is not blank-ok"},
      {"drag Canvas/Row 10", "drag takes 3 to 4 arguments"},
      {"drag Canvas/Row left 0", "'left' is not a distance in pixels (DX)"},
      {"drag Canvas/Row 0 1e9", "'1e9' is not a distance in pixels (DY)"},
      {"drag Canvas/Row 10 0 -1", "'-1' is not a number of seconds"},
      {"drag \"\" 10 0", "needs a non-empty path"},
      {"expect-text Canvas/Spins \"open", "unterminated quote"},
      {"expect-text Canvas/Spins \"a\"b", "text right after a closing quote"},
      {"allow-error", "allow-error takes 1 argument"},
      {"allow-error \"\"", "allow-error needs a non-empty text"},
      {"player level", "player takes 2 arguments"},
      {"player gold 5", "'gold' is neither level nor chips"},
      {"player level 0", "'0' is not a level"},
      {"player level 2.5", "'2.5' is not a level"},
      {"player chips -1", "'-1' is not a number of chips"},
      {"player chips 18446744073709551616", "is not a number of chips"},
      {"turn", "turn takes 1 argument"},
      {"turn sideways", "'sideways' is neither portrait nor landscape"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The bad line is always the fourth, after a good command, an empty line and a comment. The
    // prefix "bad.play:4: " thus proves that lines without a command are counted too, so that the
    // number matches what an editor shows.
    const std::string text = std::string("frames 1\n\n# note\n") + c.line + "\n";
    const script::ParseResult r = script::Parse(text, "bad.play");
    // One bad line is enough to withhold the whole script, although "frames 1" above it parsed: a
    // script is never run in part because of a typing error.
    EXPECT_FALSE(r.script);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0].rfind("bad.play:4: ", 0), 0u) << r.errors[0];
    EXPECT_NE(r.errors[0].find(c.error), std::string::npos) << r.errors[0];
  }
  const script::ParseResult several = script::Parse("frames 1\nclik\nframes 2\nwait x", "f.play");
  ASSERT_EQ(several.errors.size(), 2u);
  EXPECT_EQ(several.errors[0].rfind("f.play:2: ", 0), 0u);
  EXPECT_EQ(several.errors[1].rfind("f.play:4: ", 0), 0u);
  EXPECT_FALSE(script::ParseFile("/nonexistent/dir/x.play").errors.empty());
}

// Runs scripts on the test screen headless, one frame per step.
class DriverHost : public script::Host {
 public:
  // Only a reference is kept, so the driver must outlive the host. The tests declare the driver
  // first for that reason.
  explicit DriverHost(testing::GameDriver& d) : d_(d) {}
  Engine& engine() override { return d_.engine(); }
  // Hands back how long the frame lasted in unscaled time, so a game that slows or stops its time
  // scale does not change the answer. The headless driver steps 60 frames to the second, as the
  // "wait 1" check below shows.
  float StepFrame() override {
    d_.frames(1);
    return Time::unscaledDeltaTime();
  }
  // The seed is noted but not passed to the game's random source. Tests with this host can
  // therefore check that seed lines arrive, and in which order, but not what a seed does to the
  // reels.
  bool Reseed(uint32_t seed, std::string&) override {
    seeds.push_back(seed);
    return true;
  }
  // Unlike the seed, this reaches the driver's own clock, so the game's Clock::Now() shows the new
  // time.
  bool SetClock(DateTimeUtc now, std::string&) override {
    d_.clock().Set(now);
    return true;
  }
  // No picture is drawn. The name "broken" plays a host that cannot save: it returns before the
  // name is recorded and leaves the result untouched. Any other name is recorded and reports a
  // copy of nextShot, which stays in force until a test replaces it.
  bool Shot(const std::string& name, script::ShotResult& result, std::string& error) override {
    if (name == "broken") {
      error = "the disk is full";
      return false;
    }
    shots.push_back(name);
    result = nextShot;
    return true;
  }
  script::ShotResult nextShot;  // what the next shots report of their picture
  std::vector<uint32_t> seeds;
  std::vector<std::string> shots;

 private:
  testing::GameDriver& d_;
};

// The messages of a run start with "s.play:" because of the name given to the parser here. The
// function returns a value, which rules out ASSERT, so a text that does not parse is marked with
// EXPECT and a default Outcome is returned without running anything.
script::Outcome RunText(testing::GameDriver&, DriverHost& host, const std::string& text) {
  const script::ParseResult p = script::Parse(text, "s.play");
  EXPECT_TRUE(p.script) << (p.errors.empty() ? "" : p.errors[0]);
  if (!p.script) return {};
  return script::Run(*p.script, host);
}

TEST(ScriptRun, ScriptsPlayTheScreenAndStopAtTheFirstFailure) {
  struct Case {
    const char* name;
    const char* script;
    bool ok;
    int failedLine;
    const char* message;
    const char* spinsAfter;
  };
  const std::vector<Case> cases = {
      {"two spins", "click Canvas/btn_spin\nclick **/btn_spin\nexpect-text Canvas/Spins \"Spins: 2\"", true, 0, "",
       "Spins: 2"},
      {"the popup's backdrop takes the click",
       "click Canvas/btn_info\nexpect-active Canvas/Popup\nclick Canvas/btn_spin\nclick Canvas/btn_spin", false, 3,
       "s.play:3: the press at (1160, 290) hit 'Canvas/Popup/Panel' instead", "Spins: 0"},
      {"back closes the popup",
       "click Canvas/btn_info\nback 2\nexpect-active Canvas/Popup false\nclick Canvas/btn_spin\n"
       "expect-text Canvas/Spins \"Spins: 1\"",
       true, 0, "", "Spins: 1"},
      {"a held button clicks on release", "hold Canvas/btn_spin 0.5\nexpect-text Canvas/Spins \"Spins: 1\"", true, 0,
       "", "Spins: 1"},
      {"a wrong text", "expect-text Canvas/Spins \"Spins: 9\"\nclick Canvas/btn_spin", false, 1,
       "s.play:1: 'Canvas/Spins' shows \"Spins: 0\", expected \"Spins: 9\"", "Spins: 0"},
      {"a missing object", "click Canvas/Nope", false, 1, "no object at 'Canvas/Nope'", "Spins: 0"},
      {"an inactive button", "click Canvas/Popup/Panel/btn_close", false, 1,
       "'Canvas/Popup/Panel/btn_close' is not active", "Spins: 0"},
      {"inactive where active is expected", "expect-active **/btn_close", false, 1, "'**/btn_close' is not active",
       "Spins: 0"},
      {"no text to read", "expect-text \"Main Camera\" x", false, 1, "'Main Camera' shows no text", "Spins: 0"},
      {"no dialog to answer", "click SdkLogin/LogIn", false, 1, "no SDK dialog is open for 'SdkLogin/LogIn'",
       "Spins: 0"},
      {"the host refuses a shot", "shot broken", false, 1, "shot broken: the disk is full", "Spins: 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new driver for each row starts the spin count at 0 and the popup closed. With a shared one
    // the expected counts would depend on the order of the rows.
    testing::GameDriver d(&sdltest::RegisterTestScreen);
    d.frames(1);
    DriverHost host(d);
    const script::Outcome out = RunText(d, host, c.script);
    EXPECT_EQ(out.ok, c.ok) << out.message;
    EXPECT_EQ(out.failedLine, c.failedLine);
    // Passing rows give an empty message. Searching for an empty text succeeds at position 0, so
    // this line checks nothing for them.
    EXPECT_NE(out.message.find(c.message), std::string::npos) << out.message;
    EXPECT_EQ(d.text("Canvas/Spins"), c.spinsAfter);
  }
}

// Repeated "**" collapse and every level is walked once: twenty of them over a chain of thirty
// objects of one name cost what one does (walked as often as written, they never finish).
TEST(ScriptPaths, ManyWildcardLevelsCostWhatOneDoes) {
  testing::GameDriver d(&sdltest::RegisterTestScreen);
  d.frames(1);
  GameObject* root = GameObject::Create("Deep");
  GameObject* parent = root;
  // Builds Deep/a/a/.../leaf with thirty objects named "a", each the child of the one before.
  // Equal names at each level are what lets a pattern match in many ways.
  for (int i = 0; i < 30; ++i) parent = GameObject::Create("a", parent);
  GameObject* leaf = GameObject::Create("leaf", parent);
  std::string many = "Deep";
  for (int i = 0; i < 20; ++i) many += "/**";
  EXPECT_EQ(script::FindPath(many + "/leaf"), leaf);
  std::string mixed = "**";
  // The pattern names twenty "a" levels out of the thirty, which can be chosen in 30,045,015 ways,
  // all leading to the same leaf. It also needs "**" to stand for no level at all: if each of the
  // nineteen between two names took at least one object, 39 would be needed.
  for (int i = 0; i < 20; ++i) mixed += "/a/**";
  EXPECT_EQ(script::FindPath(mixed + "/leaf"), leaf);
  EXPECT_EQ(script::FindPath("**/**/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/leaf"), leaf);
  EXPECT_EQ(script::FindPath(many), nullptr) << "a trailing ** names nothing";
  EXPECT_EQ(script::FindPath("**/btn_spin"), script::FindPath("Canvas/btn_spin")) << "one ** as before";
}

TEST(ScriptRun, WaitsAndHoldsTakeTheirFramesAndTheHostDoesTheRest) {
  testing::GameDriver d(&sdltest::RegisterTestScreen);
  d.frames(1);
  DriverHost host(d);
  int before = Time::frameCount();
  // One second at 60 frames to the second. The difference of frame counts is used because the
  // driver has already run a frame before the script.
  ASSERT_TRUE(RunText(d, host, "wait 1").ok);
  EXPECT_EQ(Time::frameCount() - before, 60);
  before = Time::frameCount();
  ASSERT_TRUE(RunText(d, host, "hold Canvas/btn_spin 0.5\nframes 3\nback 4").ok);
  // 40 frames in all. The hold takes one for the press, 30 for half a second and one for the
  // release; "frames 3" takes three; "back 4" takes its four and one more.
  EXPECT_EQ(Time::frameCount() - before, 1 + 30 + 1 + 3 + 4 + 1);

  const script::Outcome out = RunText(d, host, "seed 5\nclock 2025-06-01T08:00:00Z\nshot first\nseed 6");
  EXPECT_TRUE(out.ok);
  EXPECT_EQ(out.commandsRun, 4);
  // Both seeds arrive in the order written, with the clock and the shot handled between them, so
  // the host is called line by line and not once per kind of command.
  EXPECT_EQ(host.seeds, (std::vector<uint32_t>{5, 6}));
  EXPECT_EQ(host.shots, std::vector<std::string>{"first"});
  EXPECT_EQ(Clock::Now().ToIso(), "2025-06-01T08:00:00Z");

  // A turn reaches the game with the next frame, as the window's O key does.
  before = Time::frameCount();
  ASSERT_TRUE(RunText(d, host, "turn portrait").ok);
  EXPECT_EQ(Time::frameCount() - before, 1);
  EXPECT_EQ(Input::deviceOrientation(), DeviceOrientation::Portrait);
  ASSERT_TRUE(RunText(d, host, "turn landscape").ok);
  EXPECT_EQ(Input::deviceOrientation(), DeviceOrientation::LandscapeLeft);
}

TEST(ScriptRun, TheSdkDialogsAnswerToTheirPaths) {
  testing::GameDriver d(&sdltest::RegisterTestScreen);
  d.frames(1);
  DriverHost host(d);
  struct Case {
    const char* answer;
    bool cancelled;
  };
  // Both answers run on the same driver, and Cancel has to come first: it expects nobody to be
  // logged in afterwards, and the LogIn round leaves a session behind.
  for (const Case& c : {Case{"SdkLogin/Cancel", true}, Case{"SdkLogin/LogIn", false}}) {
    SCOPED_TRACE(c.answer);
    // The optional tells "not answered yet" from an answer. The callback writes to it by
    // reference, so it must live until the frames after the click have run.
    std::optional<LoginResult> result;
    Sdks::social().Init([] {}, [](bool) {});
    d.frames(2);
    Sdks::social().LogInWithReadPermissions({"public_profile", "email"}, [&](const LoginResult& r) { result = r; });
    d.frames(1);
    ASSERT_TRUE(RunText(d, host, std::string("click ") + c.answer + "\nframes 2").ok);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->cancelled, c.cancelled);
    EXPECT_EQ(Sdks::social().IsLoggedIn(), !c.cancelled);
  }

  std::optional<ShowResult> shown;
  Sdks::ads().Initialize("test-game", true);
  d.frames(1);
  Sdks::ads().Show("rewardedVideo", [&](ShowResult r) { shown = r; });
  d.frames(1);
  ASSERT_TRUE(RunText(d, host, "click SdkAdvert/Skip\nframes 2").ok);
  ASSERT_TRUE(shown);
  EXPECT_EQ(*shown, ShowResult::Skipped);
  // The first Skip closed the advert, so the same path now finds no dialog. Dialog paths work only
  // while their dialog is open.
  const script::Outcome again = RunText(d, host, "click SdkAdvert/Skip");
  EXPECT_FALSE(again.ok);
  EXPECT_NE(again.message.find("no SDK dialog is open"), std::string::npos);
}

TEST(ScriptRun, WhileAnSdkDialogCoversTheGameAPressFailsWithTheReasonAndReachesNothing) {
  testing::GameDriver d(&sdltest::RegisterTestScreen);
  d.frames(1);
  DriverHost host(d);
  Sdks::ads().Initialize("test-game", true);
  d.frames(1);
  Sdks::ads().Show("rewardedVideo", [](ShowResult) {});
  d.frames(1);
  // Without this check the failures below could have another cause. The advert must be the open
  // dialog before the three kinds of press are tried against it.
  ASSERT_EQ(script::OpenSdkDialog(), script::SdkPaths::kAdvertDialog);
  for (const char* press : {"click Canvas/btn_spin", "hold Canvas/btn_spin 0.5", "drag Canvas/btn_spin 0 50"}) {
    SCOPED_TRACE(press);
    const script::Outcome out = RunText(d, host, press);
    EXPECT_FALSE(out.ok);
    EXPECT_NE(out.message.find("'Canvas/btn_spin' cannot be pressed: an advert covers the game"), std::string::npos)
        << out.message;
  }
  // The test driver is held back the same way.
  const testing::ClickResult driven = d.click("Canvas/btn_spin");
  EXPECT_FALSE(driven.invoked);
  EXPECT_EQ(driven.hitPath, "SdkAdvert");
  EXPECT_EQ(d.text("Canvas/Spins"), "Spins: 0");

  // Once the advert is over, the same click plays.
  ASSERT_TRUE(RunText(d, host, "wait 3.5\nclick Canvas/btn_spin\nexpect-text Canvas/Spins \"Spins: 1\"").ok);

  Sdks::social().Init([] {}, [](bool) {});
  d.frames(2);
  Sdks::social().LogInWithReadPermissions({"public_profile"}, [](const LoginResult&) {});
  d.frames(1);
  const script::Outcome login = RunText(d, host, "click Canvas/btn_spin");
  EXPECT_NE(login.message.find("the social login dialog covers the game (answer it first: click SdkLogin/LogIn"),
            std::string::npos)
      << login.message;
  // Two frames pass between the answer and the next click, so the dialog is gone by the time the
  // game is pressed. The count of 2 is this spin plus the one played after the advert; the refused
  // click in between added nothing.
  ASSERT_TRUE(RunText(d, host, "click SdkLogin/Cancel\nframes 2\nclick Canvas/btn_spin").ok);
  EXPECT_EQ(d.text("Canvas/Spins"), "Spins: 2");
}

TEST(ScriptRun, ADragMovesAScrollAreaOverItsFramesAndIsBlockedLikeAClick) {
  testing::GameDriver d(&sdltest::RegisterTestScreen);
  d.frames(1);
  ScrollRect* row = nullptr;
  {
    // The builder's scope ends before the next frame is run. The row pointer is used well beyond
    // it, to read how far the content has moved.
    Builder b;
    row = ui::scroll(b, d.find("Canvas"), "Row", {0, -420, 600, 120}, {1800, 120}, true, false);
    // Inertia would let the content drift on after the release, and a restricted movement type
    // would hold it at, or pull it back to, its edges. With both out of the way the distance moved
    // can be compared with the distance dragged.
    row->inertia = false;
    row->movementType = ScrollRect::MovementType::Unrestricted;
  }
  d.frames(1);
  DriverHost host(d);
  const float start = row->content->localPosition.x;
  const int before = Time::frameCount();
  const script::Outcome out = RunText(d, host, "drag Canvas/Row -300 0 0.5");
  ASSERT_TRUE(out.ok) << out.message;
  EXPECT_EQ(Time::frameCount() - before, 1 + 30 + 1) << "press, 30 frames of moves, release";
  const float moved = row->content->localPosition.x - start;
  // The move beyond the drag threshold carries the content.
  EXPECT_LT(moved, -250);
  // The content must not travel further than the pointer's 300 pixels, with half a pixel allowed
  // for rounding. The looser bound of 250 leaves room for the part of the drag used up by the
  // threshold.
  EXPECT_GE(moved, -300.5f);

  // The first line opens the popup and must succeed; the failed line being 2 shows that the drag
  // itself was refused. It is checked at the press, before any movement.
  const script::Outcome blocked = RunText(d, host, "click Canvas/btn_info\ndrag Canvas/Row -300 0");
  EXPECT_FALSE(blocked.ok);
  EXPECT_EQ(blocked.failedLine, 2);
  EXPECT_NE(blocked.message.find("hit 'Canvas/Popup' instead"), std::string::npos) << blocked.message;
}

// A player's finger cannot reach what lies off the screen, though the event system would still
// deliver a press there: every pointer command refuses it, naming the object and where it lies.
TEST(ScriptRun, APressOnAnObjectWhoseCentreLiesOffTheScreenFails) {
  for (const char* press : {"click Canvas/btn_spin", "hold Canvas/btn_spin 0.5", "drag Canvas/btn_spin 0 50"}) {
    SCOPED_TRACE(press);
    // Each press gets its own screen, as the button is moved by 2000 from where it stands; on a
    // shared driver it would move further away with each round.
    testing::GameDriver d(&sdltest::RegisterTestScreen);
    d.frames(1);
    d.find("Canvas/btn_spin")->transform().localPosition.y -= 2000;
    d.frames(1);
    DriverHost host(d);
    const script::Outcome out = RunText(d, host, press);
    EXPECT_FALSE(out.ok);
    EXPECT_NE(out.message.find("'Canvas/btn_spin' cannot be pressed: its centre ("), std::string::npos) << out.message;
    // The size is read from Screen and not written out, so the check holds for whatever size the
    // headless screen has.
    EXPECT_NE(out.message.find(fmt::format("lies outside the {}x{} screen", Screen::width(), Screen::height())),
              std::string::npos)
        << out.message;
    EXPECT_EQ(d.text("Canvas/Spins"), "Spins: 0");
  }
}

TEST(ScriptRun, AShotOfOneFlatColourFailsUnlessTheScriptSaysItIsMeantAndAnyPlaceholderFailsIt) {
  testing::GameDriver d(&sdltest::RegisterTestScreen);
  d.frames(1);
  DriverHost host(d);
  struct Case {
    const char* line;
    script::ShotResult picture;
    const char* failure;  // "" when it passes
  };
  // The picture's fields are whether there is one to judge, the share of its commonest colour,
  // that colour, and the placeholders on it. A share of 0.995 fails and 0.6 passes. "list-only"
  // has no picture, so its share of 0 is not judged. Of ten placeholders the first eight are named
  // and the rest counted as "2 more".
  const std::vector<Case> cases = {
      {"shot black",
       {true, 0.995, 0x000000, {}},
       "shot black: the picture is one flat colour (#000000 over 99.5 % of it), which shows nothing to check; "
       "write 'shot black blank-ok'"},
      {"shot blue", {true, 1.0, 0x1a2b3c, {}}, "(#1a2b3c over 100.0 % of it)"},
      {"shot black blank-ok", {true, 1.0, 0x000000, {}}, ""},
      {"shot lobby", {true, 0.6, 0x3d4c65, {}}, ""},
      {"shot list-only", {false, 0, 0, {}}, ""},
      {"shot reels",
       {true, 0.5, 0x3d4c65, {"Canvas/Reels/sym_0_0 (sprite 'test/sym_7')"}},
       "shot reels: 1 picture is drawn as a placeholder, not from art: Canvas/Reels/sym_0_0 (sprite 'test/sym_7')"},
      // Blank-ok excuses a flat picture, not a placeholder on it.
      {"shot black blank-ok", {true, 1.0, 0x000000, {"Veil (sprite 'test/veil')"}}, "Veil (sprite 'test/veil')"},
      {"shot many",
       {true, 0.5, 0x3d4c65, {"a (sprite 'k')", "b", "c", "d", "e", "f", "g", "h", "i", "j"}},
       "shot many: 10 pictures are drawn as a placeholder, not from art: a (sprite 'k'), b, c, d, e, f, g, h and 2 "
       "more"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    host.nextShot = c.picture;
    const script::Outcome out = RunText(d, host, c.line);
    // Compares the first character with zero, which is true for an empty text only, so a row
    // without a failure text is expected to pass.
    EXPECT_EQ(out.ok, *c.failure == 0) << out.message;
    if (*c.failure) {
      EXPECT_NE(out.message.find(c.failure), std::string::npos) << out.message;
    }
  }
}

// The test screen whose spin button also logs a warning and an error, as a faulty game would.
class LoggingScreenTest : public ::testing::Test {
 protected:
  // The setting is captured by value, so the lambda does not depend on the constructor's parameter
  // still being there when the driver asks for its configuration. The default argument lets the
  // plain fixture be built without one, and the derived fixture passes true.
  explicit LoggingScreenTest(bool developer = false)
      : d_(&sdltest::RegisterTestScreen, [developer] {
          EngineConfig cfg = testing::HeadlessDefaults();
          cfg.developer = developer;
          return cfg;
        }) {
    d_.frames(1);
    // The listener is added beside the game's own, so a press still counts a spin as well as
    // logging. The warning is there to show that only errors fail a script: the "allowed" row
    // below excuses the error text alone and still passes.
    d_.find("Canvas/btn_spin")->GetComponent<Button>()->onClick.AddListener([] {
      Log::Warning("Spin.Press():: the spin is slow");
      Log::Error("Spin.Press():: the reel strip is missing");
    });
  }
  // The count "Spins: N" shows.
  int Spins() { return std::stoi(d_.text("Canvas/Spins").substr(7)); }

  // Members are built in the order they are declared, and host_ binds to d_, so d_ has to stay
  // first.
  testing::GameDriver d_;
  DriverHost host_{d_};
};

TEST_F(LoggingScreenTest, AnErrorTheScriptDoesNotAllowFailsItsLine) {
  struct Case {
    const char* name;
    const char* script;
    bool ok;
    int failedLine;
    int spins;
  };
  // The allow-error of the second row stands on the last line yet covers the clicks above it, so
  // allowances are gathered before the run starts. In the failing rows the spin count is 1: the
  // press took effect, and the error it logged then stopped the script.
  const std::vector<Case> cases = {
      {"unexpected", "frames 2\nclick Canvas/btn_spin\nclick Canvas/btn_spin", false, 2, 1},
      {"allowed by a part of it, from a later line",
       "click Canvas/btn_spin\nclick Canvas/btn_spin\nallow-error \"reel strip\"", true, 0, 2},
      {"another text allowed", "allow-error \"no popup template\"\nclick Canvas/btn_spin", false, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one screen, so the count goes on from row to row, and only the difference
    // belongs to the row under test.
    const int before = Spins();
    const script::Outcome out = RunText(d_, host_, c.script);
    EXPECT_EQ(out.ok, c.ok) << out.message;
    EXPECT_EQ(out.failedLine, c.failedLine);
    if (!c.ok) {
      const std::string want =
          fmt::format("s.play:{}: the game logged an error: Spin.Press():: the reel strip is missing", c.failedLine);
      EXPECT_NE(out.message.find(want), std::string::npos) << out.message;
    }
    EXPECT_EQ(Spins() - before, c.spins) << "the run stops at the line that logged it";
  }
}

TEST_F(LoggingScreenTest, ErrorsOfTheGamesStartCountWhenTheHostCapturedThem) {
  Log::Error("Boot():: the catalogue is missing");
  const script::ParseResult p = script::Parse("frames 1", "s.play");
  ASSERT_TRUE(p.script);
  // The captured log is handed over as the third argument, which is how errors from before the run
  // come to count. RunText passes none. Such an error belongs to no line, hence no command is run
  // and the message says "before the first line".
  const script::Outcome out = script::Run(*p.script, host_, &d_.log());
  EXPECT_FALSE(out.ok);
  EXPECT_EQ(out.commandsRun, 0);
  EXPECT_NE(out.message.find("s.play: before the first line, the game logged an error: Boot():: the catalogue"),
            std::string::npos)
      << out.message;
  // Allowed, the same start passes.
  const script::ParseResult allowed = script::Parse("allow-error \"catalogue is missing\"\nframes 1", "s.play");
  // The log has not been cleared and still holds the same error, so the allow-error line is the
  // only thing that lets this run pass.
  EXPECT_TRUE(script::Run(*allowed.script, host_, &d_.log()).ok);
}

// Records the player lines it is handed; a level above 60 is refused.
class RecordingPlayer : public script::PlayerRecordHandler {
 public:
  // The handler is moved into the engine, out of the test's reach, so its calls go to a vector
  // that the test owns. That vector must be alive whenever a player line is run.
  explicit RecordingPlayer(std::vector<std::string>& calls) : calls_(calls) {}
  // An empty return means the level was accepted; any other text is the reason, which the run puts
  // after "player level: ". The limit is checked before recording, so 60 is noted while 61 leaves
  // no trace in the calls.
  std::string SetLevel(int level) override {
    if (level > 60) return fmt::format("level {} is above the top level 60", level);
    calls_.push_back(fmt::format("level {}", level));
    return {};
  }
  std::string SetChips(uint64_t chips) override {
    calls_.push_back(fmt::format("chips {}", chips));
    return {};
  }

 private:
  std::vector<std::string>& calls_;
};

class DeveloperScreenTest : public LoggingScreenTest {
 protected:
  DeveloperScreenTest() : LoggingScreenTest(true) {}
};

TEST_F(LoggingScreenTest, PlayerLinesWithoutTheDeveloperSettingFailBeforeAnythingRuns) {
  std::vector<std::string> calls;
  // A handler is registered on purpose, so the missing developer setting is the only thing left
  // that can stop the player lines.
  script::SetPlayerRecordHandler(d_.engine(), std::make_unique<RecordingPlayer>(calls));
  const int before = Time::frameCount();
  const script::Outcome out = RunText(d_, host_, "frames 5\nplayer chips 100\nplayer level 3");
  EXPECT_FALSE(out.ok);
  EXPECT_EQ(out.failedLine, 2);
  EXPECT_EQ(out.commandsRun, 0);
  EXPECT_NE(out.message.find("s.play:2: player lines need the developer setting (run with --developer)"),
            std::string::npos)
      << out.message;
  EXPECT_EQ(Time::frameCount(), before);
  EXPECT_TRUE(calls.empty());
}

TEST_F(DeveloperScreenTest, PlayerLinesGoToTheGamesHandler) {
  // The developer setting is on here, so the run gets as far as the line itself and fails for want
  // of a handler. This has to come before one is registered below.
  const script::Outcome none = RunText(d_, host_, "player level 3");
  EXPECT_FALSE(none.ok);
  EXPECT_NE(none.message.find("s.play:1: player level: the game registered no player record handler"),
            std::string::npos)
      << none.message;

  std::vector<std::string> calls;
  script::SetPlayerRecordHandler(d_.engine(), std::make_unique<RecordingPlayer>(calls));
  EXPECT_TRUE(RunText(d_, host_, "player level 26\nplayer chips 5000000").ok);
  EXPECT_EQ(calls, (std::vector<std::string>{"level 26", "chips 5000000"}));
  const script::Outcome refused = RunText(d_, host_, "player level 61\nplayer chips 1");
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.failedLine, 1);
  EXPECT_NE(refused.message.find("s.play:1: player level: level 61 is above the top level 60"), std::string::npos)
      << refused.message;
  // Still the two calls of the accepted run: level 61 was refused without being recorded, and the
  // chips line after it was not reached.
  EXPECT_EQ(calls.size(), 2u);
}

}  // namespace
}  // namespace plat
