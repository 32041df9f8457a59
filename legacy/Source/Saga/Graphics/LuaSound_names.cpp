// The sound library's thirteen names in this edition, all but the sound at a volume
// (LuaSound_volume.cpp) the functions both editions share; the library joins the library manager
// by name when the program starts.
#include "Source/Saga/Graphics/LuaSound.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"
#include "src/Shared/Cross/LuaConfig/LuaLibrary.h"

namespace {
// Present for the mission state even where the view hooks are not installed.
const bool s_soundRegistered = (LuaScene::EnsureSoundRegistered(), true);
}  // namespace

namespace LuaScene {

#define QV_BIND(fn, usage) library.StoreLuaBindingObj(state, LuaBinding::Bind(&state, #fn, usage, fn))

void BindSoundNames(LuaLibrary& library, LuaConfig& state)
{
    (void)s_soundRegistered;
    library.StoreLuaBindingObj(state, LuaBinding::Bind(&state, "setMusicPath", "setMusicPath(path)", +[](const char*) {}));
    QV_BIND(setDefaultMusic, "setDefaultMusic(name)");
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
}

#undef QV_BIND

}  // namespace LuaScene
