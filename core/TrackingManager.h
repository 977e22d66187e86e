#pragma once
// The analytics hook: it records and sends nothing, so no data leaves the device.
#include <map>
#include <string>
#include <string_view>

#include "core/MonoSingleton.h"
#include "plat/json.h"

class TrackingManager : public MonoSingleton<TrackingManager> {
 public:
  void Init() override {}
  void SendTracking(std::string_view name, const std::map<std::string, plat::Json>& data) {
    (void)name;
    (void)data;
  }
};
