#pragma once
// The data hub: the player record, the shared slot record, the spin result records, the lobby's
// machine catalogue, and a small key/value store kept in "localtemp.sav".
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/MonoSingleton.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "core/SpinInfo.h"
#include "core/SlotList.h"
#include "core/SpinLedger.h"
#include "plat/json.h"

class DataManager : public MonoSingleton<DataManager> {
 public:
  // The default bet table (SetTestBetInfo), which a machine without a table of its own plays.
  static inline const std::vector<uint64_t> kTestBets{400, 1'000, 2'000, 4'000, 10'000, 20'000, 40'000};
  static constexpr std::string_view kTempFile = "localtemp.sav";

  std::string Version = "0.0.0";
  bool VER_KR = false;
  std::string CountryCode = "ETC";
  std::string UUID;
  std::string PushID;
  std::string Linktype;
  std::string newUUID;

  const std::string& GetCountryCode() const { return CountryCode; }
  // True when `code` is the country code, ignoring case.
  bool EqualsCountryCode(std::string_view code) const;
  void SetAssetVersion(int version) { assetVersion_ = version; }
  int AssetVersion() const { return assetVersion_; }

  std::unique_ptr<MyInfo> myInfo;
  // The player record of the running data manager, or nullptr when there is none.
  static MyInfo* Player() {
    DataManager* data = Existing();
    return data ? data->myInfo.get() : nullptr;
  }
  std::unique_ptr<SlotInfo> slotInfo;
  std::vector<std::unique_ptr<SpinInfo>> spinInfoList;
  std::unique_ptr<SlotList> slotList;
  // What each spin of this run took and credited (see core/SpinLedger.h).
  SpinLedger spinLedger;
  // The jackpot lists (as the slot record holds them) of each machine that keeps one jackpot for
  // the whole run, by machine number: set the first time the run needs them, carried on from
  // visit to visit (the slot record holds them only while the machine is open).
  struct KeptJackpot {
    std::vector<double> baseJackpotList;
    std::vector<double> jackpotList;
  };
  std::map<int, KeptJackpot> keptJackpots;

  // Builds, in order: the player record, the statistics, the level table, the slot record, the
  // spin result list, the catalogue and the default bet table. A missing or malformed table
  // stops start-up with one error naming it (see StartupError) and asks the application to quit.
  void Init() override;
  // Saves the spin statistics.
  void Dispose() override;

  // False when start-up stopped on a missing or malformed table.
  bool IsReady() const { return ready_; }
  const std::string& StartupError() const { return startupError_; }

  SpinInfo* GetFirstSpinInfo() { return GetSpinInfo(0); }
  // The record at `index`; asking for the position just past the end appends a new one.
  SpinInfo* GetSpinInfo(int index);
  void AddSpinInfo(std::unique_ptr<SpinInfo> spinInfo) { spinInfoList.push_back(std::move(spinInfo)); }
  bool IsEmptySpinInfoList() const { return spinInfoList.empty(); }

  // The temporary store. Every change rewrites the whole file atomically; a failed write is
  // logged and the value is kept in memory for this run.
  std::optional<plat::Json> GetKeyData(std::string_view key);
  // The value's text form read as a signed 64-bit integer; absent (logged) when it is not one.
  std::optional<int64_t> GetKeyDataInt64(std::string_view key);
  void SetKeyData(std::string_view key, plat::Json value);
  void RemoveKeyData(std::string_view key);
  // The store itself, loaded first.
  const std::map<std::string, plat::Json, std::less<>>& GetDataDic();
  // Rewrites the file from memory. False when it could not be written.
  bool SaveData();

  // The default bet table the machines replace with their own.
  void SetTestBetInfo();

 protected:
  // The statistics are saved also when the application goes to the background: a phone app is
  // usually killed without an orderly quit.
  void OnApplicationPause(bool paused) override;

 private:
  void StopStartup(std::string error);
  void LoadTempStore();

  std::optional<std::map<std::string, plat::Json, std::less<>>> tempDic;
  std::string tempWriteBlocked_;  // why the file is not written this run, or empty
  bool tempBlockReported_ = false;
  int assetVersion_ = 0;
  bool ready_ = false;
  std::string startupError_;
};
