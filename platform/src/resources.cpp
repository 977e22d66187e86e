/*
 * Turns resource paths into assets for the running engine and remembers what it has read. A path
 * is checked by the respath rules, then looked up by kind: texts and clip manifests are read from
 * disk below root_ on first use, while templates and sprites come from registries held in memory.
 * The store hangs on the engine as a service and is made on first access, so the facade functions
 * and the asynchronous load reach it through the current engine. Texts and clips stay owned by the
 * store, and callers get borrowed pointers. Clips asked for but absent from an existing manifest
 * are counted, which feeds the miss queries.
 */
#include "plat/resources.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include <fmt/format.h>

#include "plat/engine.h"
#include "plat/files.h"
#include "plat/json.h"
#include "plat/log.h"
#include "plat/template.h"

namespace plat {

// ---- path rules ----

namespace respath {

namespace {
// Walks the path one '/'-separated segment at a time and refuses the whole path on the first bad
// one. "a/b.c" passes; "", "/a", "a//b", "a/" and "a/../b" fail. Refusing ".." matters because
// callers append the path to root_ as plain text.
bool ValidSegments(std::string_view p) {
  if (p.empty() || p.front() == '/') return false;
  std::size_t start = 0;
  // The test is <= so that a trailing slash is caught: for "a/" start becomes 2, equal to the
  // size, and the loop runs once more on an empty segment, which fails.
  while (start <= p.size()) {
    // find() gives npos for the last segment; min() turns that into the end of the path.
    const std::size_t end = std::min(p.find('/', start), p.size());
    const std::string_view seg = p.substr(start, end - start);
    if (seg.empty() || seg == "." || seg == "..") return false;
    for (char c : seg)
      if (c == '\\' || c == '\0') return false;
    start = end + 1;
  }
  return true;
}
}  // namespace

bool IsValidPath(std::string_view path) { return ValidSegments(path); }

// Folders may carry one trailing slash: "Sounds/ui/" counts as "Sounds/ui". A bare "/" trims to
// nothing and is refused, and "ui//" still ends in a slash after trimming and is refused too.
bool IsValidFolder(std::string_view folder) { return ValidSegments(TrimFolder(folder)); }

// "Sounds/ui/click" gives "Sounds/ui"; a path without a slash gives an empty view. The result
// points into the argument's characters, so it must not outlive them.
std::string_view Folder(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
}

std::string_view Leaf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view TrimFolder(std::string_view folder) {
  if (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
  return folder;
}

}  // namespace respath

// ---- the store ----

namespace {

// substr() cuts at the end of s, so a string shorter than the prefix just compares unequal. An
// empty prefix matches everything.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Which kind of clip a folder's manifest holds: sounds under "Sounds/<folder>", videos in "Video".
AssetKind ClipKindOfFolder(std::string_view folder) {
  // 7 is the length of "Sounds/": there has to be a folder name after it, so neither "Sounds" nor
  // "Sounds/" is a clip folder.
  if (StartsWith(folder, "Sounds/") && folder.size() > 7) return AssetKind::Audio;
  if (folder == "Video" || StartsWith(folder, "Video/")) return AssetKind::Video;
  return AssetKind::Any;
}

constexpr std::string_view kManifestName = "clips.json";

struct ResourceService {
  std::unique_ptr<ResourceStore> store;
};

}  // namespace

// The cached outcome of reading one folder's manifest. clips owns the assets in manifest order and
// byName points at the same objects, so the two must change together. hasManifest stays true even
// if the file turns out unreadable or malformed; lookups there then count as misses, while a
// folder with no manifest at all counts none.
struct ResourceStore::ClipFolder {
  bool hasManifest = false;
  std::vector<std::unique_ptr<Asset>> clips;
  std::map<std::string, Asset*, std::less<>> byName;
};

ResourceStore::ResourceStore(std::filesystem::path root)
    : root_(std::move(root)),
      templates_(std::make_unique<TemplateRegistry>()),
      sprites_(std::make_unique<SpriteRegistry>()) {}

// Defined here because ClipFolder is a complete type only in this file, and destroying the owned
// folders needs the complete type.
ResourceStore::~ResourceStore() = default;

ResourceStore* ResourceStore::Current() {
  Engine* e = Engine::currentOrNull();
  return e ? &Of(*e) : nullptr;
}

// The first call builds the store from the configured resources folder; later calls return that
// same store, so changing the setting afterwards has no effect on it.
ResourceStore& ResourceStore::Of(Engine& engine) {
  auto& svc = engine.service<ResourceService>();
  if (!svc.store) svc.store = std::make_unique<ResourceStore>(engine.config().resourcesDir);
  return *svc.store;
}

// Dispatches on the kind. With Any the order is text, template, sprite, clip, and the first hit
// wins, so a text hides a sprite registered under the same path. An invalid path is logged and
// gives null; a path that is merely not found gives null without a log line here.
Asset* ResourceStore::Load(std::string_view path, AssetKind kind) {
  if (!respath::IsValidPath(path)) {
    Log::Warning(fmt::format("Resources.Load():: invalid resource path '{}'", path));
    return nullptr;
  }
  switch (kind) {
    case AssetKind::Text:
      return LoadText(path);
    case AssetKind::Template:
      return const_cast<Template*>(LoadTemplate(path));
    case AssetKind::Sprite:
      return LoadSprite(path);
    case AssetKind::Audio:
    case AssetKind::Video:
      return LoadClip(path, kind);
    case AssetKind::Any:
      break;
  }
  if (Asset* a = LoadText(path)) return a;
  if (const Template* t = LoadTemplate(path)) return const_cast<Template*>(t);
  if (Asset* a = LoadSprite(path)) return a;
  // The folder alone decides the clip kind: "Sounds/ui/click" is tried as audio, whereas "notes/a"
  // ends as null without touching a manifest or the miss counts.
  const AssetKind clipKind = ClipKindOfFolder(respath::Folder(path));
  return clipKind == AssetKind::Any ? nullptr : LoadClip(path, clipKind);
}

// Looks in the cache first, then on disk for ".json" before ".txt", so a.json hides a.txt. Only
// successes are cached: a file that appears after a failed lookup is found by the next call.
TextAsset* ResourceStore::LoadText(std::string_view path) {
  if (auto it = texts_.find(path); it != texts_.end()) return it->second.get();
  for (const char* ext : {".json", ".txt"}) {
    // The extension is appended as text, not swapped in, so a path with a dot keeps it: "a.b"
    // looks for "a.b.json".
    const std::filesystem::path file = root_ / (std::string(path) + ext);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    std::optional<std::string> text = ReadFile(file);  // logs when the file cannot be read
    // A file that exists but cannot be read ends the search; the other extension is not tried.
    if (!text) return nullptr;
    auto asset = std::make_unique<TextAsset>(std::string(respath::Leaf(path)), std::move(*text));
    TextAsset* raw = asset.get();
    texts_.emplace(std::string(path), std::move(asset));
    return raw;
  }
  return nullptr;
}

// Stores a text under a path without going to disk. Since LoadText() asks the cache first, this
// text takes the place of a file with the same path. The path is not checked here.
TextAsset* ResourceStore::AddText(std::string_view path, std::string text) {
  // An asset already handed out keeps its address: its text is replaced.
  if (auto it = texts_.find(path); it != texts_.end()) {
    it->second->text = std::move(text);
    return it->second.get();
  }
  auto asset = std::make_unique<TextAsset>(std::string(respath::Leaf(path)), std::move(text));
  TextAsset* raw = asset.get();
  texts_.insert_or_assign(std::string(path), std::move(asset));
  return raw;
}

const Template* ResourceStore::LoadTemplate(std::string_view path) const { return templates_->find(path); }

Sprite* ResourceStore::LoadSprite(std::string_view path) const { return const_cast<Sprite*>(sprites_->find(path)); }

bool ResourceStore::IsClipFolder(std::string_view folder, AssetKind kind) const {
  return ClipKindOfFolder(folder) == kind;
}

// Finds a clip by its last path segment in the folder's manifest. Load() passes only Audio or
// Video as the kind, which IsClipFolder() relies on: Any would match every ordinary folder.
Asset* ResourceStore::LoadClip(std::string_view path, AssetKind kind) {
  const std::string_view folder = respath::Folder(path);
  if (!IsClipFolder(folder, kind)) return nullptr;
  ClipFolder* f = Manifest(folder);
  if (!f->hasManifest) return nullptr;  // a folder without a manifest holds nothing
  if (auto it = f->byName.find(respath::Leaf(path)); it != f->byName.end()) return it->second;
  // try_emplace() leaves an existing count alone, so a path enters missOrder_ only on its first
  // miss while its count rises on each one. Three failed loads of one clip give a count of 3 and a
  // single entry in the order.
  auto [it, inserted] = missCounts_.try_emplace(std::string(path), 0);
  if (inserted) missOrder_.push_back(it->first);
  ++it->second;
  return nullptr;
}

// Reads a folder's manifest once and returns the cached folder from then on; the result is never
// null. Bad entries are logged and skipped one by one, so the good ones around them still load.
ResourceStore::ClipFolder* ResourceStore::Manifest(std::string_view folder) {
  if (auto it = clipFolders_.find(folder); it != clipFolders_.end()) return it->second.get();
  auto owned = std::make_unique<ClipFolder>();
  ClipFolder* f = owned.get();
  // Stored before the file is read, so that every early return below is cached as well and its
  // error is logged once, not on each lookup. f stays valid because the map owns the folder
  // through a pointer.
  clipFolders_.emplace(std::string(folder), std::move(owned));

  const AssetKind kind = ClipKindOfFolder(folder);
  const std::filesystem::path file = root_ / std::string(folder) / std::string(kManifestName);
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return f;
  f->hasManifest = true;
  const std::string label = file.string();
  const auto fail = [&](std::string_view what) {
    Log::Error(fmt::format("Resources.LoadManifest():: {}: {}", label, what));
  };

  std::optional<std::string> text = ReadFile(file);
  if (!text) {
    fail("cannot be read; the folder holds no clips");
    return f;
  }
  std::optional<Json> doc = TryParseJson(*text, label);  // logs the reason, naming the file
  if (!doc) return f;
  if (!doc->is_array()) {
    fail("expected an array of clips");
    return f;
  }
  for (std::size_t i = 0; i < doc->size(); ++i) {
    const Json& e = (*doc)[i];
    std::string name;
    // Taken ahead of the checks so that the messages of bad() can name the entry; it stays empty
    // when the field is absent or not a string.
    if (e.is_object() && e.contains("name") && e["name"].is_string()) name = e["name"].get<std::string>();
    const auto bad = [&](std::string_view why) { fail(fmt::format("entry {} ('{}'): {}; skipped", i, name, why)); };
    if (!e.is_object()) {
      bad("not an object");
      continue;
    }
    if (name.empty()) {
      bad("field 'name' must be a non-empty string");
      continue;
    }
    // LoadClip() searches by the part after the last slash, so a name containing a slash could
    // never be found.
    if (name.find('/') != std::string::npos || !respath::IsValidPath(name)) {
      bad("field 'name' is not a valid clip name");
      continue;
    }
    if (!e.contains("length") || !e["length"].is_number()) {
      bad("field 'length' must be a number");
      continue;
    }
    const double length = e["length"].get<double>();
    if (!std::isfinite(length) || length <= 0 || length > synth::kMaxLengthSeconds) {
      bad(fmt::format("field 'length' must be in (0, {}] seconds", synth::kMaxLengthSeconds));
      continue;
    }
    if (f->byName.count(name)) {
      bad("duplicate name (the first entry stays)");
      continue;
    }

    std::unique_ptr<Asset> clip;
    // Both callers come here only for audio or video folders, so whatever is not audio is video.
    if (kind == AssetKind::Audio) {
      std::optional<synth::Kind> k;
      if (e.contains("kind") && e["kind"].is_string()) k = synth::ParseKind(e["kind"].get<std::string>());
      if (!k) {
        bad("field 'kind' must be \"blip\", \"loop\" or \"tick\"");
        continue;
      }
      clip = std::make_unique<AudioClip>(name, static_cast<float>(length), *k);
    } else {
      clip = std::make_unique<VideoClip>(name, length);
    }
    // The raw pointer has to be taken before the next line moves the clip into its owner.
    f->byName.emplace(name, clip.get());
    f->clips.push_back(std::move(clip));
  }
  return f;
}

// Collects one folder without its subfolders, in a fixed order: texts sorted by name, then
// templates, sprites, and clips in manifest order. An invalid folder gives a warning and an empty
// list.
std::vector<Asset*> ResourceStore::LoadAll(std::string_view folderIn, AssetKind kind) {
  std::vector<Asset*> out;
  if (!respath::IsValidFolder(folderIn)) {
    Log::Warning(fmt::format("Resources.LoadAll():: invalid resource folder '{}'", folderIn));
    return out;
  }
  const std::string_view folder = respath::TrimFolder(folderIn);
  const AssetKind clipKind = ClipKindOfFolder(folder);
  const bool any = kind == AssetKind::Any;

  if (any || kind == AssetKind::Text) {
    // Directory order is unspecified: list the names, then load them in byte order.
    std::vector<std::string> stems;
    std::error_code ec;
    const std::filesystem::path dir = root_ / std::string(folder);
    if (std::filesystem::is_directory(dir, ec)) {
      for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::filesystem::path& p = it->path();
        if (p.extension() != ".json" && p.extension() != ".txt") continue;
        // In a clip folder the manifest is not offered as a text; in any other folder a file of
        // that name is an ordinary one.
        if (clipKind != AssetKind::Any && p.filename() == kManifestName) continue;
        stems.push_back(p.stem().string());
      }
    }
    std::sort(stems.begin(), stems.end());
    // a.json and a.txt both leave the stem "a", which must load once. unique() drops only
    // neighbours, so it depends on the sort before it.
    stems.erase(std::unique(stems.begin(), stems.end()), stems.end());
    for (const std::string& stem : stems) {
      const std::string path = std::string(folder) + "/" + stem;
      // File names on disk need not obey the path rules: a file called "...txt" has the stem "..".
      if (!respath::IsValidPath(path)) continue;
      if (TextAsset* t = LoadText(path)) out.push_back(t);
    }
  }
  if (any || kind == AssetKind::Template)
    for (const Template* t : templates_->inFolder(folder)) out.push_back(const_cast<Template*>(t));
  if (any || kind == AssetKind::Sprite)
    for (const Sprite* s : sprites_->inFolder(folder)) out.push_back(const_cast<Sprite*>(s));
  if (clipKind != AssetKind::Any && (any || kind == clipKind))
    for (const auto& c : Manifest(folder)->clips) out.push_back(c.get());
  return out;
}

// Sums repeated misses as well. The prefix is compared as plain text, not by segment, so
// "Sounds/ui" also counts "Sounds/ui2/x".
int ResourceStore::MissCount(std::string_view prefix) const {
  int n = 0;
  for (const auto& [path, count] : missCounts_)
    if (StartsWith(path, prefix)) n += count;
  return n;
}

std::vector<std::string> ResourceStore::Misses(std::string_view prefix) const {
  std::vector<std::string> out;
  for (const std::string& p : missOrder_)
    if (StartsWith(p, prefix)) out.push_back(p);
  return out;
}

// ---- asynchronous loads ----

struct ResourceRequest::State {
  // A copy, since the caller's view may be gone by the frame in which the load runs.
  std::string path;
  Asset* asset = nullptr;
  float progress = 0;
  bool done = false;
};

namespace {

// Waits a number of frames and then does the whole load in one step, so progress tells frames
// passed, not data read. It shares its state with the request, and either may be destroyed first.
class ResourceLoadOperation final : public AsyncOperation {
 public:
  ResourceLoadOperation(std::shared_ptr<ResourceRequest::State> state, int frames)
      : state_(std::move(state)), frames_(frames) {}

 protected:
  void Advance() override {
    ++elapsed_;
    // With 4 frames the progress reads 0.25, 0.5 and 0.75, and the fourth call loads.
    if (elapsed_ < frames_) {
      state_->progress = static_cast<float>(elapsed_) / static_cast<float>(frames_);
      SetProgress(state_->progress);
      return;
    }
    if (ResourceStore* store = ResourceStore::Current()) state_->asset = store->Load(state_->path, AssetKind::Any);
    // The state is final before Complete(), because that calls the completion listeners, and they
    // may read the request. Without an engine the request still finishes, with a null asset.
    state_->progress = 1;
    state_->done = true;
    Complete();
  }

 private:
  std::shared_ptr<ResourceRequest::State> state_;
  int frames_;
  int elapsed_ = 0;
};

// path() returns a reference, so a request without state needs a string that outlives the call.
const std::string& EmptyPath() {
  static const std::string empty;
  return empty;
}

}  // namespace

// A request without state reads as finished: full progress, done, empty path, null asset.
float ResourceRequest::progress() const { return state_ ? state_->progress : 1.0f; }
bool ResourceRequest::isDone() const { return !state_ || state_->done; }
const std::string& ResourceRequest::path() const { return state_ ? state_->path : EmptyPath(); }
Asset* ResourceRequest::asset() const { return state_ && state_->done ? state_->asset : nullptr; }

// ---- facade ----

namespace Resources {

namespace {
ResourceStore* StoreFor(std::string_view what, std::string_view path) {
  ResourceStore* s = ResourceStore::Current();
  if (!s) Log::Error(fmt::format("Resources.{}():: no engine is running (path '{}')", what, path));
  return s;
}
}  // namespace

Asset* LoadAsset(std::string_view path, AssetKind kind) {
  ResourceStore* s = StoreFor("Load", path);
  return s ? s->Load(path, kind) : nullptr;
}

std::vector<Asset*> LoadAllAssets(std::string_view folder, AssetKind kind) {
  ResourceStore* s = StoreFor("LoadAll", folder);
  return s ? s->LoadAll(folder, kind) : std::vector<Asset*>{};
}

// Ends in one of three ways: without an engine the request is already done and holds null; with a
// frame setting of 0 or less the asset is loaded before returning; otherwise an operation finishes
// it later through the shared state.
ResourceRequest LoadAsync(std::string_view path) {
  auto state = std::make_shared<ResourceRequest::State>();
  state->path = std::string(path);
  Engine* e = Engine::currentOrNull();
  if (!e) {
    Log::Error(fmt::format("Resources.LoadAsync():: no engine is running (path '{}')", path));
    state->progress = 1;
    state->done = true;
    return ResourceRequest(state);
  }
  const int frames = e->config().asyncLoadFrames;
  if (frames <= 0) {
    state->asset = ResourceStore::Of(*e).Load(path, AssetKind::Any);
    state->progress = 1;
    state->done = true;
    return ResourceRequest(state);
  }
  e->StartAsync(std::make_unique<ResourceLoadOperation>(state, frames));
  return ResourceRequest(state);
}

int MissCount(std::string_view prefix) {
  ResourceStore* s = ResourceStore::Current();
  return s ? s->MissCount(prefix) : 0;
}

std::vector<std::string> Misses(std::string_view prefix) {
  ResourceStore* s = ResourceStore::Current();
  return s ? s->Misses(prefix) : std::vector<std::string>{};
}

}  // namespace Resources

}  // namespace plat
