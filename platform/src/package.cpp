/*
 * Builds an in-memory package of files from a folder or an archive and turns those files into
 * assets on request. Both builders normalise each path and apply the same limits, and they give up
 * on the whole package at the first bad entry. Load then looks files up by path without extension
 * and hands the finished text, picture and clip assets to the current ResourceStore. The package
 * keeps plain pointers to them in loaded_, so a repeated request returns the same asset. Template
 * files differ: they only name a template that is fetched through Resources.
 */
#include "plat/package.h"

#include <archive.h>
#include <archive_entry.h>
#include <png.h>

#include <cmath>
#include <system_error>

#include <fmt/format.h>

#include "plat/files.h"
#include "plat/json.h"
#include "plat/log.h"
#include "plat/template.h"

namespace plat {

namespace {

// Caps the decoded buffer: at four bytes a pixel, 8192 x 8192 comes to 268435456 bytes.
constexpr int kMaxPictureSide = 8192;

// why may be null when the caller does not want the reason.
bool Refuse(std::string* why, std::string reason) {
  if (why) *why = std::move(reason);
  return false;
}

// An entry's name as kept: "./" prefixes and a folder's trailing '/' dropped. Refused when it
// could name anything outside the package.
bool EntryPath(std::string_view raw, std::string& out) {
  while (raw.substr(0, 2) == "./") raw.remove_prefix(2);
  while (!raw.empty() && raw.back() == '/') raw.remove_suffix(1);
  // A name such as "./" is empty by now and is refused. out is written only on success.
  if (raw.empty() || !respath::IsValidPath(raw)) return false;
  out = std::string(raw);
  return true;
}

// Lets unique_ptr free the reader on every early return.
struct ArchiveCloser {
  void operator()(archive* a) const { archive_read_free(a); }
};

}  // namespace

// Returns null on refusal with the reason in why, and a partly filled package is dropped with its
// unique_ptr.
std::unique_ptr<Package> Package::FromFolder(std::string name, const std::filesystem::path& folder, std::string* why,
                                             Limits limits) {
  namespace fs = std::filesystem;
  auto refuse = [&](std::string reason) -> std::unique_ptr<Package> {
    Refuse(why, fmt::format("package '{}' ({}): {}", name, folder.string(), reason));
    return nullptr;
  };
  std::error_code ec;
  // symlink_status does not follow links, so a link to a folder is refused as well. A path that
  // cannot be examined also fails the test.
  if (!fs::is_directory(fs::symlink_status(folder, ec))) return refuse("not a folder");
  // name is copied rather than moved, because refuse still quotes it in later messages.
  std::unique_ptr<Package> package(new Package(name));
  size_t total = 0;
  // With no options set, the walk does not descend into linked folders. Such a link shows up as an
  // entry and is refused below.
  fs::recursive_directory_iterator it(folder, fs::directory_options::none, ec);
  if (ec) return refuse(ec.message());
  for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) return refuse(ec.message());
    const fs::path& p = it->path();
    const std::string relative = p.lexically_relative(folder).generic_string();
    // Describes the entry itself rather than a link's target, which is what lets the link test
    // below work.
    const fs::file_status status = it->symlink_status(ec);
    if (ec) return refuse(fmt::format("'{}': {}", relative, ec.message()));
    if (fs::is_directory(status)) continue;
    if (fs::is_symlink(status)) return refuse(fmt::format("'{}' is a link, not a file", relative));
    if (!fs::is_regular_file(status)) return refuse(fmt::format("'{}' is not a plain file", relative));
    std::string kept;
    if (!EntryPath(relative, kept)) return refuse(fmt::format("the file name '{}' is not a plain path", relative));
    // Tested before adding, so with a limit of 3 the fourth file is the one refused.
    if (package->files_.size() >= limits.maxFiles) return refuse(fmt::format("more than {} files", limits.maxFiles));
    ReadOutcome read = ReadDataFile(p, limits.maxFileBytes);
    if (read.status != ReadStatus::Ok) return refuse(fmt::format("'{}': {}", relative, read.why));
    total += read.text.size();
    if (total > limits.maxTotalBytes) return refuse(fmt::format("more than {} bytes in all", limits.maxTotalBytes));
    package->files_.emplace(std::move(kept), std::move(read.text));
  }
  return package;
}

// Reads from memory only, so bytes needs to stay valid just for the length of this call.
std::unique_ptr<Package> Package::FromArchive(std::string name, std::string_view bytes, std::string* why,
                                              Limits limits) {
  auto refuse = [&](std::string reason) -> std::unique_ptr<Package> {
    Refuse(why, fmt::format("package '{}': {}", name, reason));
    return nullptr;
  };
  std::unique_ptr<archive, ArchiveCloser> a(archive_read_new());
  if (!a) return refuse("out of memory");
  // Only tar, optionally gzipped, and zip are enabled, so libarchive reports other formats as
  // errors.
  archive_read_support_filter_gzip(a.get());
  archive_read_support_format_tar(a.get());
  archive_read_support_format_zip(a.get());
  if (archive_read_open_memory(a.get(), bytes.data(), bytes.size()) != ARCHIVE_OK)
    return refuse(fmt::format("not a tar or zip archive ({})", archive_error_string(a.get())));

  std::unique_ptr<Package> package(new Package(name));
  size_t total = 0;
  archive_entry* entry = nullptr;
  for (;;) {
    const int rc = archive_read_next_header(a.get(), &entry);
    if (rc == ARCHIVE_EOF) break;
    // ARCHIVE_WARN still delivers a usable entry, so it is let through, while worse results end
    // the read.
    if (rc != ARCHIVE_OK && rc != ARCHIVE_WARN)
      return refuse(fmt::format("a damaged archive ({})", archive_error_string(a.get())));
    const char* rawName = archive_entry_pathname(entry);
    // A missing name becomes empty, which EntryPath refuses for files.
    const std::string entryName = rawName ? rawName : "";
    const mode_t type = archive_entry_filetype(entry);
    // Folders are not recorded, since file paths carry their names. An empty folder leaves no
    // trace.
    if (type == AE_IFDIR) continue;
    // A hard link is marked by its link target and can carry an ordinary file type, so it is asked
    // about separately.
    if (type == AE_IFLNK || archive_entry_hardlink(entry))
      return refuse(fmt::format("the entry '{}' is a link, not a file", entryName));
    if (type != AE_IFREG) return refuse(fmt::format("the entry '{}' is not a plain file", entryName));
    std::string kept;
    if (!EntryPath(entryName, kept)) return refuse(fmt::format("the entry name '{}' is not a plain path", entryName));
    // Compares the normalised name, so "a.txt" and "./a.txt" count as the same entry. Without
    // this, emplace would silently keep the first.
    if (package->files_.count(kept)) return refuse(fmt::format("the entry '{}' is there twice", entryName));
    if (package->files_.size() >= limits.maxFiles) return refuse(fmt::format("more than {} files", limits.maxFiles));
    std::string content;
    char buffer[16384];
    // The limits count bytes actually unpacked, not a size stated in the header. Testing after
    // each chunk means at most one buffer, 16384 bytes, is held beyond a limit before refusal.
    for (;;) {
      const la_ssize_t n = archive_read_data(a.get(), buffer, sizeof buffer);
      if (n < 0) return refuse(fmt::format("the entry '{}' is damaged ({})", entryName, archive_error_string(a.get())));
      if (n == 0) break;
      content.append(buffer, static_cast<size_t>(n));
      total += static_cast<size_t>(n);
      if (content.size() > limits.maxFileBytes)
        return refuse(fmt::format("the entry '{}' is over {} bytes", entryName, limits.maxFileBytes));
      if (total > limits.maxTotalBytes) return refuse(fmt::format("more than {} bytes in all", limits.maxTotalBytes));
    }
    package->files_.emplace(std::move(kept), std::move(content));
  }
  return package;
}

// These paths keep their extensions, whereas Load expects a path without one.
std::vector<std::string> Package::files() const {
  std::vector<std::string> out;
  out.reserve(files_.size());
  for (const auto& [path, bytes] : files_) out.push_back(path);
  return out;
}

// The result points into files_ and is not a copy. A missing file gives null without a log entry.
const std::string* Package::File(std::string_view path) const {
  auto it = files_.find(path);
  return it == files_.end() ? nullptr : &it->second;
}

Asset* Package::Load(std::string_view path, AssetKind kind) {
  if (!respath::IsValidPath(path)) {
    Log::Warning(fmt::format("Package.Load():: invalid path '{}' in package '{}'", path, name_));
    return nullptr;
  }
  switch (kind) {
    case AssetKind::Text:
      return LoadText(path);
    case AssetKind::Template:
      return LoadTemplate(path);
    case AssetKind::Sprite:
      return LoadPicture(path);
    case AssetKind::Audio:
      return LoadClip(path);
    case AssetKind::Video:
      // Packages supply no video, so this request yields null without a message.
      return nullptr;
    case AssetKind::Any:
      break;
  }
  // For AssetKind::Any the first success wins: with both a.json and a.png present, "a" gives the
  // text.
  if (Asset* a = LoadText(path)) return a;
  if (Asset* a = LoadTemplate(path)) return a;
  if (Asset* a = LoadPicture(path)) return a;
  return LoadClip(path);
}

Asset* Package::LoadText(std::string_view path) {
  // The prefix keeps kinds apart, so text and a picture of the same path have separate entries in
  // loaded_. Failures are not stored, so they are tried again next time.
  const std::string key = fmt::format("text:{}", path);
  if (auto it = loaded_.find(key); it != loaded_.end()) return it->second;
  const std::string* bytes = File(fmt::format("{}.json", path));
  // The .json file wins when both exist.
  if (!bytes) bytes = File(fmt::format("{}.txt", path));
  ResourceStore* store = ResourceStore::Current();
  if (!bytes || !store) return nullptr;
  // Ownership moves to the store, and loaded_ keeps only a plain pointer.
  Asset* a = store->Adopt(std::make_unique<TextAsset>(std::string(respath::Leaf(path)), *bytes));
  loaded_.emplace(key, a);
  return a;
}

Asset* Package::LoadTemplate(std::string_view path) {
  const std::string file = fmt::format("{}.template", path);
  const std::string* bytes = File(file);
  if (!bytes) return nullptr;
  // The file's content is itself a resource path. "ui/panel" followed by a newline is trimmed to
  // "ui/panel" before the lookup.
  std::string_view line = *bytes;
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
  Template* t = respath::IsValidPath(line) ? Resources::Load<Template>(line) : nullptr;
  if (!t) Log::Error(fmt::format("Package.Load():: '{}' of package '{}' names no template ('{}')", file, name_, line));
  return t;
}

Asset* Package::LoadPicture(std::string_view path) {
  const std::string key = fmt::format("picture:{}", path);
  if (auto it = loaded_.find(key); it != loaded_.end()) return it->second;
  const std::string file = fmt::format("{}.png", path);
  const std::string* bytes = File(file);
  ResourceStore* store = ResourceStore::Current();
  if (!bytes || !store) return nullptr;
  std::string why;
  std::unique_ptr<Texture2D> decoded = DecodePng(std::string(respath::Leaf(path)), *bytes, &why);
  if (!decoded) {
    Log::Error(fmt::format("Package.Load():: '{}' of package '{}': {}", file, name_, why));
    return nullptr;
  }
  // The store takes the texture first, so the sprite is made on one that already has an owner.
  Texture2D* texture = store->Adopt(std::move(decoded));
  Sprite* sprite = Sprite::Create(
      texture, Rect{0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)}, {0.5f, 0.5f});
  if (!sprite) return nullptr;
  sprite->name = texture->name;
  // The sprite is stored rather than the texture, so later calls skip both decoding and sprite
  // creation.
  loaded_.emplace(key, sprite);
  return sprite;
}

Asset* Package::LoadClip(std::string_view path) {
  const std::string key = fmt::format("clip:{}", path);
  if (auto it = loaded_.find(key); it != loaded_.end()) return it->second;
  const std::string_view folder = respath::Folder(path);
  // A clip is described by the clips.json of its own folder: "sfx/hit" looks in "sfx/clips.json"
  // for the name "hit", and a path without a folder uses the one at the top.
  const std::string manifest = folder.empty() ? std::string("clips.json") : fmt::format("{}/clips.json", folder);
  const std::string* bytes = File(manifest);
  ResourceStore* store = ResourceStore::Current();
  if (!bytes || !store) return nullptr;
  const std::string resource = fmt::format("{} of package '{}'", manifest, name_);
  std::optional<Json> list = TryParseJson(*bytes, resource);
  if (!list) return nullptr;
  if (!list->is_array()) {
    Log::Error(fmt::format("Package.Load():: {} is not a list of clips", resource));
    return nullptr;
  }
  const std::string_view leaf = respath::Leaf(path);
  for (const Json& entry : *list) {
    // Entries that are malformed or named otherwise are passed over, and contains is asked first
    // so the lookup finds an existing key.
    if (!entry.is_object() || !entry.contains("name") || entry["name"] != leaf) continue;
    std::optional<double> length = JsonField<double>(entry, "length", resource);
    std::optional<std::string> kindText = JsonField<std::string>(entry, "kind", resource);
    // The first entry with the right name decides. If it is unusable the search ends, even if a
    // later entry has the same name.
    if (!length || !kindText) return nullptr;
    std::optional<synth::Kind> kind = synth::ParseKind(*kindText);
    // isfinite is needed for NaN, which would pass both comparisons because each of them is false
    // for it.
    if (!kind || !std::isfinite(*length) || *length <= 0 || *length > synth::kMaxLengthSeconds) {
      Log::Error(fmt::format("Package.Load():: {}: clip '{}' has a bad length or kind", resource, leaf));
      return nullptr;
    }
    // The clip is made from its length and kind alone, as no sound file is read.
    Asset* a = store->Adopt(std::make_unique<AudioClip>(std::string(leaf), static_cast<float>(*length), *kind));
    loaded_.emplace(key, a);
    return a;
  }
  // A name missing from the list gives null without a log entry.
  return nullptr;
}

// Works in libpng's two steps: the first reads the header and gives the size, the second fills the
// pixels. Null is returned if either fails, with the reason in why.
std::unique_ptr<Texture2D> DecodePng(std::string name, std::string_view bytes, std::string* why) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    Refuse(why, fmt::format("not a PNG picture ({})", image.message));
    return nullptr;
  }
  // Checked before the pixel buffer is allocated, so a header claiming a huge size costs no memory
  // for pixels.
  if (image.width == 0 || image.height == 0 || image.width > kMaxPictureSide || image.height > kMaxPictureSide) {
    png_image_free(&image);
    Refuse(why,
           fmt::format("a picture of {}x{} pixels (at most {} a side)", image.width, image.height, kMaxPictureSide));
    return nullptr;
  }
  // Set between the two steps, this makes libpng convert whatever the file holds to four bytes a
  // pixel. PNG_IMAGE_SIZE depends on it too: a 2 x 3 picture needs 24 bytes.
  image.format = PNG_FORMAT_RGBA;
  auto texture =
      std::make_unique<Texture2D>(std::move(name), static_cast<int>(image.width), static_cast<int>(image.height));
  texture->rgba.assign(PNG_IMAGE_SIZE(image), 0);
  // A row stride of 0 means tightly packed rows, which matches the size allocated above.
  if (!png_image_finish_read(&image, nullptr, texture->rgba.data(), 0, nullptr)) {
    Refuse(why, fmt::format("a damaged PNG picture ({})", image.message));
    png_image_free(&image);
    return nullptr;
  }
  return texture;
}

}  // namespace plat
