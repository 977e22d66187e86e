/*
 * Turns a spin journal into JSON text and back, so that a spin's state can be stored and read
 * again. Encode writes the members by hand; Decode parses the text, checks the members' types and
 * returns a journal only when all of them fit, otherwise a reason. The keys are spelled separately
 * in both, so a member added to one must be added to the other, and made optional in Decode if
 * older journals are to stay readable.
 */
#include "core/SpinJournal.h"

#include <fmt/format.h>

#include "plat/json.h"

std::string SpinJournal::Encode() const {
  // The text a JSON document of these members dumps (members in key order, no spaces), written
  // straight: the journal is saved at every answer and credit of a spin, and its stream states
  // are long.
  size_t size = 160 + stream.size() + state.size() + forced.size();
  // The size is only an estimate that spares regrowing the string; text that escaping makes longer
  // still fits, as `out` grows.
  for (const Answer& a : answers) size += 32 + a.stream.size();
  std::string out;
  out.reserve(size);
  const auto number = [&out](auto value) {
    const fmt::format_int text(value);
    out.append(text.data(), text.size());
  };
  out += "{\"answers\":[";
  for (size_t i = 0; i < answers.size(); ++i) {
    out += i == 0 ? "{\"stream\":" : ",{\"stream\":";
    plat::AppendJsonString(out, answers[i].stream);
    out += ",\"value\":";
    number(answers[i].value);
    out += '}';
  }
  out += "],\"bet_index\":";
  number(betIndex);
  out += ",\"credited\":";
  number(credited);
  out += ",\"forced\":";
  plat::AppendJsonString(out, forced);
  out += ",\"machine\":";
  number(machine);
  // Written once spins are numbered, so that an unnumbered journal saves again unchanged.
  if (serial != 0) {
    out += ",\"serial\":";
    number(serial);
  }
  // Key order puts "stake" before "stakes", "state" and "stream"; a new member belongs at its
  // sorted place.
  out += ",\"stake\":";
  number(stake);
  out += ",\"stakes\":";
  number(laterStakes);
  out += ",\"state\":";
  plat::AppendJsonString(out, state);
  out += ",\"stream\":";
  plat::AppendJsonString(out, stream);
  out += '}';
  return out;
}

std::optional<SpinJournal> SpinJournal::Decode(std::string_view text, std::string* why) {
  auto fail = [why](std::string what) -> std::optional<SpinJournal> {
    if (why) *why = std::move(what);
    return std::nullopt;
  };
  const std::optional<plat::Json> j = plat::TryParseJson(std::string(text), "spin journal");
  if (!j || !j->is_object()) return fail("not a JSON object");
  SpinJournal out;
  auto integer = [&](const char* key, auto& member) {
    const auto it = j->find(key);
    if (it == j->end() || !it->is_number_integer()) return false;
    using T = std::remove_reference_t<decltype(member)>;
    if constexpr (std::is_unsigned_v<T>) {
      // The parser marks only non-negative integers as unsigned, so -5 for an unsigned amount is
      // refused here instead of wrapping to a huge number.
      if (!it->is_number_unsigned()) return false;
    }
    member = it->template get<T>();
    return true;
  };
  auto string = [&](const plat::Json& from, const char* key, std::string& member) {
    const auto it = from.find(key);
    if (it == from.end() || !it->is_string()) return false;
    member = it->get<std::string>();
    return true;
  };
  // Both keys share one message, and the first letter picks the member: 'm' is machine, otherwise
  // betIndex. A third key here would need another way to choose.
  for (const char* key : {"machine", "bet_index"})
    if (!integer(key, key[0] == 'm' ? out.machine : out.betIndex))
      return fail(fmt::format("member \"{}\" is missing or not an integer", key));
  if (!integer("stake", out.stake)) return fail("member \"stake\" is missing or not a chip amount");
  if (!integer("credited", out.credited)) return fail("member \"credited\" is missing or not a chip amount");
  // A journal saved before spins were numbered has no serial.
  if (j->contains("serial") && !integer("serial", out.serial)) return fail("member \"serial\" is not a spin number");
  // A record written before later stakes were journaled has none.
  if (j->contains("stakes") && !integer("stakes", out.laterStakes))
    return fail("member \"stakes\" is not a chip amount");
  if (!string(*j, "stream", out.stream)) return fail("member \"stream\" is missing or not text");
  if (!string(*j, "state", out.state)) return fail("member \"state\" is missing or not text");
  if (!string(*j, "forced", out.forced)) return fail("member \"forced\" is missing or not text");
  const auto list = j->find("answers");
  if (list == j->end() || !list->is_array()) return fail("member \"answers\" is missing or not a list");
  for (size_t i = 0; i < list->size(); ++i) {
    const plat::Json& a = (*list)[i];
    Answer answer;
    // For an element that is not an object this iterator has no use; the test below stops at
    // is_object() first and never reads it.
    const auto value = a.is_object() ? a.find("value") : a.end();
    if (!a.is_object() || value == a.end() || !value->is_number_integer() || !string(a, "stream", answer.stream))
      return fail(fmt::format("answer {} is not a value with a stream state", i));
    answer.value = value->get<int>();
    out.answers.push_back(std::move(answer));
  }
  return out;
}
