#pragma once
// Member-by-member writing and reading of the stored records. A record lists its members once, in
// write order, as a function `fields(record, visit)` that calls `visit(name, member)` for each;
// WriteAll and ReadAll walk that list. Reading: a missing member keeps the value already in the
// record (its first-run value) and is logged; a member of another type fails the record.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <fmt/format.h>

#include "plat/binrecord.h"
#include "plat/log.h"

namespace record_fields {

template <class V>
bool Read(const plat::RecordReader& r, std::string_view record, std::string_view name, V& out, std::string* why) {
  if (!r.has(name)) {
    plat::Log::Warning(fmt::format("{}.ReadFrom():: member \"{}\" missing, its first-run value is used", record, name));
    return true;
  }
  if (auto v = r.template get<V>(name)) {
    out = std::move(*v);
    return true;
  }
  if (why) *why = fmt::format("member \"{}\" has the wrong type", name);
  return false;
}

// A member that is read (an older record may hold it) but always written as null: its value is
// kept elsewhere.
template <class V>
struct WrittenAsNull {
  V& value;
};
template <class V>
WrittenAsNull<V> AsNull(V& value) {
  return {value};
}

template <class M>
struct IsWrittenAsNull : std::false_type {};
template <class V>
struct IsWrittenAsNull<WrittenAsNull<V>> : std::true_type {};

template <class T, class Fields>
void WriteAll(const T& record, plat::RecordWriter& w, Fields fields) {
  fields(record, [&w](std::string_view name, const auto& member) {
    if constexpr (IsWrittenAsNull<std::remove_cvref_t<decltype(member)>>::value) {
      w.add(name, plat::NullString{});
    } else {
      w.add(name, member);
    }
  });
}

// Stops at the first member that fails, as the record then fails.
template <class T, class Fields>
bool ReadAll(const plat::RecordReader& r, T& record, std::string* why, Fields fields) {
  bool ok = true;
  fields(record, [&](std::string_view name, auto&& member) {
    if (!ok) return;
    if constexpr (IsWrittenAsNull<std::remove_cvref_t<decltype(member)>>::value) {
      ok = Read(r, T::kRecordType, name, member.value, why);
    } else {
      ok = Read(r, T::kRecordType, name, member, why);
    }
  });
  return ok;
}

}  // namespace record_fields
