#pragma once
// The run-length reel-strip tables of the machines that stop on strips: one reader, so that every
// such machine refuses the same damaged or forged table the same way.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reels/IntGrid.h"

namespace run_strips {

// Reads a strip table of runs: a JSON array with exactly one object per reel, left to right, each
// with two equally long, non-empty integer arrays "SI" (the symbol) and "COUNT" (its run length).
// Row r of the result ([reel, position], `length` cells) is reel r's runs laid end to end from
// position 0; a run of COUNT 0 or less is skipped and the cells the runs leave hold symbol 0.
// Refused (nullopt, `fault` naming the resource, the reel and the field): text that is not such
// an array, a reel missing or added, a value that is not an int, "SI" and "COUNT" of different
// lengths or empty, a symbol (of any run) not in `symbols`, runs past `length` cells, or a reel on
// which no run lays a cell.
std::optional<IntGrid> Read(std::string_view text, std::string_view resource, int reels, int length,
                            const std::vector<int>& symbols, std::string& fault);

// The same from the text resource of that name; a missing resource is refused too.
std::optional<IntGrid> Load(const std::string& resource, int reels, int length, const std::vector<int>& symbols,
                            std::string& fault);

}  // namespace run_strips
