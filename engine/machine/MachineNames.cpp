/*
 * Formats a machine's catalogue number, zero-padded to at least three digits, into its art key,
 * root name and template paths: 7 gives "S007".
 */
#include "engine/machine/MachineNames.h"

#include <fmt/format.h>

namespace machine_names {

std::string Art(int number) { return fmt::format("{:03}", number); }
std::string Root(int number) { return fmt::format("S{:03}", number); }
std::string TemplatePath(int number) { return fmt::format("Prefab/{:03}", number); }
std::string TemplatePath(int number, std::string_view part) { return fmt::format("Prefab/{:03}_{}", number, part); }

}  // namespace machine_names
