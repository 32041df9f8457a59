// The level and mission scripts' scene libraries: "luafog" (the fog manager), "lualight" (the
// light manager's named lights, glare and lighting mode; script colours are halved), "luashadow"
// (the level's shadow colour, read by nothing) and "luasound" (speech, music, stingers and
// positional sounds; the universe records the level's sound settings so a restore can tell the
// sound manager again). All display or sound: nothing here feeds the simulation. Registered by name
// for the level loader, the mission state and the game's interface state; `EnsureRegistered` adds
// each library once. Game thread only.
#pragma once

#include "Source/Mathlib/vector3.h"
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

void setDefaultMusic(const char* name);
void setBattleMusic(const char* name);
void Sound_SpeechPlay(const char* name);
// "speech:<rest>" (any case) becomes "Data:Sound/Speech/<rest>"; at most 349 characters.
void Sound_SpeechSubtitlePath(const char* path);
void Sound_MusicPlay(const char* name);
void Sound_MusicPlayType(const char* name, int type);
void Sound_StingerPlay(const char* name);
void Sound_EnableAllSpeech(bool on);
void Sound_EnterIntelEvent();
void Sound_ExitIntelEvent();
void Sound_SetMuteActor(const char* actor);
void Sound_SFXPlay3DPos(const char* name, vector3 position);
void Sound_SFXPlay3D(const char* name, const char* volume);
// The music the universe recorded as playing: "" and 0 when none.
const char* Sound_CurrentMusicTrack();
int Sound_CurrentMusicType();

}  // namespace LuaScene
