/*
 * Builds the object trees of the win overlays, the win banner and the level-up overlay, and
 * registers each builder under its template path. Each builder makes a root, adds the view
 * component to it, then creates the pictures, texts and buttons and hands the view those it
 * drives. Clicks are bound straight to the view's methods. Animations are looked up by the names
 * that RegisterOverlayAnims gives them, and their tracks find the children by name, so the names
 * in both places have to agree.
 */
#include "engine/ui/OverlayTemplates.h"

#include <fmt/format.h>

#include <string>
#include <string_view>

#include "engine/ui/UILevelUp.h"
#include "engine/ui/UINormalWin.h"
#include "engine/ui/UIWin.h"
#include "plat/anim.h"
#include "plat/template.h"
#include "plat/ui_builder.h"

namespace gui {
namespace {

constexpr plat::Color kTitleGold{1.0f, 0.84f, 0.32f, 1};
// The jackpot's plate is gold all over, with no blue field: its title is dark red.
constexpr plat::Color kTitleOnGold{0.45f, 0.08f, 0.04f, 1};

plat::GameObject* BuildBigWin(plat::Builder& b, std::string name, std::string title, std::string_view plate,
                              plat::Color titleColor = kTitleGold) {
  plat::GameObject* root = b.root(name, {1920, 1080});
  UIWin* win = b.add<UIWin>(root);
  plat::Animator* ani = b.add<plat::Animator>(root);
  ani->controller = b.anims().findController("UIWin");
  win->ani = ani;
  plat::ui::image(b, root, "plate", {0, 120, 1600, 640},
                  b.sprite(fmt::format("overlay/{}", plate), {1600, 640}, plat::Color{0.1f, 0.1f, 0.2f, 0.85f}, ""))
      ->raycastTarget = false;
  // The title stands above the count, clear of the frame's crest and star medallions, in a colour
  // its plate lets it be read in (white over gold could not be).
  plat::ui::text(b, root, "title", {0, 200, 1100, 110}, std::move(title), 88)->color = titleColor;
  win->textWinChip = plat::ui::text(b, root, "txt_win", {0, 50, 1600, 180}, "0", 120);
  // COLLECT shows while SKIP still does, and DOUBLE UP beside them: one row, apart, narrow enough
  // for a portrait screen.
  plat::Button* skip = plat::ui::button(b, root, "btn_skip", {0, -300, 300, 120}, "SKIP");
  skip->onClick.AddListener(plat::Bind(win, &UIWin::WinCountSkip));
  win->btn_skip = skip;
  // The three buttons are 300 wide with centres at -340, 0 and 340. They cover -490 to -190, -150
  // to 150 and 190 to 490, which leaves gaps of 40 in a row 980 wide.
  plat::Button* collect = plat::ui::button(b, root, "btn_collect", {-340, -300, 300, 120}, "COLLECT");
  collect->onClick.AddListener(plat::Bind(win, &UIWin::OnClickCollect));
  // Starts hidden; the track "btn_collect" of the clip UIWin/Show turns it on at 1 s. The view is
  // given the object and not the button, since showing and hiding act on the object.
  collect->gameObject().SetActive(false);
  win->btn_collect = &collect->gameObject();
  plat::Button* doubleUp = plat::ui::button(b, root, "btn_doubleup", {340, -300, 300, 120}, "DOUBLE UP");
  doubleUp->onClick.AddListener(plat::Bind(win, &UIWin::OnClickDoubleUp));
  // The view gets no reference to this button. The clip UIWin/DoubleUp shows it through the child
  // name "btn_doubleup", so a renamed child would stay hidden.
  doubleUp->gameObject().SetActive(false);
  return root;
}

plat::GameObject* BuildBig(plat::Builder& b) { return BuildBigWin(b, "BigWin", "BIG WIN", "plate_big"); }
plat::GameObject* BuildMega(plat::Builder& b) { return BuildBigWin(b, "MegaBigWin", "MEGA WIN", "plate_mega"); }
plat::GameObject* BuildSuper(plat::Builder& b) { return BuildBigWin(b, "SuperBigWin", "SUPER WIN", "plate_super"); }
plat::GameObject* BuildJackpot(plat::Builder& b) {
  return BuildBigWin(b, "Jackpot", "JACKPOT", "plate_jackpot", kTitleOnGold);
}

plat::GameObject* BuildNormalWin(plat::Builder& b) {
  plat::GameObject* root = b.root("NormalWin", {900, 220});
  UINormalWin* banner = b.add<UINormalWin>(root);
  plat::Animation* anim = b.add<plat::Animation>(root);
  anim->clip = b.anims().findClip("UINormalWin/Show");
  // The clip runs without a call from the view, and its event "Hide" at 2 s is what starts the
  // banner's end.
  anim->playAutomatically = true;
  plat::ui::image(b, root, "bg", {0, 0, 900, 220},
                  b.sprite("overlay/banner", {900, 220}, plat::Color{0.1f, 0.1f, 0.1f, 0.8f}, ""));
  banner->textWinChip = plat::ui::text(b, root, "txt_win", {0, 0, 860, 160}, "0", 90);
  return root;
}

plat::GameObject* BuildLevelUp(plat::Builder& b) {
  plat::GameObject* root = b.root("LevelUp", {1200, 800});
  UILevelUp* levelUp = b.add<UILevelUp>(root);
  plat::Animation* anim = b.add<plat::Animation>(root);
  anim->clip = b.anims().findClip("UILevelUp/Show");
  // Plays by itself like the banner's clip, but carries no event at its end, so the clip does not
  // close the overlay.
  anim->playAutomatically = true;
  plat::ui::image(b, root, "plate", {0, 0, 1200, 800},
                  b.sprite("overlay/plate_level_up", {1200, 800}, plat::Color{0.1f, 0.15f, 0.3f, 0.9f}, ""))
      ->raycastTarget = false;
  // In the plate's blue field, below the star crest (see the big-win title).
  plat::ui::text(b, root, "title", {0, 100, 1000, 110}, "LEVEL UP", 84)->color = kTitleGold;
  levelUp->level_text = plat::ui::text(b, root, "txt_level", {0, -15, 600, 140}, "1", 110);
  levelUp->bonus_chip_text = plat::ui::text(b, root, "txt_bonus", {0, -140, 1000, 120}, "0", 84);
  // Unlike the big-win overlay's collect button, this one is active from the start and no track
  // switches it.
  plat::Button* collect = plat::ui::button(b, root, "btn_collect", {0, -280, 360, 130}, "COLLECT");
  collect->onClick.AddListener(plat::Bind(levelUp, &UILevelUp::OnClickCollect));
  return root;
}

}  // namespace

void RegisterOverlayTemplates(plat::Registries& registries) {
  // The order has to match kBigWinTemplates, because builder i is registered under path i.
  // Swapping two entries would open one tier's overlay for another.
  const plat::BuildFn bigWins[4] = {&BuildBig, &BuildMega, &BuildSuper, &BuildJackpot};
  for (int i = 0; i < 4; ++i) registries.templates.add(std::string(kBigWinTemplates[i]), bigWins[i]);
  registries.templates.add(std::string(kNormalWinTemplate), &BuildNormalWin);
  registries.templates.add(std::string(kLevelUpTemplate), &BuildLevelUp);
}

}  // namespace gui
