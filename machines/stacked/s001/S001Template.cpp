// The templates of S001: the machine "Prefab/001" with its base and free views, the reel and the
// symbol cell, and the clips they play. The layout is the row below.
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/machine/MachineNames.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UISingleJackpot.h"
#include "S001.h"
#include "S001Views.h"
#include "StackedTemplate.h"
#include "plat/anim.h"
#include "plat/builder.h"
#include "plat/template.h"
#include "plat/ui_builder.h"

namespace {

// The builders below take their sizes, names and timings from the one constant row kLayout. The
// label list also fixes how many pictures a symbol cell gets: 11 entries for the 8 normal and 3
// special symbols, in registration order, so an added symbol needs its label at the same position.
struct S001Layout {
  std::string path = machine_names::TemplatePath(s001::kNumber);
  std::string reelPath = machine_names::TemplatePath(s001::kNumber, "Reel");
  std::string symbolPath = machine_names::TemplatePath(s001::kNumber, "Symbol");
  std::string freeSymbolPath = machine_names::TemplatePath(s001::kNumber, "FreeSymbol");
  std::string name = machine_names::Root(s001::kNumber);
  std::string art = machine_names::Art(s001::kNumber);
  plat::Vec2 screen{1920, 1080};
  int rows = 3;
  int reels = 5;
  int stripLength = 12;  // at least reels + rows
  float maxSpeed = 50;
  float minSpeed = 20;
  float speed = 5;
  float spinDuration = 1.0f;
  float stopDuration = 0.3f;
  // The base machine's cells, and its place.
  plat::Vec2 cell{200, 160};
  plat::Vec2 spacing{10, 6};
  float reelsY = 10;
  // The free view: three machines side by side on smaller cells.
  int freeMachines = 3;
  plat::Vec2 freeCell{112, 100};
  plat::Vec2 freeSpacing{4, 4};
  // Three free grids of 576 with two of these gaps and 20 of frame at either end span 3 * 576 + 2
  // * 50 + 40 = 1868 of the 1920 wide screen; a larger cell or gap soon runs off it.
  float freeGap = 50;
  float freeY = 40;
  // Symbol labels of the placeholders, by picture: 0 .. 7, the wild, 22 and 23.
  std::vector<const char*> labels{"CHERRY", "LEMON", "ORANGE", "PLUM",  "GRAPES", "BELL",
                                  "BAR",    "SEVEN", "WILD",   "BONUS", "JACKPOT"};
  const char* freeOpenSound = "se_free_open";
};

const S001Layout kLayout{};
// RegisterClips creates the clip under this name and BuildMachine finds it by the same name.
constexpr const char* kViewClip = "S001View/FreeViewOpen";

std::string Key(const std::string& name) { return fmt::format("{}/{}", kLayout.art, name); }

// A row of n cells has n - 1 gaps, so one spacing comes off again. The base grid is 5 * 210 - 10 =
// 1040 by 3 * 166 - 6 = 492, the free one 5 * 116 - 4 = 576 by 3 * 104 - 4 = 308.
plat::Vec2 Grid(plat::Vec2 cell, plat::Vec2 spacing) {
  return {(cell.x + spacing.x) * static_cast<float>(kLayout.reels) - spacing.x,
          (cell.y + spacing.y) * static_cast<float>(kLayout.rows) - spacing.y};
}

// The stacked layout the family's effects controller is registered from.
stacked::StackedLayout EffectsLayout() { return stacked::MemberLayout(s001::kNumber); }

// Builds a reel machine of type M centred at `at` and fills its settings from kLayout. The frame
// hangs on the parent, not on the machine, because the machine carries a mask no larger than the
// grid, while the frame reaches 20 beyond it on each side.
template <class M>
M* ReelMachineAt(plat::Builder& b, plat::GameObject* parent, const std::string& name, plat::Vec3 at, plat::Vec2 cell,
                 plat::Vec2 spacing, const char* frame, const std::string& symbolPath) {
  const plat::Vec2 grid = Grid(cell, spacing);
  plat::ui::quietImage(b, parent, name + "_frame", {at.x, at.y, grid.x + 40, grid.y + 40},
                       b.sprite(Key(frame), {grid.x + 40, grid.y + 40}, plat::Color{0.1f, 0.2f, 0.4f, 1}));
  plat::GameObject* go = b.child(parent, name, at, grid);
  // The mask cuts the moving cells off at the grid's edge without showing a picture of its own.
  b.add<plat::Mask>(go)->showMaskGraphic = false;
  M* m = b.add<M>(go);
  // Reel and symbol templates are looked up by path, so both must be registered before a machine
  // is built. Without a template registry the two references stay unset.
  if (plat::TemplateRegistry* t = b.templates()) {
    m->reelClone.t = t->find(kLayout.reelPath);
    m->symbolClone.t = t->find(symbolPath);
  }
  m->reelRows = kLayout.rows;
  m->reelCols = kLayout.reels;
  // This must equal the size the template behind `symbolPath` is built with: kLayout.cell for
  // BuildSymbol, kLayout.freeCell for BuildFreeSymbol.
  m->symbolSize = cell;
  m->spacing = spacing;
  m->reelStripsLength = kLayout.stripLength;
  m->maxSpeed = kLayout.maxSpeed;
  m->minSpeed = kLayout.minSpeed;
  m->speed = kLayout.speed;
  m->spinDuration = kLayout.spinDuration;
  m->stopDuration = kLayout.stopDuration;
  m->bounce = 0;
  return m;
}

// Builds both views under one root and wires the references S001 works with. The object names are
// part of the contract, since the tests find buttons by paths such as
// "normal_game_obj/UIButton/btn_spin".
plat::GameObject* BuildMachine(plat::Builder& b) {
  const S001Layout& l = kLayout;
  plat::GameObject* root = b.root(l.name, l.screen);
  S001* slot = b.add<S001>(root);
  slot->reelSets = 1;
  slot->payLines = s001::kLines;

  // ---- the base view ----
  plat::GameObject* normal = b.child(root, "normal_game_obj", {}, l.screen);
  slot->normal_game_obj = normal;
  plat::ui::quietImage(b, normal, "bg", {0, 0, l.screen.x, l.screen.y},
                       b.sprite(Key("bg"), l.screen, plat::Color{0.05f, 0.12f, 0.25f, 1}));
  plat::ui::quietImage(b, normal, "logo", {-565, 455, 400, 110},
                       b.sprite(Key("logo"), {400, 110}, plat::Color{0.9f, 0.7f, 0.2f, 1}, "S001"));
  S001ReelMachine* base = ReelMachineAt<S001ReelMachine>(b, normal, "ReelMachine", {0, l.reelsY, 0}, l.cell, l.spacing,
                                                         "reel_frame", l.symbolPath);
  slot->reelMachine = base;

  // The grid's upper edge: 10 + 492 / 2 = 256. The jackpot centre is then at 341 and its plate, 90
  // high, starts at 296, which clears the frame's edge at 276.
  const float top = l.reelsY + Grid(l.cell, l.spacing).y / 2;
  plat::GameObject* jackpotObj = b.child(normal, "Jackpot", {0, top + 85, 0}, {700, 90});
  plat::ui::quietImage(b, jackpotObj, "plate", {0, 0, 700, 90},
                       b.sprite(Key("jackpot_plate"), {700, 90}, plat::Color{0.5f, 0.3f, 0.05f, 1}));
  plat::ui::quietText(b, jackpotObj, "label", {-250, 0, 180, 60}, "JACKPOT", 30);
  UISingleJackpot* jackpot = b.add<UISingleJackpot>(jackpotObj);
  jackpot->textJackpot = plat::ui::quietText(b, jackpotObj, "jackpot_text", {80, 0, 460, 70}, "0", 52);
  // The slot and the base reel machine share this one display, so a raise made through either
  // shows in the same place.
  slot->ui_jackpot = jackpot;
  base->ui_jackpot = jackpot;

  plat::GameObject* bar = b.child(normal, "UIButton", {0, -460, 0});
  UIButton* buttons = b.add<UIButton>(bar);
  plat::Button* spin = plat::ui::button(b, bar, "btn_spin", {620, 0, 250, 100}, "SPIN");
  spin->onClick.AddListener(plat::Bind(slot, &S001::OnClickSpinButton));
  // The spin button is reached through the UIButton array and stays out of arr_idle_button,
  // because it also needs the machine to be open, not just standing still.
  buttons->arrSpinButton[UIButton::kSpin] = spin;
  slot->uiButton = buttons;
  plat::Button* lobby = plat::ui::button(b, normal, "btn_lobby", {-860, 480, 170, 76}, "LOBBY");
  lobby->onClick.AddListener(plat::Bind(slot, &S001::OnClickLobbyButton));
  plat::Button* freeView = plat::ui::button(b, bar, "btn_free", {-620, 0, 250, 100}, "FREE VIEW");
  freeView->onClick.AddListener(plat::Bind(slot, &S001::ShowFreegame));
  // These controls depend on nothing but the reels standing; the free view's back button joins the
  // list further down.
  slot->arr_idle_button.emplace_back(lobby);
  slot->arr_idle_button.emplace_back(freeView);

  // ---- the free view: three machines, each with its own spin ----
  plat::GameObject* freeObj = b.child(root, "free_game_obj", {}, l.screen);
  slot->free_game_obj = freeObj;
  plat::ui::quietImage(b, freeObj, "bg", {0, 0, l.screen.x, l.screen.y},
                       b.sprite(Key("free_bg"), l.screen, plat::Color{0.05f, 0.1f, 0.25f, 1}));
  const plat::Vec2 freeGrid = Grid(l.freeCell, l.freeSpacing);
  // Distance between neighbouring centres: 576 + 50 = 626. The frames are 616 wide, which leaves
  // 10 between them.
  const float pitch = freeGrid.x + l.freeGap;
  for (int k = 0; k < l.freeMachines; ++k) {
    // Centres the row on the screen: k = 0, 1, 2 gives -626, 0 and 626.
    const float x = (static_cast<float>(k) - static_cast<float>(l.freeMachines - 1) / 2) * pitch;
    S001FreeReelMachine* m =
        ReelMachineAt<S001FreeReelMachine>(b, freeObj, fmt::format("FreeReelMachine{}", k + 1), {x, l.freeY, 0},
                                           l.freeCell, l.freeSpacing, "free_reel_frame", l.freeSymbolPath);
    slot->arr_free_reelMachine.emplace_back(m);
    // Object names count from 1 and the vectors from 0, so "btn_spin_2" drives
    // arr_free_reelMachine[1].
    plat::Button* spinFree = plat::ui::button(b, freeObj, fmt::format("btn_spin_{}", k + 1),
                                              {x, l.freeY - freeGrid.y / 2 - 90, 220, 90}, "SPIN");
    // Bound straight to the machine, not to the slot, so the refusal to start while another
    // machine spins has to sit in the machine's own Spin.
    spinFree->onClick.AddListener(plat::Bind(m, &S001FreeReelMachine::Spin));
    slot->arr_free_spin_button.emplace_back(spinFree);
  }
  plat::Button* back = plat::ui::button(b, freeObj, "btn_back", {-860, 480, 170, 76}, "BACK");
  back->onClick.AddListener(plat::Bind(slot, &S001::HideFreegame));
  slot->arr_idle_button.emplace_back(back);
  // The view's opening clip (ShowFreegame plays it) sounds through the relay.
  b.add<plat::Animation>(freeObj)->clips.push_back(b.anims().findClip(kViewClip));
  b.add<S001SoundPlayer>(freeObj);

  // ---- the effect animator ----
  plat::GameObject* effects = b.child(root, "Effects", {});
  // The controller's name is the art name with "Effects" joined on without a slash; RegisterS001
  // registers the family's animations through EffectsLayout.
  plat::ui::animator(b, effects, kLayout.art + "Effects");
  b.add<S001Animator>(effects);
  return root;
}

// Holds just the reel component: the cells come from the symbol template that the machine refers
// to separately.
plat::GameObject* BuildReel(plat::Builder& b) {
  plat::GameObject* root = b.root("Reel");
  b.add<S001Reel>(root);
  return root;
}

// A symbol cell of `size` with one picture per symbol (sprites "001/<picture>_<k>").
plat::GameObject* BuildSymbolAt(plat::Builder& b, plat::Vec2 size, const char* picture) {
  const S001Layout& l = kLayout;
  plat::GameObject* root = b.root("Symbol", size);
  S001Symbol* symbol = b.add<S001Symbol>(root);
  for (size_t k = 0; k < l.labels.size(); ++k) {
    const plat::Sprite* sprite = b.sprite(Key(fmt::format("{}_{}", picture, k)), size, std::nullopt, l.labels[k]);
    // The pictures lie on top of one another at full cell size. Their names must stay
    // "Symbol_<k>", because the clips address them by that name to change their alpha.
    plat::Image* img = plat::ui::quietImage(b, root, fmt::format("Symbol_{}", k), {0, 0, size.x, size.y}, sprite);
    symbol->arrGoSymbols.emplace_back(&img->gameObject());
  }
  AddS001SymbolClips(b, root);
  return root;
}

plat::GameObject* BuildSymbol(plat::Builder& b) { return BuildSymbolAt(b, kLayout.cell, "symbol"); }
plat::GameObject* BuildFreeSymbol(plat::Builder& b) { return BuildSymbolAt(b, kLayout.freeCell, "free_symbol"); }

// The picture count handed on here has to match what BuildSymbolAt creates, so both take it from
// the labels: 11 gives "Symbol_0" to "Symbol_10".
void RegisterClips(plat::AnimLibrary& lib) {
  RegisterS001SymbolClips(lib, kLayout.labels.size());
  // The view grows from 96 to 100 percent in 0.3 seconds. "SoundPlay" must match the event name
  // S001SoundPlayer declares, and the string is the sound it receives.
  lib.clip(kViewClip, 0.3f)
      .scale("", {{0, 0.96f}, {0.3f, 1}})
      .event(0, "SoundPlay", std::string(kLayout.freeOpenSound));
}

}  // namespace

// Clips go in ahead of the templates because the builders fetch them by name with findClip while
// they run.
void RegisterS001(plat::Registries& registries) {
  RegisterClips(registries.anims);
  stacked::RegisterStackedAnims(registries.anims, EffectsLayout());
  registries.templates.add(kLayout.reelPath, &BuildReel);
  registries.templates.add(kLayout.symbolPath, &BuildSymbol);
  registries.templates.add(kLayout.freeSymbolPath, &BuildFreeSymbol);
  registries.templates.add(kLayout.path, &BuildMachine);
}
