// What a frame draws, as data: the shared draw order, the screen rects of fills, masks, world
// objects through a (rotated) camera, the video panel, the SDK dialogs on top, and the JSON.
#include <gtest/gtest.h>

#include <algorithm>

#include "game_driver.h"
#include "plat/device.h"
#include "plat/render.h"
#include "plat/script.h"
#include "plat/sdk.h"
#include "plat/ui.h"
#include "plat/video.h"
#include "plat_sdl/draw_list.h"
#include "test_screen.h"

namespace plat::sdl {
namespace {

// The kind is part of the search because one object can give several items under one path, as
// Canvas/Video does. The result points into the list, so it is good only while that list lives and
// is not changed; a miss gives null.
const DrawListItem* Find(const DrawList& l, std::string_view path, ItemKind kind) {
  for (const DrawListItem& it : l.items)
    if (it.kind == kind && PathOf(it) == path) return &it;
  return nullptr;
}

// Items are stored in the order they are drawn, so a larger index means drawn later, on top. The
// kind is not looked at: the first item of the path counts, and -1 means the object is not drawn.
int IndexOf(const DrawList& l, std::string_view path) {
  for (size_t i = 0; i < l.items.size(); ++i)
    if (PathOf(l.items[i]) == path) return static_cast<int>(i);
  return -1;
}

void ExpectRect(const Rect& got, const Rect& want, float tol = 0.05f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.width, want.width, tol);
  EXPECT_NEAR(got.height, want.height, tol);
}

class DrawListTest : public ::testing::Test {
 protected:
  DrawListTest() : d(&sdltest::RegisterTestScreen) { d.frames(1); }
  testing::GameDriver d;
};

TEST_F(DrawListTest, ItemsFollowTheSharedDrawOrderWithVideoPanelsAfterTheirTarget) {
  const DrawList list = BuildDrawList();
  const std::vector<DrawItem> order = DrawOrder();
  // The two orders are compared by the objects they name. Video panels are left out of the list's
  // side since they are extra items, and are checked by their place instead: right after an item
  // whose path starts with Canvas/Video.
  std::vector<const GameObject*> fromOrder, fromList;
  for (const DrawItem& it : order) fromOrder.push_back(&it.component->gameObject());
  for (size_t i = 0; i < list.items.size(); ++i) {
    const DrawListItem& it = list.items[i];
    if (it.kind == ItemKind::Video || PathOf(it).ends_with("/#video")) {
      // This has to hold before the item at i - 1 is read, or the index would wrap around.
      ASSERT_GT(i, 0u);
      EXPECT_EQ(PathOf(list.items[i - 1]).rfind("Canvas/Video", 0), 0u) << "a video panel follows its target";
      continue;
    }
    fromList.push_back(it.object);
  }
  EXPECT_EQ(fromList, fromOrder);
  ASSERT_FALSE(list.items.empty());
  EXPECT_EQ(PathOf(list.items.front()), "Canvas/Background");
  EXPECT_EQ(PathOf(list.items.back()), "Payline") << "sorting order 1 draws over the canvas";
  EXPECT_GT(IndexOf(list, "Canvas/btn_spin"), IndexOf(list, "Canvas/Reels/sym_4_3"));
  EXPECT_EQ(IndexOf(list, "Canvas/Popup"), -1) << "inactive objects are not drawn";
  EXPECT_EQ(list.logicalWidth, 1920);
  EXPECT_EQ(list.logicalHeight, 1080);
}

TEST_F(DrawListTest, ScreenRectsOfFillsMasksAndWorldObjects) {
  struct Case {
    const char* path;
    ItemKind kind;
    Rect bounds;
  };
  // Rects are in canvas units with the origin at the bottom left. The coin's centre is the
  // screen's centre plus its world position, (960 + 820, 540 + 330) = (1780, 870); half its size
  // of 120 taken off gives (1720, 810). The gauge's quarter turn leaves the lower left quarter of
  // its square.
  const std::vector<Case> cases = {
      {"Canvas/Background", ItemKind::Image, {0, 0, 1920, 1080}},
      {"Canvas/Bar", ItemKind::Image, {1410, 340, 200, 40}},   // half of a horizontal fill, from the left
      {"Canvas/Gauge", ItemKind::Image, {1530, 440, 80, 80}},  // a quarter turn clockwise from the bottom
      {"Canvas/btn_spin", ItemKind::Image, {1010, 220, 300, 140}},
      {"Canvas/Spins", ItemKind::Text, {1460, 700, 500, 80}},
      {"Coin", ItemKind::Sprite, {1720, 810, 120, 120}},  // world (820, 330) through the camera
      {"Triangle", ItemKind::Mesh, {1720, 550, 120, 110}},
  };
  const DrawList list = BuildDrawList();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const DrawListItem* it = Find(list, c.path, c.kind);
    ASSERT_TRUE(it);
    ExpectRect(it->bounds, c.bounds);
    EXPECT_FALSE(it->clipped);
  }
  const DrawListItem* line = Find(list, "Payline", ItemKind::Line);
  ASSERT_TRUE(line);
  EXPECT_NEAR(line->bounds.xMin(), 260, 4.5f);
  EXPECT_NEAR(line->bounds.xMax(), 860, 4.5f);
  EXPECT_NEAR(line->bounds.yMax(), 640, 4.5f);

  // The reel symbols are clipped to the reel window; the top row sticks out of it.
  const DrawListItem* top = Find(list, "Canvas/Reels/sym_0_0", ItemKind::Image);
  ASSERT_TRUE(top);
  // The bounds stay unclipped and the clip travels beside them. The symbol reaches y 760 + 180 =
  // 940 while the window ends at 300 + 600 = 900, so the top 40 units are for the renderer to cut
  // off.
  EXPECT_TRUE(top->clipped);
  ExpectRect(top->clip, {210, 300, 1000, 600});
  ExpectRect(top->bounds, {220, 760, 180, 180});
  EXPECT_EQ(top->text, "7") << "the placeholder's label";
}

TEST_F(DrawListTest, ARotatedCameraTurnsTheWorldButNotTheOverlay) {
  // No frame is run after the turn: the list takes the camera as it stands when it is built.
  Camera::main()->transform().localRotation = Quat::Euler(0, 0, 90);
  const DrawList list = BuildDrawList();
  const DrawListItem* coin = Find(list, "Coin", ItemKind::Sprite);
  ASSERT_TRUE(coin);
  // World (820, 330) seen by a camera turned a quarter left is (330, -820) from the screen's centre.
  EXPECT_NEAR(coin->bounds.center().x, 960 + 330, 0.1f);
  // This is y -280, below the screen, and the coin is still listed: being out of view does not
  // drop an item.
  EXPECT_NEAR(coin->bounds.center().y, 540 - 820, 0.1f);
  // Even an exact quarter turn counts as not axis aligned.
  EXPECT_FALSE(coin->axisAligned);
  ExpectRect(Find(list, "Canvas/Background", ItemKind::Image)->bounds, {0, 0, 1920, 1080});
}

// A canvas seen through the camera but upright in the world draws as the overlay does while the
// camera is unturned; turning the camera turns its images and renderers about the screen's
// centre, while a renderer under the overlay canvas stays put as the overlay's images do.
TEST_F(DrawListTest, ATurnedCameraTurnsAnUprightCameraCanvasAndNotTheOverlaysRenderers) {
  // Positions count from the screen's centre (960, 540). Upright, the reel's centre is (1260,
  // 740), so its 100 by 60 rect starts at (1210, 710). The line runs from x 1060 to 1260 at y 440,
  // and its width of 10 puts the lower edge at 435.
  GameObject* machines = GameObject::Create("Machines");
  Canvas* canvas = machines->AddComponent<Canvas>();
  canvas->renderMode = Canvas::RenderMode::Camera;
  canvas->turnsWithCamera = false;
  canvas->planeDistance = 10;
  GameObject* reel = GameObject::Create("Reel", machines);
  reel->transform().localPosition = {300, 200, 0};
  reel->transform().sizeDelta = {100, 60};
  reel->AddComponent<Image>();
  GameObject* line = GameObject::Create("Line", machines);
  auto* lr = line->AddComponent<LineRenderer>();
  lr->setPositionCount(2);
  lr->SetPositions({{100, -100, 0}, {300, -100, 0}});
  lr->startWidth = lr->endWidth = 10;
  GameObject* coin = GameObject::Create("OverlayCoin", d.find("Canvas"));
  coin->transform().localPosition = {-500, 300, 0};
  // The sprite is borrowed from the scene's coin. The temporary list lives to the end of this
  // statement, long enough to read the pointer out of the found item; the item itself must not be
  // kept.
  coin->AddComponent<SpriteRenderer>()->sprite = Find(BuildDrawList(), "Coin", ItemKind::Sprite)->sprite;
  d.frames(1);

  const DrawList upright = BuildDrawList();
  ExpectRect(Find(upright, "Machines/Reel", ItemKind::Image)->bounds, {1210, 710, 100, 60});
  ExpectRect(Find(upright, "Machines/Line", ItemKind::Line)->bounds, {1060, 435, 200, 10});
  // Copied by value, to be compared with the rect after the camera has turned. The size comes from
  // the sprite, so just the centre is checked against numbers.
  const Rect coinRect = Find(upright, "Canvas/OverlayCoin", ItemKind::Sprite)->bounds;
  EXPECT_NEAR(coinRect.center().x, 460, 0.05f);
  EXPECT_NEAR(coinRect.center().y, 840, 0.05f);

  Camera::main()->transform().Rotate(Vec3::back(), 90);  // the view turns counter-clockwise
  d.frames(1);
  const DrawList turned = BuildDrawList();
  // (300, 200) from the centre shows at (-200, 300); the reel's rect stands upright.
  ExpectRect(Find(turned, "Machines/Reel", ItemKind::Image)->bounds, {730, 790, 60, 100});
  // The turn takes (x, y) from the centre to (-y, x), so the line's ends (100, -100) and (300,
  // -100) show at (100, 100) and (100, 300). That is x 1060, less half the width, and y from 640
  // to 840.
  ExpectRect(Find(turned, "Machines/Line", ItemKind::Line)->bounds, {1055, 640, 10, 200});
  ExpectRect(Find(turned, "Canvas/OverlayCoin", ItemKind::Sprite)->bounds, coinRect);
  ExpectRect(Find(turned, "Canvas/Background", ItemKind::Image)->bounds, {0, 0, 1920, 1080});
}

TEST_F(DrawListTest, AHiddenMaskGraphicStillClipsAndABrokenMeshIsToldOnce) {
  d.find("Canvas/Reels")->GetComponent<Mask>()->showMaskGraphic = false;
  auto* mf = d.find("Triangle")->GetComponent<MeshFilter>();
  // The index 7 names a vertex the mesh does not have, which makes the whole mesh unfit to draw.
  mf->mesh->triangles = {0, 1, 7};
  // The list is built twice so that the count of one below shows the warning is not repeated for
  // each frame.
  BuildDrawList();
  const DrawList list = BuildDrawList();
  EXPECT_FALSE(Find(list, "Canvas/Reels", ItemKind::Image));
  ASSERT_TRUE(Find(list, "Canvas/Reels/sym_2_1", ItemKind::Image));
  EXPECT_TRUE(Find(list, "Canvas/Reels/sym_2_1", ItemKind::Image)->clipped);
  EXPECT_FALSE(Find(list, "Triangle", ItemKind::Mesh));
  EXPECT_EQ(d.log().count(LogLevel::Warning, "skipped the mesh 'triangle' of Triangle"), 1) << d.log().dump();
}

TEST_F(DrawListTest, TheVideoPanelShowsTheClipAndItsProgress) {
  // Builds a fresh list on each call and counts the panel's quads: a quad is two triangles, six
  // indices. A missing panel fails the check and gives 0 rather than being read through a null
  // pointer.
  auto progressQuads = [] {
    const DrawList l = BuildDrawList();
    const DrawListItem* panel = Find(l, "Canvas/Video", ItemKind::Video);
    EXPECT_TRUE(panel);
    if (panel) {
      EXPECT_EQ(panel->text, "intro");
    }
    return panel ? panel->indices.size() / 6 : 0;
  };
  auto* player = d.find("Canvas/Video")->GetComponent<VideoPlayer>();
  // Stopping first gives a known start with no progress, so the bar's filled part adds no quad
  // until the clip has played.
  player->Stop();
  EXPECT_EQ(progressQuads(), 2u) << "backdrop and an empty bar";
  player->Play();
  d.seconds(2);
  EXPECT_NEAR(player->time, 2.0, 0.05);
  EXPECT_EQ(progressQuads(), 3u) << "the bar has filled";
}

TEST_F(DrawListTest, TheLoginDialogDrawsOnTopAndItsButtonsAreInside) {
  Sdks::social().Init([] {}, [](bool) {});
  d.frames(2);
  Sdks::social().LogInWithReadPermissions({"public_profile"}, [](const LoginResult&) {});
  d.frames(1);
  DrawList list = BuildDrawList();
  // The count before the dialogs are added is also the index of the first dialog item. An index at
  // or above it therefore means drawn after the whole scene.
  const size_t scene = list.items.size();
  AppendSdkDialogs(list);
  ASSERT_GT(list.items.size(), scene);
  EXPECT_EQ(PathOf(list.items[scene]), "SdkLogin") << "the backdrop comes first, over the whole game";
  const std::vector<DialogButton> buttons = SdkDialogButtons(1920, 1080);
  ASSERT_EQ(buttons.size(), 2u);
  for (const DialogButton& b : buttons) {
    SCOPED_TRACE(b.path);
    const int i = IndexOf(list, b.path);
    ASSERT_GE(i, static_cast<int>(scene));
    // The rect that takes the click and the rect that is drawn come from different calls; they
    // must agree, or a press would miss the button the player sees.
    ExpectRect(list.items[static_cast<size_t>(i)].bounds, b.rect);
    EXPECT_TRUE((Rect{0, 0, 1920, 1080}).Contains(b.rect.min()) && (Rect{0, 0, 1920, 1080}).Contains(b.rect.max()));
  }
  // Cancelling answers the request, and after two frames no buttons are left to press.
  bool handled = false;
  EXPECT_TRUE(script::AnswerSdkDialog(script::SdkPaths::kCancel, handled));
  d.frames(2);
  EXPECT_TRUE(SdkDialogButtons(1920, 1080).empty());
}

TEST_F(DrawListTest, JsonGivesWindowRectsColoursAndTexts) {
  const DrawList list = BuildDrawList();
  // The window is two thirds of the canvas each way, so there are no bars and the background fills
  // 1280 by 720.
  const Json j = ToJson(list, Letterbox::Fit(1280, 720, 1920, 1080));
  EXPECT_EQ(j["window"]["width"], 1280);
  EXPECT_EQ(j["logical"]["height"], 1080);
  ASSERT_EQ(j["items"].size(), list.items.size());
  const Json* bg = nullptr;
  const Json* spins = nullptr;
  const Json* spin = nullptr;
  // The pointers go into j, which must stay unchanged while they are used. Where several items
  // share a path, the last one is kept.
  for (const Json& it : j["items"]) {
    if (it["path"] == "Canvas/Background") bg = &it;
    if (it["path"] == "Canvas/Spins") spins = &it;
    if (it["path"] == "Canvas/btn_spin") spin = &it;
  }
  ASSERT_TRUE(bg && spins && spin);
  EXPECT_EQ((*bg)["rect"], (Json{{"x", 0}, {"y", 0}, {"w", 1280}, {"h", 720}}));
  EXPECT_EQ((*bg)["colour"], (Json{26, 38, 77, 255}));
  EXPECT_EQ((*bg)["kind"], "image");
  EXPECT_EQ((*spins)["text"], "Spins: 0");
  EXPECT_EQ((*spin)["text"], "SPIN");
  // btn_spin: logical (1010, 220)-(1310, 360) is window (673.3, 480)-(873.3, 573.3), y down.
  EXPECT_NEAR((*spin)["rect"]["x"].get<float>(), 673.3f, 0.11f);
  EXPECT_NEAR((*spin)["rect"]["y"].get<float>(), 480.0f, 0.11f);
  EXPECT_GT((*spin)["order"].get<int>(), (*bg)["order"].get<int>());
}

}  // namespace
}  // namespace plat::sdl

namespace plat::sdl {
namespace {

TEST_F(DrawListTest, AButtonThatDoesNotActIsDrawnGreyedAndOpaque) {
  // This list is kept in a variable because the item found in it is read on the lines below.
  const DrawList first = BuildDrawList();
  const DrawListItem* before = Find(first, "Canvas/btn_spin", ItemKind::Image);
  ASSERT_NE(before, nullptr);
  const Color normal = before->color;
  d.find("Canvas/btn_spin")->GetComponent<Button>()->interactable = false;
  // Rebuilding the list is enough for the change to show; no frame is run in between.
  const DrawList list = BuildDrawList();
  const DrawListItem* disabled = Find(list, "Canvas/btn_spin", ItemKind::Image);
  ASSERT_NE(disabled, nullptr);
  EXPECT_FLOAT_EQ(disabled->color.a, normal.a) << "nothing under it shows through";
  // Greying halves the colour channel and leaves alpha alone: a red of 0.8 would become 0.4.
  EXPECT_FLOAT_EQ(disabled->color.r, normal.r * 0.5f);
  EXPECT_EQ(disabled->text, "SPIN") << "still labelled";
  // Pictures of no widget keep their colour.
  EXPECT_EQ(Find(list, "Canvas/Background", ItemKind::Image)->color.a, 1.0f);
}

}  // namespace
}  // namespace plat::sdl
