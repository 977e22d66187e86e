#pragma once
// The player record stored under "com.QZ.Marivell".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "plat/binrecord.h"
#include "plat/clock.h"

class LocalData {
 public:
  static constexpr std::string_view kRecordType = "LocalData";

  // Every member at its type's default (no name, the earliest date).
  LocalData() = default;
  // The record of a first start at `now`.
  static LocalData FirstRun(plat::DateTimeUtc now);

  uint32_t Id = 0;
  std::optional<std::string> CertKey;
  uint64_t LocalChip = 0;
  int32_t local_level = 0;
  uint64_t local_exp = 0;
  bool IsMusic = false;
  bool IsSFX = false;
  bool is_welcome = false;
  bool is_welcome_bonus = false;
  int32_t welcome_spin_count = 0;
  std::optional<std::string> NickName;
  std::optional<std::string> facebook_id;
  // Only a record written by an older version holds a token here; it is moved to the secure
  // store on load and always written as nothing.
  std::optional<std::string> facebook_token;
  plat::DateTimeUtc last_bonus_time;
  int32_t continue_bonus_count = 0;
  // Level-up bonuses earned but not yet collected, as decimal chip amounts joined by ","; empty
  // in an older record. Stored with the level that earned them, so that a quit before the
  // collect cannot lose them.
  std::string levelup_bonus_list;
  // The spin in flight (core/SpinJournal.h, as text), or empty when none is; empty in an older
  // record.
  std::string spin_journal;
  // The spin the record last staked (numbered from 1), and whether it is still to be settled,
  // with the machine and the stake of its press: what the record itself proves of the journal's
  // spin. A record written before spins were numbered has none of them (spinsNumbered false).
  uint64_t spin_serial = 0;
  bool spin_open = false;
  int32_t spin_machine = -1;
  uint64_t spin_stake = 0;
  // Not stored: false for a record read without "spin_serial".
  bool spinsNumbered = true;

  void WriteTo(plat::RecordWriter& w) const;
  // Missing members take their first-run value (logged); a member of the wrong type fails.
  static std::optional<LocalData> ReadFrom(const plat::RecordReader& r, std::string* whyNot);
};
