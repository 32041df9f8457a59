// The PCM mixing device: plays uncompressed 16-bit sounds for the providers "dxaudio" (in memory,
// destination 1) and "dxa streamer" (read from their files, destination 0). It mixes every
// channel in software into one looping buffer of the porting layer's DirectSound emulation, with
// a distance envelope and a listener-relative pan; cones, Doppler, reverb, effects and pitch are
// accepted and ignored. How a piece reads a source's frames is each edition's (DXAudioMixer_add.cpp):
// one source frame per output frame, or the source stepped through at its own rate.
//
// Threads: one mixer and one streamer thread for the whole process, from the first provider's
// creation to the last one's release; each loops on a 10 ms wait on the stop mutex the creating
// thread holds. Channel records are shared with them without a lock: the state value is the
// hand-over (the game thread requests start, stop, pause and resume by writing it; the mixer and
// streamer move it on). Ring slots of a stream pass between the streamer (0 -> 1) and the mixer
// (1 -> 2 -> 0) by their flags. The timer table has a critical section of its own.
#pragma once

#include <atomic>
#include <cstdint>

#include "src/Shared/Cross/seInterface2/seDevice.h"
#include "src/Shared/PC/seDXAudio/DXAudioGeometry.h"

struct IDirectSound;
struct IDirectSoundBuffer;

namespace DXA {

// Channel states.
enum : int32_t {
    kIdle = 0,
    kStreamWaiting = 3,
    kPlaying = 5,
    kStopMemory = 8,
    kStopStream = 9,
    kPaused = 13,
};

constexpr int kMaxChannels = 64;
constexpr int kMaxStreams = 8;

struct Channel {
    std::atomic<int32_t> state{kIdle};
    bool isStream = false;
    int32_t streamIndex = -1;
    int32_t channels = 1;
    int32_t bitsPerSecond = 1024;
    int32_t rate = 44100;
    float volume = 1;
    float rampGain = 1, rampStep = 0, rampTarget = 1;
    int32_t rampSteps = 0;
    float rateRatio = 1;
    bool looping = false;
    int32_t loopsDone = 0;
    int32_t loopCount = 1;
    const uint8_t* dataStart = nullptr;
    const uint8_t* dataEnd = nullptr;
    const uint8_t* loopStart = nullptr;
    const uint8_t* loopEnd = nullptr;
    const uint8_t* read = nullptr;
    int32_t bytePosition = 0;
    float position[3] = {};
    float velocity[3] = {};
    float heading[3] = {};
    float distance = 0;
    int32_t headingAngle = 0;
    const SoundParams::EnvelopePoint* envelope = nullptr;
    int32_t envelopeCount = 0;
    bool effects = false;
    bool cardioid = false;
    float cardioidScale = 0;
    float doppler = 0;
    int32_t length = 0;
    // The fraction of a source frame a piece ended on, in 1/65536 (where pieces read a source at its
    // own rate).
    uint32_t framePhase = 0;

    virtual ~Channel() = default;
    // Back to the values of a channel never played (the stream part is not touched).
    void ResetIdle();
};

struct StreamChannel : Channel {
    uint32_t file = 0;
    int32_t dataOffset = 0;
    uint8_t* ring = nullptr;
    std::atomic<int32_t> slotFlag[kSlots] = {};
    int32_t fillSlot = 0;
    int32_t readSlot = 0;
    int32_t bytesLeft = 0;
    bool streamLoops = false;
};

// What a test or a benchmark may read of the mixer.
uint64_t MixCounter();
// The next byte of the mix buffer the mixer will write, and the buffer's play position.
uint32_t NextMixPosition();
uint32_t PlayPosition();
// Mixes one piece of kPieceFrames frames into `out` (interleaved 16-bit stereo) as the mixer
// thread does, for a caller that runs without the output (the mixing benchmark).
void MixPiece(int16_t* out);
// The cone attenuation table by degrees (181 entries) that the device's constructor fills; null
// where the device keeps none.
const float* ConeTable();

}  // namespace DXA

class DXAudioDevice : public seDevice {
public:
    DXAudioDevice();
    ~DXAudioDevice() override = default;

    void Release() override;
    int Open(int32_t window, const char* rootFolder, int32_t, int32_t mode0, int32_t mode1, int32_t mode2,
             int32_t) override;
    int Close() override;
    int SetMode() override;
    int DeviceMode(seModeInfo* mode) override;
    void Update(float seconds) override;
    void FuncSetup(seInterfaceFunc* functions) override;
    int32_t TimerAddFreq(void (*callback)(uint32_t), uint32_t perSecond, uint32_t user) override;
    int32_t TimerAddPeriod(void (*callback)(uint32_t), float seconds, uint32_t user) override;
    int TimerStart(int32_t timer) override;
    int TimerStop(int32_t timer) override;
    int TimerRemove(int32_t timer) override;
    int32_t GetSpeakerConfig() override;
    bool ProviderQuery(const char* name) override;
    bool ProviderSupported(const char* name) override;
    int32_t ProviderCreate(const char* name, int32_t destination) override;
    void ProviderRelease(int32_t provider) override;
    int32_t FilterCreate(const char* name) override;
    void SetEnvironmentType(int32_t, int32_t, int32_t) override;
    int32_t ListenerCreate(int32_t provider, int32_t destination) override;
    void ListenerRelease(int32_t listener) override;
    void ListenerSetPosition(int32_t listener, float x, float y, float z) override;
    void ListenerSetOrientation(int32_t listener, float fx, float fy, float fz, float ux, float uy, float uz) override;
    void ListenerSetVelocity(int32_t listener, float x, float y, float z) override;
    void ListenerSetDistanceFactor(int32_t listener, float factor) override;
    void ListenerSetDopplerFactor(int32_t listener, float factor) override;
    void ListenerSetRolloffFactor(int32_t listener, float factor) override;
    void ListenerGetPosition(int32_t listener, float* x, float* y, float* z) override;
    void ChannelAddEOSCallback(int32_t* channel, int32_t destination, int32_t, void (*callback)(uint32_t)) override;
    int ChannelCreate(int32_t* channel, int32_t destination, int32_t provider) override;
    void ChannelRelease(int32_t* channel, int32_t destination) override;
    void ChannelReset(int32_t* channel, int32_t destination) override;
    int ChannelSetData(int32_t* channel, int32_t destination, void* data, int32_t bytes, const char* file, int bits,
                       int channels, int32_t rate, int32_t extra, int32_t dataOffset) override;
    void ChannelSetDistances(int32_t* channel, int32_t destination, float minimum, float maximum) override;
    void ChannelSetCone(int32_t* channel, int32_t destination, float inside, float outside,
                        float outsideVolume) override;
    void ChannelSetOrientation(int32_t* channel, int32_t destination, float hx, float hy, float hz, float, float,
                               float) override;
    void ChannelSetReverb(int32_t* channel, int32_t destination, float level) override;
    void ChannelSetLoop(int32_t* channel, int32_t destination, int32_t count, int32_t start, int32_t end) override;
    void ChannelSetPosition(int32_t* channel, int32_t destination, float x, float y, float z,
                            float squaredDistance) override;
    void ChannelSetVelocity(int32_t* channel, int32_t destination, float x, float y, float z) override;
    void ChannelSetRate(int32_t* channel, int32_t destination, int32_t samplesPerSecond) override;
    void ChannelSetVolume(int32_t* channel, int32_t destination, float volume) override;
    void ChannelSetSamplePosition(int32_t* channel, int32_t destination, int32_t byteOffset) override;
    int ChannelStart(int32_t* channel, int32_t destination, int32_t startByteOffset) override;
    int ChannelStatus(int32_t* channel, int32_t destination) override;
    void ChannelStop(int32_t* channel, int32_t destination) override;
    int ChannelGetMSPosition(int32_t* channel, int32_t destination) override;
    int ChannelGetBytePosition(int32_t* channel, int32_t destination) override;
    int ChannelGetMSLength(int32_t* channel, int32_t destination) override;
    int ChannelPause(int32_t* channel, int32_t destination) override;
    int ChannelResume(int32_t* channel, int32_t destination) override;
    void ChannelSetObstruction(int32_t* channel, int32_t destination, float) override;
    float ChannelGetObstruction(int32_t* channel, int32_t destination) override;
    void ChannelSetOcclusion(int32_t* channel, int32_t destination, float) override;
    float ChannelGetOcclusion(int32_t* channel, int32_t destination) override;
    void ChannelSetPan(int32_t* channel, int32_t destination, float) override;
    void ChannelSetUserData(int32_t* channel, int32_t destination, uint32_t, int32_t) override;
    void ChannelGetUserData(int32_t* channel, int32_t destination, uint32_t, int32_t*) override;
    void ChannelSetEnvelope(int32_t* channel, int32_t destination, const SoundParams::EnvelopePoint* points,
                            int32_t count) override;
    void ChannelSetEffects(int32_t* channel, int32_t destination, const SoundParams::EffectContainer& effects) override;
    void ChannelSetCardiod(int32_t* channel, int32_t destination, float scale, int32_t lowFrequency,
                           int32_t highFrequency) override;
    void ChannelSetDopplerFactor(int32_t* channel, int32_t destination, float factor) override;
    int ResamplePCM(void* destination, int32_t targetRate, void* source, int32_t sourceRate) override;
    int32_t ResampledPCMSize(int32_t targetRate, int32_t sourceRate, void* wave) override;
    void* PlayRawWAVE(const char* file, int, int) override;
    void StopRawWAVE(void* sound) override;
    int GetPreference(void*, void*) override;
    int SetPreference(void*, void*) override;

    // The pan angle in degrees of a point as this device's listener hears it: 0 ahead, +90
    // towards facing x up, 180 behind; 0 when the facing, the up direction or the offset has no
    // length.
    int32_t PanAngle(const float position[3]) const;
    // The left and right gains of a channel as the mixer computes them.
    void Gains(const DXA::Channel& channel, float& left, float& right) const;

    float m_listenerPosition[3] = {};
    float m_listenerUp[3] = {};
    float m_listenerFacing[3] = {};
    float m_listenerVelocity[3] = {};

private:
    DXA::Channel* Lookup(const int32_t* handle) const;
    int32_t m_window = 0;
};

// The device library's entries.
seDeviceInfo* DXA_InspectDLL(int* version, int* kind);
seDevice* DXA_CreateDevice();
void* DXA_LibraryLookup(const char* entry);
// Puts the device's lookup into row 1 of the engine's device table.
void DXA_Install();
