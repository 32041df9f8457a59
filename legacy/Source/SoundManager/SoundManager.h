// The legacy sound manager as far as the pings reach it: positional emitters kept by handle (their
// patch and position) and patches played at a point, counted. The mixing device, samples, music
// and speech come with the legacy sound manager. Game thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/Mathlib/vector3.h"
#include "Source/SoundManager/PatchID.h"
#include "Source/SoundManager/SoundEntityHandle.h"

// stand-in: qv_soundmanager_prevel
class SoundManager {
public:
    struct Emitter : SoundEntityHandle::EntryBase {
        PatchID patch;
        vector3 position;
    };

    // The instance; null until Initialize.
    static SoundManager* i();
    static bool Initialize();
    // The application's start: the driver folder and the window are kept for the mixing device.
    static bool Initialize(const char* driverFolder, bool hardware, void* window);
    static bool Shutdown();
    const std::string& driverFolder() const { return m_driverFolder; }
    // The application went behind another (true) or came back (false): logged as "focus lost" and
    // "focus back"; the fade is not kept.
    void SoundLostFocus(bool lost, float fade);
    // A frame of the sound ("SoundTask"): the frames are counted and whether the last was the front
    // end's (no game running) kept; nothing is mixed.
    void Update(float frameTime, bool frontEnd);
    uint32_t updateCount() const { return m_updates; }
    bool lastUpdateInFrontEnd() const { return m_frontEndUpdate; }

    SoundEntityHandle AddEmmiter(const PatchID& patch, const vector3& position);
    // The front end's music starts (traced; no music plays yet).
    void MusicStartFE();
    // A stale or invalid handle is ignored.
    void RemoveEmmiter(const SoundEntityHandle& handle, bool release);
    // 1 when the handle names a live emitter, else 0.
    int EmmiterSetPosition(const SoundEntityHandle& handle, const vector3& position);
    // Counts the patch played; -1 (nothing played).
    long PlayPatch(const PatchID& patch, const vector3& position, long group, int sample, bool force);
    // An interface sound, not placed in the world: counted as well; a registered one gets a
    // channel and is logged as the placed ones are, any other gives -1.
    long PlayPatch(const PatchID& patch, int sample, void (*endCallback)(long), long group, float fade);

    // Patches by path: only those registered here load (the patch files' loader comes with the
    // legacy sound manager). Flag 4 marks a speech patch; a looping patch plays on a looping
    // channel. A registered patch played gets a channel of its own; every play, speech, stop and
    // emitter of one is logged ("play PATH", "speech PATH", "stop CHANNEL", "emitter PATH").
    void addPatch(const char* path, uint32_t flags, bool looping);
    bool LoadPatch(PatchID& patch, const char* path);
    bool PatchIsSpeech(const PatchID& patch) const;
    long SpeechPlay(const PatchID& patch, int actor, void (*endCallback)(long), int group, float delay, float fade,
                    int priority);
    // A stinger over the music: counted and logged ("stinger PATH"); nothing is mixed.
    void StingerPlay(const PatchID& patch);
    bool ChannelIsLooping(long channel) const;

    // Subtitled speech by file name: only those registered with addSpeech play, each on a channel
    // of its own that lasts the registered seconds; every call is logged ("speech NAME" when it
    // plays, "no speech NAME" when not, "stop speech CHANNEL"). The speech files' reader comes with
    // the legacy sound manager.
    void addSpeech(const char* name, float seconds);
    long SpeechPlaySubtitled(const char* name, void (*endCallback)(long));
    // The seconds a speech channel plays; 0 for any other channel.
    float ChannelGetLength(long channel);
    void SpeechStop(long channel);
    void StopPatch(long channel);
    // The fade is not kept: the channel stops at once.
    void StopPatch(long channel, float fade);
    // Whether the sensors view is on (its changes logged as "sensors on" and "sensors off").
    void setInSensorsManager(bool on);
    bool isInSensorsManager() const { return m_inSensorsManager; }
    bool EmmiterIsValid(const SoundEntityHandle& handle) const { return emitter(handle) != nullptr; }
    const std::vector<std::string>& log() const { return m_log; }

    size_t emitterCount() const { return m_emitters.size(); }
    // The live emitter of a handle, or null.
    const Emitter* emitter(const SoundEntityHandle& handle) const;
    uint32_t playedCount() const { return m_played; }

    // How near the nearest drawn ship is and whether it is in a fight, which the music reads
    // (the ship pass tells it once a frame).
    void SetNearestEntity(float distance, bool active);
    float nearestDistance() const { return m_nearestDistance; }
    bool nearestActive() const { return m_nearestActive; }

    // The interface's sound switches: a reload of the manager (logged "reload"), music and speech
    // switched off and on again (logged "music off", "music on", "speech off", "speech on"). Both
    // start on; nothing is mixed yet, so the switches are kept and logged only.
    void Reload() { m_log.emplace_back("reload"); }
    void ToggleMusic()
    {
        m_musicOn = !m_musicOn;
        m_log.emplace_back(m_musicOn ? "music on" : "music off");
    }
    void ToggleSpeech()
    {
        m_speechOn = !m_speechOn;
        m_log.emplace_back(m_speechOn ? "speech on" : "speech off");
    }
    bool musicOn() const { return m_musicOn; }
    bool speechOn() const { return m_speechOn; }
    // Whether speech may play, and the effects', speech and music volumes (0 to 1), as movie mode
    // saves, silences and gives them back; kept and logged only until sounds are mixed.
    bool GetSpeechEnabled() const { return m_speechOn; }
    float SFXGetVolume() const { return m_volumes[0]; }
    float SpeechGetVolume() const { return m_volumes[1]; }
    float MusicGetVolume() const { return m_volumes[2]; }
    void SFXSetVolume(float v) { m_volumes[0] = v; }
    void SpeechSetVolume(float v) { m_volumes[1] = v; }
    void MusicSetVolume(float v) { m_volumes[2] = v; }

    // Battle chatter's speech, under the current sound manager's names: a line for every ship
    // queued as registered speech by name (logged "chatter NAME", with " as ACTOR" when given;
    // the link, gap and timeout are not kept), the muted actor kept, and speech switched on or off
    // (logged as the switch is).
    long SpeechAllShipsPlay(const char* name, float minGap, float timeout, void (*endCallback)(long), long link,
                            const char* actor);
    void SetMuteActor(const char* actor) { m_muteActor = actor != nullptr ? actor : ""; }
    const std::string& muteActor() const { return m_muteActor; }
    void EnableSpeech(bool on);

private:
    ~SoundManager();
    float m_volumes[3] = {1.0f, 1.0f, 1.0f};
    std::map<uint32_t, Emitter*> m_emitters;
    uint16_t m_serial = 0;
    uint32_t m_next = 0;
    uint32_t m_played = 0;
    float m_nearestDistance = 0.0f;
    bool m_nearestActive = false;
    bool m_inSensorsManager = false;
    uint32_t m_updates = 0;
    bool m_frontEndUpdate = false;
    bool m_musicOn = true;
    bool m_speechOn = true;
    struct Registered;
    // By path; the patch records are the manager's until it goes.
    std::map<std::string, std::unique_ptr<Registered>> m_patches;
    const Registered* registered(const PatchID& patch) const;
    // Counts the play; a registered patch gets a channel and a "play" line, any other -1.
    long playRegistered(const PatchID& patch);
    std::map<long, bool> m_channels;
    std::map<std::string, float> m_speeches;
    std::map<long, float> m_speechChannels;
    long m_nextChannel = 0;
    std::vector<std::string> m_log;
    std::string m_driverFolder;
    std::string m_muteActor;
};
