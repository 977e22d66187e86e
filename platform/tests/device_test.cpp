// Device services: web pages (and that no shell ever sees an address), the screen, the camera,
// and the statics reset for each engine.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "plat/application.h"
#include "plat/device.h"
#include "scene_fixture.h"
#include "temp_dir.h"

namespace plat {
namespace {

// The log, create(), step() and restart() used by the tests below come from the scene fixture.
class DeviceTest : public testing::SceneFixture {};

// One address with the verdict expected for it. The reason is looked up as a part of the message
// and is left empty for accepted addresses.
struct UrlCase {
  const char* url;
  bool accepted;
  const char* reason;  // part of the refusal reason
};

TEST_F(DeviceTest, OnlyWellFormedHttpAddressesAreOpened) {
  // The accepted row with ';', '$' and single quotes shows that the check is about well-formed
  // addresses and not about shell syntax. Backticks, double quotes, pipes, spaces, control
  // characters and raw non-ASCII bytes are refused because a URL must percent-encode them.
  const std::vector<UrlCase> cases = {
      {"https://example.com", true, ""},
      {"http://example.com/path/page.html?x=1&y=two#top", true, ""},
      {"HTTPS://Example.COM:8443/a;b", true, ""},
      {"http://127.0.0.1:8080/", true, ""},
      {"http://[::1]:8080/x", true, ""},
      {"https://example.com/a%20b", true, ""},
      {"https://example.com/?q=1;touch$IFS'x'", true, ""},  // odd but harmless: it never meets a shell
      {"https://example.com/; rm -rf ~", false, "space"},
      {"https://example.com/`touch x`", false, "'`'"},
      {"https://example.com/`id`", false, "'`'"},
      {"https://example.com/\"quoted\"", false, "'\"'"},
      {"https://example.com/a|b", false, "'|'"},
      {"https://example.com/\n", false, "control"},
      {"https://ex\xc3\xa4mple.com/", false, "non-ASCII"},
      {"https://example.com/%zz", false, "hex"},
      {"javascript:alert(1)", false, "not an absolute"},
      {"file:///etc/passwd", false, "scheme 'file'"},
      {"ftp://example.com", false, "scheme 'ftp'"},
      {"-https://example.com", false, "scheme"},
      {"http://", false, "no host"},
      {"https://:443/", false, "no host"},
      {"https://user:pw@example.com/", false, "user names"},
      {"https://-bad.example.com/", false, "'-'"},
      {"https://a..b/", false, "empty"},
      {"https://example.com:0/", false, "port"},
      {"https://example.com:99999/", false, "port"},
      {"https://example.com:80x/", false, "port"},
      {"", false, "empty"},
  };
  for (const UrlCase& c : cases) {
    SCOPED_TRACE(c.url);
    std::string why;
    // Asks the checker directly first, to see its reason, and then goes through OpenURL below, to
    // see that the public call follows the same verdict.
    EXPECT_EQ(detail::IsOpenableUrl(c.url, &why), c.accepted);
    if (!c.accepted) {
      EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }

    // Both logs gather entries across calls, so they are emptied for each row; otherwise the exact
    // comparisons below would also see earlier addresses.
    log.clear();
    DeviceLog::Current().clear();
    Application::OpenURL(c.url);
    // An accepted address is recorded unchanged, down to the case of "HTTPS". A refused one leaves
    // no record, just a single warning.
    EXPECT_EQ(DeviceLog::Current().urls(), c.accepted ? std::vector<std::string>{c.url} : std::vector<std::string>{});
    EXPECT_EQ(log.count(LogLevel::Warning, "Application.OpenURL():: refused"), c.accepted ? 0 : 1);
  }
  EXPECT_EQ(detail::WaitForOpeners(), 0);  // headless: nothing was started
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // The old value is copied before setenv runs, because the pointer from getenv may no longer be
    // valid once the variable changes.
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  // A variable that did not exist before is removed again instead of being left as an empty
  // string.
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  // Just the pointer is kept, so the name must outlive the object; the string literals used here
  // do.
  const char* name_;
  std::optional<std::string> old_;
};

// Returns an empty string when the file cannot be opened, so a missing file shows up as a failed
// comparison in the caller.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST_F(DeviceTest, InAWindowTheAddressGoesToTheOpenerAsOneArgumentWithoutAShell) {
  testing::TempDir dir("device-test");
  const auto fake = dir.write("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" >> \"$OPENER_OUT\"\n");
  ASSERT_EQ(chmod(fake.c_str(), 0755), 0);
  // PATH holds just the temporary directory, so the script above is found and a real browser
  // opener on the machine is not. The script still runs because it names its interpreter by
  // absolute path.
  ScopedEnv path("PATH", (dir / "bin").string());
  ScopedEnv out("OPENER_OUT", (dir / "out.txt").string());

  EngineConfig windowed = DefaultConfig();
  // The headless run in the test above starts no opener, so the engine has to be restarted with a
  // window for one to be launched.
  windowed.headless = false;
  restart(std::move(windowed));

  const std::filesystem::path marker = dir / "pwned";
  // If a shell read this text, the part after ';' would run touch and create the marker file, and
  // $(id) would be replaced by that command's output. The address must therefore arrive unchanged
  // and the marker must not appear.
  const std::string tricky = "https://example.com/?q=1;touch$IFS'" + marker.string() + "';&x=$(id)";
  Application::OpenURL(tricky);
  Application::OpenURL("https://example.com/; rm -rf " + dir.path().string());  // refused
  Application::OpenURL("https://example.com/`touch " + marker.string() + "`");  // refused
  // Of the three calls just the first passes the check, hence one opener. It runs as a process of
  // its own, so its output file is read after this call and not before.
  EXPECT_EQ(detail::WaitForOpeners(), 1);
  EXPECT_EQ(ReadFile(dir / "out.txt"), "1\n" + tricky + "\n");
  EXPECT_FALSE(std::filesystem::exists(marker));
  EXPECT_EQ(DeviceLog::Current().urls(), std::vector<std::string>{tricky});
  EXPECT_EQ(log.count(LogLevel::Warning, "Application.OpenURL():: refused"), 2);
}

TEST_F(DeviceTest, WithoutAnOpenerTheAddressIsOnlyPrinted) {
  testing::TempDir dir("device-test");
  // The directory named here is not created, so the search for an opener finds nothing.
  ScopedEnv path("PATH", (dir / "empty").string());
  EngineConfig windowed = DefaultConfig();
  windowed.headless = false;
  restart(std::move(windowed));
  Application::OpenURL("https://example.com/help");
  EXPECT_EQ(detail::WaitForOpeners(), 0);
  EXPECT_EQ(log.count(LogLevel::Info, "open https://example.com/help in a browser"), 1);
  // The address is recorded even though no opener could be started, so the record shows what was
  // asked for and not what a browser did.
  EXPECT_EQ(DeviceLog::Current().urls(), std::vector<std::string>{"https://example.com/help"});
}

TEST_F(DeviceTest, ScreenOrientationSwapsTheLogicalSizeAndIsRecorded) {
  struct Case {
    ScreenOrientation set;
    int width, height;
    bool recorded;
  };
  // The order matters, as each row starts from the orientation the previous one set. The first
  // repeats the current orientation and records nothing, while the upside-down row is recorded
  // although the size stays 1080 by 1920.
  const std::vector<Case> cases = {
      {ScreenOrientation::LandscapeLeft, 1920, 1080, false},  // already so
      {ScreenOrientation::Portrait, 1080, 1920, true},
      {ScreenOrientation::PortraitUpsideDown, 1080, 1920, true},
      {ScreenOrientation::LandscapeRight, 1920, 1080, true},
  };
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.set));
    // Events pile up over the loop, so each row compares the count before and after its own call.
    const int before = DeviceLog::Current().count(DeviceEventKind::ScreenOrientation);
    Screen::setOrientation(c.set);
    EXPECT_EQ(Screen::width(), c.width);
    EXPECT_EQ(Screen::height(), c.height);
    EXPECT_EQ(DeviceLog::Current().count(DeviceEventKind::ScreenOrientation) - before, c.recorded ? 1 : 0);
  }
  EXPECT_EQ(DeviceLog::Current().events().back().detail, "LandscapeRight");
}

TEST_F(DeviceTest, VibrationAndQuitAreRecordedAndStaticsResetPerEngine) {
  step();
  Handheld::Vibrate();
  Handheld::Vibrate();
  EXPECT_EQ(DeviceLog::Current().count(DeviceEventKind::Vibrate), 2);
  // The single step above brought the engine to frame 1, and events carry the frame in which they
  // happened.
  EXPECT_EQ(DeviceLog::Current().events().front().frame, 1);
  EXPECT_FALSE(DeviceLog::Current().quitRequested());

  // These are static values, which would otherwise outlive the engine and leak into the next one.
  // They are changed here so that the restart has something to undo.
  Physics::gravity = {9.81f, 0, 0};
  Screen::sleepTimeout = SleepTimeout::NeverSleep;
  Application::targetFrameRate = 60;
  restart();
  EXPECT_EQ(Physics::gravity, (Vec3{0, -9.81f, 0}));
  EXPECT_EQ(Screen::sleepTimeout, SleepTimeout::SystemSetting);
  EXPECT_EQ(DeviceLog::Current().count(DeviceEventKind::Vibrate), 0);
  EXPECT_EQ(Screen::dpi(), 160);

  step();
  Application::Quit();
  // Quitting is noted as a request and the process goes on running, which is what lets the test
  // look at it.
  EXPECT_TRUE(DeviceLog::Current().quitRequested());
}

TEST_F(DeviceTest, CameraMapsScreenAndWorldBothWays) {
  GameObject* go = create("Main Camera");
  go->tag = "MainCamera";
  Camera* cam = go->AddComponent<Camera>();
  // A second camera without the tag makes sure that main() picks by the "MainCamera" tag and not
  // merely any camera.
  create("Other")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), cam);
  struct Case {
    Vec3 position;
    float angle;
    float size;
    Vec2 screen;
  };
  // The rows vary position, rotation and size together, so a step missing from one direction, or
  // applied in the wrong order, shows up as a point that does not come back.
  const std::vector<Case> cases = {
      {{0, 0, -10}, 0, 540, {960, 540}},
      {{0, 0, -10}, 0, 540, {0, 0}},
      {{100, 50, -10}, 90, 540, {1200, 300}},
      {{0, 0, 0}, 37, 270, {10, 1070}},
  };
  for (const Case& c : cases) {
    go->transform().localPosition = c.position;
    go->transform().setLocalEulerAngles({0, 0, c.angle});
    cam->orthographicSize = c.size;
    const Vec3 world = cam->ScreenToWorldPoint({c.screen.x, c.screen.y, 10});
    const Vec2 back = cam->WorldToScreenPoint(world);
    // Going to world space and back costs some float precision at coordinates around a thousand,
    // so a hundredth of a pixel is allowed.
    EXPECT_NEAR(back.x, c.screen.x, 1e-2f);
    EXPECT_NEAR(back.y, c.screen.y, 1e-2f);
  }
  // Unturned at size 540, a world unit is a pixel and the camera looks at the screen centre.
  go->transform().localPosition = {0, 0, -10};
  go->transform().setLocalEulerAngles({0, 0, 0});
  cam->orthographicSize = 540;
  // The screen centre is (960, 540) on the 1920 by 1080 screen. Adding (100, -40) at one pixel per
  // unit gives (1060, 500), so y grows upwards in both spaces.
  EXPECT_EQ(cam->WorldToScreenPoint({100, -40, 0}), (Vec2{1060, 500}));
  go->SetActive(false);
  // A camera on an inactive object no longer counts as the main one, even though it keeps its tag.
  EXPECT_NE(Camera::main(), cam);
}

}  // namespace
}  // namespace plat
