#pragma once
// The names a machine takes from its catalogue number, written with three digits: the machine
// template "Prefab/021" the lobby opens, the templates the machine adds beside it
// ("Prefab/021_Reel"), its root's name "S021" and the art key "021" its pictures and clips start
// with. A family builds its members' names from these rather than each member writing them out.
#include <string>
#include <string_view>

namespace machine_names {

// "021"
std::string Art(int number);
// "S021"
std::string Root(int number);
// "Prefab/021"
std::string TemplatePath(int number);
// "Prefab/021_<part>" ("Reel", "Symbol", ...)
std::string TemplatePath(int number, std::string_view part);

// Names a family's layout after machine `number`: its machine template `path`, its root `name`,
// its `art` key and its `reelPath` and `symbolPath` templates.
template <class Layout>
void NameLayout(Layout& layout, int number) {
  layout.path = TemplatePath(number);
  layout.name = Root(number);
  layout.art = Art(number);
  layout.reelPath = TemplatePath(number, "Reel");
  layout.symbolPath = TemplatePath(number, "Symbol");
}

}  // namespace machine_names
