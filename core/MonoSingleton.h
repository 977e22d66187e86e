#pragma once
// Generic base of every manager: one registered instance per manager type, found or created on
// first use, initialised exactly once, disposed when torn down.
//
// - Instance(): the registered instance; otherwise the first active T in the loaded scenes;
//   otherwise a new object named after T, with a warning. Init runs once for whichever instance
//   gets registered first, by waking or by Instance().
// - A T that wakes while another is registered stays alive but unregistered; its Init never runs.
// - When any T is destroyed, and at quit, the registered instance is disposed, its object is
//   destroyed and the registration cleared. At quit Dispose therefore runs once.
#include <string>

#include <fmt/format.h>

#include "plat/engine.h"
#include "plat/log.h"
#include "plat/object.h"

template <class T>
class MonoSingleton : public plat::Component {
 public:
  static T* Instance() {
    RegisterReset();
    if (T* registered = instance_.get()) {
      registered->InitOnce();  // one registered before waking may not be initialised yet
      return registered;
    }

    instance_ = plat::FindObjectOfType<T>();
    if (!instance_.get()) {
      plat::Log::Warning(
          fmt::format("MonoSingleton::No instance of {}, a temporary one is created.", plat::TypeName<T>()));
      plat::GameObject* go = plat::GameObject::Create(plat::TypeName<T>());
      T* created = go ? go->template AddComponent<T>() : nullptr;
      // Waking may already have registered it (and run Init).
      if (!instance_.get()) instance_ = created;
      if (!instance_.get()) {
        plat::Log::Error(fmt::format("MonoSingleton::Problem during the creation of {}", plat::TypeName<T>()));
        return nullptr;
      }
    }
    T* registered = instance_.get();
    registered->InitOnce();
    return registered;
  }

  // True while an instance is registered and not destroyed; never creates one.
  static bool HasInstance() { return instance_.get() != nullptr; }
  // The registered instance, or nullptr; never creates one.
  static T* Existing() { return HasInstance() ? Instance() : nullptr; }

  virtual void Init() {}
  virtual void Dispose() {}

  // Registers `self` before it wakes, for a manager that sits under a screen built hidden: it is
  // found from the start instead of a temporary one being made. Init still runs once, when it is
  // first asked for or wakes. Nothing happens when another instance is registered.
  static void RegisterBeforeWaking(T* self) {
    RegisterReset();
    if (!instance_.get()) instance_ = self;
  }

 protected:
  void Awake() override {
    RegisterReset();
    if (instance_.get() && instance_.get() != this) return;  // a duplicate: stays unregistered
    T* self = dynamic_cast<T*>(this);
    if (!self) return;
    instance_ = self;
    self->InitOnce();
  }

  void OnDestroy() override { TearDown(true); }
  void OnApplicationQuit() override { TearDown(false); }

 private:
  void InitOnce() {
    if (initialized_) return;
    initialized_ = true;
    Init();
  }

  static void TearDown(bool onDestroy) {
    T* registered = instance_.get();
    if (!registered) return;
    if (onDestroy) {
      plat::Log::Info(
          fmt::format("MonoSingleton::Tear down {} on '{}'", plat::TypeName<T>(), registered->gameObject().name));
    }
    // Still registered while it disposes, so Dispose may reach the manager through Instance().
    registered->Dispose();
    plat::Destroy(&registered->gameObject());
    instance_.reset();
  }

  static void RegisterReset() {
    static const bool registered = plat::RegisterStaticReset([] { instance_.reset(); });
    (void)registered;
  }

  static inline plat::Ref<T> instance_;
  bool initialized_ = false;
};
