/*
 * Assembles a fixed scene in code and puts its builder into the scene registry under kTestScene.
 * The builder creates a camera, then a canvas tree of widgets, then the world objects. One logic
 * component joins the interactive parts: the spin button calls into it to raise a count and
 * rewrite a text, and its per-frame update hides the popup on Escape. That component exists before
 * the widgets it needs, so its references are filled in as those widgets are made.
 */
#include "test_screen.h"

#include <fmt/format.h>

#include "plat/builder.h"
#include "plat/device.h"
#include "plat/input.h"
#include "plat/render.h"
#include "plat/scene.h"
#include "plat/ui.h"
#include "plat/ui_builder.h"
#include "plat/video.h"

namespace plat::sdltest {

namespace {

// Counts spins and closes the popup with the back key.
class TestScreenLogic : public Component {
 public:
  // Both references are assigned in Build after this component is created, so each use checks for
  // null first.
  Ref<Text> spins;
  Ref<GameObject> popup;
  int count = 0;

  void Spin() {
    ++count;
    if (Text* t = spins.get()) t->text = fmt::format("Spins: {}", count);
  }

 protected:
  void Update() override {
    if (Input::GetKeyDown(KeyCode::Escape))
      if (GameObject* p = popup.get()) p->SetActive(false);
  }
};

// The video player is given the clip's address, so the clip is a function-local static that
// outlives any one scene.
const VideoClip& IntroClip() {
  static const VideoClip clip("intro", 4.0);
  return clip;
}

void Build(Scene&) {
  Builder b;
  GameObject* cameraGo = GameObject::Create("Main Camera");
  cameraGo->tag = "MainCamera";
  cameraGo->transform().localPosition = {0, 0, -10};
  b.add<Camera>(cameraGo);

  GameObject* canvas = GameObject::Create("Canvas");
  b.add<Canvas>(canvas);
  b.add<CanvasScaler>(canvas);
  b.add<EventSystem>(GameObject::Create("EventSystem"));
  auto* logic = b.add<TestScreenLogic>(GameObject::Create("Logic"));

  ui::image(b, canvas, "Background", {0, 0, 1920, 1080}, nullptr, Color{0.10f, 0.15f, 0.30f, 1});
  ui::text(b, canvas, "Title", {0, 470, 1200, 80}, "Tidecrown test screen", 56);

  Image* reels = ui::image(b, canvas, "Reels", {-250, 60, 1000, 600}, nullptr, Color{0.04f, 0.04f, 0.07f, 1});
  // Rows are centred at 250, 50, -150 and -350 in a strip reaching 300 either way, so the outer
  // rows overhang and the mask has something to cut.
  b.add<Mask>(&reels->gameObject());
  const char* labels[] = {"7", "BAR", "CHERRY", "WILD", "BONUS"};
  for (int c = 0; c < 5; ++c) {
    for (int r = 0; r < 4; ++r) {
      // Shifts the labels by one per column and per row, so neighbours differ: column 4, row 3
      // gives 7 % 5 = 2, CHERRY.
      const int symbol = (c + r) % 5;
      const Sprite* s = b.sprite(fmt::format("test/symbol_{}", symbol), {180, 180}, std::nullopt, labels[symbol]);
      ui::image(b, &reels->gameObject(), fmt::format("sym_{}_{}", c, r),
                {-400.0f + 200.0f * static_cast<float>(c), 250.0f - 200.0f * static_cast<float>(r), 180, 180}, s);
    }
  }

  // Spans x 50 to 350 and y -320 to -180, overlapping the strip, which ends at x 250 and y -240.
  Button* spin = ui::button(b, canvas, "btn_spin", {200, -250, 300, 140}, "SPIN");
  spin->onClick.AddListener(Bind(logic, &TestScreenLogic::Spin));
  logic->spins = ui::text(b, canvas, "Spins", {750, 200, 500, 80}, "Spins: 0", 44, Text::Align::Left);

  Image* gauge = ui::image(b, canvas, "Gauge", {650, -20, 160, 160}, nullptr, Color{0.95f, 0.75f, 0.15f, 1});
  gauge->type = Image::Type::Filled;
  gauge->fillMethod = Image::FillMethod::Radial360;
  gauge->setFillAmount(0.25f);
  Image* bar = ui::image(b, canvas, "Bar", {650, -180, 400, 40}, nullptr, Color{0.2f, 0.8f, 0.3f, 1});
  bar->type = Image::Type::Filled;
  bar->fillMethod = Image::FillMethod::Horizontal;
  bar->setFillAmount(0.5f);

  Image* video = ui::image(b, canvas, "Video", {-700, -420, 320, 120}, nullptr, Color::black());
  auto* player = b.add<VideoPlayer>(&video->gameObject());
  player->clip = &IntroClip();
  player->target = video;
  player->playOnAwake = true;

  // The popup layer sorts above everything else, world objects included.
  Image* popup = ui::image(b, canvas, "Popup", {0, 0, 1920, 1080}, nullptr, Color{0, 0, 0, 0.7f});
  auto* layer = b.add<Canvas>(&popup->gameObject());
  layer->overrideSorting = true;
  // Must stay above the pay line's order of 1, the other sorting order set in this scene.
  layer->sortingOrder = 10;
  Image* panel = ui::image(b, &popup->gameObject(), "Panel", {0, 0, 800, 500}, nullptr, Color{0.3f, 0.3f, 0.4f, 1});
  ui::text(b, &panel->gameObject(), "Message", {0, 120, 700, 100}, "Information", 48);
  // The click handlers keep a copy of this Ref and resolve it on each click, doing nothing when it
  // yields null.
  Ref<GameObject> popupRef = &popup->gameObject();
  ui::button(b, &panel->gameObject(), "btn_close", {0, -150, 240, 110}, "CLOSE")->onClick.AddListener([popupRef] {
    if (GameObject* p = popupRef.get()) p->SetActive(false);
  });
  // The popup starts hidden; INFO shows it, while CLOSE and Escape hide it again.
  popup->gameObject().SetActive(false);
  logic->popup = &popup->gameObject();
  ui::button(b, canvas, "btn_info", {800, 460, 160, 90}, "INFO")->onClick.AddListener([popupRef] {
    if (GameObject* p = popupRef.get()) p->SetActive(true);
  });

  GameObject* coin = GameObject::Create("Coin");
  coin->transform().localPosition = {820, 330, 0};
  b.add<SpriteRenderer>(coin)->sprite = b.sprite("test/coin", {120, 120}, Color{1.0f, 0.8f, 0.1f, 1}, "COIN");

  GameObject* line = GameObject::Create("Payline");
  auto* lr = b.add<LineRenderer>(line);
  // The count matches the four points passed next.
  lr->setPositionCount(4);
  lr->SetPositions({{-700, 0, 0}, {-500, 100, 0}, {-300, -100, 0}, {-100, 0, 0}});
  lr->startWidth = lr->endWidth = 8;
  lr->startColor = lr->endColor = Color{1, 0.2f, 0.2f, 1};
  lr->sortingOrder = 1;

  GameObject* tri = GameObject::Create("Triangle");
  tri->transform().localPosition = {820, 60, 0};
  b.add<MeshRenderer>(tri);
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "triangle";
  mesh->vertices = {{-60, -50, 0}, {0, 60, 0}, {60, -50, 0}};
  mesh->triangles = {0, 1, 2};
  // One colour per vertex, in the order of the vertices above.
  mesh->colors = {Color::red(), Color::green(), Color::blue()};
  b.add<MeshFilter>(tri)->mesh = mesh;
}

}  // namespace

void RegisterTestScreen(Registries& registries) { registries.scenes.add(kTestScene, &Build); }

}  // namespace plat::sdltest
