// The level scripts' shadow library "luashadow": the level's shadow colour. The level loader
// registers it in a level's state by name; it is in no mission-script list. Game thread only.
#pragma once

namespace LuaShadow {

// Adds the library to the library manager (once).
void EnsureRegistered();
void setLevelShadowColour(float red, float green, float blue, float alpha);

}  // namespace LuaShadow
