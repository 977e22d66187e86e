#pragma once
// The play-script lines `player level N` and `player chips N` (developer setting only): they set
// the player record, save it, and show it in the lobby when the lobby is on screen.

// Registers the handler with the running engine (see plat::script::SetPlayerRecordHandler).
void RegisterPlayerScriptLines();
