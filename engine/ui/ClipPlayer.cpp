/*
 * Attaches an animation component and appends one library lookup per name, so clip indices match
 * the positions of the names.
 */
#include "engine/ui/ClipPlayer.h"

#include <fmt/format.h>

plat::Animation* AddClipPlayer(plat::Builder& b, plat::GameObject* go, std::string_view owner,
                               std::initializer_list<std::string> names) {
  plat::Animation* anim = b.add<plat::Animation>(go);
  for (const std::string& name : names) anim->clips.push_back(b.anims().findClip(fmt::format("{}/{}", owner, name)));
  return anim;
}
