// Pictures from SVG files through librsvg and cairo (see art.h).
#include "plat_sdl/art.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <regex>
#include <system_error>

#include <fmt/format.h>

#include "plat/engine.h"
#include "plat/files.h"
#include "plat/json.h"
#include "plat/log.h"
#include "plat/resources.h"

namespace plat::sdl {

namespace {

// `Of` finds this holder through the engine and fills it on first use; the library and the
// pictures it has loaded are freed together with it.
struct ArtService {
  std::unique_ptr<ArtLibrary> library;
};

// The root element's start tag, where the game's data- attributes are.
std::string RootTag(const std::string& text) {
  const std::size_t start = text.find("<svg");
  if (start == std::string::npos) return {};
  const std::size_t end = text.find('>', start);
  // The result stops before the '>'. With no "<svg" in the text it is empty, `Attribute` then
  // finds nothing, and the picture is neither nine-slice nor labelled.
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The leading white space in the pattern stops a match on the end of a longer name: "data-label"
// is not found inside "x-data-label". The value must be in double quotes, and a missing attribute
// looks the same as an empty one.
std::string Attribute(const std::string& tag, const char* name) {
  const std::regex re(std::string("\\s") + name + "\\s*=\\s*\"([^\"]*)\"");
  std::smatch m;
  return std::regex_search(tag, m, re) ? m[1].str() : std::string();
}

// Draws the whole picture into the rect (x, y, w, h) of `cr`. A nine-slice picture is drawn once
// at its own size times `corner` pixels per unit, then laid out as nine cells: the corners as they
// are, the edges stretched along their length and the centre both ways (shrunk where the rect is
// too small for the borders).
bool RenderInto(cairo_t* cr, RsvgHandle* h, const ArtPicture& p, double x, double y, double w, double ht, double corner,
                GError** error) {
  if (!p.nineSlice()) {
    const RsvgRectangle viewport{x, y, w, ht};
    return rsvg_handle_render_document(h, cr, &viewport, error);
  }
  const float* s = p.slice();
  // `k` is pixels per picture unit, lowered until opposite borders fit side by side. With left and
  // right insets of 20 and a rect 30 wide, a `corner` of 1 becomes 30 / 40 = 0.75: the corners are
  // 15 pixels wide and the centre column vanishes. Both axes share one `k`, which keeps the
  // corners in proportion.
  double k = corner;
  if ((s[0] + s[2]) * k > w) k = w / (s[0] + s[2]);
  if ((s[1] + s[3]) * k > ht) k = ht / (s[1] + s[3]);
  const int sw = std::max(1, static_cast<int>(std::ceil(p.size().x * k)));
  const int sh = std::max(1, static_cast<int>(std::ceil(p.size().y * k)));
  cairo_surface_t* src = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sw, sh);
  cairo_t* sc = cairo_create(src);
  const RsvgRectangle viewport{0, 0, static_cast<double>(sw), static_cast<double>(sh)};
  const bool ok = rsvg_handle_render_document(h, sc, &viewport, error);
  cairo_destroy(sc);
  if (ok) {
    // Column and row edges in the drawn picture and in the rect, on whole pixels: cells that meet
    // inside a pixel would each cover it partly and leave a faint seam.
    const double fx = sw / p.size().x, fy = sh / p.size().y;
    // The drawn size was rounded up to whole pixels, so the insets are scaled by the real ratio
    // and not by `k`. A picture 100 units wide at 0.75 is 75 pixels wide, and insets of 20 put its
    // columns at 0, 15 and 60.
    const double l = std::round(s[0] * fx), t = std::round(s[1] * fy);
    const double r = std::round(s[2] * fx), b = std::round(s[3] * fy);
    const double sx[4] = {0, l, sw - r, static_cast<double>(sw)};
    const double sy[4] = {0, t, sh - b, static_cast<double>(sh)};
    const double x0 = std::round(x), y0 = std::round(y), x1 = std::round(x + w), y1 = std::round(y + ht);
    // Corner cells get the same pixel size here as in the source, so they are copied unscaled. In
    // a rect 200 wide with borders of 15, the 45 source pixels of the centre stretch over 170.
    const double dx[4] = {x0, x0 + l, x1 - r, x1};
    const double dy[4] = {y0, y0 + t, y1 - b, y1};
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 3; ++col) {
        const double cw = sx[col + 1] - sx[col], ch = sy[row + 1] - sy[row];
        const double dw = dx[col + 1] - dx[col], dh = dy[row + 1] - dy[row];
        // A zero inset makes an empty row or column, and a tight rect an empty centre. Skipping
        // them also keeps zero out of the divisions in the scale below.
        if (cw <= 0 || ch <= 0 || dw <= 0 || dh <= 0) continue;
        // Each cell samples only its own part of the picture, so no neighbour bleeds in.
        cairo_surface_t* cell = cairo_surface_create_for_rectangle(src, sx[col], sy[row], cw, ch);
        // `cairo_paint` fills the whole clip, so the clip confines it to this cell. The
        // translation comes before the scale so that the cell's origin lands exactly on its
        // corner, and the restore undoes both for the next cell.
        cairo_save(cr);
        cairo_rectangle(cr, dx[col], dy[row], dw, dh);
        cairo_clip(cr);
        cairo_translate(cr, dx[col], dy[row]);
        cairo_scale(cr, dw / cw, dh / ch);
        cairo_set_source_surface(cr, cell, 0, 0);
        // Stretching blends neighbouring pixels. Padding repeats the cell's outermost pixels,
        // where the default would blend them with transparency and show a faded seam.
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(cell);
      }
    }
  }
  cairo_surface_destroy(src);
  return ok;
}

}  // namespace

ArtPicture::~ArtPicture() {
  if (handle_) g_object_unref(static_cast<RsvgHandle*>(handle_));
}

ArtLibrary::ArtLibrary(std::filesystem::path artDir) : dir_(std::move(artDir)) {}

ArtLibrary::~ArtLibrary() = default;

ArtLibrary* ArtLibrary::Current() {
  Engine* e = Engine::currentOrNull();
  return e ? &Of(*e) : nullptr;
}

// The art folder is taken from the config when the library is first asked for; changing the config
// later does not move an existing library.
ArtLibrary& ArtLibrary::Of(Engine& engine) {
  auto& svc = engine.service<ArtService>();
  if (!svc.library) svc.library = std::make_unique<ArtLibrary>(engine.config().resourcesDir / "Art");
  return *svc.library;
}

const ArtPicture* ArtLibrary::ForSprite(const Sprite& sprite) {
  if (sprite.texture || sprite.key.empty()) return nullptr;
  return Find(sprite.key);
}

// Tries the SVG at the key's own path, then an exact alias for its last part, then the longest
// matching prefix. An exact alias ends the search even when its picture fails to load; the
// prefixes are not tried after it.
const ArtPicture* ArtLibrary::Find(std::string_view key) {
  if (auto it = byKey_.find(key); it != byKey_.end()) return it->second;
  const ArtPicture* found = nullptr;
  if (respath::IsValidPath(key)) {
    found = Load(key);
    if (!found) {
      const Aliases& a = AliasesOf(respath::Folder(key));
      const std::string_view leaf = respath::Leaf(key);
      if (auto it = a.exact.find(leaf); it != a.exact.end()) {
        found = Load(it->second);
      } else {
        for (const auto& [prefix, target] : a.prefixes)
          if (leaf.substr(0, prefix.size()) == prefix) {
            found = Load(target);
            break;
          }
      }
    }
  }
  // Misses are stored as well, as nullptr, so a key without a picture searches the disk once. A
  // file added later is not noticed for a key that was already asked for.
  byKey_.emplace(std::string(key), found);
  return found;
}

const ArtLibrary::Aliases& ArtLibrary::AliasesOf(std::string_view folder) {
  if (auto it = aliases_.find(folder); it != aliases_.end()) return it->second;
  // The empty entry is made before the file is read, so the early returns below leave a folder
  // that maps nothing, and a broken file is read and logged once.
  Aliases& a = aliases_[std::string(folder)];
  const std::filesystem::path file = dir_ / std::string(folder) / "pictures.json";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return a;
  const std::string label = file.string();
  std::optional<std::string> text = ReadFile(file);
  if (!text) return a;
  std::optional<Json> doc = TryParseJson(*text, label);  // logs why, naming the file
  if (!doc) return a;
  if (!doc->is_object()) {
    Log::Error(fmt::format("ArtLibrary.AliasesOf():: {}: expected an object of picture names; it maps nothing", label));
    return a;
  }
  for (const auto& [name, value] : doc->items()) {
    // A bad entry is skipped by itself and the rest of the folder's names still work. Targets are
    // paths from the art folder, not from the folder that holds pictures.json.
    if (!value.is_string() || !respath::IsValidPath(value.get<std::string>())) {
      Log::Error(
          fmt::format("ArtLibrary.AliasesOf():: {}: \"{}\" must name a picture path under Art; skipped", label, name));
      continue;
    }
    std::error_code missing;
    if (!std::filesystem::is_regular_file(dir_ / (value.get<std::string>() + ".svg"), missing)) {
      Log::Error(fmt::format("ArtLibrary.AliasesOf():: {}: \"{}\" names \"{}\", which has no picture ({}.svg); skipped",
                             label, name, value.get<std::string>(), value.get<std::string>()));
      continue;
    }
    // "orc_*" is stored as the prefix "orc_". A lone "*" becomes the empty prefix, which matches
    // whatever name is left and, being shortest, is tried last.
    if (!name.empty() && name.back() == '*')
      a.prefixes.emplace_back(name.substr(0, name.size() - 1), value.get<std::string>());
    else
      a.exact.emplace(name, value.get<std::string>());
  }
  // `Find` takes the first prefix that matches, so longer ones must come first: "orc_red_1" has to
  // meet "orc_red_" before "orc_".
  std::stable_sort(a.prefixes.begin(), a.prefixes.end(),
                   [](const auto& x, const auto& y) { return x.first.size() > y.first.size(); });
  return a;
}

// Takes a plain path without aliases. Failures are stored too, so a broken file is parsed and
// logged once. The map holds pictures by unique_ptr, which keeps their addresses fixed; `byKey_`
// and the image cache depend on that.
const ArtPicture* ArtLibrary::Load(std::string_view path) {
  if (auto it = pictures_.find(path); it != pictures_.end()) return it->second.get();
  std::unique_ptr<ArtPicture> picture;
  if (respath::IsValidPath(path)) {
    const std::filesystem::path file = dir_ / (std::string(path) + ".svg");
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) picture = Parse(path, file);
  }
  const ArtPicture* raw = picture.get();
  pictures_.emplace(std::string(path), std::move(picture));
  return raw;
}

std::unique_ptr<ArtPicture> ArtLibrary::Parse(std::string_view path, const std::filesystem::path& file) {
  const auto fail = [&](std::string_view why) {
    Log::Error(fmt::format("ArtLibrary.Load():: {}: {}; the placeholder is drawn", file.string(), why));
    return nullptr;
  };
  std::error_code ec;
  const std::uintmax_t bytes = std::filesystem::file_size(file, ec);
  if (ec) return fail("cannot be read");
  // The size is checked before reading, so an oversized file is not pulled into memory.
  if (bytes > kMaxFileBytes) return fail(fmt::format("{} bytes is over the {} byte limit", bytes, kMaxFileBytes));
  std::optional<std::string> text = ReadFile(file);
  if (!text) return fail("cannot be read");
  GError* error = nullptr;
  RsvgHandle* h = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text->data()), text->size(), &error);
  if (!h) {
    std::string why = error ? error->message : "not an SVG picture";
    while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
    if (error) g_error_free(error);
    return fail(fmt::format("not a valid SVG picture ({})", why));
  }
  // From here the picture owns `h`: the later failure returns release it through the destructor.
  auto picture = std::unique_ptr<ArtPicture>(new ArtPicture());
  picture->path_ = std::string(path);
  picture->file_ = file;
  picture->handle_ = h;
  double w = 0, ht = 0;
  // This fails when width or height is missing or a percentage. The viewBox then gives the size,
  // so a box of "0 0 64 32" alone means 64 by 32.
  if (!rsvg_handle_get_intrinsic_size_in_pixels(h, &w, &ht)) {
    gboolean hasW = false, hasH = false, hasBox = false;
    RsvgLength lw{}, lh{};
    RsvgRectangle box{};
    rsvg_handle_get_intrinsic_dimensions(h, &hasW, &lw, &hasH, &lh, &hasBox, &box);
    if (hasBox) w = box.width, ht = box.height;
  }
  // Written this way round, the test refuses NaN as well as zero. Drawing divides by the size, so
  // it must be positive.
  if (!(w > 0) || !(ht > 0)) return fail("has no size (give it width and height, or a viewBox)");
  picture->size_ = {static_cast<float>(w), static_cast<float>(ht)};

  const std::string tag = RootTag(*text);
  if (const std::string slice = Attribute(tag, "data-slice"); !slice.empty()) {
    // The insets are in picture units and must leave a centre to stretch: in a picture 64 wide, 30
    // and 30 pass while 32 and 32 are refused.
    float v[4];
    if (std::sscanf(slice.c_str(), "%f %f %f %f", &v[0], &v[1], &v[2], &v[3]) != 4 || v[0] < 0 || v[1] < 0 ||
        v[2] < 0 || v[3] < 0 || v[0] + v[2] >= w || v[1] + v[3] >= ht)
      return fail(fmt::format("data-slice \"{}\" must be four insets L T R B inside the picture", slice));
    picture->nineSlice_ = true;
    std::copy(v, v + 4, picture->slice_);
  }
  picture->labelled_ = Attribute(tag, "data-label") == "true";
  return picture;
}

const ArtImage* ArtLibrary::Rasterize(const ArtPicture& picture, int width, int height, float cornerScale) {
  // Clamping comes before the lookup, so requests beyond the limit share one image. Its real size
  // is in the result and may differ from what was asked.
  width = std::clamp(width, 1, kMaxSide);
  height = std::clamp(height, 1, kMaxSide);
  // The scale is kept in hundredths, so 1.499 and 1.501 share the image drawn at 1.5. Plain
  // pictures do not use it; the fixed 100 avoids caching the same image once per scale.
  const int corner = picture.nineSlice() ? static_cast<int>(std::lround(std::max(0.01f, cornerScale) * 100)) : 100;
  const ImageKey key{&picture, width, height, corner};
  if (auto it = images_.find(key); it != images_.end()) return it->second.get();
  // A picture that failed at one size is not tried at another, so its error is logged once. Images
  // drawn before the failure are still found by the lookup above.
  if (std::find(failedToDraw_.begin(), failedToDraw_.end(), &picture) != failedToDraw_.end()) return nullptr;

  const auto start = std::chrono::steady_clock::now();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  GError* error = nullptr;
  const bool ok =
      RenderInto(cr, static_cast<RsvgHandle*>(picture.handle_), picture, 0, 0, width, height, corner / 100.0, &error);
  cairo_destroy(cr);
  // Cairo may still hold pending drawing, so the flush has to come before the pixels are read
  // directly.
  cairo_surface_flush(surface);
  std::unique_ptr<ArtImage> image;
  if (ok && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    image = std::make_unique<ArtImage>();
    image->width = width;
    image->height = height;
    image->argb.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
      // The stride counts bytes and may include padding, so the row is located on the byte
      // pointer; the output rows are packed.
      const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
      std::uint32_t* out = image->argb.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
      for (int x = 0; x < width; ++x) {
        // Cairo keeps colour premultiplied by alpha; textures blend straight colour.
        const std::uint32_t px = row[x];
        const std::uint32_t a = px >> 24;
        if (a == 0 || a == 255) {
          out[x] = a == 0 ? 0 : px;
          continue;
        }
        // Divides the alpha back out, rounding to nearest: colour 64 at alpha 128 gives (64 * 255
        // + 64) / 128 = 128. The cap keeps a result above 255 from spilling into the next channel.
        const auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
        out[x] = a << 24 | un((px >> 16) & 255) << 16 | un((px >> 8) & 255) << 8 | un(px & 255);
      }
    }
  } else {
    failedToDraw_.push_back(&picture);
    Log::Error(fmt::format("ArtLibrary.Rasterize():: {}: librsvg cannot draw it ({}); the placeholder is drawn",
                           picture.file().string(), error ? error->message : "no picture"));
  }
  if (error) g_error_free(error);
  cairo_surface_destroy(surface);
  // Failed attempts are included in the count and in the time.
  ++rasterizations_;
  rasterMs_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!image) return nullptr;
  return images_.emplace(key, std::move(image)).first->second.get();
}

std::vector<std::string> ArtLibrary::AllPictures() const {
  std::vector<std::string> out;
  std::error_code ec;
  if (!std::filesystem::is_directory(dir_, ec)) return out;
  // With an error code, a folder that cannot be read ends the walk instead of throwing, and the
  // pictures found so far are returned.
  for (std::filesystem::recursive_directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".svg") continue;
    std::string rel = std::filesystem::relative(it->path(), dir_, ec).replace_extension().generic_string();
    if (!ec && respath::IsValidPath(rel)) out.push_back(std::move(rel));
  }
  // Directory order is unspecified; sorting keeps the list and the contact sheet's layout the same
  // between runs.
  std::sort(out.begin(), out.end());
  return out;
}

bool WriteContactSheet(ArtLibrary& library, const std::filesystem::path& out, std::string& error) {
  const std::vector<std::string> paths = library.AllPictures();
  if (paths.empty()) {
    error = fmt::format("no picture under {}", library.dir().string());
    return false;
  }
  constexpr int kCell = 220, kPicture = 180, kLabel = 34, kColumns = 12, kMargin = 20;
  // Rounds up, so a part-filled last row gets its space: 25 pictures need (25 + 11) / 12 = 3 rows.
  const int rows = (static_cast<int>(paths.size()) + kColumns - 1) / kColumns;
  const int width = kColumns * kCell + 2 * kMargin, height = rows * (kCell + kLabel) + 2 * kMargin;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.11, 0.13, 0.2);
  cairo_paint(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  int drawn = 0;
  for (size_t i = 0; i < paths.size(); ++i) {
    const double cx = kMargin + static_cast<double>(static_cast<int>(i) % kColumns) * kCell;
    const double cy = kMargin + static_cast<double>(static_cast<int>(i) / kColumns) * (kCell + kLabel);
    cairo_set_source_rgb(cr, 0.16, 0.19, 0.28);
    cairo_rectangle(cr, cx + 4, cy + 4, kCell - 8, kCell + kLabel - 8);
    cairo_fill(cr);
    if (const ArtPicture* p = library.Load(paths[i])) {
      // Fits the longer side to `kPicture`: a 90 by 45 picture gets min(2, 4) = 2 and is drawn 180
      // by 90. Passing the same factor as the corner scale shows nine-slice pictures in their own
      // proportions.
      const double fit = std::min(kPicture / p->size().x, kPicture / p->size().y);
      const double w = p->size().x * fit, h = p->size().y * fit;
      cairo_save(cr);
      GError* e = nullptr;
      if (RenderInto(cr, static_cast<RsvgHandle*>(p->handle_), *p, cx + (kCell - w) / 2, cy + (kCell - h) / 2, w, h,
                     fit, &e))
        ++drawn;
      if (e) g_error_free(e);
      cairo_restore(cr);
    }
    // The path under the cell, shrunk to fit.
    double size = 13;
    cairo_text_extents_t ext;
    cairo_set_font_size(cr, size);
    cairo_text_extents(cr, paths[i].c_str(), &ext);
    if (ext.width > kCell - 14) {
      // A label 412 wide at size 13 drops to 13 * 206 / 412 = 6.5. It is measured again because
      // the centring below needs the new width.
      size = size * (kCell - 14) / ext.width;
      cairo_set_font_size(cr, size);
      cairo_text_extents(cr, paths[i].c_str(), &ext);
    }
    cairo_set_source_rgb(cr, 0.92, 0.92, 0.95);
    cairo_move_to(cr, cx + (kCell - ext.width) / 2 - ext.x_bearing, cy + kCell + kLabel / 2.0);
    cairo_show_text(cr, paths[i].c_str());
  }
  cairo_destroy(cr);
  // The sheet is written beside its target and then renamed, so a failed write leaves an earlier
  // sheet untouched.
  const std::filesystem::path tmp = out.string() + ".tmp";
  if (!out.parent_path().empty() && !EnsureDir(out.parent_path())) {
    cairo_surface_destroy(surface);
    error = fmt::format("cannot make the folder {}", out.parent_path().string());
    return false;
  }
  const cairo_status_t status = cairo_surface_write_to_png(surface, tmp.c_str());
  cairo_surface_destroy(surface);
  std::error_code ec;
  if (status != CAIRO_STATUS_SUCCESS) {
    std::filesystem::remove(tmp, ec);
    error = fmt::format("cannot write {}: {}", out.string(), cairo_status_to_string(status));
    return false;
  }
  std::filesystem::rename(tmp, out, ec);
  if (ec) {
    error = fmt::format("cannot write {}: {}", out.string(), ec.message());
    return false;
  }
  Log::Info(fmt::format("WriteContactSheet():: {} of {} pictures on {}", drawn, paths.size(), out.string()));
  return true;
}

}  // namespace plat::sdl
