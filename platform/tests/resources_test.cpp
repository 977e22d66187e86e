/*
 * Exercises path lookups in a ResourceStore: texts, clips listed in folder manifests, sprites and
 * templates registered in code. The fixture writes a small resource tree into its own temporary
 * folder, and each test builds a store over it, or over a folder inside it, and compares assets,
 * names and pointers. Files a test adds itself are written before the first request that could see
 * them, because a store keeps what it has read. The captured log is part of the result: plain
 * misses must be silent, while bad paths and bad manifests must report. The closing tests go
 * through the static Resources calls, first with a running engine and then with none.
 */
#include "plat/resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plat/builder.h"
#include "plat/core.h"
#include "plat/template.h"
#include "scene_fixture.h"
#include "temp_dir.h"

namespace plat {
namespace {

using testing::TempDir;

// The test framework builds a new fixture object per test, so files and log entries from one test
// never reach another. The constructor body can already write because dir is a member and exists
// by then.
class ResourceFiles : public ::testing::Test {
 protected:
  ResourceFiles() {
    dir.write("Json/level_Info.json", R"({"levels":[1,2,3]})");
    dir.write("Json/notes.txt", "plain text");
    // Two files share the path "Json/both" once the extension is dropped, which lets the tests see
    // which one wins and that a folder listing names it once.
    dir.write("Json/both.json", "from json");
    dir.write("Json/both.txt", "from txt");
    dir.write("Json/Slot_Win_Info/SymbolWin_Info17.json", "[17]");
    // The lengths mix whole and fractional numbers (12 and 0.25), so a reader that took only one
    // number form would fail here.
    dir.write("Sounds/local/clips.json", R"([
      {"name": "se_button", "length": 0.25, "kind": "blip"},
      {"name": "bgm_lobby", "length": 12, "kind": "loop"},
      {"name": "se_count", "length": 1.5, "kind": "tick"}
    ])");
    dir.write("Sounds/017/clips.json", R"([{"name": "se_reel_stop", "length": 0.4, "kind": "blip"}])");
    // This folder exists but has no clips.json, which the store must treat differently from a
    // manifest that lacks the requested name: only the latter counts as a miss.
    dir.write("Sounds/-001/readme.txt", "no manifest here");
    // A video entry carries no kind, whereas a sound entry without one is rejected.
    dir.write("Video/clips.json", R"([{"name": "title", "length": 8.5}])");
  }
  TempDir dir;
  LogCapture log;
};

TEST_F(ResourceFiles, TextTablesByPath) {
  ResourceStore store(dir.path());
  struct Case {
    const char* path;
    const char* text;
  };
  const Case cases[] = {
      {"Json/level_Info", R"({"levels":[1,2,3]})"},
      {"Json/notes", "plain text"},
      {"Json/both", "from json"},  // .json is tried before .txt
      {"Json/Slot_Win_Info/SymbolWin_Info17", "[17]"},
      {"Json/missing", nullptr},
      {"json/level_Info", nullptr},       // case-sensitive
      {"Json/level_Info.json", nullptr},  // paths carry no extension
      {"Json", nullptr},                  // a folder is not a text
      {"Json/Slot_Win_Info", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The cast gives null both when nothing was loaded and when the asset has another type, so the
    // check below covers both.
    auto* t = dynamic_cast<TextAsset*>(store.Load(c.path, AssetKind::Text));
    // A null text marks a path that must load nothing.
    if (!c.text) {
      EXPECT_EQ(t, nullptr);
      continue;
    }
    // ASSERT leaves the test at once, which keeps the lines below from dereferencing a null asset.
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text, c.text);
    EXPECT_EQ(t->name, respath::Leaf(c.path));
    EXPECT_EQ(store.Load(c.path, AssetKind::Any), t) << "loaded once, same pointer";
  }
  // Five of the cases above find nothing, yet none of them may log: a missing text is a normal
  // answer.
  EXPECT_EQ(log.errors() + log.warnings(), 0) << log.dump();
}

TEST_F(ResourceFiles, TextAddedInCodeStandsForTheFile) {
  ResourceStore store(dir.path());
  TextAsset* loaded = dynamic_cast<TextAsset*>(store.Load("Json/level_Info", AssetKind::Text));
  ASSERT_NE(loaded, nullptr);
  // The file's asset has already been handed out, so the new text has to go into that same object.
  // Replacing the object would leave the pointer held in loaded behind with the old content.
  TextAsset* added = store.AddText("Json/level_Info", "[1]");
  EXPECT_EQ(added, loaded) << "an asset handed out keeps its address";
  // No file of this name exists, so the text lives only in the store and must still be found by
  // Load.
  TextAsset* fresh = store.AddText("Json/Slot_Win_Info/SymbolWin_Info900", "[900]");
  EXPECT_EQ(store.Load("Json/level_Info", AssetKind::Text), added);
  EXPECT_EQ(added->text, "[1]");
  EXPECT_EQ(store.Load("Json/Slot_Win_Info/SymbolWin_Info900", AssetKind::Any), fresh);
  EXPECT_EQ(fresh->name, "SymbolWin_Info900");
}

// The store's root is the Json folder, so secret.json really lies one level above it. Without that
// file a null result could simply mean that nothing was there.
TEST_F(ResourceFiles, UnsafePathsAreRejected) {
  dir.write("secret.json", "outside Json/");
  ResourceStore store(dir.path() / "Json");
  // The paths cover parent steps, an absolute path, an empty segment, a dot segment, a backslash,
  // the empty path and a trailing slash. LoadAll, unlike Load, does take a folder with a trailing
  // slash.
  for (const char* path : {"../secret", "Json/../../secret", "/etc/passwd", "a//b", "a/./b", "a\\b", "", "a/"}) {
    SCOPED_TRACE(path);
    // Clearing per path makes the count of 1 below belong to this path alone.
    log.clear();
    EXPECT_EQ(store.Load(path, AssetKind::Any), nullptr);
    EXPECT_EQ(log.count(LogLevel::Warning, "invalid resource path"), 1) << log.dump();
  }
}

TEST_F(ResourceFiles, SoundsComeFromTheFolderManifest) {
  ResourceStore store(dir.path());
  struct Case {
    const char* path;
    float length;
    synth::Kind kind;
  };
  const Case cases[] = {
      {"Sounds/local/se_button", 0.25f, synth::Kind::Blip},
      {"Sounds/local/bgm_lobby", 12.0f, synth::Kind::Loop},
      {"Sounds/local/se_count", 1.5f, synth::Kind::Tick},
      {"Sounds/017/se_reel_stop", 0.4f, synth::Kind::Blip},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The path's last part is looked up as a name in the manifest of the folder before it; there
    // is no file called se_button.
    auto* clip = dynamic_cast<AudioClip*>(store.Load(c.path, AssetKind::Audio));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, respath::Leaf(c.path));
    EXPECT_FLOAT_EQ(clip->length, c.length);
    EXPECT_EQ(clip->kind, c.kind);
    EXPECT_EQ(clip->frequency, 22050);
    // The number of samples follows from the length through the same helper the test calls, so a
    // change of sample rate has to reach both the helper and the frequency check above.
    EXPECT_EQ(clip->samples().size(), synth::SampleCount(c.length));
    EXPECT_EQ(store.Load(c.path, AssetKind::Any), clip);
  }
  auto* video = dynamic_cast<VideoClip*>(store.Load("Video/title", AssetKind::Video));
  ASSERT_NE(video, nullptr);
  EXPECT_DOUBLE_EQ(video->length, 8.5);

  // Names outside a manifested folder: nothing, and only the manifested folders count misses.
  EXPECT_EQ(store.Load("Sounds/-001/se_button", AssetKind::Audio), nullptr);
  // A folder that does not exist behaves like one without a manifest: null, no log entry and no
  // miss.
  EXPECT_EQ(store.Load("Sounds/nofolder/se_button", AssetKind::Audio), nullptr);
  EXPECT_TRUE(store.LoadAll("Sounds/-001/", AssetKind::Audio).empty());
  EXPECT_EQ(store.Load("Sounds/local/se_button", AssetKind::Video), nullptr) << "a sound is not a video";
  // The empty prefix matches all paths, so this is the store's total. The wrong-kind request for
  // se_button must not count either, since the manifest does hold that name.
  EXPECT_EQ(store.MissCount(""), 0);
  EXPECT_EQ(log.errors() + log.warnings(), 0) << log.dump();
}

// Every request for an absent name counts, repeats included. Of the six requests, se_missing in
// Sounds/local counts twice, se_gone once and Video/intro once, which makes 4 in total and 3 under
// "Sounds/".
TEST_F(ResourceFiles, MissCountCountsRequestsForNamesMissingFromAManifest) {
  ResourceStore store(dir.path());
  const char* requests[] = {
      "Sounds/local/se_missing",
      "Sounds/local/se_missing",
      "Sounds/017/se_gone",
      "Sounds/local/se_button",
      "Sounds/-001/se_missing",  // no manifest: holds nothing, counts nothing
      "Video/intro",
  };
  for (const char* path : requests) store.Load(path, AssetKind::Any);
  struct Case {
    const char* prefix;
    int misses;
  };
  const Case cases[] = {{"", 4},      {"Sounds/", 3}, {"Sounds/local/", 2}, {"Sounds/017/", 1}, {"Sounds/-001/", 0},
                        {"Video/", 1}};
  for (const Case& c : cases) EXPECT_EQ(store.MissCount(c.prefix), c.misses) << c.prefix;
  // Misses lists a repeated name once and in the order of first request: sorting would have put
  // Sounds/017 ahead of Sounds/local.
  const std::vector<std::string> missed = {"Sounds/local/se_missing", "Sounds/017/se_gone"};
  EXPECT_EQ(store.Misses("Sounds/"), missed);
}

// One bad entry must not cost the others: each is reported by its index and name and then skipped.
// Indexes start at 0, so "good" is entry 0 and its duplicate is entry 10.
TEST_F(ResourceFiles, MalformedManifestEntriesAreReportedAndSkipped) {
  dir.write("Sounds/bad/clips.json", R"([
    {"name": "good", "length": 0.5, "kind": "blip"},
    {"name": "no_length", "kind": "blip"},
    {"name": "text_length", "length": "long", "kind": "blip"},
    {"name": "negative", "length": -1, "kind": "blip"},
    {"name": "huge", "length": 1e9, "kind": "loop"},
    {"name": "odd_kind", "length": 1, "kind": "whistle"},
    {"name": "no_kind", "length": 1},
    {"length": 1, "kind": "blip"},
    {"name": "a/b", "length": 1, "kind": "blip"},
    "just a string",
    {"name": "good", "length": 2, "kind": "loop"}
  ])");
  ResourceStore store(dir.path());
  auto* good = dynamic_cast<AudioClip*>(store.Load("Sounds/bad/good", AssetKind::Audio));
  ASSERT_NE(good, nullptr);
  EXPECT_FLOAT_EQ(good->length, 0.5f) << "a duplicate does not replace the first entry";
  const std::string file = (dir.path() / "Sounds/bad/clips.json").string();
  struct Case {
    const char* entry;
    const char* problem;
  };
  // An entry whose name is missing, or that is not an object at all, is reported with an empty
  // name, so the index is what identifies it.
  const Case cases[] = {
      {"entry 1 ('no_length')", "'length' must be a number"},
      {"entry 2 ('text_length')", "'length' must be a number"},
      {"entry 3 ('negative')", "'length' must be in"},
      {"entry 4 ('huge')", "'length' must be in"},
      {"entry 5 ('odd_kind')", "'kind' must be"},
      {"entry 6 ('no_kind')", "'kind' must be"},
      {"entry 7 ('')", "'name' must be a non-empty string"},
      {"entry 8 ('a/b')", "not a valid clip name"},
      {"entry 9 ('')", "not an object"},
      {"entry 10 ('good')", "duplicate name"},
  };
  // The total must equal the ten cases, which rules out a second message for one entry and a
  // message for the valid one.
  EXPECT_EQ(log.errors(), static_cast<int>(std::size(cases))) << log.dump();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    int lines = 0;
    // File, entry and problem must all stand in the same log line. The text after the number keeps
    // entry 1 from matching entry 10, because "entry 1 (" is not part of "entry 10 (".
    for (const LogEntry& e : log.entries())
      if (e.level == LogLevel::Error && e.text.find(file + ": " + c.entry + ": ") != std::string::npos &&
          e.text.find(c.problem) != std::string::npos)
        ++lines;
    EXPECT_EQ(lines, 1) << log.dump();
  }
  EXPECT_EQ(store.LoadAll("Sounds/bad", AssetKind::Audio).size(), 1u);
  // A rejected entry is as good as absent, so asking for it gives null and adds a miss.
  EXPECT_EQ(store.Load("Sounds/bad/negative", AssetKind::Audio), nullptr);
  EXPECT_EQ(store.MissCount("Sounds/bad/"), 1);
}

TEST_F(ResourceFiles, UnreadableManifestNamesTheFileAndHoldsNothing) {
  struct Case {
    const char* folder;
    const char* content;
    const char* message;
  };
  // The first manifest is cut off in the middle and fails to parse; the second is valid JSON but
  // an object where an array is needed.
  const Case cases[] = {
      {"Sounds/broken", "[{\"name\": \"se_a\", ", "Json.Parse()"},
      {"Sounds/object", R"({"name": "se_a", "length": 1, "kind": "blip"})", "expected an array of clips"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    dir.write(std::string(c.folder) + "/clips.json", c.content);
    // A new store per case is built after the manifest is written, so nothing read earlier can
    // answer for it.
    ResourceStore store(dir.path());
    log.clear();
    EXPECT_EQ(store.Load(std::string(c.folder) + "/se_a", AssetKind::Audio), nullptr);
    EXPECT_EQ(log.errors(), 1) << log.dump();
    EXPECT_TRUE(log.contains(c.message)) << log.dump();
    EXPECT_TRUE(log.contains((dir.path() / c.folder / "clips.json").string())) << log.dump();
    EXPECT_EQ(store.MissCount(c.folder), 1) << "the folder has a manifest, so the name is missing from it";
    // A second name from the same folder would log a second error if the store went back to the
    // file.
    store.Load(std::string(c.folder) + "/se_b", AssetKind::Audio);
    EXPECT_EQ(log.errors(), 1) << "the manifest is read once";
  }
}

GameObject* BuildCoinRow(Builder& b) { return b.root("coins"); }

// With AssetKind::Any the store asks its providers in a fixed order and the first match wins;
// naming a kind reaches an asset that another one hides.
TEST_F(ResourceFiles, ProvidersInOrderAndFolders) {
  ResourceStore store(dir.path());
  dir.write("coin/readme.txt", "text in the sprite folder");
  // coin_02 is registered before coin_01 so that registration order and name order differ and the
  // folder listing shows which is used.
  const Sprite* c1 = store.sprites().add("coin/coin_02", {64, 64}, Color{1, 0.8f, 0, 1}, "2");
  const Sprite* c2 = store.sprites().add("coin/coin_01", {64, 64}, std::nullopt, "1");
  // "coinage" starts with the letters of "coin" but is another folder, so a listing that compared
  // bare prefixes would wrongly include this sprite.
  store.sprites().add("coinage/other", {8, 8}, std::nullopt, "x");
  const Template* t = store.templates().add("Json/level_Info", &BuildCoinRow);  // shadowed by the text

  EXPECT_NE(dynamic_cast<TextAsset*>(store.Load("Json/level_Info", AssetKind::Any)), nullptr) << "text first";
  EXPECT_EQ(store.Load("Json/level_Info", AssetKind::Template), t);
  EXPECT_EQ(store.Load("coin/coin_01", AssetKind::Any), c2);
  EXPECT_EQ(store.Load("coin/coin_01", AssetKind::Text), nullptr);
  EXPECT_EQ(store.Load("coin/coin_02", AssetKind::Sprite), c1);

  struct Case {
    const char* folder;
    AssetKind kind;
    std::vector<std::string> names;
  };
  // Listings do not descend: SymbolWin_Info17 lies in a subfolder of Json and is absent from the
  // Json row. For Any, the texts of a folder come before its sprites, so readme leads the second
  // row.
  const Case cases[] = {
      {"coin/", AssetKind::Sprite, {"coin_02", "coin_01"}},  // registration order
      {"coin", AssetKind::Any, {"readme", "coin_02", "coin_01"}},
      {"Json", AssetKind::Text, {"both", "level_Info", "notes"}},  // name order, each name once
      {"Sounds/local/", AssetKind::Audio, {"se_button", "bgm_lobby", "se_count"}},
      {"Sounds/local/", AssetKind::Any, {"se_button", "bgm_lobby", "se_count"}},  // the manifest is no text
      {"Video", AssetKind::Video, {"title"}},
      {"Sounds/-001/", AssetKind::Any, {"readme"}},
      {"nothing/", AssetKind::Any, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    std::vector<std::string> names;
    for (Asset* a : store.LoadAll(c.folder, c.kind)) names.push_back(a->name);
    EXPECT_EQ(names, c.names);
  }
}

TEST_F(ResourceFiles, PlaceholderSpritesRegisterOncePerKey) {
  ResourceStore store(dir.path());
  SpriteRegistry& sprites = store.sprites();
  // Without an explicit colour the sprite gets one computed from its key, so the same key has the
  // same colour each time.
  const Sprite* a = sprites.add("S021/symbol_3", {120, 120}, std::nullopt, "3");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name, "symbol_3");
  EXPECT_EQ(a->label, "3");
  EXPECT_EQ(a->placeholderColor, SpriteRegistry::ColorForKey("S021/symbol_3"));
  EXPECT_EQ(a->texture, nullptr);
  // An identical registration is silent. The next one differs in size, so it warns, but it still
  // returns the first sprite because callers may already hold it.
  EXPECT_EQ(sprites.add("S021/symbol_3", {120, 120}, std::nullopt, "3"), a) << "same key, same sprite";
  EXPECT_EQ(log.warnings(), 0);
  EXPECT_EQ(sprites.add("S021/symbol_3", {10, 10}, std::nullopt, "3"), a) << "the first registration stays";
  EXPECT_EQ(log.count(LogLevel::Warning, "'S021/symbol_3' registered again"), 1) << log.dump();
  EXPECT_EQ(sprites.add("bad//key", {1, 1}, std::nullopt, ""), nullptr);
  EXPECT_EQ(log.errors(), 1);
  // Neither the repeats nor the rejected key may have added an entry.
  EXPECT_EQ(sprites.size(), 1);
  EXPECT_NE(SpriteRegistry::ColorForKey("a"), SpriteRegistry::ColorForKey("b"));
}

// Through the facade of a running engine, over the project's own resource folder.
class ResourcesFacade : public testing::SceneFixture {};

TEST_F(ResourcesFacade, RunningEngineReadsTheConfiguredFolder) {
  auto* clip = Resources::Load<AudioClip>("Sounds/local/se_button");
  ASSERT_NE(clip, nullptr) << "the project's own manifest has se_button";
  EXPECT_EQ(Resources::Load<AudioClip>("Sounds/-001/se_button"), nullptr);
  // The type argument selects the kind, so a name that exists as a sound gives null when asked for
  // as a text.
  EXPECT_EQ(Resources::Load<TextAsset>("Sounds/local/se_button"), nullptr);

  TempDir other;
  other.write("Json/level_Info.json", "{}");
  EngineConfig cfg = DefaultConfig();
  cfg.resourcesDir = other.path();
  // The new engine reads only the folder in its own configuration: level_Info appears and the
  // project's se_button is gone.
  restart(std::move(cfg));
  EXPECT_NE(Resources::Load<TextAsset>("Json/level_Info"), nullptr);
  EXPECT_EQ(Resources::Load<AudioClip>("Sounds/local/se_button"), nullptr);
  Resources::Load<AudioClip>("Sounds/local/se_button");
  EXPECT_EQ(Resources::MissCount("Sounds/"), 0) << "no manifest in this folder";

  Texture2D photo("photo", 150, 150);
  Sprite* face = Sprite::Create(&photo, Rect{0, 0, 150, 150}, {0.5f, 0.5f});
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->texture, &photo);
  EXPECT_EQ(face->size, (Vec2{150, 150}));
  // The rectangle starts at 100 and is 100 wide, so it would end at 200 on a texture of 150. This
  // call and the one without a texture give null and log one error each, the 2 counted below.
  EXPECT_EQ(Sprite::Create(&photo, Rect{100, 0, 100, 150}, {0.5f, 0.5f}), nullptr);
  EXPECT_EQ(Sprite::Create(nullptr, Rect{0, 0, 1, 1}, {0.5f, 0.5f}), nullptr);
  EXPECT_EQ(log.errors(), 2) << log.dump();
}

// No fixture is used, so no engine exists. Calls must still return usable empty answers, including
// a request that is already done, so that a caller waiting on it does not hang.
TEST(ResourcesWithoutEngine, LoadsGiveNullAndAnError) {
  LogCapture log;
  EXPECT_EQ(Resources::Load<TextAsset>("Json/level_Info"), nullptr);
  EXPECT_TRUE(Resources::LoadAll<Sprite>("coin/").empty());
  ResourceRequest r = Resources::LoadAsync("Prefab/021");
  EXPECT_TRUE(r.isDone());
  EXPECT_EQ(r.asset(), nullptr);
  EXPECT_EQ(Resources::MissCount(""), 0);
  // Load, LoadAll and LoadAsync each log the error; MissCount answers 0 without one.
  EXPECT_EQ(log.count(LogLevel::Error, "no engine is running"), 3) << log.dump();
}

}  // namespace
}  // namespace plat
