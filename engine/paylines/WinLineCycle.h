#pragma once
// The cycle that shows a spin's win lines one at a time once they have all been shown together.
// In WinLine the winning cells turn Off and the line under the cursor shows alone
// (ShowOneWinLineAndSymbol), the cursor moves on and the machine waits in WinLineEnd; after the
// wait comes the next line, or after the last one the machine's own ending (back to the all-lines
// show, a ready step...). States is the machine's enumeration, which names WinLine and WinLineEnd.
#include <type_traits>

#include "engine/machine/ReelMachine.h"

namespace winlines {

// What one step of the cycle did.
enum class Step {
  Other,    // the machine is in neither state of the cycle
  Showing,  // a line shows, waits, or gives way to the next one
  Empty,    // the spin has no win line: onEmpty ran
  End,      // the last line has shown its time: onEnd ran
};

struct Timing {
  float seconds = 1;         // how long each line shows alone
  bool resetsTimer = false;  // the line step restarts the machine's timer for the wait
};

// One frame of the cycle. `cursor` is the line shown next, `lines` the number of win lines.
// onEmpty runs in WinLine when there is no line; pass nullptr for a machine that enters the
// cycle only with lines (it then shows the cursor's line whatever the count).
template <class States, class OnEmpty, class OnEnd>
Step StepWinLines(ReelMachine& machine, int& cursor, int lines, Timing timing, OnEmpty&& onEmpty, OnEnd&& onEnd) {
  if (!machine.HasState()) return Step::Other;
  switch (machine.GetState<States>()) {
    case States::WinLine:
      machine.ChangeWinSymbol(Symbol::States::Off);
      if constexpr (!std::is_null_pointer_v<std::decay_t<OnEmpty>>) {
        if (lines <= 0) {
          onEmpty();
          return Step::Empty;
        }
      }
      machine.ShowOneWinLineAndSymbol(cursor);
      ++cursor;
      if (timing.resetsTimer) machine.ResetTimer();
      machine.ChangeState(States::WinLineEnd);
      return Step::Showing;
    case States::WinLineEnd:
      if (!machine.WaitForSeconds(timing.seconds)) return Step::Showing;
      if (cursor < lines) {
        machine.ChangeState(States::WinLine);
        return Step::Showing;
      }
      onEnd();
      return Step::End;
    default:
      return Step::Other;
  }
}

}  // namespace winlines
