#pragma once
// Composite formatting in the style the game's texts are written in: "Lv.{0:00}", "{0:N0}".
//   {n}        the argument as plain text (floats: shortest text that reads back the same value;
//              bools: "True"/"False")
//   {n:0...0}  integer digits zero-padded to the count of '0's ("000" of -1 is "-001")
//   {n:.##} {n:.#} {n:.00} and mixes like "0.0#": '0' always shows a digit, '#' only a significant
//              one; no leading "0" unless the pattern has one (0.5 with ".##" is ".5", 0 is "")
//   {n:N0}     group separators ("1,234,567"); {n:Nk} with k decimals
//   {n:C0}     "$" and group separators ("$1,234", "-$1,234"); {n:Ck} with k decimals
//   {{ and }}  literal braces
// Rounding to the shown digits is half away from zero on the decimal digits of the value:
// doubles are first taken to 15 significant digits, floats to 7. Format text is ignored for
// strings and bools. A bad format (unknown specifier, missing argument, unbalanced brace) logs an
// error and returns the format text unchanged.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace plat::cs {

// One argument, by kind.
struct Arg {
  std::variant<int64_t, uint64_t, double, float, std::string_view, bool> v;

  Arg(bool b) : v(b) {}
  template <std::integral I>
  requires(!std::is_same_v<I, bool> && !std::is_same_v<I, char>) Arg(I i) {
    if constexpr (std::is_signed_v<I>)
      v = static_cast<int64_t>(i);
    else
      v = static_cast<uint64_t>(i);
  }
  Arg(double d) : v(d) {}
  Arg(float f) : v(f) {}
  Arg(const std::string& s) : v(std::string_view(s)) {}
  Arg(std::string_view s) : v(s) {}
  Arg(const char* s) : v(std::string_view(s ? s : "")) {}
  Arg(char c) = delete;  // a char is text, not a number: pass std::string(1, c)
};

std::string FormatArgs(std::string_view format, const std::vector<Arg>& args);

template <class... A>
std::string Format(std::string_view format, const A&... args) {
  return FormatArgs(format, std::vector<Arg>{Arg(args)...});
}

}  // namespace plat::cs
