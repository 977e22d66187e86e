/*
 * Builds the player record of a first start and converts the record to and from its stored form.
 * One field list drives both directions, so a member named there is both written and read back, in
 * the same order and under the same name. Reading fills a first-run record with what is stored.
 */
#include "core/LocalData.h"

#include "core/RecordFields.h"

LocalData LocalData::FirstRun(plat::DateTimeUtc now) {
  LocalData d;
  d.Id = 0;
  d.CertKey = "";
  d.IsMusic = true;
  d.IsSFX = true;
  d.LocalChip = 1'000'000;
  d.local_level = 1;
  d.local_exp = 0;
  d.is_welcome = true;
  d.is_welcome_bonus = true;
  d.welcome_spin_count = 0;
  d.facebook_id = std::nullopt;
  d.facebook_token = std::nullopt;
  d.NickName = "Guest";
  d.last_bonus_time = now.AddDays(-1);
  d.continue_bonus_count = -1;
  return d;
}

namespace {

// The stored members, in write order.
template <class Record, class Field>
void Fields(Record& d, Field&& field) {
  field("Id", d.Id);
  field("CertKey", d.CertKey);
  field("IsMusic", d.IsMusic);
  field("IsSFX", d.IsSFX);
  field("LocalChip", d.LocalChip);
  field("local_level", d.local_level);
  field("local_exp", d.local_exp);
  field("is_welcome", d.is_welcome);
  field("is_welcome_bonus", d.is_welcome_bonus);
  field("welcome_spin_count", d.welcome_spin_count);
  field("facebook_id", d.facebook_id);
  // The access token lives in the secure store only; an older record may still hold one.
  field("facebook_token", record_fields::AsNull(d.facebook_token));
  field("NickName", d.NickName);
  field("last_bonus_time", d.last_bonus_time);
  field("continue_bonus_count", d.continue_bonus_count);
  field("levelup_bonus_list", d.levelup_bonus_list);
  field("spin_journal", d.spin_journal);
  field("spin_serial", d.spin_serial);
  field("spin_open", d.spin_open);
  field("spin_machine", d.spin_machine);
  field("spin_stake", d.spin_stake);
}

}  // namespace

void LocalData::WriteTo(plat::RecordWriter& w) const {
  record_fields::WriteAll(*this, w, [](auto& d, auto&& field) { Fields(d, field); });
}

std::optional<LocalData> LocalData::ReadFrom(const plat::RecordReader& r, std::string* whyNot) {
  // The starting values matter for members the stored record lacks: an older record without
  // "spin_machine" keeps -1 here rather than a machine index.
  LocalData d = FirstRun(plat::Clock::Now());
  if (!record_fields::ReadAll(r, d, whyNot, [](auto& rec, auto&& field) { Fields(rec, field); })) return std::nullopt;
  // Set after reading because FirstRun leaves it true. The serial alone cannot tell the cases
  // apart: a record without the member and one storing 0 both read as 0.
  d.spinsNumbered = r.has("spin_serial");
  return d;
}
