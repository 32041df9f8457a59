// The game sound manager. Stand-in of the calls the universe and its services make: each records
// its call; the sound issue completes it.
#pragma once

#include <cstdint>

#include "Source/Mathlib/vector3.h"
#include "Source/SoundManager/PatchID.h"

class SoundManager {
public:
    static SoundManager* i();

    void SetSubtitlePath(const char* path);
    void SetMuteActor(const char* name);
    void SpeechEnterIntelEvent();
    void SpeechExitIntelEvent();
    void EnableSpeech(bool enable);
    void SetLevelTrack(const PatchID& patch);
    void SetBattleTrack(const PatchID& patch);
    void MusicPlay(const PatchID& patch, int type, int, int);
    void PlayPatch(const PatchID& patch, const vector3& position, int, int, bool);
    void PlayPatch(const PatchID& patch, int, const void*, int, int);
    void SoundPause(bool pause, float fade);
    void SpeechAllShipsPlay(const char* name, float volume, float delay, const void* actor, int priority,
                            const char* channel);
    void MusicStopFE();
    // An interface sound by its name (not placed in the world).
    void PlayInterfaceSound(const char* name);
    bool EnterGame();
    bool LeaveGame();
    void MusicPlayDefault();
    void MusicStop(bool fade);
    // A positional emitter playing the patch; its handle (0: none). Stand-in: reported, counted.
    uint32_t AddEmmiter(const PatchID& patch, const vector3& position);
};

// Sends the game's events to the sound manager ("GameSoundEventHandler" entry).
class SoundEventHandler {
public:
    static bool initialise();
    static bool shutDown();
};
