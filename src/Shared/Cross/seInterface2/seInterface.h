// The sound engine's front: one object, made by Initialize and ended by Shutdown, which the game
// sound manager drives from the game thread. It finds the mixing devices in the device table,
// builds destinations (pools of channels, each served by one device), owns the channels, patches
// and samples, and once per frame updates the devices and fires end-of-sound callbacks.
//
// Threads: every operation runs on the game thread except fadeTimerCallback, which a device runs
// on its timer thread ten times a second per destination. The two meet only inside the channels,
// each of which serialises its state under a lock of its own. Destinations live from
// CreateDestination to Shutdown (their timers are removed before they go), so the timer thread
// never sees one vanish.
//
// A channel handle names one play of one sound: bits 0-4 the destination id, bits 5-11 the
// channel's index, bits 12-31 the destination's serial at the time of the play; -1 is none.
// Operations by a handle whose channel has moved on do nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "src/Shared/Cross/seInterface2/PatchBase.h"
#include "src/Shared/Cross/seInterface2/PatchID.h"
#include "src/Shared/Cross/seInterface2/sePatchInfoList.h"
#include "src/Shared/Cross/seInterface2/seDevice.h"
#include "src/Shared/Cross/seInterface2/seInterfaceFunc.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"

// The game's driver settings as the engine reads them.
struct seDestModeInfo {
    int32_t bitRate = 0;
    int32_t outputChannels = 0;
    int32_t sampleRate = 0;
    int32_t reserved = 0;
    // Non-zero: sample data is loaded.
    int32_t soundData = 1;
    int32_t reserved2 = 0;
    // The reverb environment destinations start with (0 to 25).
    int32_t defaultEnvType = 0;
};

// The device table: row 0 is a placeholder, rows 1 and 2 the PCM and codec devices.
extern const seDeviceLibrary dlls[3];
// The table discovery reads: `dlls`, or the rows a test put in its place (null restores).
const seDeviceLibrary* seDeviceTable();
void seSetDeviceTable(const seDeviceLibrary* rows);
// Puts a device target's library lookup behind row 1 or 2 of `dlls` (null takes it out).
void seSetDeviceLookup(int row, seGetProcAddressFunc lookup);

class seInterface {
public:
    class Channel;

    struct Destination {
        int32_t id = 0;
        seDevice* device = nullptr;
        int32_t provider = -1;
        int32_t listener = -1;
        // Taken by plays on the game thread and by playlists on the timer thread.
        std::atomic<int32_t> nextSerial{1};
        bool flag = false;
        int32_t mode[3] = {};
        int32_t channelCount = 0;
        int32_t reserveCount = 0;
        // Written from the game and timer threads: an approximate figure.
        std::atomic<int32_t> inUse{0};
        int32_t fadeTimer = -1;
        std::vector<std::unique_ptr<Channel>> channels;

        // The serial of the next play attempt. It wraps to 1 after kMaxSerial: a larger one would
        // set the handle's sign bit, and a play answers a handle above 0.
        int32_t TakeSerial();
        static constexpr int32_t kMaxSerial = 0x7FFFF;
    };

    struct Callback {
        void (*callback)(long) = nullptr;
        int32_t handle = -1;
    };

    static constexpr int kMaxChannels = 128;
    static constexpr int kMaxDestinations = 32;

    static seInterface* s_instance;

    // 0, or -1 when the table, the mode or the folder is missing or the engine already exists.
    static int Initialize(const char* folder, int32_t window, seDestModeInfo* mode, seInterfaceFunc* functions,
                          const char* forcedDevice);
    static void Shutdown();

    void InspectDevices(const char* rootFolder, const char* forcedDevice);
    // The id, or -1.
    int32_t CreateDestination(int32_t id, const char* provider, int32_t channels, int32_t reserve,
                              seDestModeInfo* mode, bool flag);
    Destination* GetDestination(int32_t id);
    seDevice* FindProvider(const char* provider);
    static void fadeTimerCallback(uint32_t destinationId);
    // Returns when every channel of the destination (of all of them for -1) is free.
    int DestinationStop(int32_t id, float fadeSeconds);
    int32_t DestinationChansInUse(int32_t id);
    void ListenerSetPosition(int32_t destination, float x, float y, float z);
    void ListenerSetVelocity(int32_t destination, float x, float y, float z);
    void ListenerSetOrientation(int32_t destination, float fx, float fy, float fz, float ux, float uy, float uz);
    void Update(float seconds);

    // Channels by handle.
    int32_t ChannelPlay(const PatchID& patch, float volume, float fadeIn, float x, float y, float z, int sampleIndex,
                        void (*callback)(long), int32_t group, float squaredDistance, bool startAtLoop);
    int ChannelStop(int32_t handle, float fade, bool runToLoopEnd);
    int ChannelPause(int32_t handle, float fade);
    int ChannelResume(int32_t handle, float fade);
    int ChannelSetVolume(int32_t handle, float volume, float fade);
    int ChannelSetPosition(int32_t handle, float x, float y, float z, float squaredDistance);
    int ChannelSetVelocity(int32_t handle, float x, float y, float z);
    int ChannelSetHeading(int32_t handle, float x, float y, float z);
    bool ChannelIsPlaying(int32_t handle);
    bool ChannelIsPaused(int32_t handle);
    bool ChannelIsLooping(int32_t handle);
    int ChannelGetMSPosition(int32_t handle);
    int ChannelGetMSLength(int32_t handle);
    void ChannelStopAll(float fade);
    void ChannelPauseAll(float fade);
    void ChannelResumeAll(float fade);
    void ChannelPauseDestination(int32_t id, float fade);
    void ChannelResumeDestination(int32_t id, float fade);
    // The channel a handle names, or null (-1, unknown destination, index beyond it, moved on).
    Channel* ChanTranslate(int32_t handle);

    // Patches and samples.
    static bool LoadPatchID(PatchID& patch, const char* name);
    static bool FindPatchID(PatchID& patch, const char* name);
    static bool LoadSampleID(SampleID& sample, const char* file, int32_t destination, bool stream, int32_t* rate,
                             short* bits, short* channels, int32_t* extra);
    int SampleLoadWAV(const char* file, void** data, bool stream, int32_t* size, int32_t* frames, short* bits,
                      short* channels, int32_t* rate, int32_t* extra, int32_t* loopStart, int32_t* loopEnd,
                      int32_t* dataOffset);
    SampleID PatchSelectSample(const PatchID& patch, int index, int32_t group);
    void Flush();
    void Reload();

    seInterfaceFunc* Functions() const { return m_functions; }
    bool SoundData() const { return m_soundData; }
    const std::vector<std::unique_ptr<seDeviceInfo>>& Devices() const { return m_devices; }
    const std::vector<std::unique_ptr<Destination>>& Destinations() const { return m_destinations; }
    size_t PatchCount() const { return m_patches.size(); }
    size_t SampleCount() const { return m_samples.size(); }
    size_t PendingCallbacks() const { return m_callbacks.size(); }

private:
    seInterface() = default;
    ~seInterface();
    seInterface(const seInterface&) = delete;
    seInterface& operator=(const seInterface&) = delete;

    void internalDestinationStop(Destination& destination, float fade);
    void internalDestinationWait(Destination& destination);
    void internalDestinationDestroy(Destination& destination);
    void FreeSample(SampleID::Info* info);

    seInterfaceFunc* m_functions = nullptr;
    std::vector<std::unique_ptr<seDeviceInfo>> m_devices;
    std::vector<std::unique_ptr<Destination>> m_destinations;
    // Lookup by id for both threads: a destination, once published here, stays until Shutdown.
    std::atomic<Destination*> m_byId[kMaxDestinations] = {};
    sePatchInfoList m_patches;
    std::vector<SampleID::Info*> m_samples;
    int32_t m_mode[3] = {};
    int32_t m_window = 0;
    char m_root[350] = {};
    char m_forced[350] = {};
    bool m_soundData = true;
    std::vector<Callback> m_callbacks;
};

// One voice of a destination. Every change is an event run by a small state machine under the
// channel's own lock: the game thread sends plays, stops, pauses, resumes and volumes, the fade
// timer thread sends updates. The state queries read without the lock.
class seInterface::Channel {
public:
    enum State { Free = 0, Playing = 1, Paused = 2, Silent = 3, Stopping = 4, Stopped = 5 };

    struct EventData {
        enum Type { Play = 0, Stop = 1, Pause = 2, Resume = 3, SetVolume = 4, Update = 5 };
        Type type = Update;
        PatchID patch;
        SampleID sample;
        float value = 0;
        float time = 0;
        float x = 0, y = 0, z = 0;
        float squaredDistance = 0;
        int sampleIndex = 0;
        int32_t group = 0;
        bool startAtLoop = false;
        bool runToLoopEnd = false;
    };

    Channel(Destination& owner, int32_t index, seDevice* device, int32_t provider);
    virtual ~Channel();
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    // Clears the channel and creates its device channel; the device's result.
    int Initialize();

    // The new handle, -1, or 0 when a finished channel was merely freed.
    int32_t Play(const PatchID& patch, const SampleID& sample, float volume, float fadeIn, float x, float y, float z,
                 int sampleIndex, int32_t group, float squaredDistance, bool startAtLoop);
    int Stop(float fade, bool runToLoopEnd);
    int Pause(float fade);
    int Resume(float fade);
    int SetVolume(float volume, float fade);
    int Update(float seconds);

    void SetPosition(float x, float y, float z, float squaredDistance);
    void SetVelocity(float x, float y, float z);
    void SetHeading(float x, float y, float z);
    void SetReverb(float level);
    int GetMSPosition();
    int GetMSLength();
    // Plays this same patch, is Playing and is farther away than `squaredDistance`.
    bool IsPatchCloser(const PatchID& patch, float squaredDistance);

    bool IsFree() const { return m_state.load() == Free; }
    bool IsPlaying() const { return m_state.load() == Playing; }
    bool IsPaused() const { return m_state.load() == Paused; }
    bool IsLooping() const;
    State GetState() const { return m_state.load(); }
    int32_t Handle() const { return m_handle.load(); }
    int32_t Index() const { return m_index; }
    float CurrentVolume() const { return m_current; }
    int32_t PlaylistPosition() const { return m_playlistPos; }

private:
    int Process(const EventData& event);
    int32_t internalChanPlay(const EventData& event);
    void internalChanStop(float fade, bool runToLoopEnd);
    int internalChanPause(float fade);
    int internalChanResume(float fade);
    int internalChanSetVol(float volume, float fade);
    void internalChanUpdatePlaying();
    int internalChanUpdateSilent(float seconds);
    // 1 the next item plays, 2 a silence began, 0 the playlist ended (channel freed), -1 none or
    // a failure to start.
    int internalPlaylistNext();
    // True when the fade reached its target in this step.
    bool FadeStep();
    void FadeTo(float target, float seconds);
    void Release();
    void Clear();
    void LowerInstances();
    int DeviceStatus();

    CRITICAL_SECTION m_lock;
    std::atomic<State> m_state{Free};
    const int32_t m_index;
    std::atomic<int32_t> m_handle{-1};
    float m_target = 1, m_rate = 0, m_current = 1, m_fadeTime = 0;
    float m_saved = 1, m_base = 1, m_silence = 0;
    Destination& m_owner;
    const int32_t m_destination;
    seDevice* const m_device;
    const int32_t m_provider;
    int32_t m_deviceChannel = -1;
    PatchID m_patch;
    SampleID m_sample;
    int32_t m_playlistPos = 0;
    int m_pauseCount = 0;
    bool m_fadeDone = true;
    float m_baseRate = 22050;
    float m_pos[3] = {}, m_vel[3] = {}, m_heading[3] = {};
    float m_squaredDistance = 0;
};
