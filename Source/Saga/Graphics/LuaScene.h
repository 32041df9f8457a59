// The level and mission scripts' scene libraries: "luafog" (the fog manager), "lualight" (the
// light manager's named lights, glare and lighting mode; script colours are halved), "luashadow"
// (the level's shadow colour, read by nothing) and "luasound" (speech, music, stingers and
// positional sounds; the universe records the level's sound settings so a restore can tell the
// sound manager again). All display or sound: nothing here feeds the simulation. Registered by name
// for the level loader, the mission state and the game's interface state; `EnsureRegistered` adds
// each library once. Game thread only.
#pragma once

#include "Source/Mathlib/vector3.h"
#include "Source/Saga/Graphics/LuaSound.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

namespace LuaScene {

// Adds "luafog", "lualight", "luashadow" and "luasound" unless libraries of those names are there.
void EnsureRegistered();

void fogSetActive(bool on);
void fogSetColour(float r, float g, float b, float a);
void fogSetType(const char* name);
void fogAddInterpolator(const char* name, float duration, float target);

void createDirLight(const char* name, vector3 direction, vector3 colour);
void createAmbientLight(const char* name, vector3 colour);
void setLightColour(const char* name, vector3 colour);
void setLightSpecular(const char* name, vector3 colour);
void setGlareIntensity(float intensity);
void setUseLighting(int mode);
void playBgLightAnim(const char* name);

}  // namespace LuaScene
