// The game sound manager: the game's single entry point to sound. It starts the sound engine with
// the driver settings of the game data and the four destinations every game sound plays through
// ("fdaudio" 4, "fda streamer" 5, "dxa streamer" 0, "dxaudio" 1), supplies the engine's callback
// table (the game's patch and sample classes, files through the virtual file system, random
// numbers, memory, traces, time), reads its tuning from "SoundConfig.lua", and once per frame
// moves the listener with the camera and updates speech, music, emitters and the engine.
//
// Threads: every operation runs on the game thread and takes no lock; the engine's streamer
// threads call the file callbacks, which serialise on the callback object's critical section.
// Nothing here feeds the simulation: random numbers come from a display stream, times from the
// sound timer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Source/Mathlib/vector3.h"
#include "Source/SoundManager/PatchID.h"
#include "Source/SoundManager/SoundEntityHandle.h"

class LuaConfig;
class Timer;
class SoundEntityList;
struct seDestModeInfo;
struct SoundManagerState;

class SoundManager {
public:
    // The tuning record of a music kind (the index of its record).
    enum MusicType { MT_Level = 0, MT_Ambient = 1, MT_Battle = 2, MT_Stinger = 3 };

    struct MusicTuning {
        float volMax = 1.0f;
        float volMin = 0.5f;
        float volMinActive = 0.3f;
        float distanceMax = 10000.0f;
        float distanceMin = 500.0f;
        float fadeTime = 5.0f;
    };

    // One queued speech line.
    struct SpeechQueue {
        PatchID patch;
        float queued = 0;
        float expiry = 0;
        float minGap = 0;
        int32_t priority = 0;
        void (*callback)(long) = nullptr;
        int sample = -1;
        long id = 0;
        long channel = -1;
        bool playing = false;
        float volumeFactor = 1;
        long link = -1;
    };

    // ---- Life cycle -------------------------------------------------------------------------------
    static bool Initialize(const char* driverFolder, bool readConfig, int* windowHandle);
    static bool Shutdown();
    static SoundManager* i();
    static bool IsInitialized() { return i() != nullptr; }
    static Timer& GetTimer();
    // Seconds on the sound timer: every time the sound code compares. A test may put a clock of
    // its own in the timer's place (null restores the timer).
    static float Now();
    static void SetClock(float (*clock)());
    // The driver settings script read into the engine mode; false when missing or incomplete.
    static bool InitDriverSettings(seDestModeInfo* info, const char* path);

    // ---- Frame, state, volumes --------------------------------------------------------------------
    void Update(float frameTime, bool frontEnd);
    void Reload();
    void StopAll(float fade);
    void Clear();
    bool EnterGame();
    bool LeaveGame();
    void SFXSetVolume(float volume);
    float SFXGetVolume() const;
    void EnableAmbientSound(bool on);
    bool GetAmbientEnabled() const;
    void SoundPause(bool pause, float fade);
    void SoundLostFocus(bool lost, float fade);
    bool IsActive() const;
    bool IsPaused() const;
    void setInSensorsManager(bool on);
    bool isInSensorsManager() const;
    void SetSubtitlePath(const char* path);
    const char* GetSubtitlePath() const;
    void SetMuteActor(const char* actor);
    bool SetRootPath(const char* path);
    // Two-dimensional play: the channel or -1.
    long PlayPatch(const PatchID& patch, int sample, void (*endCallback)(long), long group, float fade);
    // An interface sound by its name under "Data:Sound" (not placed in the world).
    long PlayInterfaceSound(const char* name);
    // False when the channel no longer plays.
    bool SetSoundVolume(long channel, float volume);
    float ChannelGetPosition(long channel);
    float ChannelGetLength(long channel);
    bool ChannelIsLooping(long channel);
    int32_t Destination(int index) const;
    int32_t MaxAmbients() const;

    // ---- Positional emitters and the listener -----------------------------------------------------
    SoundEntityHandle AddEmmiter(const PatchID& patch, const vector3& position);
    void RemoveEmmiter(const SoundEntityHandle& handle, bool release);
    int EmmiterSetPosition(const SoundEntityHandle& handle, const vector3& position);
    int EmmiterSetVelocity(const SoundEntityHandle& handle, const vector3& velocity);
    int EmmiterSetHeading(const SoundEntityHandle& handle, const vector3& heading);
    int EmmiterMute(const SoundEntityHandle& handle, bool mute);
    bool EmmiterIsValid(const SoundEntityHandle& handle) const;
    long PlayPatch(const PatchID& patch, const vector3& position, long group, int sample, bool force);
    long PlayPatch(const char* name, const vector3& position, long group, int sample, bool force);
    bool SetPatchPosition(long channel, const vector3& position);
    void StopPatch(long channel, float fade);
    void SetCamera(const vector3& position, const vector3& front, const vector3& up, float elapsed);
    struct Listener {
        vector3 position;
        vector3 front;
        vector3 up;
        vector3 velocity;
    };
    const Listener& GetListener() const;
    SoundEntityList& Emitters();

    // ---- Speech ------------------------------------------------------------------------------------
    long SpeechPlay(const PatchID& patch, long priority, void (*endCallback)(long), int sample, float timeout,
                    float minGap, long link);
    long SpeechAllShipsPlay(const char* name, float minGap, float timeout, void (*endCallback)(long), long link,
                            const char* actor);
    long SpeechPlaySubtitled(const char* name, void (*endCallback)(long));
    long SpeechPlayMovieSpeech(const PatchID& patch);
    void SpeechStop(long idOrChannel);
    void SpeechClear();
    void SpeechUpdate(float frameTime);
    static void SpeechCallback(long channel);
    const SpeechQueue* GetCurrentSpeech() const;
    size_t SpeechQueueLength() const;
    void SpeechEnterIntelEvent();
    void SpeechExitIntelEvent();
    void SpeechSetVolume(float volume);
    float SpeechGetVolume() const;
    void EnableSpeech(bool on);
    void ToggleSpeech();
    bool GetSpeechEnabled() const;

    // ---- Music -------------------------------------------------------------------------------------
    long MusicPlay(const PatchID& patch, int type, float fade, int sample);
    long MusicPlayNIS(const PatchID& patch, float fade);
    long MusicPlayMovieTrack(const PatchID& patch);
    void MusicStartFE();
    void MusicStopFE();
    void MusicStop(float fade);
    void MusicPlayDefault();
    void SetLevelTrack(const PatchID& patch);
    void SetBattleTrack(const PatchID& patch);
    void BattleMusic(bool on);
    bool GetBattleMusic() const;
    void StingerPlay(const PatchID& patch);
    void MusicSetVolume(float volume);
    float MusicGetVolume() const;
    void EnableMusic(bool on);
    void ToggleMusic();
    bool GetMusicEnabled() const;
    void SetNearestEntity(float distance, bool active);
    // The music volume a tuning record gives now.
    float MusicVolumeOf(int record) const;
    const MusicTuning& Tuning(int record) const;
    int MusicState() const;
    long MusicChannel() const;
    long BattleChannel() const;
    long StingerChannel() const;

    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

private:
    SoundManager();
    void InitVars(const char* path);
    void InitFrontEndTracks(LuaConfig& config);
    float internalMusicVol(const MusicTuning& tuning) const;
    void internalMusicUpdate(bool frontEnd);
    void internalBattlePlay(float fade);
    void internalMusicPause(long channel, float fade);
    void internalMusicResume(float fade);
    void internalRemoveLinked(long id);
    long internalSpeechQueue(const PatchID& patch, long priority, void (*endCallback)(long), int sample,
                             float timeout, float minGap, long link, float volumeFactor);

    std::unique_ptr<SoundManagerState> m;
    static SoundManager* s_instance;
};

