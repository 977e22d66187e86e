// Simulated table players (seating, spins, celebrations, leaving and reseating with a scripted
// random source, the shared name pool) and the player badge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "core/Util.h"
#include "core/social/SocialManager.h"
#include "core/tests/core_fixture.h"
#include "core/SlotInfo.h"
#include "engine/players/TablePlayerState.h"
#include "engine/players/TablePlayerTemplates.h"
#include "engine/players/UITablePlayer.h"
#include "engine/ui/UIUserInfo.h"
#include "plat/anim.h"
#include "plat/random.h"
#include "plat/resources.h"
#include "plat/template.h"

namespace {

using EventType = UISocialUserInfo::EventType;

// Runs the cards on scripted draws. Each test pushes the numbers the next frame or Step will ask
// for, in the order the player asks for them, so a change in the order or number of draws in the
// player code breaks these scripts.
class TablePlayerTest : public core_test::CoreFixture {
 protected:
  explicit TablePlayerTest(const char* names = R"([{"name":"Ana"},{"name":"Bo"},{"name":"Cyan"}])") {
    writeResource("Json/Social_Name_List.json", names);
    plat::EngineConfig cfg = config();
    cfg.registerGame = &RegisterTablePlayers;
    // The restart comes before the singletons are fetched, so that data and social belong to the
    // engine that has the card templates registered.
    restart(std::move(cfg));
    data = DataManager::Instance();
    social = SocialManager::Instance();
    // With 9 lines these bets give stakes of 90, 180 and 450, picked by the index drawn first when
    // a player sits down.
    data->slotInfo->betList = {10, 20, 50};
    data->slotInfo->PayLines = 9;
    faces = plat::Resources::LoadAll<plat::Sprite>(kTablePlayerFaces);
    social->arr_face_sprites.assign(faces.begin(), faces.end());
    // Installed last, so the script serves the draws made from here on and the setup above takes
    // none of it.
    plat::Random::SetSource(&script);
  }
  // The script is a member and dies with the fixture, so the global source must let go of it
  // first.
  ~TablePlayerTest() override { plat::Random::SetSource(nullptr); }

  // Returns null after a failed expectation when the template is absent. The card makes its first
  // draws in its first frame, not here, so a test can push the script after this call and before
  // step().
  UISocialUserInfo* NewCard() {
    const plat::Template* t = plat::Resources::Load<plat::Template>(kTablePlayerCardTemplate);
    EXPECT_NE(t, nullptr);
    plat::GameObject* go = t ? plat::Instantiate(*t) : nullptr;
    return go ? go->GetComponent<UISocialUserInfo>() : nullptr;
  }
  // A card whose first frame has run: stake 2 x 9 = 180, balance 50 stakes, the third name of the
  // pool, the last picture, level 7.
  UISocialUserInfo* SeatedCard() {
    UISocialUserInfo* card = NewCard();
    // In order: bet index, number of stakes, the 1-in-10 empty seat draw (0 leaves it empty), name
    // index, picture index, level. Here 20 x 9 = 180 and 50 x 180 = 9000 chips.
    script.PushInts({1, 50, 5, 2, 3, 7});
    step();
    return card;
  }
  static std::string Balance(uint64_t chip) { return Util::Long_ShortFormatNumber(chip, 7, false, true, true); }
  static std::string State(UISocialUserInfo* card) { return std::string(card->ani->CurrentState()); }
  // The picture's parent object is what gets hidden on an empty seat, not the picture itself.
  static bool FrameShown(UISocialUserInfo* card) {
    return card->face_img->transform().parent()->gameObject().activeSelf();
  }

  // Fail makes a draw beyond the script an error instead of inventing a value; together with the
  // remaining() checks this pins the exact number of draws.
  plat::ScriptedSource script{plat::ScriptedSource::Fallback::Fail};
  DataManager* data = nullptr;
  SocialManager* social = nullptr;
  std::vector<plat::Sprite*> faces;
};

TEST_F(TablePlayerTest, CardTemplateAndStatesAreComplete) {
  const plat::Template* t = plat::Resources::Load<plat::Template>(kTablePlayerCardTemplate);
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(plat::LintTemplate(*t).empty());
  std::vector<std::string> states;
  // Covers the event values 0 to 9, so that each one's state is looked up in the controller.
  for (int v = 0; v <= 9; ++v) states.emplace_back(UISocialUserInfo::StateOf(static_cast<EventType>(v)));
  EXPECT_TRUE(plat::LintStates(kTablePlayerController, states).empty());
  EXPECT_EQ(faces.size(), 4u);
}

TEST_F(TablePlayerTest, PlayerSitsDownFromThePool) {
  UISocialUserInfo* card = SeatedCard();
  ASSERT_NE(card, nullptr);
  SocialUserInfoState* s = card->infoState.get();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->is_play);
  EXPECT_FALSE(s->allin);
  EXPECT_EQ(s->total_bet, 180u);
  EXPECT_EQ(s->chip, 9000u);
  EXPECT_EQ(card->name_txt->text, "Cyan");
  EXPECT_EQ(card->level_txt->text, "7");
  EXPECT_EQ(card->coin_txt->text, Balance(9000));
  EXPECT_EQ(card->face_img->sprite, faces[3]);
  EXPECT_TRUE(FrameShown(card));
  EXPECT_EQ(State(card), "profile_appear");
  // A seated player's name leaves the shared list, which keeps two cards from showing the same
  // one.
  EXPECT_EQ(social->dummy_name_list, (std::vector<std::string>{"Ana", "Bo"}));
  EXPECT_EQ(log.errors(), 0);
}

TEST_F(TablePlayerTest, SpinsAndCelebrations) {
  UISocialUserInfo* card = SeatedCard();
  SocialUserInfoState* s = card->infoState.get();
  struct Case {
    const char* what;
    std::vector<int> draws;
    uint64_t chip;
    const char* state;  // nullptr: not checked
    float delay;
  };
  // The rows form one running story: each starts from the balance and state the row before left,
  // so they can't be reordered. A spin costs 180 and a win pays its multiplier times 180, as in
  // 8820 - 180 + 4 x 180 = 9360. In the big wins the third draw picks the kind (2 big, 7 mega, 9
  // super) and the fourth the multiplier. The step after such a win draws for a double-up, where 0
  // or 1 plays it and the other values shown return to normal.
  std::vector<Case> cases = {
      {"loss", {10, 50, 100}, 8820, nullptr, 2},
      {"small win x4", {3, 5, 4}, 9360, nullptr, 2},
      {"big win x12", {0, 0, 2, 12}, 9360 - 180 + 2160, "profile_bigwin", 8},
      {"no double-up", {2}, 11340, "profile_On", 2},
      {"mega win x20", {0, 0, 7, 20}, 11340 - 180 + 3600, "profile_megawin", 8},
      {"double-up starts", {1}, 14760, "profile_doubleUP", 60},
      {"double-up again", {0}, 14760, "profile_doubleUP", 60},
      {"double-up ends", {5}, 14760, "profile_On", 2},
      {"super win x30", {0, 0, 9, 30}, 14760 - 180 + 5400, "profile_superwin", 8},
      {"after the super win", {9}, 19980, "profile_On", 2},
      {"free game", {10, 0, 3}, 19800, "profile_Freegame", 2},
  };
  // The free game takes its stake once, on entry. The ten steps inside it draw nothing and leave
  // the balance alone, and the eleventh draws the multiplier: 12 x 180 = 2160.
  for (int k = 0; k < 10; ++k) cases.push_back({"inside the free game", {}, 19800, "profile_Freegame", 2});
  cases.push_back({"free game pays x12", {12}, 19800 + 2160, "profile_On", 2});
  // The first two draws match the free game's; the third picks the feature, 3 for the free game
  // and 7 for the bonus. The bonus shows the mega win state and pays after five idle steps.
  cases.push_back({"bonus", {10, 0, 7}, 21780, "profile_megawin", 2});
  for (int k = 0; k < 5; ++k) cases.push_back({"inside the bonus", {}, 21780, nullptr, 2});
  cases.push_back({"bonus pays x10", {10}, 21780 + 1800, "profile_On", 2});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int d : c.draws) script.PushInt(d);
    // Stepping the state directly skips the wait in spin_delay, so a double-up's 60 seconds cost
    // no frames.
    s->Step();
    EXPECT_EQ(script.remaining(), 0u);
    EXPECT_EQ(s->chip, c.chip);
    EXPECT_EQ(card->coin_txt->text, Balance(c.chip));
    if (c.state) {
      EXPECT_EQ(State(card), c.state);
    }
    EXPECT_FLOAT_EQ(s->spin_delay, c.delay);
    EXPECT_FALSE(s->allin);
  }
  EXPECT_EQ(card->name_txt->text, "Cyan");
  EXPECT_EQ(log.errors(), 0);
}

TEST_F(TablePlayerTest, BrokePlayerLeavesAndANewOneSitsDownLater) {
  UISocialUserInfo* card = SeatedCard();
  SocialUserInfoState* s = card->infoState.get();
  s->chip = 180;                       // one stake left
  // The third draw decides whether the player walks away, and is made even on the spin that takes
  // the last chip. The wait for the empty seat comes after it.
  script.PushInts({10, 50, 100, 30});  // a loss, then 30 s of empty seat
  s->Step();
  EXPECT_EQ(s->chip, 0u);
  EXPECT_TRUE(s->allin);
  EXPECT_FLOAT_EQ(s->spin_delay, 30);
  // The name returns at the end of the list, not at its old place, which matters for later name
  // indexes.
  EXPECT_EQ(social->dummy_name_list, (std::vector<std::string>{"Ana", "Bo", "Cyan"}));
  EXPECT_EQ(card->name_txt->text, "");
  EXPECT_EQ(card->coin_txt->text, "");
  EXPECT_EQ(card->level_txt->text, "");
  EXPECT_FALSE(FrameShown(card));
  EXPECT_EQ(State(card), "profile_On");

  // On the card's own clock: 30 s (1920 frames of 1/64 s) pass before anyone sits down.
  step(1920);
  EXPECT_TRUE(s->allin);
  // Five numbers instead of six: a seat that is filled again skips the 1-in-10 empty seat draw.
  // The 1920 frames before this had no script, so an early draw would have failed.
  script.PushInts({0, 40, 0, 0, 59});  // stake 10 x 9, 40 stakes, "Ana", first picture, level 59
  step();
  EXPECT_FALSE(s->allin);
  EXPECT_EQ(card->name_txt->text, "Ana");
  EXPECT_EQ(card->level_txt->text, "59");
  EXPECT_EQ(s->chip, 3600u);
  EXPECT_EQ(card->coin_txt->text, Balance(3600));
  EXPECT_TRUE(FrameShown(card));
  EXPECT_EQ(social->dummy_name_list, (std::vector<std::string>{"Bo", "Cyan"}));

  // Then a spin every 2 s.
  step(128);
  // 128 frames of 1/64 s make the 2 s delay, and the spin falls on the frame after them.
  EXPECT_EQ(s->chip, 3600u);
  script.PushInts({10, 50, 0, 20});  // a loss, then the player walks away (1 in 500)
  step();
  EXPECT_EQ(s->chip, 3510u);
  // The player leaves with 3510 chips, so allin marks an empty seat and not just a lost balance.
  EXPECT_TRUE(s->allin);
  EXPECT_FLOAT_EQ(s->spin_delay, 20);
  EXPECT_EQ(social->dummy_name_list, (std::vector<std::string>{"Bo", "Cyan", "Ana"}));
  EXPECT_EQ(log.errors(), 0);
}

// Two names for four cards, so that the pool runs dry while cards are still waiting to sit down.
class TablePlayerPoolTest : public TablePlayerTest {
 protected:
  TablePlayerPoolTest() : TablePlayerTest(R"([{"name":"Ana"},{"name":"Bo"}])") {}
};

TEST_F(TablePlayerPoolTest, TakenNamesAreNotSharedUntilThePlayerLeaves) {
  UISocialUserInfo* a = NewCard();
  UISocialUserInfo* b = NewCard();
  UISocialUserInfo* c = NewCard();
  UISocialUserInfo* d = NewCard();
  // The four cards share one script and take their parts in the order they were created. Both a
  // and b draw name index 0, but "Ana" is gone by b's turn, so b gets "Bo".
  script.PushInts({0, 40, 5, 0, 0, 10});  // a: "Ana"
  script.PushInts({0, 40, 5, 0, 1, 11});  // b: "Bo"
  script.PushInts({0, 40, 5, 45});        // c: the pool is empty: an empty seat for 45 s
  script.PushInts({0, 40, 0, 60});        // d: the 1-in-10 empty seat for 60 s
  step();
  EXPECT_EQ(script.remaining(), 0u);
  EXPECT_EQ(a->name_txt->text, "Ana");
  EXPECT_EQ(b->name_txt->text, "Bo");
  EXPECT_TRUE(social->dummy_name_list.empty());
  EXPECT_TRUE(c->infoState->allin);
  EXPECT_FLOAT_EQ(c->infoState->spin_delay, 45);
  EXPECT_EQ(c->name_txt->text, "");
  // Just one warning, from c: d's empty seat is decided before a name is looked for, so it never
  // reaches the pool.
  EXPECT_EQ(log.count(plat::LogLevel::Warning, "the name pool is empty"), 1);
  EXPECT_TRUE(d->infoState->allin);
  EXPECT_FLOAT_EQ(d->infoState->spin_delay, 60);

  // c's turn comes while the pool is still empty: it waits again.
  script.PushInts({1, 50, 33});
  c->infoState->Step();
  EXPECT_TRUE(c->infoState->allin);
  EXPECT_FLOAT_EQ(c->infoState->spin_delay, 33);

  // a goes broke; its name is free again and c takes it.
  a->infoState->chip = a->infoState->total_bet;
  // A plain loss on the last stake, with 25 as the wait of the seat that a leaves.
  script.PushInts({10, 50, 100, 25});
  a->infoState->Step();
  EXPECT_EQ(social->dummy_name_list, (std::vector<std::string>{"Ana"}));
  // Bet index 2 gives 50 x 9 = 450, then come 100 stakes, name 0, picture 2 and level 20.
  script.PushInts({2, 100, 0, 2, 20});
  c->infoState->Step();
  EXPECT_FALSE(c->infoState->allin);
  EXPECT_EQ(c->name_txt->text, "Ana");
  EXPECT_EQ(c->infoState->total_bet, 450u);
  EXPECT_EQ(c->face_img->sprite, faces[2]);
  EXPECT_TRUE(social->dummy_name_list.empty());
  EXPECT_EQ(log.errors(), 0);
}

TEST_F(TablePlayerTest, MachineWithoutBetsKeepsTheSeatEmpty) {
  // Cleared before the first frame, since that is when the card reads the bets. With no bets, the
  // draws for the bet and the number of stakes are left out of the script as well.
  data->slotInfo->betList.clear();
  UISocialUserInfo* card = NewCard();
  script.PushInts({5, 70});  // the 1-in-10 draw (not empty), then the empty seat's wait
  step();
  EXPECT_TRUE(card->infoState->allin);
  EXPECT_EQ(card->infoState->chip, 0u);
  EXPECT_FLOAT_EQ(card->infoState->spin_delay, 70);
  // No name was taken for the seat that stays empty.
  EXPECT_EQ(social->dummy_name_list.size(), 3u);
  EXPECT_EQ(log.count(plat::LogLevel::Error, "no bet list"), 1);
}

TEST_F(TablePlayerTest, ShowEventPlaysTheEventsState) {
  UISocialUserInfo* card = SeatedCard();
  struct Case {
    int value;
    const char* state;
  };
  const Case cases[] = {{3, "profile_bigwin"},     {4, "profile_megawin"}, {5, "profile_superwin"},
                        {6, "profile_Freegame"},   {7, "profile_megawin"}, {8, "profile_doubleUP"},
                        {9, "profile_Jackpotwin"}, {1, "profile_appear"},  {2, "profile_On"},
                        {42, "profile_On"} /* unknown: nothing changes */};
  // The rows run on one card, so the unknown value 42 is checked against the profile_On left by
  // the row before it.
  for (const Case& c : cases) {
    card->ShowEvent(static_cast<EventType>(c.value));
    EXPECT_EQ(State(card), c.state) << c.value;
    EXPECT_EQ(card->name_txt->text, "Cyan") << c.value;
  }
  // None is the event that empties the seat: it clears the name and hides the picture frame, while
  // the states above keep both name and player.
  card->ShowEvent(EventType::None);
  EXPECT_EQ(State(card), "profile_On");
  EXPECT_EQ(card->name_txt->text, "");
  EXPECT_FALSE(FrameShown(card));
}

TEST_F(TablePlayerTest, BadgeShowsLevelAndExperience) {
  MyInfo* me = data->myInfo.get();
  struct Case {
    int32_t level;
    uint64_t exp;
    uint64_t maxExp;
    const char* text;
    float fill;
  };
  // The level is padded to two digits and the fill is Exp / MaxExp, as in 50 / 200 = 0.25. A
  // MaxExp of 0 stands for the top level and gives a full bar whatever Exp holds.
  const Case cases[] = {{7, 50, 200, "07", 0.25f},
                        {12, 0, 100, "12", 0.0f},
                        {1, 99, 100, "01", 0.99f},
                        {5, 1234, 0, "05", 1.0f} /* top level: full, no division by zero */,
                        {105, 0, 0, "105", 1.0f}};
  const plat::Template* t = plat::Resources::Load<plat::Template>(kUserInfoBadgeTemplate);
  ASSERT_NE(t, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    me->Level = c.level;
    // Set below the level in each row but the one for level 1, so the first frame sees a level-up:
    // it must bring OldLevel up to date without touching the bonus list.
    me->OldLevel = 1;
    me->Exp = c.exp;
    me->MaxExp = c.maxExp;
    me->LevelUpBonusList = {100, 200};
    UIUserInfo* badge = plat::Instantiate(*t)->GetComponent<UIUserInfo>();
    step();  // the badge's first frame
    EXPECT_EQ(badge->textLevel->text, c.text);
    EXPECT_FLOAT_EQ(badge->guageImage->fillAmount(), c.fill);
    EXPECT_EQ(me->LevelUpBonusList, (std::vector<uint64_t>{100, 200}));  // unpaid: kept for payment
    EXPECT_EQ(me->OldLevel, c.level);
    // Refreshed on demand after the record changes.
    me->Exp = 0;
    me->MaxExp = 10;
    // The rows with a full bar drop to 0 here, which shows that the call reads the record again.
    badge->UpdateUserInfo();
    EXPECT_FLOAT_EQ(badge->guageImage->fillAmount(), 0.0f);
    plat::Destroy(&badge->gameObject());
  }
  UIUserInfo* badge = plat::Instantiate(*t)->GetComponent<UIUserInfo>();
  // A guest (no picture yet) keeps the badge's own face rather than an empty, white square.
  me->MyFace = nullptr;
  // Kept before the call, so that the check can tell the badge's own face from a replaced one.
  const plat::Sprite* own = badge->picImage->sprite;
  badge->PicImageSet();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(badge->picImage->sprite, own);
  me->MyFace = faces[1];
  badge->PicImageSet();
  EXPECT_EQ(badge->picImage->sprite, faces[1]);
}

}  // namespace
