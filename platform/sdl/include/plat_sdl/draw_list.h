#pragma once
// What a frame draws, worked out from the scene without drawing anything: every drawable of the
// shared draw order (plat/ui.h DrawOrder) as screen geometry in logical pixels, followed by the
// panels of the video players and the SDK dialogs. The window renders it and a screenshot writes
// it out as JSON (path, screen rect and colour of every item, and for pictures the sprite and
// whether it is drawn from art or from the placeholder), so tests can read what is where.
#include <string>
#include <vector>

#include "plat/asset.h"
#include "plat/json.h"
#include "plat/math.h"
#include "plat/ui.h"
#include "plat_sdl/letterbox.h"

namespace plat::sdl {

class ArtPicture;

enum class ItemKind { Image, Text, Sprite, Mesh, Line, Video, Dialog };
const char* ToString(ItemKind k);

struct Vertex {
  Vec2 pos;  // logical screen pixels, origin bottom-left
  Color color;
  Vec2 uv;  // texture coordinates, origin top-left
};

struct DrawListItem {
  ItemKind kind = ItemKind::Image;
  const GameObject* object = nullptr;  // null for the front end's own panels
  std::string path;                    // set for the front end's panels; objects give theirs
  Color color = Color::white();        // the colour it shows (tint times placeholder colour)

  // Solid or textured triangles (three indices each) for everything but text.
  std::vector<Vertex> vertices;
  std::vector<int> indices;
  const Sprite* sprite = nullptr;   // the picture (placeholder or texture), null for solid fills
  const ArtPicture* art = nullptr;  // the sprite's picture file (plat_sdl/art.h), if it has one
  bool axisAligned = false;         // one unrotated quad: vertices are BL, TL, TR, BR

  // Text: the rect's screen corners (BL, TL, TR, BR) and how many screen pixels one local unit is.
  Vec2 corners[4];
  std::string text;  // Text: the string; an image's placeholder label; a video's clip name
  int fontSize = 0;
  Text::Align align = Text::Align::Center;
  float unitsToPixels = 1;

  Rect bounds;           // axis-aligned screen bounds of what is drawn (logical pixels)
  bool clipped = false;  // drawn only inside clip (a mask above it)
  Rect clip;
};

struct DrawList {
  int logicalWidth = 0;
  int logicalHeight = 0;
  std::vector<DrawListItem> items;
};

// The running engine's frame (empty without one). Meshes with a problem are skipped, each
// reported once per mesh.
DrawList BuildDrawList();

// Adds the login dialog or the advert panel when the engine's offline SDKs have one open.
void AppendSdkDialogs(DrawList& list);

// Button rects of the SDK dialogs (logical pixels), for the mouse.
struct DialogButton {
  std::string path;  // one of script::SdkPaths
  Rect rect;
};
std::vector<DialogButton> SdkDialogButtons(int logicalWidth, int logicalHeight);

// The screen path of an item (the object's path, or the panel's name).
std::string PathOf(const DrawListItem& item);

// {"window": {w, h}, "logical": {w, h}, "items": [{"order", "kind", "path", "rect" (window
// pixels, top-left origin), "logicalRect", "colour" [r, g, b, a] 0-255, "sprite" (its key) and
// "source" ("art", "placeholder" or "texture") for pictures, "text"}]}
Json ToJson(const DrawList& list, const Letterbox& box);

// Window-pixel rect (top-left origin) of a logical rect.
Rect ToWindowRect(const Rect& logical, const Letterbox& box);

}  // namespace plat::sdl
