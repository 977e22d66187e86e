/*
 * Builds a three-reel cabinet entirely from code: the animation clips and controllers, then the
 * object trees of a reel, a symbol and the whole machine, then their registration under the
 * machine's template paths. One layout value carries the sizes, texts, colours and art prefix, so
 * clips, sprites and objects are tied together only by names made from it. The builders look clips
 * up by those names, so the clips have to be registered before a builder runs. The parts value
 * supplies the machine's own component classes, and the cabinet builder fills in their references.
 * The controller later relies on those references, on the order of the button arrays and on some
 * object names.
 */
#include "CabinetTemplate.h"

#include <utility>

#include <fmt/format.h>

#include "engine/machine/MachineNames.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIClassicLight.h"
#include "engine/ui/UINumber.h"
#include "plat/anim.h"
#include "plat/ui.h"
#include "plat/ui_builder.h"

namespace cabinet {
namespace {

// The cabinet's own sizes, shared by its pieces.
constexpr float kBodyWidth = 1180;
// These heights are local to the cabinet, with y growing upwards, and mark centres. The SPIN row
// is 100 high at -440 and so ends at -490, while the information row is 80 high at -560 and starts
// at -520, which leaves 30 between them.
constexpr float kRowInfoY = -560;
constexpr float kRowSpinY = -440;
constexpr float kMetersY = -300;
constexpr float kWinY = 340;
constexpr float kBaseY = -1000;
constexpr float kTopperHeight = 700;

// The role is joined straight to the art prefix, with no slash between them. Clips of a role then
// lie one level below its controller name: role "Symbol" and clip "SymbolOff" give the prefix
// followed by "Symbol/SymbolOff".
std::string Ctrl(const CabinetLayout& l, const char* role) { return fmt::format("{}{}", l.art, role); }
std::string Clip(const CabinetLayout& l, const char* role, std::string_view clip) {
  return fmt::format("{}{}/{}", l.art, role, clip);
}
// Sprite names, unlike controller names, get a slash after the art prefix. Changing either form
// here is enough, as the registering and the building code both go through these helpers.
std::string Key(const CabinetLayout& l, std::string_view leaf) { return fmt::format("{}/{}", l.art, leaf); }

// Each cell is counted with its gap, then the one gap too many is taken off. With symbols 200
// wide, a spacing of 20 and three reels, the width is 220 * 3 - 20 = 640.
plat::Vec2 WindowSize(const CabinetLayout& l) {
  return {(l.symbolSize.x + l.spacing.x) * kReels - l.spacing.x, (l.symbolSize.y + l.spacing.y) * kRows - l.spacing.y};
}

}  // namespace

// Only the fields that follow from the number and the title are filled in; the others keep the
// layout's defaults until the caller sets them.
CabinetLayout MemberLayout(int number, std::string title) {
  CabinetLayout l;
  l.number = number;
  l.name = machine_names::Root(number);
  l.art = machine_names::Art(number);
  l.title = std::move(title);
  return l;
}

void RegisterCabinetAnims(plat::AnimLibrary& lib, const CabinetLayout& l) {
  // Symbol pictures: at rest, blurred while turning, dimmed while off, a pulse while winning.
  lib.clip(Clip(l, "Symbol", "SymbolBase"), 0.1f).scale("", {{0, 1}}).alpha("", {{0, 1}});
  // Each of the symbol clips keys the scale as well as the alpha. A picture taken out of its win
  // pulse halfway, when it may be as large as 1.15, is thereby brought back to size 1 by the next
  // clip.
  lib.clip(Clip(l, "Symbol", "SymbolSpin"), 0.1f).scale("", {{0, 1}}).alpha("", {{0, 0.8f}});
  lib.clip(Clip(l, "Symbol", "SymbolOff"), 0.2f).scale("", {{0, 1}}).alpha("", {{0, 1}, {0.2f, 0.35f}});
  // One win clip for each label, numbered like the pictures in BuildCabinetSymbol, which asks for
  // the same names. The blank has no label and so no clip.
  for (size_t k = 0; k < l.symbolLabels.size(); ++k)
    lib.clip(Clip(l, "Symbol", fmt::format("symbol{}_win_ani", k)), 0.6f)
        .loop()
        .scale("", {{0, 1}, {0.3f, 1.15f}, {0.6f, 1}}, plat::AnimCurve::Interp::Smooth)
        .alpha("", {{0, 1}});
  // The light strip over each reel and the classic light round the window: each state shows the
  // lit child and pulses its picture at the state's own strength and speed, or hides the child.
  auto pulse = [&](const char* role, const char* lit, const char* picture, const char* state, float on, float period) {
    // The alpha runs from 40% of the strength up to the full strength and back within one period,
    // so the loop closes without a jump. "reel_Win_LED1", with strength 0.6 and period 0.8, goes
    // 0.24, 0.6 at 0.4 s, then 0.24 at 0.8 s. Strength 0 writes only the key that hides the child.
    plat::ClipBuilder c = lib.clip(Clip(l, role, state), period);
    c.active(lit, {{0, on > 0 ? 1.0f : 0.0f}});
    if (on > 0) c.loop().alpha(picture, {{0, on * 0.4f}, {period / 2, on}, {period, on * 0.4f}});
  };
  // The rows of the strips and of the lights are paired by value: "reel_win" pulses like
  // "reel_Win_LED1", "reel_bigwin" like LED2, "reel_superwin" like LED3, "reel_megawin" like LED4
  // and "reel_specialwin" like "reel_Win_LED_special". Change both rows of a pair to keep them at
  // the same strength and speed.
  const struct {
    const char* state;
    float on, period;
  } strips[] = {{"reel_Win_default", 0, 0.1f},  {"RWE_on", 1, 0.3f},
                {"reel_Win_LED1", 0.6f, 0.8f},  {"reel_Win_LED2", 0.8f, 0.5f},
                {"reel_Win_LED3", 0.9f, 0.35f}, {"reel_Win_LED4", 1, 0.2f},
                {"Respin_Only", 0.7f, 1.0f},    {"reel_Win_LED_special", 0.9f, 0.6f}},
    lights[] = {{"reel_win_default", 0, 0.1f}, {"reel_specialwin", 0.9f, 0.6f}, {"reel_win", 0.6f, 0.8f},
                {"reel_bigwin", 0.8f, 0.5f},   {"reel_superwin", 0.9f, 0.35f},  {"reel_megawin", 1, 0.2f}};
  plat::ControllerBuilder line = lib.controller(Ctrl(l, "LineEffect"));
  for (const auto& s : strips) {
    pulse("LineEffect", "glow", "glow/art", s.state, s.on, s.period);
    line.state(s.state, Clip(l, "LineEffect", s.state));
  }
  // The default is the state of strength 0, so a strip stays dark until another state is played.
  line.defaultState("reel_Win_default");
  plat::ControllerBuilder light = lib.controller(Ctrl(l, "ClassicLight"));
  for (const auto& s : lights) {
    pulse("ClassicLight", "lamp", "lamp/glow", s.state, s.on, s.period);
    light.state(s.state, Clip(l, "ClassicLight", s.state));
  }
  light.defaultState("reel_win_default");
  // The ticket: waiting in its slot, drawn in by Join, pushed out by Cash Out.
  lib.clip(Clip(l, "Ticket", "ticket_idle"), 0.1f).posY("btn_join", {{0, 0}});
  // The ticket is switched off at 0.5 s, the same time as CabinetSlot::kJoinFirstDelay, so it is
  // gone when the base Join sequence zooms in.
  lib.clip(Clip(l, "Ticket", "ticket_join_animation"), 0.5f)
      .posY("btn_join", {{0, 0}, {0.5f, 60}})
      .active("btn_join", {{0, 1}, {0.5f, 0}});
  // The join clip leaves the ticket inactive at height 60, so this one must switch it on again
  // before sliding it back to 0.
  lib.clip(Clip(l, "Ticket", "ticket_out_animation"), 0.6f)
      .active("btn_join", {{0, 1}})
      .posY("btn_join", {{0, 60}, {0.6f, 0}});
  lib.controller(Ctrl(l, "Ticket"))
      .state("ticket_idle", Clip(l, "Ticket", "ticket_idle"))
      .state("ticket_join_animation", Clip(l, "Ticket", "ticket_join_animation"))
      .state("ticket_out_animation", Clip(l, "Ticket", "ticket_out_animation"))
      .defaultState("ticket_idle");
  // The cabinet leaning in as the player sits down, and back as they leave.
  lib.clip(Clip(l, "Cabinet", "zoom_in"), 0.5f).scale("Cabinet", {{0, 0.96f}, {0.5f, 1}});
  // It lasts 1 s, as long as CabinetSlot::kCashOutSecondDelay, the wait between the start of the
  // zoom and the closing of the machine. A longer clip would be cut off.
  lib.clip(Clip(l, "Cabinet", "zoom_out"), 1.0f).scale("Cabinet", {{0, 1}, {1, 0.94f}});
}

plat::GameObject* BuildCabinetReel(plat::Builder& b, const CabinetParts& parts) {
  plat::GameObject* root = b.root("Reel");
  parts.reel(b, root);
  return root;
}

// A symbol holds every picture at once, stacked in the same place, and its index in arrGoSymbols
// is the picture index. The component returned by parts.symbol is used unchecked, so it must not
// be null.
plat::GameObject* BuildCabinetSymbol(plat::Builder& b, const CabinetLayout& l, const CabinetParts& parts) {
  plat::GameObject* root = b.root("Symbol", l.symbolSize);
  CabinetSymbol* symbol = parts.symbol(b, root);
  const char* shared[] = {"SymbolBase", "SymbolSpin", "SymbolOff"};
  for (size_t k = 0; k < l.symbolLabels.size(); ++k) {
    const plat::Sprite* sprite =
        b.sprite(Key(l, fmt::format("symbol_{}", k)), l.symbolSize, std::nullopt, l.symbolLabels[k]);
    plat::Image* img =
        plat::ui::quietImage(b, root, fmt::format("Symbol_{}", k), {0, 0, l.symbolSize.x, l.symbolSize.y}, sprite);
    plat::GameObject* picture = &img->gameObject();
    // The pictures overlap completely, so all start inactive; two active ones would be drawn over
    // each other.
    picture->SetActive(false);
    // The animation sits on the picture itself, which is why the symbol clips address their target
    // with an empty path.
    plat::Animation* anim = b.add<plat::Animation>(picture);
    for (const char* clip : shared) anim->clips.push_back(b.anims().findClip(Clip(l, "Symbol", clip)));
    // The win clip is added last, so each picture's list runs base, spin, off, win.
    anim->clips.push_back(b.anims().findClip(Clip(l, "Symbol", fmt::format("symbol{}_win_ani", k))));
    symbol->arrGoSymbols.emplace_back(picture);
  }
  // The blank's picture index: nothing is drawn for it.
  plat::GameObject* blank = b.child(root, fmt::format("Symbol_{}", l.symbolLabels.size()), {}, l.symbolSize, false);
  // With seven labels the pictures take indices 0 to 6 and the blank 7. It needs a real object so
  // that its index stays within the array.
  symbol->arrGoSymbols.emplace_back(blank);
  return root;
}

// The slot, reel machine, line effects and information panel come from parts and are used or
// stored without a null check, so each callback has to return its component. Children are added
// from back to front.
plat::GameObject* BuildCabinet(plat::Builder& b, const CabinetLayout& l, const CabinetParts& parts) {
  plat::GameObject* root = b.root(l.name, {1920, 1080});
  CabinetSlot* slot = parts.slot(b, root);
  slot->reelSets = 1;
  slot->payLines = 1;
  // CabinetSlot plays the zoom through the Animation found on its own object, so it belongs on the
  // root. The clips scale the child called "Cabinet", and renaming that child would leave them
  // without a target.
  plat::Animation* zoom = b.add<plat::Animation>(root);
  zoom->clips.push_back(b.anims().findClip(Clip(l, "Cabinet", "zoom_in")));
  zoom->clips.push_back(b.anims().findClip(Clip(l, "Cabinet", "zoom_out")));

  // The wall behind, tall enough for every page.
  plat::ui::quietImage(b, root, "wall", {0, 0, 1920, 4400},
                       b.sprite(Key(l, "wall"), {1920, 4400}, plat::Color{0.06f, 0.05f, 0.12f, 1}));
  // The height covers the view on the outermost default pages. At page y -1070 the body's top edge
  // is at 1700 - 1070 = 630, and at 1000 its bottom edge is at -700, both outside a view 1080 high
  // that reaches from -540 to 540.
  plat::GameObject* cabinet = b.child(root, "Cabinet", {}, {kBodyWidth, 3400});
  // The body takes the presses that drag the cabinet.
  plat::ui::image(b, cabinet, "body", {0, 0, kBodyWidth, 3400}, b.sprite(Key(l, "body"), {kBodyWidth, 3400}, l.body));

  // Page 0: the topper with the title and the pay list. It is short enough to be seen whole both
  // where INFO's move leaves the cabinet and on page 0 itself.
  plat::GameObject* topper = b.child(cabinet, "topper", {0, l.topperY, 0}, {1000, kTopperHeight});
  plat::ui::image(b, topper, "plate", {0, 0, 1000, kTopperHeight},
                  b.sprite(Key(l, "topper"), {1000, kTopperHeight}, plat::Color{0.12f, 0.06f, 0.2f, 1}));
  plat::ui::quietText(b, topper, "title", {0, 270, 900, 100}, l.title, 72);
  // The rows go down from 170 in steps of 50, and nothing limits their number. Ten fit: the tenth
  // is centred at -280 and ends at -303, while an eleventh would end at -353, below the plate's
  // edge at -350.
  for (size_t k = 0; k < l.payList.size(); ++k)
    plat::ui::quietText(b, topper, fmt::format("pay_{}", k), {0, 170 - 50.0f * static_cast<float>(k), 860, 46},
                        l.payList[k], 34);

  // Page 1: the reel window with its lights.
  const plat::Vec2 window = WindowSize(l);
  plat::GameObject* lights = b.child(cabinet, "ClassicLight", {0, l.reelsY, 0}, {window.x + 80, window.y + 80});
  plat::ui::quietImage(
      b, lights, "frame", {0, 0, window.x + 60, window.y + 60},
      b.sprite(Key(l, "reel_frame"), {window.x + 60, window.y + 60}, plat::Color{0.85f, 0.7f, 0.3f, 1}));
  // The names "lamp" and "glow" form the paths that the light clips animate, so they must change
  // together with RegisterCabinetAnims.
  plat::GameObject* lamp = b.child(lights, "lamp", {}, {window.x + 80, window.y + 80}, false);
  plat::ui::quietImage(b, lamp, "glow", {0, 0, window.x + 80, window.y + 80},
                       b.sprite(Key(l, "lamp"), {window.x + 80, window.y + 80}, plat::Color{1, 0.85f, 0.3f, 0.6f}));
  plat::ui::animator(b, lights, Ctrl(l, "ClassicLight"));
  UIClassicLight* classic = b.add<UIClassicLight>(lights);
  plat::ui::image(b, cabinet, "window", {0, l.reelsY, window.x, window.y},
                  b.sprite(Key(l, "window"), window, plat::Color{0.96f, 0.95f, 0.9f, 1}));

  plat::GameObject* reelsObj = b.child(cabinet, "ReelMachine", {0, l.reelsY, 0}, window);
  // The mask has the size of the window and cuts off symbols that travel past its edges, without
  // drawing a picture of its own.
  b.add<plat::Mask>(reelsObj)->showMaskGraphic = false;
  CabinetReelMachine* reels = parts.reelMachine(b, reelsObj);
  if (plat::TemplateRegistry* t = b.templates()) {
    reels->reelClone.t = t->find(machine_names::TemplatePath(l.number, "Reel"));
    reels->symbolClone.t = t->find(machine_names::TemplatePath(l.number, "Symbol"));
  }
  // These are the same counts and sizes from which WindowSize was worked out. Giving the reels
  // other values would put the symbols out of line with the window and the strips.
  reels->reelRows = kRows;
  reels->reelCols = kReels;
  reels->symbolSize = l.symbolSize;
  reels->spacing = l.spacing;
  reels->reelStripsLength = l.stripLength;
  reels->maxSpeed = l.maxSpeed;
  reels->minSpeed = l.minSpeed;
  reels->speed = l.speed;
  reels->classicLight = classic;
  // CabinetSlot::Init refuses to open the machine when this reference is empty.
  slot->reelMachine = reels;

  plat::GameObject* strips = b.child(cabinet, "LineEffects", {0, l.reelsY, 0});
  for (int k = 0; k < kReels; ++k) {
    // Centres the strips on the middle reel, which holds for three reels only. With symbols 200
    // wide and a spacing of 20 the strips stand at -220, 0 and 220.
    const float x = (static_cast<float>(k) - 1) * (l.symbolSize.x + l.spacing.x);
    plat::GameObject* effect = b.child(strips, fmt::format("reel_effect_{}", k), {x, 0, 0}, {l.symbolSize.x, window.y});
    plat::GameObject* glow = b.child(effect, "glow", {}, {l.symbolSize.x, window.y}, false);
    plat::ui::quietImage(
        b, glow, "art", {0, 0, l.symbolSize.x + 10, window.y + 10},
        b.sprite(Key(l, "reel_glow"), {l.symbolSize.x + 10, window.y + 10}, plat::Color{1, 0.9f, 0.2f, 0.45f}));
    plat::ui::animator(b, effect, Ctrl(l, "LineEffect"));
    reels->arr_reelLineEffect.emplace_back(parts.lineEffect(b, effect));
  }
  // The pay line across the middle row.
  plat::ui::quietImage(b, cabinet, "pay_line", {0, l.reelsY, window.x + 40, 6},
                       b.sprite(Key(l, "pay_line"), {window.x + 40, 6}, plat::Color{0.9f, 0.15f, 0.15f, 0.8f}));

  // The win display above the window.
  plat::GameObject* winObj = b.child(cabinet, "UIInformation", {0, kWinY, 0}, {560, 90});
  plat::ui::quietImage(b, winObj, "bg", {0, 0, 560, 90},
                       b.sprite(Key(l, "win_panel"), {560, 90}, plat::Color{0.05f, 0.05f, 0.08f, 1}));
  plat::ui::quietText(b, winObj, "label", {-200, 0, 130, 60}, "WIN", 36);
  CabinetUIInformation* panel = parts.information(b, winObj);
  panel->win_text = plat::ui::quietText(b, winObj, "win_text", {60, 0, 400, 70}, "0", 48);
  // CabinetSlot reaches the win display through the reel machine, not through a reference of its
  // own.
  reels->uiInformation = panel;

  // The "seated" badge, shown from Join on.
  plat::GameObject* profile = b.child(root, "profile_UI", {-760, 380, 0}, {340, 90});
  // The badge hangs from the root beside the cabinet, so the zoom does not scale it. CabinetSlot
  // finds it there by the name "profile_UI", and each frame offsets its height against the root's
  // to hold it still on the screen.
  plat::ui::quietImage(b, profile, "bg", {0, 0, 340, 90},
                       b.sprite(Key(l, "profile"), {340, 90}, plat::Color{0.1f, 0.3f, 0.2f, 1}));
  plat::ui::quietText(b, profile, "label", {0, 0, 320, 60}, "SEATED", 40);

  // The Join ticket in its slot, right of the window.
  plat::GameObject* ticketSlot = b.child(cabinet, "ticket_slot", {470, l.reelsY, 0}, {200, 200});
  plat::ui::quietImage(b, ticketSlot, "slot", {0, 0, 200, 40},
                       b.sprite(Key(l, "ticket_slot"), {200, 40}, plat::Color{0.1f, 0.1f, 0.1f, 1}));
  // The animator sits on the slot and its clips move the child "btn_join", so the button's name is
  // part of their path.
  slot->btn_join = plat::ui::button(b, ticketSlot, "btn_join", {0, 0, 190, 110}, "JOIN");
  slot->ani_ticket = plat::ui::animator(b, ticketSlot, Ctrl(l, "Ticket"));

  // The meters and the buttons below the window.
  plat::GameObject* numbers = b.child(cabinet, "UINumber", {0, kMetersY, 0});
  slot->uiNumber = b.add<UINumber>(numbers);
  const plat::ui::Meter meters[] = {{"Line", "LINE", "0", -470, 100, 38},
                                    {"Bet", "BET", "0", -250, 260, 38},
                                    {"TotalBet", "TOTAL BET", "0", 40, 260, 38},
                                    {"Credits", "CREDIT", "0", 360, 340, 38}};
  plat::ui::meters(b, numbers, meters, {40, 36, 26, -4, 48});
  plat::GameObject* buttonsObj = b.child(cabinet, "UIButton", {0, 0, 0});
  UIButton* buttons = b.add<UIButton>(buttonsObj);
  // The order is a contract with CabinetSlot, which binds its handlers by index, takes the first
  // button as Cash Out and treats the last one as the switch for the test panel. Reordering the
  // names here would attach the wrong actions.
  const char* info[] = {"btn_cash_out", "btn_info", "btn_max_bet", "btn_bet_up", "btn_bet_down", "btn_cheat"};
  const char* infoLabels[] = {"CASH OUT", "INFO", "MAX BET", "BET UP", "BET DOWN", "?"};
  for (int k = 0; k < 6; ++k) {
    plat::Button* button = plat::ui::button(b, buttonsObj, info[k],
                                            {-450 + 180.0f * static_cast<float>(k), kRowInfoY, 170, 80}, infoLabels[k]);
    // Only Cash Out works before Join.
    button->interactable = k == 0;
    buttons->arrInfoButton.emplace_back(button);
  }
  // Index 3 is BET UP in the list above, so the marker's parent depends on that order too.
  b.child(&buttons->arrInfoButton[3]->gameObject(), "marker", {0, 46, 0}, {30, 30}, false);
  const char* spin[] = {"btn_spin", "btn_auto", "btn_stop"};
  const char* spinLabels[] = {"SPIN", "AUTO", "STOP"};
  // STOP stands exactly where SPIN does, which is why it starts inactive.
  const float spinX[] = {330, 70, 330};
  for (int k = 0; k < 3; ++k) {
    plat::Button* button =
        plat::ui::button(b, buttonsObj, spin[k], {spinX[k], kRowSpinY, k == 1 ? 200.0f : 300.0f, 100}, spinLabels[k]);
    if (k == 2) button->gameObject().SetActive(false);
    // The separate AUTO button shows this while auto play runs.
    if (k == 1)
      button->spriteState.pressedSprite =
          b.sprite(Key(l, "btn_auto_on"), {200, 100}, plat::Color{0.95f, 0.7f, 0.15f, 1}, "AUTO ON");
    // The index must agree with UIButton's kSpin, kAuto and kStop, by which CabinetSlot picks the
    // buttons, and with the order of the handlers in its WireButtons.
    buttons->arrSpinButton[static_cast<size_t>(k)] = button;
  }
  slot->uiButton = buttons;

  // Page 2: the base.
  plat::GameObject* base = b.child(cabinet, "base", {0, kBaseY, 0}, {1000, 700});
  plat::ui::image(b, base, "plate", {0, 0, 1000, 800},
                  b.sprite(Key(l, "base"), {1000, 800}, plat::Color{0.15f, 0.05f, 0.08f, 1}));
  plat::ui::quietText(b, base, "title", {0, 200, 900, 100}, l.title, 64);
  plat::ui::quietText(b, base, "note", {0, 40, 900, 60}, "ONE LINE  -  THREE REELS", 40);
  plat::ui::quietText(b, base, "hint", {0, -120, 900, 60}, "SWIPE DOWN TO PLAY", 36);
  return root;
}

// The clips go in first because the builders look them up by name. The reel and the symbol are
// registered under sub-paths of the machine's number, the same paths under which BuildCabinet
// searches for its clones, so all three must use one layout number.
void RegisterCabinetTemplates(plat::Registries& registries, const CabinetLayout& layout,
                              plat::GameObject* (*build)(plat::Builder&), plat::GameObject* (*reel)(plat::Builder&),
                              plat::GameObject* (*symbol)(plat::Builder&)) {
  RegisterCabinetAnims(registries.anims, layout);
  registries.templates.add(machine_names::TemplatePath(layout.number, "Reel"), reel);
  registries.templates.add(machine_names::TemplatePath(layout.number, "Symbol"), symbol);
  registries.templates.add(machine_names::TemplatePath(layout.number), build);
}

}  // namespace cabinet
