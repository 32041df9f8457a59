// The sound library's names in this edition: sixteen, and the functions only this edition has
// (the battle music, the music playing, a sound at a volume).
#include <string>

#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Saga/GameQuery.h"
#include "Source/Saga/Graphics/LuaSound.h"
#include "Source/Saga/Saga.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

namespace {

// Keeps null out of the volume lookup, the trace and the universe's battle music call.
const char* SoundText(const char* s) { return s != nullptr ? s : ""; }

}  // namespace

namespace LuaScene {

// Expects variables called library and state where it is used. The bindings are stored through
// library because this is a free function and not a member of the library class.
#define QV_BIND(fn, usage) library.StoreLuaBindingObj(state, LuaBinding::Bind(&state, #fn, usage, fn))

// Called from the library's Register after the music-type constants are set, so scripts have both
// the names and the numbers for Sound_MusicPlayType.
void BindSoundNames(LuaLibrary& library, LuaConfig& state)
{
    // Takes a path and drops it. The name stays bound because a Lua script that calls an undefined
    // global stops with an error.
    library.StoreLuaBindingObj(state, LuaBinding::Bind(&state, "setMusicPath", "setMusicPath(path)", +[](const char*) {}));
    QV_BIND(setDefaultMusic, "setDefaultMusic(name)");
    QV_BIND(setBattleMusic, "setBattleMusic(name)");
    QV_BIND(Sound_SpeechPlay, "Sound_SpeechPlay(name)");
    QV_BIND(Sound_SpeechSubtitlePath, "Sound_SpeechSubtitlePath(path)");
    QV_BIND(Sound_MusicPlay, "Sound_MusicPlay(name)");
    QV_BIND(Sound_MusicPlayType, "Sound_MusicPlayType(name, type)");
    QV_BIND(Sound_StingerPlay, "Sound_StingerPlay(name)");
    QV_BIND(Sound_EnableAllSpeech, "Sound_EnableAllSpeech(on)");
    QV_BIND(Sound_EnterIntelEvent, "Sound_EnterIntelEvent()");
    QV_BIND(Sound_ExitIntelEvent, "Sound_ExitIntelEvent()");
    QV_BIND(Sound_SetMuteActor, "Sound_SetMuteActor(actor)");
    QV_BIND(Sound_SFXPlay3DPos, "Sound_SFXPlay3DPos(name, {x, y, z})");
    QV_BIND(Sound_SFXPlay3D, "Sound_SFXPlay3D(name, volume)");
    QV_BIND(Sound_CurrentMusicTrack, "Sound_CurrentMusicTrack()");
    QV_BIND(Sound_CurrentMusicType, "Sound_CurrentMusicType()");
}

#undef QV_BIND

// Does nothing without a universe, which is where the setting is recorded.
void setBattleMusic(const char* name)
{
    if (universe != nullptr)
        universe->SoundSetBattleMusic(SoundText(name));
}

// Plays the sound at the volume's position as read at this moment; only that position is passed
// on, not the volume. An unknown volume is traced and plays nothing.
void Sound_SFXPlay3D(const char* name, const char* volume)
{
    Volume* found = GameQuery::FindVolumeByName(SoundText(volume), QV2_VT_Any);
    if (found == nullptr) {
        sagaTracefAux("Sound", "Sound_SFXPlay3D: could not find volume (%s)", SoundText(volume));
        return;
    }
    Sound_SFXPlay3DPos(name, found->getPosition());
}

// Gives "" without a universe, the same answer as when no music is recorded.
const char* Sound_CurrentMusicTrack()
{
    return universe != nullptr ? universe->SoundCurrentMusicTrack().c_str() : "";
}

// 0 is also the number of MUS_Ambient, so a script that must tell ambient music from none has to
// look at Sound_CurrentMusicTrack as well.
int Sound_CurrentMusicType() { return universe != nullptr ? universe->SoundCurrentMusicType() : 0; }

}  // namespace LuaScene
