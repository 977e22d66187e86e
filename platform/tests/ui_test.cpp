// Widgets: canvas scaling and placement, image fill, toggles and groups, input fields, scroll
// views, and the draw order.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "plat/anim.h"
#include "plat/device.h"
#include "plat/input.h"
#include "plat/render.h"
#include "plat/ui.h"
#include "plat/ui_builder.h"
#include "scene_fixture.h"

namespace plat {
namespace {

// Middle of a 1920 x 1080 screen. Widgets built at offset (0, 0) on a canvas are hit by a click
// here.
constexpr Vec2 kCentre{960, 540};

class UiTest : public testing::SceneFixture {
 protected:
  // Looked up on each call, so no pointer to the queue is held across a restart().
  InputQueue& input() { return InputQueue::Of(engine()); }
  // Press and release go into separate frames, so widgets get a down in one step and the up in the
  // next. A click therefore costs two frames.
  void click(Vec2 p) {
    input().PointerDown(p);
    step();
    input().PointerUp(p);
    step();
  }
  // Adds no CanvasScaler, so the scale factor stays 1 and widget offsets and sizes equal screen
  // pixels. Tests that click at fixed points depend on that.
  GameObject* makeCanvas(const std::string& name = "Canvas", int order = 0) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<Canvas>()->sortingOrder = order;
    return go;
  }
  void eventSystem() { GameObject::Create("EventSystem")->AddComponent<EventSystem>(); }
};

// ---- canvas ----

struct ScaleCase {
  const char* label;
  int width, height;
  // Turns the screen after the restart, which swaps the sides: 1920 x 1080 becomes 1080 x 1920.
  bool portrait;
  // When false, no CanvasScaler is added, and reference and match below go unused.
  bool scaler;
  Vec2 reference;
  // 0 follows the width, 1 follows the height, and values between blend the two ratios.
  float match;
  float expect;
  // True compares with no tolerance; false allows 1e-5 for results that pick up rounding on the
  // way.
  bool exact;
};

// The expected factor is (width / reference width)^(1 - match) * (height / reference
// height)^match. For 2560 x 1080 against 1920 x 1080 at 0.5 that is sqrt(1.3333 * 1) = 1.1547. A
// 1080 x 1920 screen against a landscape reference has ratios 0.5625 and 1.7778, whose product is
// 1, so the factor is 1 again; a plain average would give 1.17. A reference with a zero side
// counts as no scaling.
TEST_F(UiTest, CanvasScaleFactorBlendsWidthAndHeightInLogSpaceAndPlacesTheCanvas) {
  const std::vector<ScaleCase> cases = {
      {"screen equals reference", 1920, 1080, false, true, {1920, 1080}, 0.5f, 1.0f, true},
      {"equal, matching width", 1920, 1080, false, true, {1920, 1080}, 0.0f, 1.0f, true},
      {"equal, matching height", 1920, 1080, false, true, {1920, 1080}, 1.0f, 1.0f, true},
      {"twice the reference", 3840, 2160, false, true, {1920, 1080}, 0.5f, 2.0f, true},
      {"wider screen, matching width", 2560, 1080, false, true, {1920, 1080}, 0.0f, 2560.0f / 1920.0f, false},
      {"wider screen, matching height", 2560, 1080, false, true, {1920, 1080}, 1.0f, 1.0f, true},
      {"wider screen, halfway", 2560, 1080, false, true, {1920, 1080}, 0.5f, std::sqrt(2560.0f / 1920.0f), false},
      {"portrait screen, landscape reference", 1920, 1080, true, true, {1920, 1080}, 0.5f, 1.0f, false},
      {"portrait screen, portrait reference", 1920, 1080, true, true, {1080, 1920}, 0.5f, 1.0f, true},
      {"no scaler", 2560, 1440, false, false, {1920, 1080}, 0.5f, 1.0f, true},
      {"zero reference is ignored", 2560, 1440, false, true, {0, 1080}, 0.5f, 1.0f, true},
  };
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(c.label);
    EngineConfig cfg = DefaultConfig();
    cfg.logicalWidth = c.width;
    cfg.logicalHeight = c.height;
    // The screen size is part of the engine's configuration, so each case restarts with its own
    // before it creates any object.
    restart(std::move(cfg));
    if (c.portrait) Screen::setOrientation(ScreenOrientation::Portrait);
    GameObject* go = GameObject::Create("Canvas");
    Canvas* canvas = go->AddComponent<Canvas>();
    if (c.scaler) {
      auto* s = go->AddComponent<CanvasScaler>();
      s->referenceResolution = c.reference;
      s->matchWidthOrHeight = c.match;
    }
    // Sits 100 canvas units right of the canvas centre, to show where the scale factor puts a
    // point on the screen.
    GameObject* child = GameObject::Create("child", go);
    child->transform().localPosition = {100, 0, 0};
    step();
    const float s = canvas->scaleFactor();
    if (c.exact) {
      EXPECT_EQ(s, c.expect);
    } else {
      EXPECT_NEAR(s, c.expect, 1e-5f);
    }
    // Read from Screen and not from the case, because the portrait cases have the sides swapped.
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // The canvas is sized in its own units, so size times factor must give the screen: at factor 2
    // a 3840 x 2160 screen has a 1920 x 1080 canvas.
    EXPECT_NEAR(go->transform().sizeDelta.x, w / s, 1e-2f);
    EXPECT_NEAR(go->transform().sizeDelta.y, h / s, 1e-2f);
    // Doubled screen: the child lands at x = 1920 + 100 * 2 = 2120 and y = 1080, so both the
    // centring and the scale are checked.
    const Vec2 drawn = WorldToScreenPoint(*child, child->transform().position());
    EXPECT_NEAR(drawn.x, w * 0.5f + 100 * s, 1e-2f);
    EXPECT_NEAR(drawn.y, h * 0.5f, 1e-2f);
  }
}

// Root canvases follow the screen each frame, also ones created, activated or left after others
// were destroyed since the last frame.
TEST_F(UiTest, RootCanvasesThatComeAndGoFollowTheScreen) {
  // Multiplying the canvas size by its own factor must cover the current screen. The object's name
  // goes into the failure text, since several canvases are checked.
  auto expectPlaced = [](GameObject* go) {
    const float s = go->GetComponent<Canvas>()->scaleFactor();
    EXPECT_NEAR(go->transform().sizeDelta.x, static_cast<float>(Screen::width()) / s, 1e-2f) << go->name;
    EXPECT_NEAR(go->transform().sizeDelta.y, static_cast<float>(Screen::height()) / s, 1e-2f) << go->name;
  };
  GameObject* first = makeCanvas("first");
  step();
  expectPlaced(first);

  GameObject* later = makeCanvas("later");
  // Inactive while the screen turns, so it misses that change and only the first canvas is checked
  // after this step.
  later->SetActive(false);
  Screen::setOrientation(ScreenOrientation::Portrait);
  step();
  expectPlaced(first);

  later->SetActive(true);
  // The activation, the destruction and the next turn all fall between two steps, so one frame has
  // to drop the old canvas and place the newly active one.
  Destroy(first);
  Screen::setOrientation(ScreenOrientation::LandscapeLeft);
  step();
  expectPlaced(later);

  // Created just before the turn: a canvas must be right in its first frame, next to one that was
  // already being followed.
  GameObject* third = makeCanvas("third");
  Screen::setOrientation(ScreenOrientation::Portrait);
  step();
  expectPlaced(later);
  expectPlaced(third);
}

// Infinities clamp like any value outside the range. NaN needs its own rule, as it compares false
// with both bounds and would pass through a plain clamp; it must become 0.
TEST_F(UiTest, ImageFillAmountIsClampedToTheUnitRange) {
  Image* img = add<Image>("fill");
  const std::vector<std::pair<float, float>> cases = {{0.25f, 0.25f}, {-0.5f, 0.0f},    {1.5f, 1.0f},     {1.0f, 1.0f},
                                                      {NAN, 0.0f},    {INFINITY, 1.0f}, {-INFINITY, 0.0f}};
  for (auto [in, out] : cases) {
    img->setFillAmount(in);
    EXPECT_EQ(img->fillAmount(), out) << in;
  }
}

// Write() reports whether the target could take the property: an image takes fill, alpha and
// sprite, while a text takes alpha but has no fill. The values are checked after all the writes,
// so a later write that disturbed an earlier one would show too.
TEST_F(UiTest, AnimationTracksWriteGraphicAlphaSpriteAndFill) {
  Sprite sprite("frame2", {10, 10}, Color::white(), "2");
  Image* img = add<Image>("gauge");
  Text* label = add<Text>("label");
  struct Case {
    AnimProp prop;
    GameObject* target;
    float value;
    // The expected return value of Write().
    bool handled;
  };
  const std::vector<Case> cases = {
      {AnimProp::FillAmount, &img->gameObject(), 1.5f, true},    {AnimProp::Alpha, &img->gameObject(), 0.25f, true},
      {AnimProp::SpriteIndex, &img->gameObject(), 0, true},      {AnimProp::Alpha, &label->gameObject(), 0.5f, true},
      {AnimProp::FillAmount, &label->gameObject(), 0.5f, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AnimPropertyWriters::Write(c.prop, *c.target, c.value, &sprite), c.handled) << c.target->name;
  // The track wrote 1.5, so the writer must end at the same clamped value as setFillAmount().
  EXPECT_EQ(img->fillAmount(), 1.0f);
  EXPECT_EQ(img->color.a, 0.25f);
  EXPECT_EQ(img->sprite, &sprite);
  EXPECT_EQ(label->color.a, 0.5f);
}

// ---- draw order ----

TEST_F(UiTest, DrawOrderIsDepthFirstThenStableBySortingOrder) {
  {
    // The block ends the Builder's life before the draw order is read; the other tests likewise
    // close theirs before the first step().
    Builder b;
    GameObject* a = makeCanvas("A", 0);
    ui::image(b, a, "a1", {0, 0, 10, 10}, nullptr);
    Image* a2 = ui::image(b, a, "a2", {0, 0, 10, 10}, nullptr);
    ui::text(b, &a2->gameObject(), "a2x", {0, 0, 10, 10}, "x");
    GameObject* nested = b.child(a, "nested");
    auto* nc = b.add<Canvas>(nested);
    // With the override, n1 sorts by the nested canvas's own 3 among everything drawn, and no
    // longer with canvas A at 0.
    nc->overrideSorting = true;
    nc->sortingOrder = 3;
    ui::image(b, nested, "n1", {0, 0, 10, 10}, nullptr);
    GameObject* plainNested = b.child(a, "plainNested");
    b.add<Canvas>(plainNested)->sortingOrder = 99;  // no override: sorts with its root
    ui::image(b, plainNested, "p1", {0, 0, 10, 10}, nullptr);
    // An inactive object and a disabled component are both left out, so neither "off" nor "dis" is
    // in the expected list.
    ui::image(b, a, "off", {0, 0, 10, 10}, nullptr)->gameObject().SetActive(false);
    ui::image(b, a, "dis", {0, 0, 10, 10}, nullptr)->setEnabled(false);
    // Created after A but sorted at -1, so b1 has to come first: the sorting order outranks the
    // order of creation.
    GameObject* bc = makeCanvas("B", -1);
    ui::image(b, bc, "b1", {0, 0, 10, 10}, nullptr);
    // Renderers outside a canvas share one sort with the widgets: r1 at 5 goes after n1 at 3, and
    // t1 falls in with the widgets at 0.
    GameObject::Create("r1")->AddComponent<SpriteRenderer>()->sortingOrder = 5;
    GameObject::Create("t1")->AddComponent<TextMesh>();
    GameObject::Create("loose")->AddComponent<Image>();  // outside any canvas: not drawn
  }
  std::vector<std::string> names;
  for (const DrawItem& d : DrawOrder()) names.push_back(d.component->gameObject().name);
  // By sorting order: b1 at -1; a1, a2, a2x, p1 and t1 at 0; n1 at 3; r1 at 5. Within order 0 the
  // depth-first walk is kept, so a2x follows its parent a2 and comes before a2's later sibling p1.
  EXPECT_EQ(names, (std::vector<std::string>{"b1", "a1", "a2", "a2x", "p1", "t1", "n1", "r1"}));
}

// ---- shown-only widgets ----

TEST_F(UiTest, QuietImagesAndTextsLetAPressThroughToTheButtonBelow) {
  struct Cover {
    const char* label;
    // Selects the ui::quiet... builder, whose widget is drawn but does not take presses.
    bool quiet;
    bool text;
  };
  // The four covers differ only in kind and quietness, so the click count shows which of them
  // swallow the press.
  for (const Cover& c : {Cover{"image", false, false}, Cover{"quiet image", true, false}, Cover{"text", false, true},
                         Cover{"quiet text", true, true}}) {
    SCOPED_TRACE(c.label);
    restart();
    int clicks = 0;
    {
      Builder b;
      GameObject* canvas = makeCanvas();
      ui::button(b, canvas, "button", {0, 0, 200, 100}, "GO")->onClick.AddListener([&clicks] { ++clicks; });
      // Drawn after the button, so over it.
      const Rect over{0, 0, 300, 150};
      // Exactly one of these four conditions holds for each case, so there is one cover, larger
      // than the button on every side.
      if (c.text && c.quiet) ui::quietText(b, canvas, "cover", over, "WIN");
      if (c.text && !c.quiet) ui::text(b, canvas, "cover", over, "WIN");
      if (!c.text && c.quiet) ui::quietImage(b, canvas, "cover", over, nullptr);
      if (!c.text && !c.quiet) ui::image(b, canvas, "cover", over, nullptr);
      eventSystem();
    }
    step();
    click(kCentre);
    // The centre lies inside both rectangles. An ordinary cover takes the press and the button
    // gets none; a quiet one leaves it for the button.
    EXPECT_EQ(clicks, c.quiet ? 1 : 0);
  }
}

// ---- toggles ----

struct ToggleCase {
  const char* label;
  bool grouped;
  // Applied only when grouped is true, as it is set on the group.
  bool allowSwitchOff;
  std::string initiallyOn;  // names of the toggles on before the first frame
  std::string script;       // "set b 1", "quiet a 0", "click c", "lock c", separated by ','
  // One entry per notification, in order and separated by spaces: the toggle's name, then '+' for
  // on or '-' for off.
  std::string expectEvents;
  // Names of the toggles that are on at the end, in creation order and without separators.
  std::string expectOn;
};

// Setting a toggle to the state it has is silent, and so is switching off the last one in a group
// that forbids it. When a group switches, the old toggle reports off before the new one reports
// on, so "set b 1" with a on gives "a- b+".
TEST_F(UiTest, TogglesFireOnlyOnChangeAndGroupsKeepOneOn) {
  const std::vector<ToggleCase> cases = {
      {"no group: repeats are silent", false, false, "", "set a 1,set a 1,set a 0,quiet b 1", "a+ a-", "b"},
      {"group: a new one turns the old one off first", true, false, "a", "set b 1", "a- b+", "b"},
      {"group: the last one on stays on", true, false, "b", "set b 0,click b", "", "b"},
      {"group: a click switches", true, false, "a", "click c", "a- c+", "c"},
      {"group allowing switch-off", true, true, "b", "set b 0", "b-", ""},
      {"group with none on starts its first", true, false, "", "", "a+", "a"},
      {"group made with several on keeps the first", true, true, "ac", "", "c-", "a"},
      {"non-interactable toggle ignores clicks", false, false, "", "lock a,click a", "", ""},
      {"quiet change in a group still turns the others off", true, false, "a", "quiet b 1", "", "b"},
  };
  for (const ToggleCase& c : cases) {
    SCOPED_TRACE(c.label);
    restart();
    std::string events;
    std::vector<Toggle*> toggles;
    ToggleGroup* group = nullptr;
    {
      Builder b;
      GameObject* canvas = makeCanvas();
      if (c.grouped) {
        group = b.add<ToggleGroup>(b.child(canvas, "group"));
        group->allowSwitchOff = c.allowSwitchOff;
      }
      // Toggles a, b and c stand at x = -300, 0 and 300 and are 100 wide, so a click at one's
      // centre cannot hit another.
      for (int i = 0; i < 3; ++i) {
        const std::string name(1, static_cast<char>('a' + i));
        // The initial state is handed in before the listener exists, so it leaves no event.
        Toggle* t = ui::toggle(b, canvas, name, {-300.0f + 300.0f * static_cast<float>(i), 0, 100, 100},
                               c.initiallyOn.find(name) != std::string::npos, group);
        // Added before the first step, so changes made by the group at its start are recorded:
        // "a+" when none was on, "c-" when a and c both were.
        t->onValueChanged.AddListener(
            [&events, name](bool on) { events += (events.empty() ? "" : " ") + name + (on ? "+" : "-"); });
        toggles.push_back(t);
      }
      eventSystem();
    }
    step();  // the group's start hook
    std::stringstream ss(c.script);
    std::string cmd;
    // An empty script yields no command, which leaves just the effects of the group's start to
    // check.
    while (std::getline(ss, cmd, ',')) {
      std::istringstream words(cmd);
      std::string verb, who;
      int value = 0;
      // "click" and "lock" carry no number; that read fails and value stays 0.
      words >> verb >> who >> value;
      // Names are single letters from 'a', so 'c' - 'a' = 2 picks the third toggle. Scripts may
      // use only a, b and c.
      Toggle* t = who.empty() ? nullptr : toggles[static_cast<size_t>(who[0] - 'a')];
      if (verb == "set") t->setIsOn(value != 0);
      if (verb == "quiet") t->SetIsOnWithoutNotify(value != 0);
      if (verb == "lock") t->interactable = false;
      if (verb == "click") click(ScreenCenterOf(t->gameObject()));
    }
    std::string on;
    for (Toggle* t : toggles)
      if (t->isOn()) on += t->gameObject().name;
    EXPECT_EQ(events, c.expectEvents);
    EXPECT_EQ(on, c.expectOn);
    // The mark has to match the state after a quiet change too, where no listener is called.
    for (Toggle* t : toggles) EXPECT_EQ(t->graphic->canvasAlpha, t->isOn() ? 1.0f : 0.0f) << t->gameObject().name;
  }
}

// ---- input fields ----

struct TypeCase {
  const char* label;
  // Largest number of characters, counted as code points and not bytes; 0 means no limit.
  int limit;
  std::vector<std::string> frames;  // text typed per frame
  bool focusFirst;
  std::string expectText;
  // One change per character added or removed, not one per frame: "ab" then "c" makes 3.
  int expectChanges;
  int expectEnds;
  bool expectFocused;
};

// In the accent case, the 3 characters kept take 4 bytes, as \xc3\xa9 is one code point. The
// backspace case counts 4 changes: a, the accented letter, its removal, then b. Note that a hex
// escape runs on through following hex digits, so a letter from a to f right after \xa9 would need
// a split literal.
TEST_F(UiTest, InputFieldTakesTypedTextWhileFocused) {
  const std::vector<TypeCase> cases = {
      {"plain typing", 0, {"ab", "c"}, true, "abc", 3, 0, true},
      {"limit in characters", 3, {"abcdef"}, true, "abc", 3, 0, true},
      {"limit counts code points", 3, {"h\xc3\xa9llo"}, true, "h\xc3\xa9l", 3, 0, true},
      {"backspace removes a whole character", 0, {"a\xc3\xa9", "\b", "b"}, true, "ab", 4, 0, true},
      {"backspace on empty does nothing", 0, {"\b\b"}, true, "", 0, 0, true},
      {"return ends editing, the rest is dropped", 0, {"ab\ncd", "ef"}, true, "ab", 2, 1, false},
      {"not focused: nothing goes in", 0, {"abc"}, false, "", 0, 0, false},
  };
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(c.label);
    restart();
    InputField* field = nullptr;
    int changes = 0, ends = 0;
    std::string ended;
    {
      Builder b;
      GameObject* canvas = makeCanvas();
      field = ui::input(b, canvas, "nick", {0, 0, 400, 80}, "Name", c.limit);
      field->onValueChanged.AddListener([&](std::string) { ++changes; });
      // Keeps the text passed to the listener, which must be the final text and not one from
      // before the last character.
      field->onEndEdit.AddListener([&](std::string s) {
        ++ends;
        ended = s;
      });
      eventSystem();
    }
    step();
    // The field covers the centre, so this click focuses it. Without it the typed text has no
    // receiver.
    if (c.focusFirst) click(kCentre);
    for (const std::string& typed : c.frames) {
      // The whole string arrives in one frame. In "ab\ncd" the return ends editing midway, so "cd"
      // is dropped, and "ef" in the next frame finds no focused field.
      input().Text(typed);
      step();
    }
    EXPECT_EQ(field->text, c.expectText);
    EXPECT_EQ(changes, c.expectChanges);
    EXPECT_EQ(ends, c.expectEnds);
    if (ends) {
      EXPECT_EQ(ended, c.expectText);
    }
    EXPECT_EQ(field->isFocused(), c.expectFocused);
    EXPECT_EQ(field->textComponent->text, c.expectText);
    // The placeholder depends on the text alone: a focused field that is still empty goes on
    // showing it.
    EXPECT_EQ(field->placeholder->enabled(), c.expectText.empty());
  }
}

// Each loss of focus must report once, with the text of the field that lost it. The fields are 200
// apart and 80 high, so the clicks cannot overlap.
TEST_F(UiTest, PressingElsewhereOrAnotherFieldEndsEditing) {
  InputField *first = nullptr, *second = nullptr, *locked = nullptr;
  std::vector<std::string> ends;
  {
    Builder b;
    GameObject* canvas = makeCanvas();
    first = ui::input(b, canvas, "first", {0, 200, 400, 80});
    second = ui::input(b, canvas, "second", {0, 0, 400, 80});
    locked = ui::input(b, canvas, "locked", {0, -200, 400, 80});
    locked->interactable = false;
    for (InputField* f : {first, second, locked})
      f->onEndEdit.AddListener([&ends, f](std::string s) { ends.push_back(f->gameObject().name + "=" + s); });
    eventSystem();
  }
  step();
  click(ScreenCenterOf(first->gameObject()));
  input().Text("one");
  step();
  // One click does both jobs: it ends the first field's editing and focuses the second.
  click(ScreenCenterOf(second->gameObject()));
  EXPECT_TRUE(second->isFocused());
  input().Text("two");
  step();
  click({100, 100});  // empty space
  // A field that is not interactable takes no focus, so "three" goes nowhere and adds no third
  // entry to ends.
  click(ScreenCenterOf(locked->gameObject()));
  input().Text("three");
  step();
  EXPECT_EQ(ends, (std::vector<std::string>{"first=one", "second=two"}));
  EXPECT_FALSE(locked->isFocused());
  EXPECT_EQ(locked->text, "");
}

// ---- scroll views ----

class ScrollTest : public UiTest {
 protected:
  // An 800 x 600 view at the screen centre over content of the given size.
  ScrollRect* makeView(Vec2 contentSize, bool horizontal, bool vertical) {
    ScrollRect* s = nullptr;
    {
      Builder b;
      // The canvas has no scaler, so view sizes, content positions and pointer moves are all in
      // the same pixels.
      s = ui::scroll(b, makeCanvas(), "View", {0, 0, 800, 600}, contentSize, horizontal, vertical);
      eventSystem();
    }
    step();
    return s;
  }
};

// Positions are measured from the view's centre to the content's top or left edge. Vertically the
// travel is 2000 - 600 = 1400, so y = 300 + (1 - value) * 1400: 0.25 gives 1350. Horizontally it
// is 3000 - 800 = 2200, so x = -400 - value * 2200: 0.3 gives -1060. The vertical value runs from
// 1 at the top to 0 at the bottom.
TEST_F(ScrollTest, NormalizedPositionRoundTripsAndPlacesTheContent) {
  struct Case {
    const char* label;
    bool horizontal;
    float value;
    float expectContent;  // the content's local x (horizontal) or y (vertical)
  };
  const std::vector<Case> cases = {
      {"vertical top", false, 1.0f, 300},     {"vertical bottom", false, 0.0f, 1700},
      {"vertical middle", false, 0.5f, 1000}, {"vertical quarter", false, 0.25f, 1350},
      {"horizontal left", true, 0.0f, -400},  {"horizontal right", true, 1.0f, -2600},
      {"horizontal 0.3", true, 0.3f, -1060},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    restart();
    // The content equals the view on the other axis, so only the tested one has any travel.
    ScrollRect* s = makeView(c.horizontal ? Vec2{3000, 600} : Vec2{800, 2000}, c.horizontal, !c.horizontal);
    std::vector<Vec2> reported;
    s->onValueChanged.AddListener([&](Vec2 v) { reported.push_back(v); });
    if (c.horizontal) {
      s->setHorizontalNormalizedPosition(c.value);
      EXPECT_NEAR(s->horizontalNormalizedPosition(), c.value, 1e-5f);
      EXPECT_NEAR(s->content->localPosition.x, c.expectContent, 1e-2f);
    } else {
      s->setVerticalNormalizedPosition(c.value);
      EXPECT_NEAR(s->verticalNormalizedPosition(), c.value, 1e-5f);
      EXPECT_NEAR(s->content->localPosition.y, c.expectContent, 1e-2f);
    }
    step(3);  // inside the bounds: it stays, and a move is reported once
    EXPECT_NEAR(c.horizontal ? s->horizontalNormalizedPosition() : s->verticalNormalizedPosition(), c.value, 1e-5f);
    // A fresh view rests at the left (0) or the top (1), so setting that same value moves nothing
    // and must not be reported.
    const bool moved = c.horizontal ? c.value != 0.0f : c.value != 1.0f;
    ASSERT_EQ(reported.size(), moved ? 1u : 0u);
    if (moved) {
      EXPECT_NEAR(c.horizontal ? reported[0].x : reported[0].y, c.value, 1e-5f);
    }
  }
}

// At rest the content's top edge has y = 300, half the view's height. Each type starts from y =
// 100 and differs only in how, or whether, it gets back to 300.
TEST_F(ScrollTest, ContentPulledPastItsEdgeReturnsByMovementType) {
  struct Case {
    const char* label;
    ScrollRect::MovementType type;
    float afterOneFrame;  // < 0: only checks that it moved back part of the way
    float afterTwoSeconds;
  };
  const std::vector<Case> cases = {
      {"elastic springs back smoothly", ScrollRect::MovementType::Elastic, -1, 300},
      {"clamped snaps back at once", ScrollRect::MovementType::Clamped, 300, 300},
      {"unrestricted stays", ScrollRect::MovementType::Unrestricted, 100, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    restart();
    ScrollRect* s = makeView({800, 2000}, false, true);
    s->movementType = c.type;
    s->content->localPosition.y = 100;  // the top edge 200 px below the view's
    step();
    const float y1 = s->content->localPosition.y;
    if (c.afterOneFrame < 0) {
      EXPECT_GT(y1, 100);
      EXPECT_LT(y1, 300);
    } else {
      EXPECT_FLOAT_EQ(y1, c.afterOneFrame);
    }
    float last = y1;
    // 128 frames at 64 per second are the two seconds of the case. The bounds hold for all three
    // types, as content that stays still also satisfies them.
    for (int i = 0; i < 128; ++i) {
      step();
      const float y = s->content->localPosition.y;
      EXPECT_GE(y, last - 1e-3f) << "frame " << i;  // never moves away again
      EXPECT_LE(y, 300 + 1e-3f) << "frame " << i;   // never overshoots
      last = y;
    }
    EXPECT_NEAR(s->content->localPosition.y, c.afterTwoSeconds, 0.5f);
    // Exactly zero: the spring must come to rest, not creep on at a tiny speed.
    EXPECT_EQ(s->velocity, Vec2{});
  }
}

// The content is 4000 high in a 600 view, which leaves 3400 px of travel for the drag and the
// glide. Both runs make the same drag, so inertia alone decides what happens after the release.
TEST_F(ScrollTest, ADragFollowsThePointerAndAFlingGlidesToAStop) {
  for (bool inertia : {true, false}) {
    SCOPED_TRACE(inertia ? "with inertia" : "without inertia");
    restart();
    ScrollRect* s = makeView({800, 4000}, false, true);
    s->inertia = inertia;
    const float y0 = s->content->localPosition.y;
    input().PointerDown(kCentre);
    step();
    input().PointerMove(kCentre + Vec2{0, 40});  // past the threshold: the drag starts here
    step();
    // Ten moves of 20 px, one per frame, give a steady speed of 1280 px per second at the release.
    for (int i = 1; i <= 10; ++i) {
      input().PointerMove(kCentre + Vec2{0, 40.0f + 20.0f * static_cast<float>(i)});
      step();
    }
    // The pointer has moved 240 px but the content 200: the first 40 only start the drag and are
    // not made up for later.
    EXPECT_FLOAT_EQ(s->content->localPosition.y - y0, 200);
    // Released where the last move ended (40 + 10 * 20 = 240), so the release adds no movement.
    input().PointerUp(kCentre + Vec2{0, 240});
    step();
    const float released = s->content->localPosition.y;
    step(4);
    if (inertia) {
      EXPECT_GT(s->content->localPosition.y, released);
      EXPECT_GT(s->velocity.y, 0);
      // Six more seconds for the glide to die out. After that the position must repeat exactly and
      // the speed must be 0, not just small.
      step(64 * 6);
      const float stopped = s->content->localPosition.y;
      step(10);
      EXPECT_EQ(s->content->localPosition.y, stopped);
      EXPECT_EQ(s->velocity.y, 0);
    } else {
      EXPECT_EQ(s->content->localPosition.y, released);
      EXPECT_EQ(s->velocity.y, 0);
    }
  }
}

}  // namespace
}  // namespace plat
