#pragma once
// The lobby scene with the card double-up panel registered, a player with 10,000 chips and a
// scripted random source (seeded once its queue is empty).
#include <gtest/gtest.h>

#include <string>

#include "core/tests/gui_fixture.h"
#include "engine/doubleup/DoubleUp.h"
#include "engine/doubleup/DoubleUpPanel.h"
#include "plat/random.h"
#include "plat/time.h"

namespace double_up_test {

inline void RegisterWithDoubleUp(plat::Registries& r) {
  gui_test::RegisterForTests(r);
  RegisterDoubleUp(r);
}

class DoubleUpFixture : public core_test::CoreFixture {
 protected:
  DoubleUpFixture() {
    writeResource("Json/Cheat_Info.json", R"([{"SI":900,"F":0,"B":1,"J":1}])");
    plat::EngineConfig cfg = config();
    auto source = std::make_unique<plat::ScriptedSource>(plat::ScriptedSource::Fallback::Seeded, 11);
    random = source.get();
    cfg.random = std::move(source);
    cfg.registerGame = &RegisterWithDoubleUp;
    restart(std::move(cfg));
    engine().LoadScene(kLobbyScene);
    step();
    gui = GUIManager::Instance();
    me().Chip = 10'000;
    log.clear();  // start-up lines of other managers are not this game's
  }

  MyInfo& me() { return *DataManager::Instance()->myInfo; }
  uint64_t savedChips() { return me().GetLocalData().LocalChip; }

  // Opens the panel as the big-win overlay does and starts a game on it.
  DoubleUp* Start(uint64_t stake, plat::Action followUp) {
    gui->ShowDoubleUp();
    auto* game = dynamic_cast<DoubleUp*>(gui->DoubleUpGame());
    if (game) game->StartDoubleUp(stake, std::move(followUp));
    return game;
  }

  // Waits for the next choice, makes it (or none) and waits for the card to turn.
  enum class Guess { Right, Wrong, None };
  void PlayRound(DoubleUp* game, Guess guess) {
    ASSERT_TRUE(engine().RunUntil([&] { return game->is_check; }, 10.0f)) << "no round started";
    const bool black = DoubleUp::IsBlack(game->arr_card_symbol[static_cast<size_t>(game->questCount)]);
    if (guess == Guess::Right) (black ? game->OnClickBlack() : game->OnClickRed());
    if (guess == Guess::Wrong) (black ? game->OnClickRed() : game->OnClickBlack());
    const float chosen = plat::Time::time();
    ASSERT_TRUE(engine().RunUntil([&] { return !game->is_check; }, 20.0f));
    EXPECT_NEAR(plat::Time::time() - chosen, DoubleUp::kChoiceSeconds, 0.05f);
  }

  static std::string Text(const plat::Ref<plat::Text>& t) { return t ? t->text : std::string("<none>"); }

  GUIManager* gui = nullptr;
  plat::ScriptedSource* random = nullptr;
};

}  // namespace double_up_test
