// Pointer events through the event system: what the ray hits, what blocks it, clicks versus
// drags, held presses and what leaving or lifting a pointer sends.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "plat/builder.h"
#include "plat/device.h"
#include "plat/eventsystem.h"
#include "plat/input.h"
#include "plat/ui.h"
#include "plat/ui_builder.h"
#include "scene_fixture.h"

namespace plat {
namespace {

// The middle of the 1920 x 1080 landscape screen. UI positions are offsets from it with y upwards,
// so a button at (300, 200) shows at (1260, 740).
constexpr Vec2 kCentre{960, 540};

// Counts the pointer events an object receives.
class Probe : public Component, public IPointerUpHandler, public IPointerEnterHandler, public IPointerExitHandler {
 public:
  int ups = 0, enters = 0, exits = 0;
  void OnPointerUp(PointerEventData&) override { ++ups; }
  void OnPointerEnter(PointerEventData&) override { ++enters; }
  void OnPointerExit(PointerEventData&) override { ++exits; }
};

class EventSystemTest : public testing::SceneFixture {
 protected:
  EventSystemTest() {
    // Tests that call restart() add this listener again, because it goes with the old engine. If
    // it survived, each event would be recorded twice and the drag counts would be wrong.
    PointerEvents().AddListener([this](const PointerRecord& r) { records.push_back(r); });
  }

  // Creates an object with a Canvas at the given sorting order; a higher order lies on top for
  // both drawing and raycasts.
  GameObject* makeCanvas(const std::string& name, int order = 0) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<Canvas>()->sortingOrder = order;
    return go;
  }
  InputQueue& input() { return InputQueue::Of(engine()); }
  // Queues the event and runs one frame, because queued input reaches the handlers only when a
  // frame is stepped. Calling down() and then up() therefore puts press and release in separate
  // frames.
  void down(Vec2 p, int id = 0) {
    input().PointerDown(p, id);
    step();
  }
  void move(Vec2 p, int id = 0) {
    input().PointerMove(p, id);
    step();
  }
  void up(Vec2 p, int id = 0) {
    input().PointerUp(p, id);
    step();
  }
  // Name of what the ray hit at the last press ("" for nothing).
  std::string pressHit() const {
    // Searches from the newest record back, so several clicks in one test can each be checked
    // right after they happen. "(no press)" differs from "" to tell a press that was never
    // reported from one that hit nothing.
    for (auto it = records.rbegin(); it != records.rend(); ++it)
      if (it->kind == PointerEventKind::Press) return it->hit.get() ? it->hit->name : std::string();
    return "(no press)";
  }
  // Adds up the comparison results, each counting as 0 or 1.
  int count(PointerEventKind kind) const {
    int n = 0;
    for (const auto& r : records) n += r.kind == kind;
    return n;
  }

  std::vector<PointerRecord> records;
};

// ---- what the ray hits and what blocks it ----

struct BlockCase {
  const char* label;
  float backdropAlpha = -1;  // < 0: no backdrop over the button
  bool backdropActive = true;
  bool backdropRaycast = true;
  bool buttonActive = true;
  bool buttonInteractable = true;
  float layerRotation = 0;  // degrees about the view axis, of the layer holding the button
  Rect layerMask{};         // non-empty: the layer has this rect (in the canvas) and a Mask
  // Offset of the button's centre from the layer's centre, before the layer's rotation is applied.
  Vec2 buttonLocal{0, 0};
  Vec2 clickAt = kCentre;
  bool eventSystem = true;
  const char* expectHit;
  const char* expectClicked;  // "btn", "under" or ""
};

TEST_F(EventSystemTest, RaycastHitsTheTopmostTargetAndWhatItHitsBlocks) {
  // A quarter turn takes (300, 0) to (0, 300), so the button shows at (960, 840). The mask layer
  // is centred at x = 360 and 400 wide, so it shows x from 160 to 560. A button at local x 600
  // spans 860 to 1060 and is clipped away; at local x 200 it spans 460 to 660, so 510 hits and 610
  // misses. The unrotated button ends at (1060, 590), and that corner still counts.
  const std::vector<BlockCase> cases = {
      {.label = "plain button", .expectHit = "btn", .expectClicked = "btn"},
      {.label = "backdrop at 0.7 blocks", .backdropAlpha = 0.7f, .expectHit = "Backdrop", .expectClicked = ""},
      {.label = "backdrop at alpha 0 lets through", .backdropAlpha = 0, .expectHit = "btn", .expectClicked = "btn"},
      {.label = "backdrop not a raycast target",
       .backdropAlpha = 0.7f,
       .backdropRaycast = false,
       .expectHit = "btn",
       .expectClicked = "btn"},
      {.label = "inactive backdrop",
       .backdropAlpha = 0.7f,
       .backdropActive = false,
       .expectHit = "btn",
       .expectClicked = "btn"},
      {.label = "non-interactable button blocks", .buttonInteractable = false, .expectHit = "btn", .expectClicked = ""},
      {.label = "inactive button is not hit", .buttonActive = false, .expectHit = "under", .expectClicked = "under"},
      {.label = "rotated layer hit where drawn",
       .layerRotation = 90,
       .buttonLocal = {300, 0},
       .clickAt = {960, 840},
       .expectHit = "btn",
       .expectClicked = "btn"},
      {.label = "rotated layer missed where not drawn",
       .layerRotation = 90,
       .buttonLocal = {300, 0},
       .clickAt = {1260, 540},
       .expectHit = "under",
       .expectClicked = "under"},
      {.label = "masked out where the mask clips the button away",
       .layerMask = {-600, 0, 400, 400},
       .buttonLocal = {600, 0},
       .expectHit = "under",
       .expectClicked = "under"},
      {.label = "half-masked button hit on its shown half",
       .layerMask = {-600, 0, 400, 400},
       .buttonLocal = {200, 0},
       .clickAt = {510, 540},
       .expectHit = "btn",
       .expectClicked = "btn"},
      {.label = "half-masked button missed on its clipped half",
       .layerMask = {-600, 0, 400, 400},
       .buttonLocal = {200, 0},
       .clickAt = {610, 540},
       .expectHit = "under",
       .expectClicked = "under"},
      {.label = "edge of the rect counts", .clickAt = {1060, 590}, .expectHit = "btn", .expectClicked = "btn"},
      {.label = "just outside the rect", .clickAt = {1061, 540}, .expectHit = "under", .expectClicked = "under"},
      {.label = "no event system, no events", .eventSystem = false, .expectHit = "(no press)", .expectClicked = ""},
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh engine for each case, so no objects or pointer state carry over from the one before.
    restart();
    records.clear();
    PointerEvents().AddListener([this](const PointerRecord& r) { records.push_back(r); });
    std::string clicked;
    {
      Builder b;
      GameObject* canvas = makeCanvas("Canvas");
      // Fills the canvas and is created first, so it lies beneath the rest and catches a press
      // that gets past "btn". That separates a press let through from one that was blocked.
      ui::button(b, canvas, "under", {0, 0, 1920, 1080}, "UNDER")->onClick.AddListener([&] { clicked += "under"; });
      GameObject* layer =
          b.child(canvas, "Layer", {c.layerMask.x, c.layerMask.y, 0}, {c.layerMask.width, c.layerMask.height});
      // Cases without a mask leave the layer with a size of 0 x 0. A Mask on such a layer would
      // clip the button away, so it is added only when there is a rect.
      if (c.layerMask.width > 0) b.add<Mask>(layer);
      // Turns the layer about its own centre, which swings an offset button round it.
      layer->transform().setLocalEulerAngles({0, 0, c.layerRotation});
      Button* btn = ui::button(b, layer, "btn", {c.buttonLocal.x, c.buttonLocal.y, 200, 100}, "OK");
      btn->onClick.AddListener([&] { clicked += "btn"; });
      btn->interactable = c.buttonInteractable;
      btn->gameObject().SetActive(c.buttonActive);
      if (c.backdropAlpha >= 0) {
        Image* back = ui::image(b, canvas, "Backdrop", {0, 0, 1920, 1080}, nullptr, {0, 0, 0, c.backdropAlpha});
        back->raycastTarget = c.backdropRaycast;
        back->gameObject().SetActive(c.backdropActive);
      }
      if (c.eventSystem) b.add<EventSystem>(GameObject::Create("EventSystem"));
    }
    // One frame before any input lets the new scene start and lay itself out.
    step();
    down(c.clickAt);
    up(c.clickAt);
    EXPECT_EQ(pressHit(), c.expectHit);
    // The string collects names in order, so a double click or a click on both buttons fails as
    // well as a missing one.
    EXPECT_EQ(clicked, c.expectClicked);
  }
}

// A click acts only when the button is live both as the finger comes down and as it lifts: a press
// begun on a greyed button stays spent when the button turns live before the lift.
TEST_F(EventSystemTest, AClickNeedsTheButtonLiveAtThePressAndAtTheLift) {
  struct Case {
    const char* label;
    bool liveAtPress;
    bool liveAtLift;
    bool clicks;
  };
  // Each row sets interactable before the press and again before the lift. Only the row that is
  // live at both moments may click.
  const Case cases[] = {
      {"live throughout", true, true, true},
      {"greyed at the press, live at the lift", false, true, false},
      {"live at the press, greyed at the lift", true, false, false},
      {"greyed throughout", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    restart();
    int clicks = 0;
    Button* btn = nullptr;
    {
      Builder b;
      GameObject* canvas = makeCanvas("Canvas");
      btn = ui::button(b, canvas, "btn", {0, 0, 200, 100}, "OK");
      btn->onClick.AddListener([&] { ++clicks; });
      b.add<EventSystem>(GameObject::Create("EventSystem"));
    }
    btn->interactable = c.liveAtPress;
    step();
    down(kCentre);
    btn->interactable = c.liveAtLift;
    // A whole frame passes with the new state while the pointer is held, so the event system has
    // the chance to see the change before the lift.
    step();
    up(kCentre);
    EXPECT_EQ(clicks, c.clicks ? 1 : 0);
  }
}

TEST_F(EventSystemTest, HigherSortingOrderCanvasIsOnTopWhateverTheSiblingOrder) {
  std::string clicked;
  {
    Builder b;
    GameObject* top = makeCanvas("Popups", 10);  // made first, drawn last
    GameObject* bottom = makeCanvas("Main", 0);
    // Within one canvas the later object is on top, but "Main" being made later must not put it
    // over "Popups". At the centre both buttons overlap and the order of 10 decides.
    ui::button(b, top, "popup_btn", {0, 0, 200, 100}, "P")->onClick.AddListener([&] { clicked += "popup"; });
    ui::button(b, bottom, "main_btn", {0, 0, 400, 400}, "M")->onClick.AddListener([&] { clicked += "main"; });
    b.add<EventSystem>(GameObject::Create("EventSystem"));
  }
  step();
  down(kCentre);
  up(kCentre);
  // The main button reaches y = 740 and the popup button only 590, so this press shows that the
  // upper canvas blocks only where it has something to hit.
  down({960, 700});  // only the main button is there
  up({960, 700});
  EXPECT_EQ(clicked, "popupmain");
}

TEST_F(EventSystemTest, CameraCanvasFollowsTheCameraSoItsButtonsStayWhereTheyAreDrawn) {
  int clicks = 0;
  Camera* cam = nullptr;
  {
    Builder b;
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    camGo->transform().localPosition = {0, 0, -1000};
    cam = camGo->AddComponent<Camera>();
    GameObject* canvas = makeCanvas("Canvas");
    // Leaves turnsWithCamera at its default, under which the canvas follows the camera's rotation
    // and the button stays at the same screen point.
    canvas->GetComponent<Canvas>()->renderMode = Canvas::RenderMode::Camera;
    ui::button(b, canvas, "btn", {300, 200, 100, 100}, "B")->onClick.AddListener([&] { ++clicks; });
    b.add<EventSystem>(GameObject::Create("EventSystem"));
  }
  cam->transform().setLocalEulerAngles({0, 0, 90});  // the machine's free-game turn
  step();
  // 960 + 300 and 540 + 200, the place the button would have with an unturned camera.
  down({1260, 740});
  up({1260, 740});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(pressHit(), "btn");
}

// A canvas seen through a camera that follows the screen but kept upright in the world (the
// machines' layer): unturned it draws and takes clicks where an overlay canvas would, in either
// orientation; turning the camera turns what it shows about the screen's centre, and the ray
// follows. An overlay canvas beside it does not turn.
TEST_F(EventSystemTest, AnUprightCameraCanvasTurnsWithTheCameraAndIsHitWhereItIsDrawn) {
  struct Case {
    const char* label;
    bool portrait;
    float turn;    // degrees the camera turns, clockwise seen from the front (a 2D rotate tween)
    Vec2 drawn;    // where the canvas's button at (300, 200) shows
    Vec2 overlay;  // where the overlay's button at (-400, -300) shows
  };
  // Turning the camera by 90 maps an offset (x, y) to (-y, x): (300, 200) becomes (-200, 300),
  // which shows at (760, 840). Turning by -90 gives (200, -300), at (1160, 240). Portrait has its
  // centre at (540, 960), so the same quarter turn shows at (340, 1260). The overlay column
  // changes only with the orientation.
  const Case cases[] = {
      {"unturned: where an overlay draws it", false, 0, {1260, 740}, {560, 240}},
      {"unturned in portrait: the camera follows the screen", true, 0, {840, 1160}, {140, 660}},
      {"turned a quarter: the view turns counter-clockwise", false, 90, {760, 840}, {560, 240}},
      {"turned a quarter the other way", false, -90, {1160, 240}, {560, 240}},
      {"turned a quarter in portrait", true, 90, {340, 1260}, {140, 660}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    restart();
    records.clear();
    PointerEvents().AddListener([this](const PointerRecord& r) { records.push_back(r); });
    // Set before the canvases are built. The landscape rows that follow a portrait one rely on
    // restart() to bring the orientation back.
    if (c.portrait) Screen::setOrientation(ScreenOrientation::Portrait);
    int clicks = 0, overlayClicks = 0;
    Camera* cam = nullptr;
    GameObject* machines = nullptr;
    Button* btn = nullptr;
    {
      Builder b;
      GameObject* camGo = GameObject::Create("Main Camera");
      camGo->tag = "MainCamera";
      camGo->transform().localPosition = {-40, 70, -100};  // moved to the screen's centre
      cam = camGo->AddComponent<Camera>();
      cam->orthographicSize = 10;  // set to half the screen's height
      // Makes the camera take its position and size from the screen, so the odd position and the
      // size of 10 set above must both be replaced. The checks on unitsPerPixel() and on the
      // canvas position depend on this.
      cam->followsScreen = true;
      machines = makeCanvas("Machines");
      Canvas* mc = machines->GetComponent<Canvas>();
      mc->renderMode = Canvas::RenderMode::Camera;
      // Keeps the canvas upright in the world while the camera turns, so the picture turns on
      // screen. With the default the button would stay at its unturned place and the turned rows
      // would fail.
      mc->turnsWithCamera = false;
      btn = ui::button(b, machines, "btn", {300, 200, 100, 100}, "B");
      btn->onClick.AddListener([&] { ++clicks; });
      GameObject* overlay = makeCanvas("Overlay", 1);
      ui::button(b, overlay, "popup_btn", {-400, -300, 100, 100}, "P")->onClick.AddListener([&] { ++overlayClicks; });
      b.add<EventSystem>(GameObject::Create("EventSystem"));
    }
    // Rotating about the back axis is what makes a positive turn clockwise as seen from the front;
    // the view then turns the other way.
    cam->transform().Rotate(Vec3::back(), c.turn);
    step();
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // World units stay screen pixels, and the canvas lies on the screen's plane, unturned.
    EXPECT_NEAR(cam->unitsPerPixel(), 1, 1e-6f);
    const Vec3 at = machines->transform().position();
    EXPECT_NEAR(at.x, w / 2, 1e-3f);
    EXPECT_NEAR(at.y, h / 2, 1e-3f);
    EXPECT_NEAR(at.z, 0, 1e-3f);
    // A quaternion w of 1 means no rotation, so the canvas itself has stayed upright whatever the
    // camera's turn.
    EXPECT_NEAR(machines->transform().rotation().w, 1, 1e-6f);
    // Compares the reported screen position with the table before clicking there, so a wrong
    // position can be told from a wrong raycast.
    const Vec2 shown = ScreenCenterOf(btn->gameObject());
    EXPECT_NEAR(shown.x, c.drawn.x, 0.01f);
    EXPECT_NEAR(shown.y, c.drawn.y, 0.01f);
    down(c.drawn);
    up(c.drawn);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(pressHit(), "btn");
    const Vec2 unturned = c.portrait ? Vec2{840, 1160} : Vec2{1260, 740};
    // Also presses where the button would be without the turn. The count must stay at 1, or the
    // ray would be ignoring the camera's rotation.
    if (c.turn != 0) {
      down(unturned);
      up(unturned);
      EXPECT_EQ(clicks, 1) << "hit where the button stood unturned";
    }
    down(c.overlay);
    up(c.overlay);
    EXPECT_EQ(overlayClicks, 1);
    EXPECT_EQ(pressHit(), "popup_btn");
  }
}

// ---- click versus drag ----

struct DragCase {
  const char* label;
  bool inScroll;
  Vec2 moveBy;  // applied in one step between press and release
  bool expectClick;
  bool expectDrag;
  int expectUps;  // ups the button received
};

TEST_F(EventSystemTest, MovingPastTheDragThresholdTurnsAPressIntoADrag) {
  // The distance is the straight length of the move and reaching the threshold is enough: 30 stays
  // a click and 31 drags. (25, 25) is about 35.4 long, so it drags although neither axis reaches
  // 31. Without a drag target, 40 up is still inside the button's half height of 50 and clicks,
  // while 200 is outside. The button that was pressed gets its up in each row.
  const std::vector<DragCase> cases = {
      {"still press clicks", true, {0, 0}, true, false, 1},
      {"30 px stays a click (threshold 31)", true, {0, 30}, true, false, 1},
      {"31 px drags the view and cancels the click", true, {0, 31}, false, true, 1},
      {"diagonal past the threshold drags", true, {25, 25}, false, true, 1},
      {"no drag target: moving within the button still clicks", false, {0, 40}, true, false, 1},
      {"released off the button: no click", false, {0, 200}, false, false, 1},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.label);
    restart();
    records.clear();
    PointerEvents().AddListener([this](const PointerRecord& r) { records.push_back(r); });
    int clicks = 0;
    Probe* probe = nullptr;
    ScrollRect* view = nullptr;
    {
      Builder b;
      GameObject* canvas = makeCanvas("Canvas");
      GameObject* parent = canvas;
      Rect at{0, 0, 200, 100};
      // Puts the button inside a scroll view, which gives the press a drag target above the button
      // in the hierarchy.
      if (c.inScroll) {
        view = ui::scroll(b, canvas, "View", {0, 0, 800, 600}, {800, 2000}, false, true);
        parent = &view->content->gameObject();
        // Content coordinates start at the view's top left corner with y upwards, so the middle of
        // the 800 x 600 view is (400, -300). The button thus lies under kCentre, as it does in the
        // cases without a scroll view.
        at = {400, -300, 200, 100};  // the view's centre, in content coordinates
      }
      Button* btn = ui::button(b, parent, "btn", at, "B");
      btn->onClick.AddListener([&] { ++clicks; });
      probe = b.add<Probe>(&btn->gameObject());
      b.add<EventSystem>(GameObject::Create("EventSystem"));
    }
    // The table's distances are chosen around 31, so the test stops here if the default threshold
    // is different.
    ASSERT_EQ(EventSystem::current()->pixelDragThreshold, 31);
    step();
    // Taken after the first frame, so that the laid-out position is what the end position is
    // compared with.
    const float startY = view ? view->content->localPosition.y : 0;
    down(kCentre);
    move(kCentre + c.moveBy);
    up(kCentre + c.moveBy);
    EXPECT_EQ(clicks, c.expectClick ? 1 : 0);
    EXPECT_EQ(count(PointerEventKind::BeginDrag), c.expectDrag ? 1 : 0);
    EXPECT_EQ(count(PointerEventKind::EndDrag), c.expectDrag ? 1 : 0);
    EXPECT_EQ(probe->ups, c.expectUps);
    // The threshold's distance itself does not scroll (the drag starts from where it began).
    if (view) {
      // The single move begins the drag and is not applied to the content, so even the rows that
      // drag leave it in place.
      EXPECT_FLOAT_EQ(view->content->localPosition.y, startY);
    }
  }
}

// ---- held presses through event-trigger entries ----

struct HoldCase {
  const char* label;
  Vec2 releaseAt;
  // What the button's down entry does to its own object while the press is being handled.
  enum { None, Destroy, Deactivate } onDown;
  int expectUps;
  int expectClicks;
  int expectEndDrags;
};

TEST_F(EventSystemTest, PointerDownAndUpEntriesBracketAHold) {
  // The button spans y from 490 to 590, so (960, 100) is well off it. The trigger has an EndDrag
  // entry, so sliding 440 px counts as a drag: the up still arrives, the click is lost and one
  // EndDrag follows. A button destroyed or deactivated by its down entry gets neither an up nor a
  // click.
  const std::vector<HoldCase> cases = {
      {"held and released on the button", kCentre, HoldCase::None, 1, 1, 0},
      {"slid off and released elsewhere", {960, 100}, HoldCase::None, 1, 0, 1},
      {"destroyed by its down entry", kCentre, HoldCase::Destroy, 0, 0, 0},
      {"deactivated by its down entry", kCentre, HoldCase::Deactivate, 0, 0, 0},
  };
  for (const HoldCase& c : cases) {
    SCOPED_TRACE(c.label);
    restart();
    std::vector<int> downFrames, upFrames;
    int clicks = 0, endDrags = 0;
    {
      Builder b;
      GameObject* canvas = makeCanvas("Canvas");
      Button* btn = ui::button(b, canvas, "spin", {0, 0, 200, 100}, "SPIN");
      btn->onClick.AddListener([&] { ++clicks; });
      auto* trigger = b.add<EventTrigger>(&btn->gameObject());
      // The callback runs after this block has ended, so it captures this pointer by value; the
      // other captures outlive the steps below and can be references.
      GameObject* go = &btn->gameObject();
      trigger->triggers.push_back({EventTriggerType::PointerDown, {}});
      trigger->triggers.back().callback.AddListener([&, go](PointerEventData&) {
        downFrames.push_back(Time::frameCount());
        if (c.onDown == HoldCase::Destroy) Destroy(go);
        if (c.onDown == HoldCase::Deactivate) go->SetActive(false);
      });
      trigger->triggers.push_back({EventTriggerType::PointerUp, {}});
      trigger->triggers.back().callback.AddListener([&](PointerEventData&) { upFrames.push_back(Time::frameCount()); });
      trigger->triggers.push_back({EventTriggerType::EndDrag, {}});
      trigger->triggers.back().callback.AddListener([&](PointerEventData&) { ++endDrags; });
      b.add<EventSystem>(GameObject::Create("EventSystem"));
    }
    step();
    // The press is only queued at this point and is handled by the next frame, hence the + 1.
    const int pressFrame = Time::frameCount() + 1;
    // Queued directly instead of through down(), so the press frame is the first of the 64 stepped
    // below.
    input().PointerDown(kCentre);
    step(64);  // held for a second
    // Skipped when releasing at the centre, so those cases contain no pointer movement at all.
    if (!(c.releaseAt == kCentre)) move(c.releaseAt);
    up(c.releaseAt);
    // Exactly one down over the whole hold: a held press does not send the entry again each frame.
    // The assert also guards the index used next.
    ASSERT_EQ(downFrames.size(), 1u);
    EXPECT_EQ(downFrames[0], pressFrame);
    EXPECT_EQ(static_cast<int>(upFrames.size()), c.expectUps);
    if (!upFrames.empty()) {
      // The up entry runs in the very frame that handles the release, which is the last one
      // stepped.
      EXPECT_EQ(upFrames[0], Time::frameCount());
    }
    EXPECT_EQ(clicks, c.expectClicks);
    EXPECT_EQ(endDrags, c.expectEndDrags);
  }
}

// ---- enter and exit ----

TEST_F(EventSystemTest, LeavingOrLiftingSendsExitButTheMouseKeepsHovering) {
  Probe* probe = nullptr;
  {
    Builder b;
    GameObject* canvas = makeCanvas("Canvas");
    Button* btn = ui::button(b, canvas, "btn", {0, 0, 200, 100}, "B");
    probe = b.add<Probe>(&btn->gameObject());
    b.add<EventSystem>(GameObject::Create("EventSystem"));
  }
  step();
  // The mouse hovers over the button and off it again.
  move(kCentre);
  EXPECT_EQ(probe->enters, 1);
  // (100, 100) is far outside the button, which spans x from 860 to 1060.
  move({100, 100});
  EXPECT_EQ(probe->exits, 1);
  // A click by the mouse leaves it hovering: no exit on release.
  down(kCentre);
  up(kCentre);
  // The mouse was at (100, 100), so the press at the centre brings it back over the button and
  // counts as the second enter, without a move event.
  EXPECT_EQ(probe->enters, 2);
  EXPECT_EQ(probe->exits, 1);
  move({100, 100});
  // The exit held back at the release comes now that the mouse really leaves.
  EXPECT_EQ(probe->exits, 2);
  // A finger (pointer 1) enters on touch and exits when lifted.
  down(kCentre, 1);
  EXPECT_EQ(probe->enters, 3);
  up(kCentre, 1);
  // Lifting a finger ends its hover without a move. The mouse stays at (100, 100) throughout, so
  // both changes in the counts come from pointer 1.
  EXPECT_EQ(probe->exits, 3);
}

TEST(EventSystemThreshold, HalfACentimetreAtTheScreenDpi) {
  // Half a centimetre is 0.5 / 2.54 of an inch, and the result is cut down to whole pixels: 160
  // gives 31.5 and so 31, 320 gives 62.99 and so 62, 96 gives 18.9 and so 18. A dpi of zero or
  // below gives no usable size and falls back to 10.
  const std::vector<std::pair<float, int>> cases = {{160, 31}, {320, 62}, {96, 18}, {0, 10}, {-5, 10}};
  for (auto [dpi, px] : cases) EXPECT_EQ(EventSystem::DragThresholdForDpi(dpi), px) << dpi;
}

}  // namespace
}  // namespace plat
