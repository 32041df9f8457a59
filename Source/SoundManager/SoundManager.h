// The game sound manager. Stand-in of the calls the universe and its services make: each records
// its call; the sound issue completes it.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Mathlib/vector3.h"
#include "Source/SoundManager/PatchID.h"

// stand-in: qv_soundmanager
class SoundManager {
public:
    static SoundManager* i();
    // The listener: position and two direction vectors (z already negated) and the frame time.
    // Stand-in: kept.
    void SetCamera(const vector3& position, const vector3& directionA, const vector3& directionB, float dt);
    // The nearest drawn ship's camera distance and whether it fights. Stand-in: kept.
    void SetNearestEntity(float distance, bool fighting);
    struct Listener {
        vector3 position;
        vector3 directionA;
        vector3 directionB;
        float dt = 0.0f;
        uint32_t updates = 0;
        float nearestDistance = -1.0f;
        bool nearestFighting = false;
    };
    const Listener& listener() const { return m_listener; }

    void SetSubtitlePath(const char* path);
    void SetMuteActor(const char* name);
    void SpeechEnterIntelEvent();
    void SpeechExitIntelEvent();
    void EnableSpeech(bool enable);
    void SetLevelTrack(const PatchID& patch);
    void SetBattleTrack(const PatchID& patch);
    void MusicPlay(const PatchID& patch, int type, int, int);
    // Plays the patch once at the position; its channel (-1 when none). Stand-in: reported; the
    // channels count up and loop when the patch was marked looping.
    long PlayPatch(const PatchID& patch, const vector3& position, int, int, bool);
    bool ChannelIsLooping(long channel) const;
    // Moves a playing channel's sound; false when the channel is not playing. Stand-in: reported;
    // a channel plays until it is stopped.
    bool SetPatchPosition(long channel, const vector3& position);
    void StopPatch(long channel, int fade);
    long SpeechPlay(const PatchID& patch, long, void (*callback)(long), long, float, float, long);
    // The number its calls record for a patch: 1, 2, ... in the order patches are first seen, 0
    // for the invalid handle.
    static uint32_t PatchTag(const PatchID& patch);
    // Stand-in: plays of this patch loop.
    void markLooping(const PatchID& patch) { m_loopingPatches.push_back(patch); }
    void PlayPatch(const PatchID& patch, int, const void*, int, int);
    // Plays a patch without a place, fading in over `fade` seconds: its channel, or -1 while the
    // sound output is off or for the invalid patch. Stand-in: reported; channels count up.
    long PlayPatch(const PatchID& patch, int, void (*callback)(long), long, float fade);
    // The volume of a playing channel; false for a channel that is not playing.
    bool SetSoundVolume(long channel, float volume);
    // Stand-in: the volume a channel was last given (-1 when none), and the output switch.
    float ChannelVolume(long channel) const;
    void SetOutputEnabled(bool on) { m_outputOn = on; }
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
    // Whether the sensors view is active (its ambience and mixing). Stand-in: kept.
    void setInSensorsManager(bool on) { m_inSensorsManager = on; }
    bool isInSensorsManager() const { return m_inSensorsManager; }
    // The handle of no emitter.
    static constexpr uint32_t INVALID_EMITTER = 0;
    // A positional emitter playing the patch; its handle (INVALID_EMITTER: none). Stand-in:
    // reported with the patch, counted; the emitters live until removed.
    uint32_t AddEmmiter(const PatchID& patch, const vector3& position);
    // Stand-in: reported with the handle; an unknown handle is ignored.
    void RemoveEmmiter(uint32_t handle, int fade);
    void EmmiterSetPosition(uint32_t handle, const vector3& position);
    void EmmiterSetVelocity(uint32_t handle, const vector3& velocity);
    void EmmiterSetHeading(uint32_t handle, const vector3& heading);
    // False for the invalid handle and an emitter that was removed.
    bool EmmiterIsValid(uint32_t handle) const { return handle != INVALID_EMITTER && findEmitter(handle) != nullptr; }
    void EmmiterMute(uint32_t handle, bool mute);
    // Stand-in: the emitters added and not yet removed, and the last position, velocity and
    // heading each was given.
    struct EmitterState {
        PatchID patch;
        vector3 position;
        vector3 velocity;
        vector3 heading;
        bool muted = false;
    };
    size_t liveEmitterCount() const { return m_emitters.size(); }
    const EmitterState* findEmitter(uint32_t handle) const;

private:
    bool m_inSensorsManager = false;
    Listener m_listener;
    struct Emitter {
        uint32_t handle;
        EmitterState state;
    };
    Emitter* find(uint32_t handle);
    std::vector<Emitter> m_emitters;
    uint32_t m_nextEmitter = 0;
    std::vector<PatchID> m_loopingPatches;
    struct Channel {
        long channel;
        bool looping;
        float volume = -1.0f;
    };
    bool m_outputOn = true;
    std::vector<Channel> m_channels;
    long m_nextChannel = 0;
};

// Sends the game's events to the sound manager ("GameSoundEventHandler" entry).
// stand-in: qv_soundmanager
class SoundEventHandler {
public:
    static bool initialise();
    static bool shutDown();
};
