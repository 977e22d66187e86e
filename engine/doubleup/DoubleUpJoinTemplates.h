#pragma once
// The double-up offer popup and the quiz double-up's panel: their templates (placeholder art) and
// the offer's clips.
#include <string_view>

namespace plat {
struct Registries;
class AnimLibrary;
}  // namespace plat

// Opened by name through GUIManager::CreatePopup.
inline constexpr std::string_view kDoubleUpJoinPopup = "DoubleUp_Join";
inline constexpr std::string_view kDoubleUpJoinTemplate = "Prefab/DoubleUp_Join";
// The quiz panel, for mounting on the double-up layer.
inline constexpr std::string_view kQuizDoubleUpTemplate = "Prefab/ui/DoubleUpQuiz";
inline constexpr std::string_view kQuizSpriteFolder = "quiz/";

// Clips "DoubleUpJoin/doubleup-anime-appearing", "DoubleUpJoin/doubleup-anime-video-remove",
// "DoubleUpJoin/doubleup-anime-disappearing" and "DoubleUpJoin/freegame_to_doubleup_sidecoin".
void RegisterDoubleUpJoinAnims(plat::AnimLibrary& lib);
// The clips and both templates.
void RegisterDoubleUpJoin(plat::Registries& registries);
