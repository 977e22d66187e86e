#pragma once
// Builder of the logo screen: a full-screen layer under the canvas, above the title screen.
namespace plat {
class Builder;
class GameObject;
}  // namespace plat

class UILogo;

UILogo* BuildLogoScreen(plat::Builder& b, plat::GameObject* canvas);
