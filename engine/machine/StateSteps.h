#pragma once
// A reel machine's per-frame states as a table. Each row names one state of the machine's own
// enumeration and the member function that runs once a frame while the machine is in it; a row
// without a step is a state that waits (for the reels, an overlay, the controller) and does
// nothing. The machine's Update is then one call to the runner:
//
//   static constexpr statesteps::Row<Machine, States> kSteps[] = {
//       {States::Ready, nullptr},
//       {States::Start, &Machine::StepStart},
//       ...};
//   void Update() override { statesteps::RunFrame(*this, kSteps, 2); }
//
// A step returns Frame::Done when the frame is over for this machine, or Frame::GoOn when the
// state it chose is to run in this same frame; the runner stops after `passes` steps whatever
// they answer. A table of void steps (Row<Machine, States, void>) runs one step a frame.
#include <cstddef>
#include <type_traits>

namespace statesteps {

// What a step tells the frame.
enum class Frame {
  Done,  // the frame is over
  GoOn,  // run the state now stored, in this frame
};

template <class Machine, class States, class Result = Frame>
struct Row {
  States state;
  Result (Machine::*step)();  // nullptr: the state waits
};

// The row naming `state`, or nullptr.
template <class Machine, class States, class Result, std::size_t N>
constexpr const Row<Machine, States, Result>* Find(const Row<Machine, States, Result> (&rows)[N], States state) {
  for (const auto& row : rows)
    if (row.state == state) return &row;
  return nullptr;
}

// One frame of `machine` over `rows`: the stored state's step, then, while a step answers GoOn,
// the step of the state it stored, `passes` steps at most. False when the machine holds no state
// or the table has no row for it (a caller with a fallback runs it then); a waiting state's row
// counts as found.
template <class Machine, class States, class Result, std::size_t N>
bool RunFrame(Machine& machine, const Row<Machine, States, Result> (&rows)[N], int passes = 1) {
  static_assert(std::is_void_v<Result> || std::is_same_v<Result, Frame>, "a step returns void or Frame");
  if (!machine.HasState()) return false;
  for (int pass = 0; pass < passes; ++pass) {
    const Row<Machine, States, Result>* row = Find(rows, machine.template GetState<States>());
    if (!row) return pass > 0;
    if (!row->step) return true;
    if constexpr (std::is_void_v<Result>) {
      (machine.*row->step)();
      return true;
    } else {
      if ((machine.*row->step)() == Frame::Done) return true;
    }
  }
  return true;
}

}  // namespace statesteps
