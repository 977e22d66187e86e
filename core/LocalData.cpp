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

void LocalData::WriteTo(plat::RecordWriter& w) const {
  w.add("Id", Id);
  w.add("CertKey", CertKey);
  w.add("IsMusic", IsMusic);
  w.add("IsSFX", IsSFX);
  w.add("LocalChip", LocalChip);
  w.add("local_level", local_level);
  w.add("local_exp", local_exp);
  w.add("is_welcome", is_welcome);
  w.add("is_welcome_bonus", is_welcome_bonus);
  w.add("welcome_spin_count", welcome_spin_count);
  w.add("facebook_id", facebook_id);
  // The access token lives in the secure store only.
  w.add("facebook_token", plat::NullString{});
  w.add("NickName", NickName);
  w.add("last_bonus_time", last_bonus_time);
  w.add("continue_bonus_count", continue_bonus_count);
}

std::optional<LocalData> LocalData::ReadFrom(const plat::RecordReader& r, std::string* whyNot) {
  LocalData d = FirstRun(plat::Clock::Now());
  constexpr std::string_view rec = kRecordType;
  using record_fields::Read;
  const bool ok = Read(r, rec, "Id", d.Id, whyNot) && Read(r, rec, "CertKey", d.CertKey, whyNot) &&
                  Read(r, rec, "IsMusic", d.IsMusic, whyNot) && Read(r, rec, "IsSFX", d.IsSFX, whyNot) &&
                  Read(r, rec, "LocalChip", d.LocalChip, whyNot) &&
                  Read(r, rec, "local_level", d.local_level, whyNot) &&
                  Read(r, rec, "local_exp", d.local_exp, whyNot) &&
                  Read(r, rec, "is_welcome", d.is_welcome, whyNot) &&
                  Read(r, rec, "is_welcome_bonus", d.is_welcome_bonus, whyNot) &&
                  Read(r, rec, "welcome_spin_count", d.welcome_spin_count, whyNot) &&
                  Read(r, rec, "facebook_id", d.facebook_id, whyNot) &&
                  Read(r, rec, "facebook_token", d.facebook_token, whyNot) &&
                  Read(r, rec, "NickName", d.NickName, whyNot) &&
                  Read(r, rec, "last_bonus_time", d.last_bonus_time, whyNot) &&
                  Read(r, rec, "continue_bonus_count", d.continue_bonus_count, whyNot);
  if (!ok) return std::nullopt;
  return d;
}
