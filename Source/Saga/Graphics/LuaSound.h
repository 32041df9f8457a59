// The mission and level scripts' sound library "luasound": speech, music, stingers and positional
// sounds (the universe records the level's sound settings so a restore can tell the sound manager
// again). Sound only: nothing here feeds the simulation. Game thread only.
#pragma once

#include "Source/Mathlib/vector3.h"

// The sound library's name in the library manager.
#define LUALIB_SOUND "luasound"

class LuaConfig;
class LuaLibrary;

namespace LuaScene {

// Adds "luasound" unless a library of that name is there.
void EnsureSoundRegistered();
// Binds this edition's names of the library into the state (after its constants).
void BindSoundNames(LuaLibrary& library, LuaConfig& state);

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
