/*
 * Checks that a package yields the same assets from a folder, a tar, a compressed tar or a zip,
 * and that unacceptable input yields no package at all. The fixture supplies an engine with one
 * registered template and a log capture, while helpers build archives in memory or write files to
 * a temporary folder. Failures surface in two places: a refused package gives null with the reason
 * in the caller's string, whereas a broken file inside an accepted package gives null from Load
 * with a line in the log.
 */
#include "plat/package.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "package_files.h"
#include "plat/builder.h"
#include "plat/core.h"
#include "plat/template.h"
#include "temp_dir.h"

namespace plat {
namespace {

using testing::ArchiveEntry;
using testing::ArchiveFormat;
using Kind = ArchiveEntry::Kind;

GameObject* BuildMachine(Builder& b) { return b.root("Machine", {100, 100}); }

class Packages : public ::testing::Test {
 protected:
  // 900.template holds only the name Prefab/900, so the template must be registered before a test
  // loads it. Prefab/404, used further down, is left unregistered on purpose.
  Packages() { ResourceStore::Of(engine).templates().add("Prefab/900", &BuildMachine); }

  // One package's files, used as a folder and as each kind of archive.
  std::vector<ArchiveEntry> Files() const {
    // The entries vary in form: a folder of its own, a leading ./ and a newline after the
    // template's name. None of these may show in the file list or in the loaded assets.
    return {
        {"Json", "", Kind::Folder},
        {"Json/level_Info.json", R"({"levels":[1,2]})"},
        {"./notes.txt", "plain"},
        {"900.template", "Prefab/900\n"},
        {"Art/coin.png", testing::MakePng(3, 2, 0x11223344)},
        {"Sounds/900/clips.json", R"([{"name":"se_spin","length":0.5,"kind":"blip"}])"},
    };
  }

  // Declared before the engine, so it is already capturing while the engine is built and still
  // capturing while it is torn down.
  LogCapture log;
  Engine engine;
};

void ExpectTheFiles(Package& p) {
  // The list is in byte order, with digits before capitals before small letters, and the Json
  // folder is not in it.
  EXPECT_EQ(p.files(), (std::vector<std::string>{"900.template", "Art/coin.png", "Json/level_Info.json",
                                                 "Sounds/900/clips.json", "notes.txt"}));
  TextAsset* table = p.Load<TextAsset>("Json/level_Info");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->text, R"({"levels":[1,2]})");
  EXPECT_EQ(p.Load<TextAsset>("notes")->text, "plain");
  // Compares pointers: a second Load hands back the same object.
  EXPECT_EQ(p.Load<TextAsset>("Json/level_Info"), table) << "loaded once";

  Template* t = p.Load<Template>("900");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->path, "Prefab/900");

  Sprite* coin = p.Load<Sprite>("Art/coin");
  ASSERT_TRUE(coin && coin->texture);
  EXPECT_EQ(coin->texture->width, 3);
  EXPECT_EQ(coin->texture->height, 2);
  // The colour 0x11223344 is stored red first and alpha last.
  EXPECT_EQ(coin->texture->rgba[0], 0x11);
  EXPECT_EQ(coin->texture->rgba[3], 0x44);

  // No file has this name. The last part, se_spin, is an entry in the clips.json of the folder
  // Sounds/900.
  AudioClip* clip = p.Load<AudioClip>("Sounds/900/se_spin");
  ASSERT_TRUE(clip);
  EXPECT_FLOAT_EQ(clip->length, 0.5f);

  EXPECT_FALSE(p.Load<TextAsset>("Json/absent"));
  // The path exists, but as a .json file; the type asked for decides which file will do.
  EXPECT_FALSE(p.Load<Sprite>("Json/level_Info"));
  EXPECT_FALSE(p.Load<AudioClip>("Sounds/900/se_absent"));
}

TEST_F(Packages, AFolderAndEveryKindOfArchiveGiveTheSameAssets) {
  for (ArchiveFormat format : {ArchiveFormat::Tar, ArchiveFormat::TarGz, ArchiveFormat::Zip}) {
    SCOPED_TRACE(static_cast<int>(format));
    std::string why;
    std::unique_ptr<Package> p = Package::FromArchive("s900", testing::MakeArchive(Files(), format), &why);
    ASSERT_TRUE(p) << why;
    EXPECT_EQ(p->name(), "s900");
    ExpectTheFiles(*p);
  }
  testing::TempDir dir;
  for (const ArchiveEntry& e : Files())
    if (e.kind == Kind::File) dir.write(e.name, e.bytes);
  std::string why;
  std::unique_ptr<Package> p = Package::FromFolder("s900", dir.path(), &why);
  ASSERT_TRUE(p) << why;
  ExpectTheFiles(*p);
  // ExpectTheFiles also asks for assets that are absent, so this shows that a plain miss gives
  // null without logging an error.
  EXPECT_EQ(log.errors(), 0) << log.dump();
}

TEST_F(Packages, AnArchiveThatCouldReachOutsideOrGrowWithoutBoundIsRefusedWhole) {
  struct Case {
    const char* what;
    std::vector<ArchiveEntry> entries;
    const char* why;
  };
  const std::string kilobyte(1024, 'k');
  // Several cases put a good entry before the bad one, so a null package shows that entries
  // already read do not rescue the archive.
  const Case cases[] = {
      {"parent", {{"ok.json", "1"}, {"../escape.json", "2"}}, "the entry name '../escape.json' is not a plain path"},
      {"inner parent", {{"Json/../../x.json", "2"}}, "'Json/../../x.json' is not a plain path"},
      {"absolute", {{"/etc/passwd", "2"}}, "'/etc/passwd' is not a plain path"},
      {"backslash", {{"..\\x.json", "2"}}, "is not a plain path"},
      {"symbolic link", {{"Json/t.json", "/etc/passwd", Kind::Link}}, "'Json/t.json' is a link"},
      {"hard link", {{"a.json", "1"}, {"b.json", "a.json", Kind::HardLink}}, "'b.json' is a link"},
      {"twice", {{"a.json", "1"}, {"./a.json", "2"}}, "'./a.json' is there twice"},
      {"too many", {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}, "more than 3 files"},
      {"one too large", {{"a", kilobyte + "x"}}, "'a' is over 1024 bytes"},
      {"all too large", {{"a", kilobyte}, {"b", kilobyte}, {"c", "x"}}, "more than 2048 bytes in all"},
  };
  // Small enough to cross with a few entries: 4 files against 3, 1025 bytes against 1024, and 1024
  // + 1024 + 1 against 2048. A file of exactly 1024 bytes passes, or the last case would give the
  // per-file reason.
  const Package::Limits limits{.maxFiles = 3, .maxFileBytes = 1024, .maxTotalBytes = 2048};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    EXPECT_FALSE(Package::FromArchive("evil", testing::MakeArchive(c.entries, ArchiveFormat::Tar), &why, limits));
    EXPECT_NE(why.find("package 'evil': "), std::string::npos) << why;
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
  std::string why;
  EXPECT_FALSE(Package::FromArchive("junk", "this is not an archive", &why));
  EXPECT_NE(why.find("not a tar or zip archive"), std::string::npos) << why;
  std::string truncated = testing::MakeArchive({{"a.json", std::string(5000, 'a')}}, ArchiveFormat::Tar);
  // 1500 bytes cannot hold the 5000 of a.json, so the archive ends inside that entry.
  truncated.resize(1500);
  EXPECT_FALSE(Package::FromArchive("cut", truncated, &why));
  EXPECT_NE(why.find("package 'cut': "), std::string::npos) << why;
}

TEST_F(Packages, AFolderWithALinkOrAMissingFolderIsRefused) {
  testing::TempDir dir;
  dir.write("Json/a.json", "1");
  // Asserted, because without the link in place the refusal below would prove nothing. The
  // ordinary a.json beside it does not save the folder.
  ASSERT_EQ(::symlink("/etc/passwd", (dir / "Json/b.json").c_str()), 0);
  std::string why;
  EXPECT_FALSE(Package::FromFolder("linked", dir.path(), &why));
  EXPECT_NE(why.find("'Json/b.json' is a link, not a file"), std::string::npos) << why;
  EXPECT_FALSE(Package::FromFolder("none", dir / "absent", &why));
  EXPECT_NE(why.find("not a folder"), std::string::npos) << why;
}

TEST_F(Packages, FilesThatAreThereButBrokenAreLoggedWithThePackageAndTheFile) {
  std::unique_ptr<Package> p = Package::FromArchive(
      "broken", testing::MakeArchive({{"bad.png", "not a picture"},
                                      {"gone.template", "Prefab/404"},
                                      {"Sounds/clips.json", R"([{"name":"x","length":-1,"kind":"blip"}])"}}));
  // Opening succeeds although every file in it is bad: the contents are judged one by one at Load.
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->Load<Sprite>("bad"));
  EXPECT_TRUE(log.contains("'bad.png' of package 'broken': not a PNG picture")) << log.dump();
  EXPECT_FALSE(p->Load<Template>("gone"));
  EXPECT_TRUE(log.contains("'gone.template' of package 'broken' names no template ('Prefab/404')")) << log.dump();
  EXPECT_FALSE(p->Load<AudioClip>("Sounds/x"));
  EXPECT_TRUE(log.contains("clip 'x' has a bad length or kind")) << log.dump();
  // Unlike a name that is merely absent, a path that climbs out of the package is logged.
  EXPECT_FALSE(p->Load<TextAsset>("../bad"));
  EXPECT_TRUE(log.contains("invalid path '../bad' in package 'broken'")) << log.dump();
}

TEST_F(Packages, APictureLivesOnAfterItsPackageIsDropped) {
  std::unique_ptr<Package> p =
      Package::FromArchive("pics", testing::MakeArchive({{"face.png", testing::MakePng(2, 2, 0xff0000ff)}}));
  ASSERT_TRUE(p);
  Sprite* face = p->Load<Sprite>("face");
  ASSERT_TRUE(face);
  p.reset();
  EXPECT_EQ(face->texture->rgba[0], 0xff);  // owned by the engine's store, not the package (ASan checks)
}

}  // namespace
}  // namespace plat
