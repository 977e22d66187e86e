/*
 * Applies script requests to the player's level and chips: each setter fetches the current record,
 * changes and saves it, then refreshes the lobby if that is visible. An empty string means
 * success, other text is the error; a missing record or a refused level returns before any
 * refresh.
 */
#include "lobby/PlayerScriptLines.h"

#include <memory>
#include <string>

#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "lobby/UILobby.h"
#include "plat/engine.h"
#include "plat/script.h"

namespace {

class LobbyPlayerRecord : public plat::script::PlayerRecordHandler {
 public:
  std::string SetLevel(int level) override {
    MyInfo* me = DataManager::Player();
    if (!me) return kNoRecord;
    std::string error;
    if (!me->SetLevelAndSave(level, &error)) return error;
    Show();
    return {};
  }

  std::string SetChips(uint64_t chips) override {
    MyInfo* me = DataManager::Player();
    if (!me) return kNoRecord;
    me->SetChipsAndSave(chips);
    Show();
    return {};
  }

 private:
  static constexpr const char* kNoRecord = "the game has read no player record yet (wait for the lobby)";

  // The lobby on screen shows the new record at once; a hidden one refreshes when it is shown.
  static void Show() {
    UILobby* lobby = UILobby::Instance();
    if (lobby && lobby->gameObject().activeInHierarchy()) lobby->ShowPlayerRecord();
  }
};

}  // namespace

void RegisterPlayerScriptLines() {
  // The engine receives ownership of the handler; without a current engine the call registers
  // nothing.
  if (plat::Engine* engine = plat::Engine::currentOrNull())
    plat::script::SetPlayerRecordHandler(*engine, std::make_unique<LobbyPlayerRecord>());
}
