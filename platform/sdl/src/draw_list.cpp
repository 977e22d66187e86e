// The frame's drawables as screen geometry (see draw_list.h).
#include "plat_sdl/draw_list.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <fmt/format.h>

#include "plat/device.h"
#include "plat/engine.h"
#include "plat/log.h"
#include "plat/render.h"
#include "plat/script.h"
#include "plat/sdk.h"
#include "plat/video.h"
#include "plat_sdl/art.h"

namespace plat::sdl {

namespace {

// Turns the game's renderers into a flat list of coloured, textured triangles and text boxes in
// logical screen pixels, y up. BuildDrawList walks the components in draw order; a Space takes
// each one's local points to the world and the shared Mapper takes them on to the screen, a Build
// function fills the item, MaskClips supplies its clip, and FinishBounds measures it last.
// AppendSdkDialogs then adds any open login or advert dialog on top, so it has to run after
// BuildDrawList. ToJson describes the finished list in window and logical coordinates.
constexpr float kPi = 3.14159265358979f;

// Where world points are drawn this frame: as they are under overlay canvases (renderers there
// too), through the main camera under camera canvases and for objects outside every canvas. The
// same sums as Camera::WorldToScreenPoint, with the camera looked up once per frame.
class Mapper {
 public:
  Mapper() : camera_(Camera::main()) {
    if (camera_) {
      // Taking the inverse rotation, position and scale here leaves Map with one rotation and one
      // multiplication per point. With unitsPerPixel 0.01, k_ is 100, so on a 1920x1080 screen a
      // point one unit to the camera's right lands at x = 100 + 960 = 1060, y = 540.
      invRot_ = Quat::Inverse(camera_->transform().rotation());
      pos_ = camera_->transform().position();
      k_ = 1.0f / camera_->unitsPerPixel();
    }
    halfW_ = static_cast<float>(Screen::width()) * 0.5f;
    halfH_ = static_cast<float>(Screen::height()) * 0.5f;
  }
  // Whether the drawables of `canvas` (null: world objects) go through the camera.
  bool ViaCamera(const Canvas* canvas) {
    if (!canvas) return camera_ != nullptr;
    for (const auto& [c, via] : canvases_)
      if (c == canvas) return via;
    // The answer is kept per canvas, so the canvas is asked once in the Mapper's life. The keys
    // are bare pointers, which holds because a Mapper lives no longer than one BuildDrawList call.
    const bool via = canvas->worldCamera() != nullptr;
    canvases_.emplace_back(canvas, via);
    return via;
  }
  Vec2 Map(bool viaCamera, Vec3 world) const {
    if (!viaCamera) return {world.x, world.y};
    const Vec3 local = invRot_ * (world - pos_);
    // The depth along the camera's axis is dropped, so distance does not change size. Half the
    // screen is added because the camera looks at the middle while logical pixels count from the
    // bottom-left corner.
    return {local.x * k_ + halfW_, local.y * k_ + halfH_};
  }

 private:
  Camera* camera_;
  Quat invRot_{};
  Vec3 pos_{};
  float k_ = 1, halfW_ = 0, halfH_ = 0;
  std::vector<std::pair<const Canvas*, bool>> canvases_;
};

// One object's local space on the screen.
struct Space {
  // Held by reference: a Space must not outlive the Mapper it was made from. The matrix beside it
  // is copied once, so a mesh with many vertices does not ask the transform again for each.
  const Mapper& mapper;
  bool viaCamera;
  Matrix4x4 toWorld;
  Space(const Mapper& m, bool via, const Transform& t) : mapper(m), viaCamera(via), toWorld(t.localToWorld()) {}
  Vec2 operator()(Vec3 local) const { return mapper.Map(viaCamera, toWorld.MultiplyPoint3x4(local)); }
  // For points already in world space, such as those of a line; sending them through operator()
  // would apply the object's transform a second time.
  Vec2 World(Vec3 world) const { return mapper.Map(viaCamera, world); }
};

// Screen corners (BL, TL, TR, BR) of a local rect.
void RectCorners(const Space& sp, const Rect& r, Vec2 out[4]) {
  out[0] = sp({r.xMin(), r.yMin(), 0});
  out[1] = sp({r.xMin(), r.yMax(), 0});
  out[2] = sp({r.xMax(), r.yMax(), 0});
  out[3] = sp({r.xMax(), r.yMin(), 0});
}

// A point of the quad at (u, v) in [0, 1]^2 from its bottom-left corner (the quad is affine).
Vec2 At(const Vec2 c[4], float u, float v) { return c[0] + (c[3] - c[0]) * u + (c[1] - c[0]) * v; }

// A hundredth of a pixel absorbs the rounding left by the matrix and camera sums, so an unrotated
// rect still counts as straight.
bool Near(float a, float b) { return std::fabs(a - b) < 0.01f; }

// Besides straight edges it asks that right lies right of left and top above bottom. A rect that
// is mirrored, turned by 90 or 180 degrees, or squashed to nothing therefore fails, even though
// its edges may run along the axes.
bool IsAxisAligned(const Vec2 c[4]) {
  return Near(c[0].x, c[1].x) && Near(c[2].x, c[3].x) && Near(c[0].y, c[3].y) && Near(c[1].y, c[2].y) &&
         c[3].x > c[0].x && c[1].y > c[0].y;
}

Rect BoundsOf(const Vec2* pts, size_t n) {
  if (n == 0) return {};
  float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
  for (size_t i = 1; i < n; ++i) {
    x0 = std::min(x0, pts[i].x), x1 = std::max(x1, pts[i].x);
    y0 = std::min(y0, pts[i].y), y1 = std::max(y1, pts[i].y);
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

// Call this once the geometry is complete. Vertices are preferred to the corners because a partial
// fill covers less than its rect, and meshes and lines never set their corners. Text, labels and
// an image with nothing filled have no vertices and are measured by their corners.
void FinishBounds(DrawListItem& item) {
  if (item.vertices.empty()) {
    item.bounds = BoundsOf(item.corners, 4);
    return;
  }
  Vec2 lo = item.vertices[0].pos, hi = lo;
  for (const Vertex& v : item.vertices) {
    lo = {std::min(lo.x, v.pos.x), std::min(lo.y, v.pos.y)};
    hi = {std::max(hi.x, v.pos.x), std::max(hi.y, v.pos.y)};
  }
  item.bounds = Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

// The part of the texture a sprite shows, as texture coordinates (u0, v0) top-left to (u1, v1).
struct UvRect {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};
// Without a texture, or with an empty texture rect, the whole range 0 to 1 is returned, which also
// avoids dividing by a zero size. For a 100x200 texture and a rect at (10, 20) of 30x40, u runs
// from 0.1 to 0.4 and v from 1 - 60/200 = 0.7 at the top to 1 - 20/200 = 0.9 at the bottom.
UvRect SpriteUv(const Sprite* s) {
  UvRect uv;
  if (!s || !s->texture || s->texture->width <= 0 || s->texture->height <= 0) return uv;
  const Rect r = s->textureRect;
  if (!(r.width > 0) || !(r.height > 0)) return uv;
  const float w = static_cast<float>(s->texture->width), h = static_cast<float>(s->texture->height);
  uv.u0 = r.xMin() / w;
  uv.u1 = r.xMax() / w;
  uv.v0 = 1 - r.yMax() / h;  // texture rects count rows from the bottom, pixels from the top
  uv.v1 = 1 - r.yMin() / h;
  return uv;
}

// Here v runs up the quad while texture coordinates run down, hence 1 - v: v = 0 gives v1, the
// bottom of the picture, and v = 1 gives v0, the top.
Vec2 UvAt(const UvRect& uv, float u, float v) {
  return {uv.u0 + (uv.u1 - uv.u0) * u, uv.v0 + (uv.v1 - uv.v0) * (1 - v)};
}

void AddPoint(DrawListItem& item, const Vec2 c[4], const UvRect& uv, float u, float v, Color col) {
  item.vertices.push_back({At(c, u, v), col, UvAt(uv, u, v)});
}

// The quad's part from (u0, v0) to (u1, v1) as two triangles.
void AddSubQuad(DrawListItem& item, const Vec2 c[4], const UvRect& uv, float u0, float v0, float u1, float v1,
                Color col) {
  // Indices count from the vertices already in the item, so several parts can share one item: a
  // second quad starts at base 4 and adds 4, 5, 6 and 4, 6, 7. Position and texture are cut by the
  // same fractions, so a partial fill crops the picture instead of squeezing it.
  const int base = static_cast<int>(item.vertices.size());
  item.vertices.reserve(item.vertices.size() + 4);
  item.indices.reserve(item.indices.size() + 6);
  AddPoint(item, c, uv, u0, v0, col);
  AddPoint(item, c, uv, u0, v1, col);
  AddPoint(item, c, uv, u1, v1, col);
  AddPoint(item, c, uv, u1, v0, col);
  for (int k : {0, 1, 2, 0, 2, 3}) item.indices.push_back(base + k);
}

// A radial fill from the bottom centre, clockwise, over `amount` of the full turn: a fan around
// the centre through the rect's boundary.
void AddRadial(DrawListItem& item, const Vec2 c[4], const UvRect& uv, float amount, Color col) {
  if (!(amount > 0)) return;
  // Gives the point where a ray from the centre leaves the unit square. Dividing by the larger
  // component puts that one exactly on an edge: 0 degrees gives (0.5, 0), the middle of the
  // bottom, and 90 degrees gives (0, 0.5), the middle of the left side.
  auto boundary = [](float angle) {
    const float dx = -std::sin(angle), dy = -std::cos(angle);
    const float k = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    return Vec2{0.5f + dx * k, 0.5f + dy * k};
  };
  const float end = amount * 2 * kPi;
  std::vector<Vec2> ring{boundary(0)};
  // The rect's corners come at 45, 135, 225 and 315 degrees going clockwise from the bottom.
  const Vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (int i = 0; i < 4; ++i) {
    const float a = (45.0f + 90.0f * static_cast<float>(i)) * kPi / 180.0f;
    // Corners already passed have to be in the ring, or the fan would cut straight across them.
    // For amount 0.25 the end is at 90 degrees, so the ring is (0.5, 0), the corner (0, 0) and (0,
    // 0.5), which makes two triangles. The strict comparison leaves a corner lying exactly at the
    // end to the closing point.
    if (a < end) ring.push_back(corners[i]);
  }
  ring.push_back(amount >= 1 ? boundary(0) : boundary(end));
  const int centre = static_cast<int>(item.vertices.size());
  AddPoint(item, c, uv, 0.5f, 0.5f, col);
  for (const Vec2& p : ring) AddPoint(item, c, uv, p.x, p.y, col);
  // A ring of n points gives n - 1 triangles, each joining the centre to two neighbours. The
  // ring's vertices follow the centre directly, so ring point i is vertex centre + 1 + i.
  for (int i = 0; i + 1 < static_cast<int>(ring.size()); ++i) {
    item.indices.push_back(centre);
    item.indices.push_back(centre + 1 + i);
    item.indices.push_back(centre + 2 + i);
  }
}

// The sprite's picture, if it has one, and what the item shows: a picture is tinted as it is, a
// placeholder in its colour with its label written on it (a labelled picture keeps the label too).
void SetPicture(DrawListItem& item, const Sprite* s, Color tint, ArtLibrary* art) {
  item.sprite = s;
  item.art = s && art ? art->ForSprite(*s) : nullptr;
  // Art from the library counts before the placeholder: a sprite without a texture is a
  // placeholder only when the library gave nothing either. A null sprite is no placeholder, so the
  // item keeps the plain tint and gets no label.
  const bool placeholder = s && !s->texture && !item.art;
  item.color = placeholder ? tint * s->placeholderColor : tint;
  if (placeholder || (item.art && item.art->labelled())) item.text = s->label;
}

// Screen pixels per local unit of the object (along its local y axis).
float UnitsToPixels(const Space& sp) { return (sp({0, 1, 0}) - sp({0, 0, 0})).magnitude(); }

Rect Intersect(const Rect& a, const Rect& b) {
  Rect r = Rect::MinMaxRect(std::max(a.xMin(), b.xMin()), std::max(a.yMin(), b.yMin()), std::min(a.xMax(), b.xMax()),
                            std::min(a.yMax(), b.yMax()));
  // Rects that do not meet come out with a negative size, which is turned into an empty one. Spans
  // 0 to 10 and 20 to 30 give a start of 20 and a width of -10, so the result is empty at x = 20
  // and stays empty when cut with further masks.
  if (r.width < 0 || r.height < 0) r = {r.x, r.y, 0, 0};
  return r;
}

// The clip that masks at or above a transform put on what is below it, worked out once per
// transform per frame.
class MaskClips {
 public:
  explicit MaskClips(Mapper& m) : mapper_(m) {}
  // For an object with this canvas: the masks strictly above it.
  bool For(const GameObject& go, const Canvas* canvas, Rect& clip) {
    // The search starts at the parent, so a mask does not clip the graphic on its own object. When
    // the result is false, the clip holds nothing to be used.
    const Transform* parent = go.transform().parent();
    if (!parent) return false;
    const Entry& e = Of(*parent, mapper_.ViaCamera(canvas));
    clip = e.clip;
    return e.any;
  }

 private:
  struct Entry {
    bool any = false;
    Rect clip;
  };
  // Works upwards first: the parent's entry is copied, then narrowed by this object's own mask if
  // it is enabled. Each transform on the way is stored, so siblings reuse the chain above them.
  // References to entries stay valid while others are added, because a std::map does not move its
  // elements.
  const Entry& Of(const Transform& t, bool via) {
    auto it = cache_.find(&t);
    if (it != cache_.end()) return it->second;
    Entry e;
    if (const Transform* p = t.parent()) e = Of(*p, via);
    if (const Mask* m = t.gameObject().GetComponent<Mask>(); m && m->enabled()) {
      Vec2 c[4];
      RectCorners(Space(mapper_, via, t), t.rect(), c);
      // The clip is an upright rect, so a rotated mask clips to the box around its corners rather
      // than to its exact shape.
      const Rect b = BoundsOf(c, 4);
      e.clip = e.any ? Intersect(e.clip, b) : b;
      e.any = true;
    }
    return cache_.emplace(&t, e).first->second;
  }
  Mapper& mapper_;
  std::map<const Transform*, Entry> cache_;  // lookup only: never iterated
};

// Hiding the graphic does not switch the mask off: MaskClips looks only at whether the mask is
// enabled, so what lies below is still clipped.
bool HidesOwnGraphic(const GameObject& go) {
  const Mask* m = go.GetComponent<Mask>();
  return m && m->enabled() && !m->showMaskGraphic;
}

// The widget (button, toggle, field) on the image's object that draws its state on the image.
const Selectable* WidgetOf(const Image& img) {
  for (Component* c : img.gameObject().components())
    if (auto* s = dynamic_cast<const Selectable*>(c); s && s->targetGraphic.get() == &img) return s;
  return nullptr;
}

// Returns false only for a rect without area, which drops the image from the list. The fill
// decides the geometry afterwards.
bool BuildImage(const Image& img, const Space& sp, DrawListItem& item, ArtLibrary* art) {
  const GameObject& go = img.gameObject();
  const Rect r = go.transform().rect();
  if (!(r.width > 0) || !(r.height > 0)) return false;
  item.kind = ItemKind::Image;
  const Sprite* sprite = img.sprite;
  Color tint = img.color;
  if (const Selectable* widget = WidgetOf(img)) {
    // The widget's current sprite replaces the image's own, while its tint multiplies the image's
    // colour. Both must be settled before SetPicture and SpriteUv, which take their picture and
    // texture part from this sprite.
    sprite = widget->currentSprite();
    tint = tint * widget->currentTint();
  }
  tint.a *= img.canvasAlpha;
  SetPicture(item, sprite, tint, art);
  RectCorners(sp, r, item.corners);
  const UvRect uv = SpriteUv(sprite);
  const float f = img.type == Image::Type::Filled ? img.fillAmount() : 1.0f;
  // Only a whole quad may be marked axis-aligned. With a fill of 0.25, Horizontal keeps the left
  // quarter of the quad and Vertical the bottom quarter.
  if (f >= 1) {
    AddSubQuad(item, item.corners, uv, 0, 0, 1, 1, tint);
    item.axisAligned = IsAxisAligned(item.corners);
  } else if (f > 0) {
    switch (img.fillMethod) {
      case Image::FillMethod::Horizontal:
        AddSubQuad(item, item.corners, uv, 0, 0, f, 1, tint);
        break;
      case Image::FillMethod::Vertical:
        AddSubQuad(item, item.corners, uv, 0, 0, 1, f, tint);
        break;
      case Image::FillMethod::Radial360:
        AddRadial(item, item.corners, uv, f, tint);
        break;
    }
  }
  // An image with a fill of 0 is still listed, without vertices: it keeps the bounds of its full
  // rect, and a video player that targets it still gets its panel.
  return true;
}

// No vertices are made here; the item carries the string, the font size as the component has it,
// and the scale to pixels beside it. Empty text and rects without area are kept as well.
void BuildText(const Text& txt, const Space& sp, DrawListItem& item) {
  const GameObject& go = txt.gameObject();
  item.kind = ItemKind::Text;
  item.color = txt.color;
  item.color.a *= txt.canvasAlpha;
  item.text = txt.text;
  item.fontSize = txt.fontSize;
  item.align = txt.alignment;
  item.unitsToPixels = UnitsToPixels(sp);
  RectCorners(sp, go.transform().rect(), item.corners);
}

void BuildSprite(const SpriteRenderer& sr, const Space& sp, DrawListItem& item, ArtLibrary* art) {
  const Sprite* s = sr.sprite;
  // Leaving early keeps the item's vertices empty, which BuildDrawList takes as the sign to drop
  // it. BuildMesh and BuildLine give up in the same way.
  if (!s || !(s->size.x > 0) || !(s->size.y > 0)) return;
  item.kind = ItemKind::Sprite;
  Color tint = sr.color;
  if (sr.material) tint = tint * sr.material->color;
  SetPicture(item, s, tint, art);
  // The pivot is a fraction of the size and lies on the object's origin. A sprite of 2x4 with
  // pivot (0.5, 0) spans x from -1 to 1 and y from 0 to 4.
  const Rect r{-s->pivot.x * s->size.x, -s->pivot.y * s->size.y, s->size.x, s->size.y};
  RectCorners(sp, r, item.corners);
  UvRect uv = SpriteUv(s);
  // A flip swaps texture coordinates and leaves the corners where they are, so the bounds do not
  // change. The item is then not marked axis-aligned, even if its edges are straight.
  if (sr.flipX) std::swap(uv.u0, uv.u1);
  if (sr.flipY) std::swap(uv.v0, uv.v1);
  AddSubQuad(item, item.corners, uv, 0, 0, 1, 1, tint);
  item.axisAligned = !sr.flipX && !sr.flipY && IsAxisAligned(item.corners);
}

// Meshes already reported as broken (by their mesh object), so each is told once.
std::vector<std::weak_ptr<Mesh>>& ReportedMeshes() {
  static std::vector<std::weak_ptr<Mesh>> reported;
  return reported;
}

void BuildMesh(const MeshRenderer& mr, const Space& sp, DrawListItem& item) {
  const GameObject& go = mr.gameObject();
  const MeshFilter* mf = go.GetComponent<MeshFilter>();
  if (!mf || !mf->mesh) return;
  const Mesh& mesh = *mf->mesh;
  if (const std::string problem = mesh.Problem(); !problem.empty()) {
    auto& reported = ReportedMeshes();
    // Dead entries are removed before the search, so the list does not grow with meshes that are
    // gone.
    std::erase_if(reported, [](const std::weak_ptr<Mesh>& w) { return w.expired(); });
    const bool told = std::any_of(reported.begin(), reported.end(),
                                  [&](const std::weak_ptr<Mesh>& w) { return w.lock() == mf->mesh; });
    if (!told) {
      reported.push_back(mf->mesh);
      Log::Warning(fmt::format("Renderer.BuildMesh():: skipped the mesh '{}' of {}: {}", mesh.name, script::PathOf(go),
                               problem));
    }
    return;
  }
  item.kind = ItemKind::Mesh;
  const Color mat = mr.material ? mr.material->color : Color::white();
  item.color = mat;
  // Vertex colours count only when there is one for each vertex; otherwise the material's colour
  // alone is used. Texture coordinates follow the same rule and fall back to a default value, with
  // v turned over because the mesh counts it from the bottom.
  const bool perVertex = mesh.colors.size() == mesh.vertices.size();
  item.vertices.reserve(mesh.vertices.size());
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Color c = perVertex ? mesh.colors[i] * mat : mat;
    const Vec2 uv = mesh.uv.size() == mesh.vertices.size() ? Vec2{mesh.uv[i].x, 1 - mesh.uv[i].y} : Vec2{};
    item.vertices.push_back({sp(mesh.vertices[i]), c, uv});
  }
  item.indices = mesh.triangles;
}

void BuildLine(const LineRenderer& lr, const Space& sp, DrawListItem& item) {
  const int n = lr.positionCount();
  if (n < 2) return;
  item.kind = ItemKind::Line;
  const Color mat = lr.material ? lr.material->color : Color::white();
  item.color = lr.startColor * mat;
  std::vector<Vec3> world;
  world.reserve(static_cast<size_t>(n));
  // Brings both kinds of line into world space, so that everything below can go through World().
  for (const Vec3& p : lr.positions()) world.push_back(lr.useWorldSpace ? p : sp.toWorld.MultiplyPoint3x4(p));
  // Screen pixels per world unit where the line is.
  const Vec2 o = sp.World(world[0]);
  // Widths are in world units and have to become pixels. Both axes are measured and the larger
  // taken, because a camera turned sideways can see one of them shortened, even to nothing.
  const float k = std::max((sp.World(world[0] + Vec3{1, 0, 0}) - o).magnitude(),
                           (sp.World(world[0] + Vec3{0, 1, 0}) - o).magnitude());
  std::vector<Vec2> pts;
  pts.reserve(world.size());
  for (const Vec3& p : world) pts.push_back(sp.World(p));
  std::vector<float> along(pts.size(), 0);
  for (size_t i = 1; i < pts.size(); ++i) along[i] = along[i - 1] + (pts[i] - pts[i - 1]).magnitude();
  // When all points fall on one pixel position the length is 0; using 1 instead avoids a division
  // by zero and gives every point the start's width and colour.
  const float total = along.back() > 0 ? along.back() : 1;
  for (size_t i = 0; i < pts.size(); ++i) {
    Vec2 dir;
    // Adding the unit directions of the two neighbouring segments points the ribbon's edge halfway
    // between them at a bend; an end point has one segment only. If the line doubles straight back
    // the two cancel out, and a fixed direction stands in so that the normal still has a length.
    if (i + 1 < pts.size()) dir += (pts[i + 1] - pts[i]).normalized();
    if (i > 0) dir += (pts[i] - pts[i - 1]).normalized();
    if (dir.sqrMagnitude() < 1e-12f) dir = {1, 0};
    dir = dir.normalized();
    const Vec2 normal{-dir.y, dir.x};
    const float t = along[i] / total;
    // Width and colour follow the distance along the line on the screen, not the point's number.
    // Points at 0, 30 and 40 pixels give t = 0, 0.75 and 1; with widths from 1 to 5 and k = 10,
    // the middle point is 4 units wide, so half is 20 pixels.
    const float half = Mathf::Lerp(lr.startWidth, lr.endWidth, t) * k * 0.5f;
    const Color c = Color::Lerp(lr.startColor, lr.endColor, t) * mat;
    item.vertices.push_back({pts[i] + normal * half, c, {}});
    item.vertices.push_back({pts[i] - normal * half, c, {}});
  }
  for (int i = 0; i + 1 < n; ++i) {
    // Each point left two vertices, 2i on the normal's side and 2i + 1 opposite. A segment joins
    // its pair to the next one, a + 2 and a + 3, with two triangles.
    const int a = 2 * i;
    for (int idx : {a, a + 1, a + 3, a, a + 3, a + 2}) item.indices.push_back(idx);
  }
}

// The rect is already in logical pixels, so no Space is involved. The item has no object, so its
// path is what identifies it.
void AddSolid(DrawList& list, ItemKind kind, std::string path, const Rect& r, Color c) {
  DrawListItem item;
  item.kind = kind;
  item.path = std::move(path);
  item.color = c;
  item.corners[0] = {r.xMin(), r.yMin()};
  item.corners[1] = {r.xMin(), r.yMax()};
  item.corners[2] = {r.xMax(), r.yMax()};
  item.corners[3] = {r.xMax(), r.yMin()};
  AddSubQuad(item, item.corners, UvRect{}, 0, 0, 1, 1, c);
  item.axisAligned = true;
  FinishBounds(item);
  list.items.push_back(std::move(item));
}

// Adds text without vertices, so the bounds are the whole rect rather than the extent of the
// letters.
void AddLabel(DrawList& list, ItemKind kind, std::string path, const Rect& r, std::string text, int size, Color c,
              Text::Align align = Text::Align::Center) {
  DrawListItem item;
  item.kind = kind;
  item.path = std::move(path);
  item.color = c;
  item.text = std::move(text);
  item.fontSize = size;
  item.align = align;
  item.corners[0] = {r.xMin(), r.yMin()};
  item.corners[1] = {r.xMin(), r.yMax()};
  item.corners[2] = {r.xMax(), r.yMax()};
  item.corners[3] = {r.xMax(), r.yMin()};
  FinishBounds(item);
  list.items.push_back(std::move(item));
}

// The panel drawn over a video player's target image: darkened, the clip's name, a progress bar.
void AddVideoPanel(DrawList& list, const VideoPlayer& vp, const DrawListItem& target) {
  const Vec2* c = target.corners;
  const std::string path = PathOf(target);
  DrawListItem panel;
  panel.kind = ItemKind::Video;
  panel.object = target.object;
  panel.color = Color{0.05f, 0.05f, 0.1f, 0.85f};
  std::copy(c, c + 4, panel.corners);
  panel.text = vp.clip->name;
  AddSubQuad(panel, c, UvRect{}, 0, 0, 1, 1, panel.color);
  const double len = vp.length();
  // An unknown or zero length shows no progress. At 30 of 120 seconds progress is 0.25, so the
  // bar's bright part runs from 0.05 to 0.05 + 0.9 * 0.25 = 0.275 of the width. It is added after
  // the track so that its triangles come later.
  const float progress = len > 0 ? static_cast<float>(std::clamp(vp.time / len, 0.0, 1.0)) : 0.0f;
  AddSubQuad(panel, c, UvRect{}, 0.05f, 0.08f, 0.95f, 0.12f, Color{0.3f, 0.3f, 0.35f, 1});
  if (progress > 0)
    AddSubQuad(panel, c, UvRect{}, 0.05f, 0.08f, 0.05f + 0.9f * progress, 0.12f, Color{0.9f, 0.75f, 0.2f, 1});
  panel.clipped = target.clipped;
  panel.clip = target.clip;
  FinishBounds(panel);
  list.items.push_back(std::move(panel));

  DrawListItem name;
  name.kind = ItemKind::Text;
  name.path = path + "/#video";
  name.color = Color::white();
  name.text = vp.clip->name;
  name.align = Text::Align::Center;
  const float height = (c[1] - c[0]).magnitude();
  // The height is measured on the screen, so the size is already in pixels and unitsToPixels is 1.
  // A target 400 pixels high gives 50, one of 80 gives 10, raised to 12.
  name.fontSize = std::clamp(static_cast<int>(height / 8), 12, 72);
  name.unitsToPixels = 1;
  std::copy(c, c + 4, name.corners);
  name.clipped = target.clipped;
  name.clip = target.clip;
  FinishBounds(name);
  list.items.push_back(std::move(name));
}

struct DialogLayout {
  Rect panel, primary, secondary, title, body;
};

// Drawing and hit testing both take their rects from here, so a button is pressed where it is
// seen. At 1920x1080 the panel is 900x480 at (510, 300); the buttons are 320 wide, the primary at
// x = 510 + 450 + 20 = 980 and the secondary at 510 + 450 - 20 - 320 = 640, both at y = 350.
DialogLayout LayoutFor(int w, int h) {
  const float W = static_cast<float>(w), H = static_cast<float>(h);
  const float pw = std::min(900.0f, W - 80), ph = std::min(480.0f, H - 80);
  DialogLayout l;
  l.panel = {(W - pw) / 2, (H - ph) / 2, pw, ph};
  const float bw = std::min(320.0f, (pw - 120) / 2), bh = 110;
  l.primary = {l.panel.x + pw / 2 + 20, l.panel.y + 50, bw, bh};
  l.secondary = {l.panel.x + pw / 2 - 20 - bw, l.panel.y + 50, bw, bh};
  l.title = {l.panel.x + 40, l.panel.y + ph - 130, pw - 80, 90};
  l.body = {l.panel.x + 40, l.panel.y + 190, pw - 80, ph - 330};
  return l;
}

// Gives null unless the local social SDK is in use and has a login still waiting for its answer.
// Callers can therefore use pendingLogin() right after a non-null result.
LocalSocialSdk* OpenLogin() {
  auto* social = dynamic_cast<LocalSocialSdk*>(&Sdks::social());
  if (!social) return nullptr;
  const auto pending = social->pendingLogin();
  return pending && !pending->answered() ? social : nullptr;
}

LocalAds* OpenAdvert() {
  auto* ads = dynamic_cast<LocalAds*>(&Sdks::ads());
  return ads && ads->showing() ? ads : nullptr;
}

std::string Join(const std::vector<std::string>& v) {
  std::string out;
  for (const std::string& s : v) out += (out.empty() ? "" : ", ") + s;
  return out;
}

}  // namespace

const char* ToString(ItemKind k) {
  switch (k) {
    case ItemKind::Image:
      return "image";
    case ItemKind::Text:
      return "text";
    case ItemKind::Sprite:
      return "sprite";
    case ItemKind::Mesh:
      return "mesh";
    case ItemKind::Line:
      return "line";
    case ItemKind::Video:
      return "video";
    case ItemKind::Dialog:
      return "dialog";
  }
  return "?";
}

DrawList BuildDrawList() {
  DrawList list;
  if (!Engine::currentOrNull()) return list;
  list.logicalWidth = Screen::width();
  list.logicalHeight = Screen::height();
  Mapper mapper;
  MaskClips masks(mapper);
  ArtLibrary* art = ArtLibrary::Current();
  std::vector<VideoPlayer*> players;
  // The players are gathered once, before the walk. The check for a clip here is what lets
  // AddVideoPanel read its name.
  for (VideoPlayer* vp : FindObjectsOfType<VideoPlayer>())
    if (vp->isActiveAndEnabled() && vp->clip && vp->target) players.push_back(vp);

  const std::vector<DrawItem> order = DrawOrder();
  list.items.reserve(order.size());
  for (const DrawItem& d : order) {
    DrawListItem item;
    item.object = &d.component->gameObject();
    const Space sp(mapper, mapper.ViaCamera(d.within), item.object->transform());
    if (auto* img = dynamic_cast<const Image*>(d.component)) {
      // Hidden graphics are skipped before anything is built, which also means that no video panel
      // appears over them.
      if (HidesOwnGraphic(*item.object)) continue;
      if (!BuildImage(*img, sp, item, art)) continue;  // no area
    } else if (auto* txt = dynamic_cast<const Text*>(d.component)) {
      if (HidesOwnGraphic(*item.object)) continue;
      BuildText(*txt, sp, item);
    } else if (auto* sr = dynamic_cast<const SpriteRenderer*>(d.component)) {
      BuildSprite(*sr, sp, item, art);
      if (item.vertices.empty()) continue;
    } else if (auto* mr = dynamic_cast<const MeshRenderer*>(d.component)) {
      BuildMesh(*mr, sp, item);
      if (item.vertices.empty()) continue;
    } else if (auto* lr = dynamic_cast<const LineRenderer*>(d.component)) {
      BuildLine(*lr, sp, item);
      if (item.vertices.empty()) continue;
    } else {
      continue;
    }
    item.clipped = masks.For(*item.object, d.within, item.clip);
    FinishBounds(item);
    const Component* drawn = d.component;
    list.items.push_back(std::move(item));
    for (VideoPlayer* vp : players) {
      // Compared, never followed: a player's target may point at an image that is gone.
      if (static_cast<const Component*>(vp->target) == drawn) {
        // A copy, because AddVideoPanel appends to the same vector; the space reserved covers one
        // item per component, so an append may move the items and leave a reference dangling.
        const DrawListItem target = list.items.back();
        AddVideoPanel(list, *vp, target);
      }
    }
  }
  return list;
}

// Used for drawing in AppendSdkDialogs and for presses in Frontend::Mouse. Both pass the logical
// screen size, which keeps the picture and the press areas together.
std::vector<DialogButton> SdkDialogButtons(int logicalWidth, int logicalHeight) {
  std::vector<DialogButton> out;
  if (!Engine::currentOrNull()) return out;
  const DialogLayout l = LayoutFor(logicalWidth, logicalHeight);
  if (OpenLogin()) {
    out.push_back({std::string(script::SdkPaths::kLogin), l.primary});
    out.push_back({std::string(script::SdkPaths::kCancel), l.secondary});
  }
  if (OpenAdvert()) {
    Rect skip = l.primary;
    // A single button is centred in the panel: with a panel 900 wide at x = 510 and a button of
    // 320, x is 510 + 290 = 800.
    skip.x = l.panel.x + (l.panel.width - skip.width) / 2;
    out.push_back({std::string(script::SdkPaths::kSkip), skip});
  }
  return out;
}

void AppendSdkDialogs(DrawList& list) {
  if (!Engine::currentOrNull()) return;
  const int w = list.logicalWidth, h = list.logicalHeight;
  const DialogLayout l = LayoutFor(w, h);
  const Rect screen{0, 0, static_cast<float>(w), static_cast<float>(h)};
  const std::vector<DialogButton> buttons = SdkDialogButtons(w, h);
  const Color panel{0.13f, 0.16f, 0.24f, 1};
  if (LocalSocialSdk* social = OpenLogin()) {
    // Items are laid down from back to front: the shade over the whole screen, the panel, its
    // texts, then each button followed by its label.
    AddSolid(list, ItemKind::Dialog, "SdkLogin", screen, Color{0, 0, 0, 0.6f});
    AddSolid(list, ItemKind::Dialog, "SdkLogin/Panel", l.panel, panel);
    AddLabel(list, ItemKind::Dialog, "SdkLogin/Title", l.title, "Log in with your social account?", 44, Color::white());
    const auto pending = social->pendingLogin();
    AddLabel(list, ItemKind::Dialog, "SdkLogin/Body", l.body,
             fmt::format("as {}\nshares: {}", social->profile().name, Join(pending->permissions())), 32,
             Color{0.8f, 0.85f, 0.9f, 1});
    for (const DialogButton& b : buttons) {
      const bool login = b.path == script::SdkPaths::kLogin;
      if (!login && b.path != script::SdkPaths::kCancel) continue;
      AddSolid(list, ItemKind::Dialog, b.path, b.rect,
               login ? Color{0.2f, 0.6f, 0.3f, 1} : Color{0.4f, 0.4f, 0.45f, 1});
      AddLabel(list, ItemKind::Dialog, b.path + "/Label", b.rect, login ? "Log in" : "Cancel", 40, Color::white());
    }
  }
  if (LocalAds* ads = OpenAdvert()) {
    AddSolid(list, ItemKind::Dialog, "SdkAdvert", screen, Color{0, 0, 0, 0.85f});
    AddSolid(list, ItemKind::Dialog, "SdkAdvert/Panel", l.panel, Color{0.3f, 0.12f, 0.35f, 1});
    AddLabel(list, ItemKind::Dialog, "SdkAdvert/Title", l.title, "Advert", 48, Color::white());
    // The text rounds up, so 2.1 seconds left reads as 3 and 0 appears only when the time is over.
    const double left = ads->secondsLeft();
    AddLabel(list, ItemKind::Dialog, "SdkAdvert/Body", l.body,
             fmt::format("{}\n{:.0f} s left", ads->showingPlacement(), std::ceil(left)), 34,
             Color{0.9f, 0.85f, 0.95f, 1});
    const double total = ads->settings().watchSeconds;
    // With 5 seconds to watch and 2 left, 1 - 2/5 fills 0.6 of the bar. An advert without a
    // watching time counts as done, which avoids dividing by zero.
    const float done = total > 0 ? static_cast<float>(std::clamp(1.0 - left / total, 0.0, 1.0)) : 1.0f;
    const Rect bar{l.panel.x + 40, l.panel.y + 175, l.panel.width - 80, 12};
    AddSolid(list, ItemKind::Dialog, "SdkAdvert/Progress", bar, Color{0.2f, 0.2f, 0.25f, 1});
    if (done > 0)
      AddSolid(list, ItemKind::Dialog, "SdkAdvert/Progress/Fill", {bar.x, bar.y, bar.width * done, bar.height},
               Color{0.95f, 0.7f, 0.2f, 1});
    for (const DialogButton& b : buttons) {
      if (b.path != script::SdkPaths::kSkip) continue;
      AddSolid(list, ItemKind::Dialog, b.path, b.rect, Color{0.5f, 0.45f, 0.5f, 1});
      AddLabel(list, ItemKind::Dialog, b.path + "/Label", b.rect, "Skip", 40, Color::white());
    }
  }
}

// A path set by hand comes first: dialog parts and a video's name have no object to ask. Other
// items use their object's path, and one with neither gives an empty string.
std::string PathOf(const DrawListItem& item) {
  if (!item.path.empty()) return item.path;
  return item.object ? script::PathOf(*item.object) : std::string();
}

// Two opposite corners are enough, but the window counts y downwards and the picture may be shown
// turned, so either one can end up left or above. Taking the smaller and larger values puts them
// in order again.
Rect ToWindowRect(const Rect& logical, const Letterbox& box) {
  const Vec2 a = box.ToWindow({logical.xMin(), logical.yMax()});
  const Vec2 b = box.ToWindow({logical.xMax(), logical.yMin()});
  return Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

Json ToJson(const DrawList& list, const Letterbox& box) {
  auto round1 = [](float v) { return std::round(v * 10.0f) / 10.0f; };
  auto rectJson = [&](const Rect& r) {
    return Json{{"x", round1(r.x)}, {"y", round1(r.y)}, {"w", round1(r.width)}, {"h", round1(r.height)}};
  };
  // Colours are clamped before scaling, since a tint may leave the range 0 to 1: 0.5 becomes 128
  // and 1.5 becomes 255.
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  Json items = Json::array();
  int order = 0;
  for (const DrawListItem& it : list.items) {
    Json j{{"order", order++},
           {"kind", ToString(it.kind)},
           {"path", PathOf(it)},
           {"rect", rectJson(ToWindowRect(it.bounds, box))},
           {"logicalRect", rectJson(it.bounds)},
           {"colour", {byte(it.color.r), byte(it.color.g), byte(it.color.b), byte(it.color.a)}}};
    if (it.sprite) {
      j["sprite"] = it.sprite->key.empty() ? it.sprite->name : it.sprite->key;
      // Checked in the same order as in SetPicture: art first, then the sprite's own texture, and
      // a placeholder when there is neither.
      j["source"] = it.art ? "art" : it.sprite->texture ? "texture" : "placeholder";
    }
    if (!it.text.empty()) j["text"] = it.text;
    if (it.clipped) j["clip"] = rectJson(ToWindowRect(it.clip, box));
    items.push_back(std::move(j));
  }
  return Json{{"window", {{"width", box.windowWidth}, {"height", box.windowHeight}, {"turns", box.turns}}},
              {"logical", {{"width", list.logicalWidth}, {"height", list.logicalHeight}}},
              {"items", std::move(items)}};
}

}  // namespace plat::sdl
