// "Prefab/007": the family's cabinet with S007's values, and beside its reels the bonus wheel
// (ten pieces, the pointer, the wheel's spin button and win label) and the result popup.
#include <cmath>

#include <fmt/format.h>

#include "S007.h"
#include "S007WheelMachine.h"
#include "plat/anim.h"
#include "plat/template.h"
#include "plat/ui.h"
#include "plat/ui_builder.h"

namespace {

// Where the wheel and its popup stand (root coordinates, the cabinet's page 1 at the root's
// origin), and where the bonus's zoom takes them.
struct WheelLayout {
  plat::Vec3 stage{765, 40, 0};
  plat::Vec2 stageSize{360, 480};
  // The disk's radius is 170. Pieces 80 high centred at 118 reach from 78 to 158, so they stay on
  // the disk and leave the middle free for the win label, which extends 75 to either side.
  float disk = 340;
  float pieceRadius = 118;
  plat::Vec2 pieceSize{64, 80};
  // The pointer is 64 high, so its lower end is at 186 - 32 = 154, 16 units inside the disk's edge
  // at 170.
  float pointerY = 186;
  plat::Vec2 pointerSize{56, 64};
  // The button's top edge is at -208 + 38 = -170, just where the disk ends.
  plat::Rect spinButton{0, -208, 220, 76};
  plat::Rect winLabel{0, 0, 150, 60};
  // At scale 2.15 the stage's width of 360 becomes 774, which is why the cabinet moves left and
  // shrinks in the same time.
  plat::Vec3 zoomStage{340, -70, 0};
  float zoomScale = 2.15f;
  float cabinetX = -500;
  float cabinetScale = 0.7f;
  float zoomSeconds = 0.6f;
  plat::Rect result{0, -60, 1000, 600};
};
const WheelLayout kWheel{};

// The speed factor by the fraction of the travel still to go: full speed for the first half,
// then slowing, never to a standstill.
const std::vector<plat::AnimKey> kFrontCurve{{0, 0.15f}, {0.2f, 0.6f}, {0.5f, 1}, {1, 1}};

// Puts a sprite name under this machine's prefix: "pointer" becomes "007/pointer".
std::string Key(std::string_view leaf) { return fmt::format("007/{}", leaf); }

// Clips find their targets by object name, so "WheelStage", "glow", "glow/art" and "pointer" must
// match the names BuildWheel gives.
void RegisterWheelAnims(plat::AnimLibrary& lib) {
  const WheelLayout& w = kWheel;
  // Enlarges the wheel while the cabinet steps back. The paths start at the template's root, where
  // BuildWheel attaches both zoom clips.
  lib.clip("007Cabinet/wheel_zoom_out", w.zoomSeconds)
      .posX("WheelStage", {{0, w.stage.x}, {w.zoomSeconds, w.zoomStage.x}}, plat::AnimCurve::Interp::Smooth)
      .posY("WheelStage", {{0, w.stage.y}, {w.zoomSeconds, w.zoomStage.y}}, plat::AnimCurve::Interp::Smooth)
      .scale("WheelStage", {{0, 1}, {w.zoomSeconds, w.zoomScale}}, plat::AnimCurve::Interp::Smooth)
      .posX("Cabinet", {{0, 0}, {w.zoomSeconds, w.cabinetX}}, plat::AnimCurve::Interp::Smooth)
      .scale("Cabinet", {{0, 1}, {w.zoomSeconds, w.cabinetScale}}, plat::AnimCurve::Interp::Smooth);
  // The exact reverse: each track starts on the value the other clip ends on, so the change of
  // direction shows no jump.
  lib.clip("007Cabinet/wheel_zoom_In", w.zoomSeconds)
      .posX("WheelStage", {{0, w.zoomStage.x}, {w.zoomSeconds, w.stage.x}}, plat::AnimCurve::Interp::Smooth)
      .posY("WheelStage", {{0, w.zoomStage.y}, {w.zoomSeconds, w.stage.y}}, plat::AnimCurve::Interp::Smooth)
      .scale("WheelStage", {{0, w.zoomScale}, {w.zoomSeconds, 1}}, plat::AnimCurve::Interp::Smooth)
      .posX("Cabinet", {{0, w.cabinetX}, {w.zoomSeconds, 0}}, plat::AnimCurve::Interp::Smooth)
      .scale("Cabinet", {{0, w.cabinetScale}, {w.zoomSeconds, 1}}, plat::AnimCurve::Interp::Smooth);
  // The wheel: the pointer wobbles while it turns, the rim glows while it waits for its press.
  lib.clip("007Wheel/wheel_rolling", 0.3f)
      .loop()
      .active("glow", {{0, 0}})
      .rotZ("pointer", {{0, 0}, {0.15f, 12}, {0.3f, 0}});
  // The alpha starts and ends at 0.4, so the loop has no visible seam. The single pointer key
  // straightens a pointer that the rolling clip left tilted.
  lib.clip("007Wheel/wheel_rolling_ready", 0.8f)
      .loop()
      .active("glow", {{0, 1}})
      .alpha("glow/art", {{0, 0.4f}, {0.4f, 1}, {0.8f, 0.4f}})
      .rotZ("pointer", {{0, 0}});
  lib.clip("007Wheel/wheel_rolling_beforewin", 0.5f)
      .active("glow", {{0, 1}})
      .rotZ("pointer", {{0, 0}})
      .scale("pointer", {{0, 1}, {0.25f, 1.3f}, {0.5f, 1}});
  // The resting state: it only switches the glow off and sets the pointer straight.
  lib.clip("007Wheel/wheel_rolling_none", 0.1f).active("glow", {{0, 0}}).rotZ("pointer", {{0, 0}});
  // No transitions are declared, so the controller stays in a state until code plays another one.
  lib.controller("007Wheel")
      .state("wheel_rolling", "007Wheel/wheel_rolling")
      .state("wheel_rolling_ready", "007Wheel/wheel_rolling_ready")
      .state("wheel_rolling_beforewin", "007Wheel/wheel_rolling_beforewin")
      .state("wheel_rolling_none", "007Wheel/wheel_rolling_none")
      .defaultState("wheel_rolling_none");
  // The result popup: in on "IsShow"; out once "IsSkip" is set, its end calling End.
  lib.clip("007WheelResult/Show", 0.3f).scale("", {{0, 0.3f}, {0.2f, 1.08f}, {0.3f, 1}});
  // The event sits at the clip's full length, so End comes only after the popup has finished
  // shrinking.
  lib.clip("007WheelResult/Close", 0.4f).scale("", {{0, 1}, {0.4f, 0.2f}}).event(0.4f, "End");
  // IsSkip is a boolean and keeps its value. It must be false again before the next IsShow, or
  // Show would lead straight on to Close.
  lib.controller("007WheelResult")
      .trigger("IsShow")
      .boolean("IsSkip")
      .empty("Idle")
      .state("Show", "007WheelResult/Show")
      .state("Close", "007WheelResult/Close")
      .any("Show", plat::If("IsShow"))
      .from("Show", "Close", plat::If("IsSkip"))
      .defaultState("Idle");
  lib.clip("007WheelWin/Show", 0.4f).scale("", {{0, 0.5f}, {0.25f, 1.15f}, {0.4f, 1}});
  lib.controller("007WheelWin")
      .trigger("IsShow")
      .empty("Idle")
      .state("Show", "007WheelWin/Show")
      .any("Show", plat::If("IsShow"))
      .defaultState("Idle");
}

// Builds the popup under the root and not under the stage, so the wheel's zoom does not scale it.
// It starts inactive, and its button calls Skip on the result component.
S007WheelResult* BuildResult(plat::Builder& b, plat::GameObject* root) {
  const plat::Rect& r = kWheel.result;
  plat::GameObject* popup = b.child(root, "WheelResult", {r.x, r.y, 0}, {r.width, r.height}, false);
  S007WheelResult* result = b.add<S007WheelResult>(popup);
  result->ani = plat::ui::animator(b, popup, "007WheelResult");
  plat::ui::quietImage(b, popup, "plate", {0, 0, r.width, r.height},
                       b.sprite(Key("result_plate"), {r.width, r.height}, plat::Color{0.3f, 0.15f, 0.05f, 1}));
  plat::ui::quietText(b, popup, "title", {0, 190, 900, 100}, "WHEEL BONUS", 72);
  result->textWinChip = plat::ui::quietText(b, popup, "txt_win", {0, 20, 900, 170}, "0", 120);
  plat::Button* skip = plat::ui::button(b, popup, "btn_skip", {0, -200, 340, 110}, "COLLECT");
  skip->onClick.AddListener(plat::Bind(result, &UIWheelBonusWin::Skip));
  result->btn_skip = skip;
  return result;
}

// Builds the wheel and links it with the cabinet. The slot and its reel machine must already stand
// on the root; if either is missing the wheel is still built, but without the links to it.
void BuildWheel(plat::Builder& b, plat::GameObject* root) {
  const WheelLayout& w = kWheel;
  S007* slot = root->GetComponent<S007>();
  S007ReelMachine* reels = slot ? dynamic_cast<S007ReelMachine*>(slot->reelMachine.get()) : nullptr;
  plat::GameObject* stage = b.child(root, "WheelStage", w.stage, w.stageSize);
  S007WheelMachine* wheel = b.add<S007WheelMachine>(stage);
  // The animator sits on the stage, so its clips' paths begin at the stage's children.
  wheel->ani = plat::ui::animator(b, stage, "007Wheel");
  // The curve is read from 1 down to 0 as the travel runs out: with a fifth still to go the factor
  // is 0.6.
  wheel->aniFrontCurve.keys = kFrontCurve;

  // Glow, rim and disk are 380, 360 and 340 across, so each shows as a border of 10 units round
  // the next. The art is a child of its own because the clips switch the parent and fade the
  // child.
  plat::GameObject* glow = b.child(stage, "glow", {}, {w.disk + 40, w.disk + 40}, false);
  plat::ui::quietImage(b, glow, "art", {0, 0, w.disk + 40, w.disk + 40},
                       b.sprite(Key("wheel_glow"), {w.disk + 40, w.disk + 40}, plat::Color{1, 0.85f, 0.3f, 0.5f}));
  plat::ui::quietImage(b, stage, "rim", {0, 0, w.disk + 20, w.disk + 20},
                       b.sprite(Key("wheel_rim"), {w.disk + 20, w.disk + 20}, plat::Color{0.85f, 0.65f, 0.15f, 1}));
  // Parent of all the pieces, so turning this one transform turns them together; the pointer
  // belongs to the stage and stays still.
  plat::GameObject* disk = b.child(stage, "wheel", {}, {w.disk, w.disk});
  plat::ui::quietImage(b, disk, "disk", {0, 0, w.disk, w.disk},
                       b.sprite(Key("wheel_disk"), {w.disk, w.disk}, plat::Color{0.5f, 0.2f, 0.1f, 1}));
  // Piece p is under the pointer at z = 360 - (36 p - 18): its face sits 36 p - 18 degrees
  // anticlockwise from the top, pointing outwards.
  for (int p = 0; p < S007WheelMachine::kPieces; ++p) {
    // The 36 degrees are a full turn over ten pieces, so another kPieces needs another step here.
    // Piece 0 sits at -18, piece 1 at 18, piece 9 at 306.
    const float deg = 36.0f * static_cast<float>(p) - 18.0f;
    const float rad = deg * 3.1415927f / 180.0f;
    // Angles grow anticlockwise, hence the minus before the sine: piece 1 at 18 degrees stands at
    // about (-36, 112), left of the top. Turning the wheel to z = 342 brings it to 360, under the
    // pointer.
    plat::GameObject* piece = b.child(disk, fmt::format("piece_{}", p),
                                      {-w.pieceRadius * std::sin(rad), w.pieceRadius * std::cos(rad), 0}, w.pieceSize);
    piece->transform().setLocalEulerAngles({0, 0, deg});
    b.add<S007WheelPiece>(piece)->index = p;
    plat::ui::quietImage(b, piece, "face", {0, 0, w.pieceSize.x, w.pieceSize.y},
                         b.sprite(Key(fmt::format("piece_{}", p)), w.pieceSize, plat::Color{0.9f, 0.8f, 0.5f, 1}));
  }
  wheel->wheel = &disk->transform();
  plat::ui::quietImage(b, stage, "pointer", {0, w.pointerY, w.pointerSize.x, w.pointerSize.y},
                       b.sprite(Key("pointer"), w.pointerSize, plat::Color{0.95f, 0.95f, 0.95f, 1}, "V"));
  plat::Button* spin = plat::ui::button(b, stage, "spin_btn", w.spinButton, "SPIN");
  // Starts locked, so a press does nothing until the button is made interactable.
  spin->interactable = false;
  spin->onClick.AddListener(plat::Bind(wheel, &S007WheelMachine::OnClickSpinButton));
  wheel->spin_btn = spin;

  plat::GameObject* label =
      b.child(stage, "win_label", {w.winLabel.x, w.winLabel.y, 0}, {w.winLabel.width, w.winLabel.height});
  // The label has its own animator, whose clip scales the label itself through the empty path,
  // apart from the stage's clips.
  S007WheelUIWin* win = b.add<S007WheelUIWin>(label);
  win->ani = plat::ui::animator(b, label, "007WheelWin");
  win->textWinChip = plat::ui::quietText(b, label, "text", {0, 0, w.winLabel.width, w.winLabel.height}, "", 40);
  wheel->uIWin = win;

  wheel->ui_wheelgame_result = BuildResult(b, root);
  // The controller reaches the wheel through the slot's reference and ShowFeatureResult through
  // the reel machine's, so both must name this same wheel.
  if (slot) {
    slot->wheelMachine = wheel;
    wheel->uiNumber = slot->uiNumber;
    wheel->uiButton = slot->uiButton;
  }
  if (reels) {
    reels->wheelMachine = wheel;
    wheel->reelMachine = reels;
    wheel->uiInformation = dynamic_cast<S007UIInformation*>(reels->uiInformation.get());
  }
  // The zoom moves the stage and the cabinet together, so its clips go on the root, above both.
  // Without an Animation there they are not attached.
  if (plat::Animation* zoom = root->GetComponent<plat::Animation>()) {
    zoom->clips.push_back(b.anims().findClip("007Cabinet/wheel_zoom_out"));
    zoom->clips.push_back(b.anims().findClip("007Cabinet/wheel_zoom_In"));
  }
}

using Kinds = cabinet::Kinds<S007, S007ReelMachine, S007UIInformation, S007ReelLineEffect, S007Reel, S007Symbol>;

// Built on the first call and kept, so the reference stays valid for the registrations that use
// it.
const cabinet::CabinetLayout& TheLayout() {
  static const cabinet::CabinetLayout layout = [] {
    cabinet::CabinetLayout l = cabinet::MemberLayout(s007::kNumber, "SUNKEN CHEST");
    l.body = plat::Color{0.42f, 0.22f, 0.08f, 1};
    // In symbol order: 0 is CHERRY, 4 is SEVEN, and the bonus comes last. The pay list below
    // repeats the multipliers of s007::Table by hand, in the same row order, so a change to one
    // needs the other.
    l.symbolLabels = {"CHERRY", "BAR", "2BAR", "3BAR", "SEVEN", "BONUS"};
    // clang-format off
    l.payList = {"7 7 7  PAYS 3000",
                 "3BAR 3BAR 3BAR  PAYS 50",
                 "2BAR 2BAR 2BAR  PAYS 25",
                 "BAR BAR BAR  PAYS 15",
                 "CHERRY CHERRY CHERRY  PAYS 6",
                 "ANY THREE BARS  PAYS 6",
                 "TWO CHERRIES  PAYS 3",
                 "ONE CHERRY  PAYS 3",
                 "BONUS BONUS BONUS  THE WHEEL, UP TO 30"};
    // clang-format on
    return l;
  }();
  return layout;
}

}  // namespace

void RegisterS007(plat::Registries& registries) {
  // The clips go in first, because BuildWheel looks up both zoom clips by name in the library.
  RegisterWheelAnims(registries.anims);
  cabinet::RegisterCabinet<Kinds, &TheLayout, &BuildWheel>(registries);
  // The maths entry gets the same Table the reel machine is built with, so both work from one set
  // of odds.
  cabinet::RegisterCabinetMaths(s007::kNumber, TheLayout().name, s007::kBets, &s007::Table, &s007::PlaySpin);
}
