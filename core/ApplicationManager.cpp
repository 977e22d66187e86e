#include "core/ApplicationManager.h"

#include "core/BackKeyScreens.h"
#include "core/DataManager.h"
#include "plat/application.h"
#include "plat/device.h"
#include "plat/eventsystem.h"
#include "plat/input.h"
#include "plat/log.h"

void ApplicationManager::Init() {
  plat::Log::Info("ApplicationManager.Init():: Initialize Application Manager...");
  if (!gameObject().transform().parent()) plat::DontDestroyOnLoad(&gameObject());
  plat::Application::targetFrameRate = 60;
  // Half a centimetre at the screen's density, truncated to whole pixels.
  if (plat::EventSystem* events = plat::EventSystem::current())
    events->pixelDragThreshold = static_cast<int>(plat::Screen::dpi() * 0.5f / 2.54f);
  plat::Screen::sleepTimeout = plat::SleepTimeout::NeverSleep;
}

void ApplicationManager::Start() { plat::Application::runInBackground = true; }

void ApplicationManager::Update() {
  // On the key-down edge only: acting every frame while held would let one press leave a
  // machine and then open "GameClose" in the lobby it returned to.
  if (!plat::Input::GetKeyDown(plat::KeyCode::Escape)) return;
  IBackKeyScreens* screens = plat::FindObjectOfType<IBackKeyScreens>();
  if (!screens || screens->BackKeyBlocked()) return;
  if (screens->BackKeyInLobby()) {
    screens->BackKeyOpenPopup(kGameClosePopup);
    return;
  }
  if (!screens->BackKeyInMachine()) return;
  const DataManager* data = DataManager::Instance();
  const SlotInfo* slot = data ? data->slotInfo.get() : nullptr;
  if (slot && slot->IsInteractable && slot->IsReadyPlay) screens->BackKeyCashOut();
}
