// The sound library's functions both editions bind: speech, music, stingers and positional
// sounds through the sound manager and the universe, which records the level's sound settings.
#include "Source/Saga/Graphics/LuaSound.h"

#include <strings.h>

#include <string>

#include "Source/Engine/Universe.h"
#include "Source/SoundManager/PatchID.h"
#include "Source/SoundManager/SoundManager.h"

namespace {

// Null from a script becomes "", so the patch lookup and the universe get a string in every case.
const char* SoundArg(const char* s) { return s != nullptr ? s : ""; }

// The patch of a sound name; false for a name that gives none.
bool SoundPatch(const char* name, PatchID& patch)
{
    patch.Load(SoundArg(name));
    return patch != PatchID::ID_Invalid;
}

}  // namespace

namespace LuaScene {

void setDefaultMusic(const char* name)
{
    if (universe != nullptr)
        universe->SoundSetDefaultMusic(SoundArg(name));
}

void Sound_SpeechPlay(const char* name)
{
    PatchID patch;
    // The manager is tested before the name is loaded, so without sound no patch is looked up. A
    // name that gives no patch plays nothing and leaves no trace.
    if (SoundManager* sound = SoundManager::i(); sound != nullptr && SoundPatch(name, patch))
        sound->SpeechPlay(patch, -1, nullptr, -1, -1.0f, 5.0f, -1);
}

void Sound_SpeechSubtitlePath(const char* path)
{
    std::string text = SoundArg(path);
    // The length check also keeps substr(7) in range. "SPEECH:Intro" becomes
    // "Data:Sound/Speech/Intro", and "speech:" alone becomes just the folder.
    if (text.size() >= 7 && strncasecmp(text.c_str(), "speech:", 7) == 0)
        text = "Data:Sound/Speech/" + text.substr(7);
    // The cut comes after the prefix is replaced, so it limits the expanded path: the new prefix
    // takes 18 characters and leaves 331 for the rest.
    text = text.substr(0, 349);
    if (universe != nullptr)
        universe->SoundSetSubtitlePath(text.c_str());
}

// Type 0 is the number that the library gives scripts as MUS_Ambient.
void Sound_MusicPlay(const char* name) { Sound_MusicPlayType(name, 0); }

void Sound_MusicPlayType(const char* name, int type)
{
    if (universe != nullptr)
        universe->SoundMusicPlayType(SoundArg(name), type);
}

void Sound_StingerPlay(const char* name)
{
    PatchID patch;
    if (SoundManager* sound = SoundManager::i(); sound != nullptr && SoundPatch(name, patch))
        sound->StingerPlay(patch);
}

void Sound_EnableAllSpeech(bool on)
{
    if (universe != nullptr)
        universe->SoundSpeechEnable(on);
}

// Pairs with Sound_ExitIntelEvent, which makes the same universe call with false; a script that
// enters the event has to leave it as well.
void Sound_EnterIntelEvent()
{
    if (universe != nullptr)
        universe->SoundIntelEvent(true);
}

void Sound_ExitIntelEvent()
{
    if (universe != nullptr)
        universe->SoundIntelEvent(false);
}

void Sound_SetMuteActor(const char* actor)
{
    if (universe != nullptr)
        universe->SoundSetMuteActor(SoundArg(actor));
}

// Takes the position as given. Sound_SFXPlay3D ends here too, once it has found its volume.
void Sound_SFXPlay3DPos(const char* name, vector3 position)
{
    PatchID patch;
    if (SoundManager* sound = SoundManager::i(); sound != nullptr && SoundPatch(name, patch))
        sound->PlayPatch(patch, position, -1, -1, false);
}

}  // namespace LuaScene
