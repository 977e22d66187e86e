#pragma once
// Member-by-member reading of the stored records. A missing member keeps the value the caller
// put in `out` (the first-run value) and is logged; a member of another type fails the record.
#include <optional>
#include <string>
#include <string_view>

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

}  // namespace record_fields
