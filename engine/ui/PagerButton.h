#pragma once
// A machine's button on a swipe pager: pressing it must not drag the machine. The pager's
// OnBtnDown is bound to the button's pointer down (0) and up (1).
#include "engine/ui/SwipePager.h"
#include "plat/ui.h"

// Binds `pager`'s OnBtnDown to the pointer down and up of `button` (on its event trigger, added
// when the button has none). The pager must outlive the button's trigger (a machine and its own
// buttons).
void BindPagerButton(SwipePager& pager, plat::Button& button);
