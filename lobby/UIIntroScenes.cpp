/*
 * Loads the lobby behind the intro animation; a load that finishes early waits, inactive, until
 * AsyncEnd lets it activate.
 */
#include "lobby/UIIntroScenes.h"

#include "lobby/GuiBoot.h"
#include "plat/log.h"
#include "plat/scene.h"

void UIIntroScenes::Start() {
  async = plat::SceneManager::LoadSceneAsync(kLobbyScene);
  async->allowSceneActivation = false;
}

void UIIntroScenes::AsyncEnd() {
  if (!async) {
    plat::Log::Error("UIIntroScenes.AsyncEnd():: the lobby scene was never asked for");
    return;
  }
  async->allowSceneActivation = true;
}
