// The MD5 digest and FileIO's plain file operations and stored packages.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/FileIO.h"
#include "core/Md5Hash.h"
#include "core_fixture.h"
#include "plat/log.h"

namespace {

// RFC 1321, appendix A.5.
TEST(Md5, RfcTestSuiteInUpperCaseHex) {
  // The last two inputs matter for padding: 62 characters leave no room for the marker and the
  // 8-byte length in one 64-byte block, and 80 characters already fill more than one.
  const std::pair<const char*, const char*> cases[] = {
      {"", "D41D8CD98F00B204E9800998ECF8427E"},
      {"a", "0CC175B9C0F1B6A831C399E269772661"},
      {"abc", "900150983CD24FB0D6963F7D28E17F72"},
      {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
      {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57EDF4A22BE3C955AC49DA2E2107B67A"},
  };
  for (const auto& [input, digest] : cases) {
    EXPECT_EQ(Md5Hash::GetMd5Hash(input), digest) << input;
    EXPECT_TRUE(Md5Hash::VerifyMd5Hash(input, digest));
  }
  EXPECT_TRUE(Md5Hash::VerifyMd5Hash("abc", "900150983cd24fb0d6963f7d28e17f72")) << "case is ignored";
  EXPECT_FALSE(Md5Hash::VerifyMd5Hash("abd", "900150983cd24fb0d6963f7d28e17f72"));
  // This digest has 31 digits, so a match on the leading part alone is not accepted.
  EXPECT_FALSE(Md5Hash::VerifyMd5Hash("abc", "900150983cd24fb0d6963f7d28e17f7"));
}

class FileStoreTest : public core_test::CoreFixture {
 protected:
  // Runs before each test body, so every test begins with a freshly started application.
  FileStoreTest() { restartApp(); }
};

TEST_F(FileStoreTest, PlainFilesAndFolders) {
  EXPECT_FALSE(FileIO::Exist("notes.txt"));
  // A missing file reads as nullopt, which keeps it apart from a file that exists and is empty.
  EXPECT_EQ(FileIO::ReadFile("notes.txt"), std::nullopt);
  EXPECT_TRUE(FileIO::WriteFile("notes.txt", "line one\nline two"));
  EXPECT_TRUE(FileIO::Exist("notes.txt"));
  EXPECT_EQ(FileIO::ReadFile("notes.txt"), "line one\nline two");
  EXPECT_TRUE(FileIO::Delete("notes.txt"));
  EXPECT_FALSE(FileIO::Exist("notes.txt"));
  EXPECT_TRUE(FileIO::Delete("notes.txt")) << "nothing to remove is no failure";

  // Despite its name this call also creates the folder, parents included, and returns true once it
  // is there.
  EXPECT_TRUE(FileIO::ExistFolder("cache/a"));
  EXPECT_TRUE(std::filesystem::is_directory(data / "cache/a"));
  EXPECT_TRUE(FileIO::ExistFolder("cache/a")) << "an existing folder is kept";
  EXPECT_TRUE(FileIO::WriteFile("cache/a/x", "x"));
  plat::LogCapture cap;
  EXPECT_FALSE(FileIO::ExistFolder("cache/a/x")) << "a file in the way";
  // WriteFile does not create parent folders; a caller has to make them with ExistFolder first.
  EXPECT_FALSE(FileIO::WriteFile("missing/dir/x", "x"));
}

TEST_F(FileStoreTest, PackagesAreStoredUnderTheDigestOfTheirName) {
  plat::LogCapture cap;
  // The explicit length keeps the leading zero byte, at which construction from a plain C string
  // would stop.
  const std::string bytes("\x00\x01binary\xff", 9);
  // The name holds a slash and \"..\", yet the file lands directly in Data, because the digest and
  // not the name forms the path.
  EXPECT_TRUE(FileIO::WriteAssetBundle("Slot/../s021", bytes));
  const std::string hash = Md5Hash::GetMd5Hash("Slot/../s021");
  EXPECT_TRUE(std::filesystem::exists(data / "Data" / hash));
  EXPECT_EQ(cap.count(plat::LogLevel::Info, "file = Slot/../s021 Hash = " + hash), 1);

  float progress = 0;
  std::optional<std::string> read;
  // Both callbacks have run by the time the call returns: the results are checked with no frame in
  // between.
  FileIO::ReadAssetBundle(
      "Slot/../s021", [&](float p) { progress = p; }, [&](std::optional<std::string> b) { read = std::move(b); });
  EXPECT_EQ(progress, 1.0f);
  EXPECT_EQ(read, bytes);
  bool called = false;
  // A null progress callback is accepted. The flag is needed because an expectation inside a
  // callback that is not called would pass unnoticed.
  FileIO::ReadAssetBundle("absent", nullptr, [&](std::optional<std::string> b) {
    called = true;
    EXPECT_EQ(b, std::nullopt);
  });
  EXPECT_TRUE(called);
}

}  // namespace
