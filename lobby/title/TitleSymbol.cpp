/*
 * Lets reel code call ChangeState on title cells without effect.
 */
#include "lobby/title/TitleSymbol.h"

void TitleSymbol::ChangeState(States newState) { (void)newState; }
