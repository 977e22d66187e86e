#pragma once
// A template's clip player: an animation component whose clips are "<owner>/<name>" from the
// builder's clip library, in the order given (the player's clip k is names[k]).
#include <initializer_list>
#include <string>
#include <string_view>

#include "plat/anim.h"
#include "plat/builder.h"
#include "plat/object.h"

plat::Animation* AddClipPlayer(plat::Builder& b, plat::GameObject* go, std::string_view owner,
                               std::initializer_list<std::string> names);
