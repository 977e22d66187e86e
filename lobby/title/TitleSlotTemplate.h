#pragma once
// The title reel machine's template, "Prefab/Title_Slot": five reels of three rows over three
// title symbols, a reel-line effect per reel, the game logo and the extras shown after the stop.
namespace plat {
class Builder;
class GameObject;
struct Registries;
}  // namespace plat

inline constexpr const char* kTitleSlotPath = "Prefab/Title_Slot";

void RegisterTitleSlot(plat::Registries& registries);

// The machine with `reelCols` reels of three rows (the registered template has five).
plat::GameObject* BuildTitleSlot(plat::Builder& b, int reelCols);
