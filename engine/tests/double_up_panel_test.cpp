// The double-up panel template: sound clips and controllers, and card faces drawn from the card
// codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/OverlayTemplates.h"
#include "double_up_fixture.h"
#include "plat/anim.h"
#include "plat/resources.h"

namespace double_up_test {
namespace {

class DoubleUpPanelTest : public DoubleUpFixture {};

TEST_F(DoubleUpPanelTest, TemplateLintsCleanAndHasTheStatesTheGamePlays) {
  const auto* t = plat::Resources::Load<plat::Template>(gui::kDoubleUpTemplate);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(plat::LintTemplate(*t), std::vector<std::string>{});
  EXPECT_EQ(plat::LintStates("DoubleUpTimer", {"Time_shaking_2"}), std::vector<std::string>{});
  EXPECT_EQ(plat::LintStates("DoubleUpWinMessage", {"congrats_win_message_none", "congrats_win_message_done"}),
            std::vector<std::string>{});
  EXPECT_EQ(log.errors(), 0);
}

TEST_F(DoubleUpPanelTest, CardFacesFollowTheCardCodes) {
  struct Case {
    int card;
    bool faceCard;
    const char* pattern;
    const char* suit;
    const char* figure;
  };
  const std::vector<Case> cases = {
      {0, false, "pattern_0", "suit_small_0", "number_black_0"},  // ace of the first black suit
      {9, false, "pattern_0", "suit_small_0", "number_black_9"},  // ten
      {10, true, "face_0_J", "suit_small_0", "number_black_10"},  // jack
      {12, true, "face_0_K", "suit_small_0", "number_black_12"},  // king
      {24, true, "face_1_Q", "suit_small_1", "number_black_11"},  // last suit below 26 is black
      {25, true, "face_1_K", "suit_small_1", "number_black_12"},
      {26, false, "pattern_2", "suit_small_2", "number_red_0"},  // first red card
      {38, true, "face_2_K", "suit_small_2", "number_red_12"},
      {51, true, "face_3_K", "suit_small_3", "number_red_12"},  // last card
  };
  gui->ShowDoubleUp();
  auto* game = dynamic_cast<DoubleUp*>(gui->DoubleUpGame());
  ASSERT_NE(game, nullptr);
  plat::Transform* card = game->arr_previous_cards_tf[0].get();
  ASSERT_NE(card, nullptr);
  auto spriteOf = [&](const char* path) -> std::string {
    plat::Transform* part = card->Find(path);
    if (!part) return "<missing>";
    const plat::Image* img = part->gameObject().GetComponent<plat::Image>();
    return img && img->sprite ? img->sprite->name : "<none>";
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    card->Find("cardface")->gameObject().SetActive(false);
    game->SetCard(card, c.card);
    EXPECT_TRUE(card->Find("cardface")->gameObject().activeSelf());
    EXPECT_EQ(card->Find("cardface/KQJ")->gameObject().activeSelf(), c.faceCard);
    EXPECT_EQ(card->Find("cardface/Normal_Number")->gameObject().activeSelf(), !c.faceCard);
    const std::string shown = c.faceCard ? "cardface/KQJ/" : "cardface/Normal_Number/";
    const std::string folder;  // sprites are named by the last part of their key
    EXPECT_EQ(spriteOf((shown + "pattern").c_str()), folder + c.pattern);
    EXPECT_EQ(spriteOf((shown + "suit").c_str()), folder + c.suit);
    EXPECT_EQ(spriteOf((shown + "number").c_str()), folder + c.figure);
  }
  // A code outside the deck is refused with an error and leaves the card as it was.
  log.clear();
  game->SetCard(card, 52);
  EXPECT_EQ(log.count(plat::LogLevel::Error, "DoubleUp.SetCard():: card 52"), 1);
  EXPECT_EQ(spriteOf("cardface/KQJ/pattern"), "face_3_K");
}

}  // namespace
}  // namespace double_up_test
