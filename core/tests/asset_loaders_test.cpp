// The development loaders against a server on the loopback address and a local package folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/assets/AssetBundleManager.h"
#include "core/assets/AssetDataManager.h"
#include "core/assets/AssetLoader.h"
#include "core/tests/gui_fixture.h"
#include "loopback_server.h"
#include "package_files.h"
#include "plat/log.h"

namespace {

using plat::testing::ArchiveEntry;
using plat::testing::LoopbackServer;
using plat::testing::MakeArchive;
using plat::testing::MakePng;

// Sets an environment variable for one test (empty value: unset).
class ScopedEnv {
 public:
  // Keeps the pointer itself and no copy of the text, so `name` must outlive the object. The
  // setting constants and literals used here do.
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (value.empty()) {
      ::unsetenv(name);
    } else {
      ::setenv(name, value.c_str(), 1);
    }
  }
  // Removes the variable instead of bringing back an earlier value. Two objects for the same name
  // must therefore not nest: the end of the inner one would also unset the outer one's value.
  ~ScopedEnv() { ::unsetenv(name_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
};

// Builds the four-entry archive that both machine tests serve, so the "(4 files)" in the expected
// log line follows from this list. The text of 007.template names Prefab/900, and the test
// package's machine later appears as S900.
std::string MachinePackage() {
  return MakeArchive({
      {"Json/table.json", R"({"rows":3})"},
      {"pic.png", MakePng(4, 2, 0x336699ff)},
      {"clips.json", R"([{"name":"se_spin","length":0.5,"kind":"blip"}])"},
      {"007.template", "Prefab/900"},
  });
}

// Requests are answered on the server's thread while the engine advances by frames, so a test
// starts a load, steps until a condition holds and only then checks the result.
class AssetLoaders : public gui_test::GuiFixture {
 protected:
  // Steps until `done` holds (real time passes between frames, for the server's thread).
  void StepUntil(const std::function<bool()>& done) { ASSERT_TRUE(plat::testing::StepUntil(engine(), done)); }
  // Steps until the log holds `text`.
  void StepUntilLogged(std::string_view text) {
    // The search covers everything captured since the last log.clear(). A text that an earlier
    // step already logged ends the wait early, so a repeated operation needs a clear first or a
    // message of its own.
    StepUntil([&] { return log.contains(text); });
  }
  // Exists before the test body runs, so it also holds what the managers log during their first
  // Instance() call.
  plat::LogCapture log;
};

TEST_F(AssetLoaders, WithNoServerConfiguredNothingIsRequested) {
  // Both settings have to be in place before the first Instance() call, because the managers read
  // them while starting, as the log checks below show.
  ScopedEnv server(AssetBundleManager::kServerSetting, "");
  ScopedEnv storage(AssetDataManager::kStorageSetting, "");
  AssetBundleManager* bundles = AssetBundleManager::Instance();
  EXPECT_TRUE(log.contains("AssetBundleManager.Init():: version 1.0.0, platform Linux")) << log.dump();
  EXPECT_TRUE(log.contains("no development server is configured (TIDECROWN_DEV_SERVER is not set)")) << log.dump();
  // The refusal is immediate: without a server the call returns false instead of starting a
  // request that fails later.
  EXPECT_FALSE(bundles->LoadSlotAseetBundle("s021"));
  EXPECT_TRUE(log.contains("package s021 is not loaded: no development server is configured")) << log.dump();

  AssetDataManager* data = AssetDataManager::Instance();
  EXPECT_TRUE(log.contains("no storage host is configured (TIDECROWN_STORAGE_HOST is not set)")) << log.dump();
  EXPECT_FALSE(data->loadslot());
  // A few frames pass so that a request started by mistake would have time to leave a trace before
  // the two containers are checked.
  step(5);
  EXPECT_TRUE(bundles->dicAssetBundleVersion.empty());
  EXPECT_FALSE(data->ContainBundle("testslot"));
}

TEST_F(AssetLoaders, VersionListAndPackagesFromTheDevelopmentServer) {
  LoopbackServer server([](std::string_view target) -> LoopbackServer::Answer {
    // Mixes good and bad entries to show that each is judged alone. popup_a comes twice: entry 2
    // with the version "x" is skipped, entry 4 with version 2 is kept, so the expected map holds
    // popup_a=2 and s021=3.
    if (target == "/dev/info_data.json")
      return LoopbackServer::Http(200, R"([{"name":"s021","version":3},{"name":"../../etc","version":1},
                                           {"name":"popup_a","version":"x"},5,{"name":"popup_a","version":2}])");
    if (target == "/dev/AssetBundle/Slot/s021") return LoopbackServer::Http(200, MachinePackage());
    if (target == "/dev/AssetBundle/Popup/popup_a")
      return LoopbackServer::Http(200, MakeArchive({{"Json/offer.json", "[1]"}}), {}, 100);
    if (target == "/dev/AssetBundle/Slot/junk") return LoopbackServer::Http(200, "not an archive");
    if (target == "/dev/AssetBundle/Slot/evil")
      return LoopbackServer::Http(200, MakeArchive({{"../../outside.json", "{}"}}));
    return LoopbackServer::Http(404, "");
  });
  // The address is given without a closing slash. The manager adds it, so "/dev" becomes "/dev/"
  // and the list is asked for at /dev/info_data.json.
  ScopedEnv setting(AssetBundleManager::kServerSetting, server.url("/dev"));
  AssetBundleManager* bundles = AssetBundleManager::Instance();
  EXPECT_EQ(bundles->server, server.url("/dev/"));
  // The list must have arrived before a package is asked for, since the version 3 checked on the
  // loaded package comes from it.
  StepUntilLogged("version list loaded");

  // Good entries are kept; a name that could leave the package folder is not.
  EXPECT_EQ(bundles->dicAssetBundleVersion, (std::map<std::string, int, std::less<>>{{"popup_a", 2}, {"s021", 3}}));
  // Entry numbers are positions in the array counted from zero: 1 is the name with "..", 2 the
  // version "x" and 3 the bare number 5.
  EXPECT_TRUE(log.contains("entry 1: field 'name' ('../../etc') is not a plain package name; skipped")) << log.dump();
  EXPECT_TRUE(log.contains("entry 2: field 'version'")) << log.dump();
  EXPECT_TRUE(log.contains("entry 3 is not an object")) << log.dump();

  // The machine's package: kept under its name with its version, and current.
  ASSERT_TRUE(bundles->LoadSlotAseetBundle("s021"));
  // The true result above only says that the request was started. The package can be used once a
  // later frame has taken in the answer.
  StepUntil([&] { return bundles->IsLoadingComplete("s021"); });
  EXPECT_TRUE(log.contains(fmt::format("AssetBundleManager:: package s021 loaded from {} (4 files)",
                                       server.url("/dev/AssetBundle/Slot/s021"))))
      << log.dump();
  EXPECT_EQ(bundles->dicAssetBundleRefs.at("s021").Version, 3);
  // Compares addresses: the current package is the same object as the one kept under its name, not
  // a second load of it.
  EXPECT_EQ(bundles->slotAssetBundle.get(), bundles->GetAssetBundle("s021"));
  // The name goes without its extension and the folder is passed separately, so "table" with
  // "Json" finds the entry Json/table.json.
  plat::TextAsset* table = bundles->GetAsset<plat::TextAsset>("table", "Json");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->text, R"({"rows":3})");
  EXPECT_TRUE(log.contains("AssetBundleManager::GetAsset():: assetName=table in the slotAssetBundle.")) << log.dump();
  plat::Texture2D* pic = bundles->GetTextureAsset("pic");
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->width, 4);
  // No sound file is in the archive. The clip comes from the se_spin row of clips.json, and the
  // ".wav" in the request does not stop the match.
  plat::AudioClip* clip = bundles->GetSoundAsset("se_spin.wav");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name, "se_spin");

  // A popup package is kept, not made current; it is read by its key.
  ASSERT_TRUE(bundles->LoadPopupAseetBundle("popup_a"));
  StepUntil([&] { return bundles->ContainBundle("popup_a"); });
  // Loading a popup leaves s021 as the current package, so a machine keeps its assets while popups
  // arrive.
  EXPECT_EQ(bundles->slotAssetBundle.get(), bundles->GetAssetBundle("s021"));
  // Here folder and name form one path, again without extension, and the package is named by its
  // key instead of being taken from slotAssetBundle.
  plat::TextAsset* offer = bundles->GetBundleAsset<plat::TextAsset>("popup_a", "Json/offer");
  ASSERT_TRUE(offer);
  EXPECT_EQ(offer->text, "[1]");
  EXPECT_TRUE(log.contains("AssetBundleManager::GetAsset():: assetName=Json/offer in the lobbyAssetBundle."));

  // The upper-case name finds the package kept as popup_a, so letter case does not matter for this
  // lookup.
  bundles->SetSlotBundle("POPUP_A");
  EXPECT_EQ(bundles->slotAssetBundle.get(), bundles->GetAssetBundle("popup_a"));
  // An unknown name is logged and changes nothing: popup_a stays current instead of the pointer
  // becoming null.
  bundles->SetSlotBundle("absent");
  EXPECT_TRUE(log.contains("Not Found Key in dicAssetBundleRefs - absent"));
  EXPECT_EQ(bundles->slotAssetBundle.get(), bundles->GetAssetBundle("popup_a"));

  // Unloading the current package leaves no current package; what was taken from it stays valid.
  bundles->Unload("popup_a", false);
  EXPECT_TRUE(log.contains("Unload Bundle - popup_a"));
  EXPECT_FALSE(bundles->ContainBundle("popup_a"));
  EXPECT_FALSE(bundles->GetAssetBundle("popup_a"));
  EXPECT_FALSE(bundles->slotAssetBundle);
  EXPECT_EQ(offer->text, "[1]");
  // s021 was not unloaded and still holds this table, yet the lookup fails, because GetAsset
  // without a key reads the current package and there is none now.
  EXPECT_FALSE(bundles->GetAsset<plat::TextAsset>("table", "Json"));
  EXPECT_TRUE(log.contains("no machine package is set for 'table'"));

  // Failures: each logged with the package and the reason; nothing is kept.
  struct Failure {
    const char* name;
    std::string error;
  };
  const Failure failures[] = {
      {"missing", fmt::format("package missing did not load: GET {}: HTTP 404 Not Found",
                              server.url("/dev/AssetBundle/Slot/missing"))},
      {"junk",
       "package junk from " + server.url("/dev/AssetBundle/Slot/junk") + " is refused: package 'junk': not a tar"},
      {"evil", "the entry name '../../outside.json' is not a plain path"},
  };
  // These names are plain, so each load starts and returns true, and the failure shows up only in
  // the log. The cases cover a missing file, bytes that are no archive, and an archive whose entry
  // points outside the package.
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.name);
    ASSERT_TRUE(bundles->LoadSlotAseetBundle(f.name));
    // The log is not cleared between cases, so the wait looks for this case's own text at error
    // level rather than for any error.
    StepUntil([&] { return log.count(plat::LogLevel::Error, f.error) > 0; });
    EXPECT_FALSE(bundles->ContainBundle(f.name));
  }
  // After popup_a was unloaded no package was current, and three failed machine loads have not put
  // one there.
  EXPECT_FALSE(bundles->slotAssetBundle);

  // A name that is not a plain package name never reaches the server.
  const size_t asked = server.requests().size();
  // The names cover a parent folder, a subfolder, a query string, an empty name and a bare "..".
  // Each is turned down before a request is made, so the call returns false.
  for (const char* name : {"../info_data.json", "a/b", "s021?x=1", "", ".."}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(bundles->LoadSlotAseetBundle(name));
    EXPECT_TRUE(log.contains(fmt::format("'{}' is not a plain package name; nothing is requested", name)));
  }
  // Gives a request sent by mistake time to reach the server before the counts are compared.
  step(3);
  EXPECT_EQ(server.requests().size(), asked);
}

TEST_F(AssetLoaders, AVersionListThatCannotBeReadIsLoggedAndLeavesNoVersions) {
  struct Case {
    const char* answer;
    int status;
    const char* error;
  };
  // One case for each stage at which reading can fail: the HTTP status, the JSON syntax, and the
  // outer type, where a single object arrives instead of an array.
  const Case cases[] = {
      {"", 404, "the version list did not load: GET "},
      {"{not json", 200, "version list http"},
      {R"({"name":"s021","version":1})", 200, "is not an array"},
  };
  AssetBundleManager* bundles = nullptr;
  {
    // The first Instance() call runs with no server, so start-up sends no request of its own. The
    // scope ends before the loop, because its destructor would otherwise unset the address that a
    // case has set.
    ScopedEnv none(AssetBundleManager::kServerSetting, "");
    bundles = AssetBundleManager::Instance();
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    LoopbackServer server([&](std::string_view) { return LoopbackServer::Http(c.status, c.answer); });
    ScopedEnv setting(AssetBundleManager::kServerSetting, server.url("/"));
    // Without the clear, the error of the case before would satisfy the wait below at once.
    log.clear();
    // Init() reads the setting again, which lets one manager be pointed at a new server for each
    // case.
    bundles->Init();
    StepUntil([&] { return log.errors() > 0; });
    EXPECT_TRUE(log.contains(c.error)) << log.dump();
    EXPECT_TRUE(bundles->dicAssetBundleVersion.empty());
  }
}

TEST_F(AssetLoaders, LocalPackagesAreReadFromTheLocalPackageFolderOnly) {
  // With no server set, the packages below can only come from disk.
  ScopedEnv setting(AssetBundleManager::kServerSetting, "");
  // A local package may be a folder, as here, or a single archive file without extension, like
  // archive_pkg. The contents [7], [8] and [9] differ so that each result shows which one was
  // read.
  data.write("AssetBundle/dev/folder_pkg/Json/t.json", "[7]");
  const std::string archive = MakeArchive({{"Json/t.json", "[8]"}});
  data.write("AssetBundle/dev/archive_pkg", archive);
  data.write("AssetBundle/dev/broken_pkg", "not an archive");
  // A real package lies beside the dev folder, exactly where "../outside" would lead from it. The
  // refusal further down is thus due to the name and not to a missing file.
  data.write("AssetBundle/outside/Json/t.json", "[9]");
  AssetBundleManager* bundles = AssetBundleManager::Instance();
  bundles->SetPath("dev");
  EXPECT_EQ(bundles->path, "AssetBundle/dev/");

  // Local loads finish within the call, so the asset is read on the next line without stepping
  // frames.
  ASSERT_TRUE(bundles->LoadLocalBundle("folder_pkg"));
  EXPECT_EQ(bundles->GetBundleAsset<plat::TextAsset>("folder_pkg", "Json/t")->text, "[7]");
  ASSERT_TRUE(bundles->LoadLocalBundle("archive_pkg"));
  EXPECT_EQ(bundles->GetBundleAsset<plat::TextAsset>("archive_pkg", "Json/t")->text, "[8]");

  EXPECT_FALSE(bundles->LoadLocalBundle("broken_pkg"));
  EXPECT_TRUE(log.contains("package 'broken_pkg': not a tar or zip archive")) << log.dump();
  EXPECT_FALSE(bundles->LoadLocalBundle("absent"));
  EXPECT_TRUE(log.contains("no local package 'absent' at ")) << log.dump();
  EXPECT_FALSE(bundles->LoadLocalBundle("../outside"));
  EXPECT_TRUE(log.contains("'../outside' is not a plain package name; nothing is loaded")) << log.dump();
  EXPECT_FALSE(bundles->ContainBundle("../outside"));
}

TEST_F(AssetLoaders, TheTestPackageOpensItsMachineWhenNoneIsOpen) {
  LoopbackServer server([](std::string_view target) {
    if (target == "/store/testslot.tgz") return LoopbackServer::Http(200, MachinePackage(), {}, 64);
    return LoopbackServer::Http(404, "");
  });
  // Set before the first Instance() call, which starts the download by itself: the test does not
  // call loadslot() before the package appears.
  ScopedEnv setting(AssetDataManager::kStorageSetting, server.url("/store/testslot.tgz"));
  AssetDataManager* data_manager = AssetDataManager::Instance();
  StepUntil([&] { return data_manager->ContainBundle("testslot"); });
  EXPECT_TRUE(log.contains("AssetDataManager::loadslot():: testslot 0%")) << log.dump();
  EXPECT_TRUE(data_manager->dic_bundle_list.count("testslot"));
  // No test code entered a machine. The arriving package opened the one its template names, and
  // S900 is placed under panel_slot_obj.
  ASSERT_TRUE(gui->IsInGame());
  EXPECT_EQ(gui->slot_obj->name, "S900");
  EXPECT_EQ(gui->slot_obj->transform().parent(), &gui->panel_slot_obj->transform());

  // Loaded again while that machine is open: kept, and the open machine stays.
  plat::GameObject* open = gui->slot_obj.get();
  // Loading a package that is already held is allowed and starts a new request. Only the placing
  // of the machine is skipped.
  ASSERT_TRUE(data_manager->loadslot());
  StepUntilLogged("a machine is open; the test machine is not placed");
  // The same address as before shows that the open machine was not destroyed and built anew.
  EXPECT_EQ(gui->slot_obj.get(), open);

  data_manager->removedata();
  EXPECT_TRUE(log.contains("Unload Bundle - testslot"));
  EXPECT_FALSE(data_manager->ContainBundle("testslot"));
  EXPECT_FALSE(data_manager->dic_bundle_list.count("testslot"));
  // Also needed for the next step: the log is not cleared, so the wait for a first error works
  // only if there has been none so far.
  EXPECT_EQ(log.errors(), 0) << log.dump();

  // Changing the field is enough, since loadslot() uses the address it holds at the time of the
  // call.
  data_manager->storage = server.url("/store/gone.tgz");
  ASSERT_TRUE(data_manager->loadslot());
  StepUntil([&] { return log.errors() > 0; });
  EXPECT_TRUE(log.contains("AssetDataManager:: package testslot did not load: GET " + server.url("/store/gone.tgz") +
                           ": HTTP 404 Not Found"))
      << log.dump();
  EXPECT_FALSE(data_manager->ContainBundle("testslot"));
}

TEST_F(AssetLoaders, PicturesByAddressIntoAnImage) {
  const std::string png = MakePng(5, 3, 0x10203040);
  std::string self;
  // `self` is captured by reference because the server's address is known only after it has been
  // built. It is filled in right below, before the first request can read it.
  LoopbackServer server([&](std::string_view target) -> LoopbackServer::Answer {
    if (target == "/face.png") return LoopbackServer::Http(200, png);
    if (target == "/text.png") return LoopbackServer::Http(200, "<html>");
    if (target == "/graph?id=7&redirect=false")
      return LoopbackServer::Http(200, fmt::format(R"({{"data":{{"url":"{}"}}}})", self));
    if (target == "/graph?id=8&redirect=false") return LoopbackServer::Http(200, R"({"data":{}})");
    return LoopbackServer::Http(404, "");
  });
  self = server.url("/face.png");
  plat::GameObject* go = plat::GameObject::Create("Photo");
  plat::Image* image = go->AddComponent<plat::Image>();

  AssetLoader::GetImage(server.url("/face.png"), image);
  EXPECT_TRUE(log.contains("Start GetImage"));
  StepUntilLogged("end GetImage");
  EXPECT_TRUE(log.contains(fmt::format("size - {}", png.size())));
  ASSERT_TRUE(image->sprite && image->sprite->texture);
  EXPECT_EQ(image->sprite->texture->width, 5);
  // The picture was made with the colour 0x10203040, whose bytes are stored from the highest down,
  // so byte 1 of the first pixel is 0x20.
  EXPECT_EQ(image->sprite->texture->rgba[1], 0x20);

  // Sprite and log are both reset, so neither the first picture nor its "end GetImage" can pass
  // for the result of the second load.
  image->sprite = nullptr;
  log.clear();
  // Takes two requests: the address with "&redirect=false" added returns JSON, and the picture is
  // then fetched from its data.url. The height 3 shows that face.png arrived.
  AssetLoader::LoadImageFromURL(server.url("/graph?id=7"), image);
  StepUntilLogged("end GetImage");
  ASSERT_TRUE(image->sprite);
  EXPECT_EQ(image->sprite->texture->height, 3);

  struct Failure {
    std::string url;
    bool viaGraph;
    std::string error;
  };
  // Covers a missing file, an answer that is no PNG, an unsupported scheme, and a JSON answer
  // whose data object has no url. Only the last one goes through LoadImageFromURL.
  const Failure failures[] = {
      {server.url("/absent.png"), false, "GET " + server.url("/absent.png") + ": HTTP 404 Not Found"},
      {server.url("/text.png"), false, server.url("/text.png") + ": not a PNG picture"},
      {"https://127.0.0.1/a.png", false, "https is not supported"},
      {server.url("/graph?id=8"), true, "graph?id=8&redirect=false: the answer has no text at data.url"},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.url);
    image->sprite = nullptr;
    log.clear();
    if (f.viaGraph) {
      AssetLoader::LoadImageFromURL(f.url, image);
    } else {
      AssetLoader::GetImage(f.url, image);
    }
    StepUntil([&] { return log.errors() > 0; });
    EXPECT_TRUE(log.contains("AssetLoader.LoadImage():: Loading Error. message=")) << log.dump();
    EXPECT_TRUE(log.contains(f.error)) << log.dump();
    // The sprite was set to null before the load, so this shows that a failed load puts no picture
    // in its place.
    EXPECT_FALSE(image->sprite);
  }

  // The image is gone before its picture arrives: nothing is set, nothing breaks.
  log.clear();
  AssetLoader::GetImage(server.url("/face.png"), image);
  // Runs before any frame is stepped, so the object is destroyed while the request is still open.
  plat::Destroy(go);
  // The size message shows that the bytes did arrive. The two frames after it let the rest of the
  // load run against the destroyed image.
  StepUntilLogged(fmt::format("size - {}", png.size()));
  step(2);
  EXPECT_EQ(log.errors(), 0) << log.dump();
}

}  // namespace
