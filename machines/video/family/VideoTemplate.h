#pragma once
// The template builder every five-reel video machine calls with its values: the controller over
// the reel machine, numbers, buttons and information bar below the reels; the wild overlay, free
// counter and teaser effect over them; the choice window and the box bonus a slide above; the
// total-win panel and the pay-table pages. The machine's classes come in as `VideoParts`, its
// layout values as `VideoLayout`; the machine adds its own objects to what this returns.
#include <string>
#include <type_traits>
#include <vector>

#include "BoxBonus.h"
#include "VideoReel.h"
#include "VideoReelMachine.h"
#include "VideoSlot.h"
#include "VideoViews.h"
#include "plat/builder.h"
#include "plat/math.h"
#include "plat/template.h"

namespace video {

// The family's layout; a member names itself from its number (MemberLayout) and sets only what
// differs.
struct VideoLayout {
  std::string path;      // the machine template ("Prefab/021")
  std::string name;      // the root's name ("S021")
  std::string art;       // placeholder picture keys start with it ("021")
  std::string reelPath;  // the reel, symbol and overlay wild templates
  std::string symbolPath;
  std::string wildPath;
  plat::Vec2 screen{1920, 1080};
  int rows = 3;
  int reels = 5;
  plat::Vec2 symbolSize{220, 180};
  plat::Vec2 spacing{8, 8};
  float reelsY = 40;
  int stripLength = 30;
  float maxSpeed = 50;
  float minSpeed = 20;
  float speed = 5;
  int bounce = 20;
  int reelSets = 1;
  int payLines = 25;
  // Labels of the information-bar buttons, left to right; the pictures of client symbols 0 ..
  std::vector<std::string> infoLabels{"", "INFO", "LOBBY", "CHEAT", "INBOX", "SHOP", "BET UP", "BET DOWN"};
  // The first information button carries the player's badge ("Prefab/UIUserInfo").
  bool userInfoBadge = true;
  std::vector<std::string> symbolLabels;
  // The first pay-table page's rows, one per normal symbol from 0 (negative: every label but the
  // last two, the wild and the scatter).
  int payRows = -1;
  // The pays are thousandths of the total bet rather than multiples of the line bet.
  bool paysInThousandths = false;
  // The pay table's second and third pages: the rules, one text a page.
  std::vector<std::string> payTableNotes;
  int boxes = 15;
  // Box pictures by prize class ("<art>/box_<k>", "<art>/box_open_<k>"); 0: one closed and one
  // opened picture for every box.
  int boxClasses = 0;
  // The spin button's animator with the "Auto" clip hold-to-auto plays.
  bool spinAutoClip = false;
  int counterPictures = 11;
  // The counter's clips: appear, off, change.
  std::vector<std::string> counterClips{"freespin_count_appear", "freespin_off", "freespin_count_change"};
  // An event the appear clip calls at its end on the counter's object (empty: none), with its text.
  std::string appearEvent;
  std::string appearEventText;
  // The line effects over the reels: the reel (from 0) each one stands over.
  std::vector<int> lineEffectReels{4};
  // The pay lines' dot ("<art>/pay_dot") for a machine with dotted lines.
  bool payLineDot = false;
  float slide = 1100;
  // The box bonus's screen stands over the reels and the bonus plays there, with no slide.
  bool bonusInPlace = false;
};

// The member's classes, each added by a function the member gives (AddAs<S021, VideoSlot>).
struct VideoParts {
  VideoSlot* (*slot)(plat::Builder&, plat::GameObject*) = nullptr;
  VideoReelMachine* (*reelMachine)(plat::Builder&, plat::GameObject*) = nullptr;
  VideoUIInformation* (*information)(plat::Builder&, plat::GameObject*) = nullptr;
  VideoUIWin* (*win)(plat::Builder&, plat::GameObject*) = nullptr;
  VideoPayTable* (*payTable)(plat::Builder&, plat::GameObject*) = nullptr;
  VideoWildMachine* (*wildMachine)(plat::Builder&, plat::GameObject*) = nullptr;
  VideoFreeCounter* (*counter)(plat::Builder&, plat::GameObject*) = nullptr;
  VideoReelLineEffect* (*lineEffect)(plat::Builder&, plat::GameObject*) = nullptr;
  VideoBonusGame* (*bonus)(plat::Builder&, plat::GameObject*) = nullptr;
  VideoBonusButton* (*box)(plat::Builder&, plat::GameObject*) = nullptr;
};

template <class T, class Base>
Base* AddAs(plat::Builder& b, plat::GameObject* go) {
  return b.add<T>(go);
}

// A member's parts: each of its classes added in the family role it derives from, in the order
// of VideoParts' fields (the box bonus's classes the family's unless given).
template <class SlotT, class ReelsT, class InformationT, class WinT, class PayTableT, class WildsT, class CounterT,
          class LineEffectT, class BonusT = VideoBonusGame, class BoxT = VideoBonusButton>
VideoParts PartsOf() {
  VideoParts parts;
  parts.slot = &AddAs<SlotT, VideoSlot>;
  parts.reelMachine = &AddAs<ReelsT, VideoReelMachine>;
  parts.information = &AddAs<InformationT, VideoUIInformation>;
  parts.win = &AddAs<WinT, VideoUIWin>;
  parts.payTable = &AddAs<PayTableT, VideoPayTable>;
  parts.wildMachine = &AddAs<WildsT, VideoWildMachine>;
  parts.counter = &AddAs<CounterT, VideoFreeCounter>;
  parts.lineEffect = &AddAs<LineEffectT, VideoReelLineEffect>;
  parts.bonus = &AddAs<BonusT, VideoBonusGame>;
  parts.box = &AddAs<BoxT, VideoBonusButton>;
  return parts;
}

// Names a member's layout after its catalogue number (21): the machine template "Prefab/021", the
// root "S021", the art key "021" and the templates "Prefab/021_Reel", "Prefab/021_Symbol" and
// "Prefab/021_Wild".
void NameAs(VideoLayout& layout, int number);
// The family's layout named after the member's number.
VideoLayout MemberLayout(int number);
// The machine template.
plat::GameObject* BuildVideoMachine(plat::Builder& b, const VideoLayout& layout, const VideoParts& parts);
// The reel template: one reel component.
plat::GameObject* BuildVideoReel(plat::Builder& b, VideoReel* (*add)(plat::Builder&, plat::GameObject*));
// The symbol template: one picture per client symbol, each with the symbol clips' animator.
plat::GameObject* BuildVideoSymbol(plat::Builder& b, const VideoLayout& layout,
                                   VideoSymbol* (*add)(plat::Builder&, plat::GameObject*));
// The overlay wild template.
plat::GameObject* BuildVideoWild(plat::Builder& b, const VideoLayout& layout,
                                 VideoWildSymbol* (*add)(plat::Builder&, plat::GameObject*));
// The clips and controllers the templates use, named after the layout's art key.
void RegisterVideoAnims(plat::AnimLibrary& lib, const VideoLayout& layout);

// What every member registers from its layout (`Layout`, made once), before its own: the clips and
// controllers, and the reel, symbol and overlay wild templates at the layout's paths, made with the
// member's classes (WildT void: the member registers a wild template of its own).
template <class ReelT, class SymbolT, class WildT, const VideoLayout& (*Layout)()>
void RegisterMemberTemplates(plat::Registries& registries) {
  const VideoLayout& l = Layout();
  RegisterVideoAnims(registries.anims, l);
  registries.templates.add(l.reelPath, [](plat::Builder& b) { return BuildVideoReel(b, &AddAs<ReelT, VideoReel>); });
  registries.templates.add(
      l.symbolPath, [](plat::Builder& b) { return BuildVideoSymbol(b, Layout(), &AddAs<SymbolT, VideoSymbol>); });
  if constexpr (!std::is_void_v<WildT>)
    registries.templates.add(
        l.wildPath, [](plat::Builder& b) { return BuildVideoWild(b, Layout(), &AddAs<WildT, VideoWildSymbol>); });
}

}  // namespace video
