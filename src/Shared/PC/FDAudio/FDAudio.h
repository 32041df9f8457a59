// The codec mixing device: plays codec (FDA) data for the providers "fdaudio" (in memory, channel
// type 4) and "fda streamer" (read from files through a ring, channel type 5). It never decodes a
// channel to samples on its own: every playing channel's packets are dequantised into spectra,
// processed there (pitch, equaliser, delay, effects, Doppler, ship-facing filter), summed into two
// stereo accumulators, and one inverse transform per output channel and block makes the 44100 Hz
// 16-bit stereo written into a looping buffer of the porting layer's DirectSound emulation. Only
// lines 0 to 127 (up to about 11 kHz) are processed and mixed.
//
// Threads: one mixer and one streamer thread for the whole process, from the first provider's
// creation to the last one's release, each looping on a 10 ms wait on a stop mutex the starting
// thread holds. The game thread writes a channel's state (start, stop, pause, resume) and its
// settings; the mixer moves the state on and ends channels; the streamer owns the file members and
// hands ring halves to the mixer by their flags (streamer 0 -> 1, mixer 1 -> 2 -> 0). The state and
// the half flags are atomic words; the settings are single words read once per block. The timer
// table has a critical section of its own.
#pragma once

#include <atomic>
#include <cstdint>

#include "src/Shared/Cross/seInterface2/seDevice.h"
#include "src/Shared/PC/FDAudio/fqeffect.h"

namespace FDA {

// Channel states.
enum : int32_t {
    kIdle = 0,
    kStreamWaiting = 3,
    kPlaying = 5,
    kSampleStopping = 8,
    kStreamStopping = 9,
    kPaused = 13,
};

// Channel types: the destination ids of the two providers.
constexpr int32_t kSampleType = 4;
constexpr int32_t kStreamType = 5;

constexpr int kMaxChannels = 64;
constexpr int kMaxStreams = 8;
constexpr int kDelayLine = 4608;
constexpr int32_t kRingBytes = 32768;
constexpr float kBlockMs = 11.609978f;

struct Channel {
    std::atomic<int32_t> state{kIdle};
    bool stream = false;
    int32_t streamIndex = -1;
    int32_t channels = 1;
    int32_t blockBits = 1024;
    int32_t rate = 22050;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    int32_t loopsDone = 0;
    int32_t loopPasses = 1;
    const uint8_t* loopStart = nullptr;
    const uint8_t* loopEnd = nullptr;
    const uint8_t* dataStart = nullptr;
    const uint8_t* dataEnd = nullptr;
    const uint8_t* cursor = nullptr;
    int32_t bytesPlayed = 0;
    float position[3] = {};
    float velocity[3] = {};
    float orientation[3] = {};
    float distance = 0;
    const SoundParams::EnvelopePoint* envelope = nullptr;
    int32_t envelopeCount = 0;
    float equalizer[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    int32_t delayIndex[2] = {};
    float delayLine[2][kDelayLine] = {};
    bool effects = false;
    fqEffect effect;
    bool cardioid = false;
    float cardioidStrength = 1;
    uint32_t cardioidLow = 0, cardioidHigh = 9;
    float doppler = 0;
    int32_t dataLength = 0;
    int32_t cardioidAngle = 0;
    int32_t samplesPerBlock = 256;
    uint8_t widths[2][256] = {};
    float a[2][256] = {};
    float b[2][256] = {};

    virtual ~Channel() = default;
    // Bytes of one packet, and of one block (a packet per source channel).
    int32_t PacketBytes() const { return blockBits / 8; }
    int32_t BlockBytes() const { return PacketBytes() * channels; }
    // Back to a channel never played: state idle, data pointers cleared, settings and the
    // dequantiser and delay state at their start values.
    void reset();
};

struct StreamChannel : Channel {
    uint32_t file = 0;
    int32_t ringSize = kRingBytes;
    int32_t halfSize = kRingBytes / 2;
    uint8_t* ring = nullptr;
    const uint8_t* wrapMark = nullptr;
    const uint8_t* ringEnd = nullptr;
    int32_t dataOffset = 0;
    bool loopFile = true;
    std::atomic<int32_t> half[2] = {};
    int32_t playingHalf = 0;
    int32_t fillingHalf = 0;
    int32_t bytesLeft = 0;

    // The stream members and what stream playback uses of the channel; the ring stays.
    void reset();
};

// What tests and benchmarks may read or drive of the mixer.
uint64_t MixCounter();
// The next byte of the output buffer the mixer writes, and the buffer's play position.
uint32_t NextMixPosition();
uint32_t PlayPosition();
// Mixes one block of 512 stereo frames into `out` (1024 words) as the mixer thread does.
void MixBlock(int16_t* out);

}  // namespace FDA

class FDAudioDevice : public seDevice {
public:
    FDAudioDevice();
    ~FDAudioDevice() override = default;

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
                       int channels, int32_t rate, int32_t blockBits, int32_t dataOffset) override;
    void ChannelSetDistances(int32_t* channel, int32_t destination, float minimum, float maximum) override;
    void ChannelSetCone(int32_t* channel, int32_t destination, float inside, float outside,
                        float outsideVolume) override;
    void ChannelSetOrientation(int32_t* channel, int32_t destination, float hx, float hy, float hz, float, float,
                               float) override;
    void ChannelSetReverb(int32_t* channel, int32_t destination, float level) override;
    void ChannelSetLoop(int32_t* channel, int32_t destination, int32_t mode, int32_t start, int32_t end) override;
    void ChannelSetPosition(int32_t* channel, int32_t destination, float x, float y, float z,
                            float squaredDistance) override;
    void ChannelSetVelocity(int32_t* channel, int32_t destination, float x, float y, float z) override;
    void ChannelSetRate(int32_t* channel, int32_t destination, int32_t samplesPerSecond) override;
    void ChannelSetVolume(int32_t* channel, int32_t destination, float volume) override;
    void ChannelSetSamplePosition(int32_t* channel, int32_t destination, int32_t offset) override;
    int ChannelStart(int32_t* channel, int32_t destination, int32_t offset) override;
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
    void ChannelSetCardiod(int32_t* channel, int32_t destination, float strength, int32_t lowFrequency,
                           int32_t highFrequency) override;
    void ChannelSetDopplerFactor(int32_t* channel, int32_t destination, float factor) override;
    int ResamplePCM(void* destination, int32_t targetRate, void* source, int32_t sourceRate) override;
    int32_t ResampledPCMSize(int32_t targetRate, int32_t sourceRate, void* wave) override;
    void* PlayRawWAVE(const char* file, int, int) override;
    void StopRawWAVE(void* sound) override;
    int GetPreference(void*, void*) override;
    int SetPreference(void*, void*) override;

    // The channel a handle names, or null.
    FDA::Channel* Lookup(const int32_t* handle) const;
    // The listener-relative pan in degrees (-180 to 180, 0 ahead); 0 where a direction has no length.
    float internalGetPanAngle(const float position[3]) const;
    // The left and right gains, delay gain and delay time of a channel from its distance envelope
    // (which also sets its equaliser).
    void internalCalcVolume(FDA::Channel& channel, float& left, float& right, float& delayGain,
                            uint32_t& delayTime) const;
    // The pitch factor of a channel's motion relative to the listener (1 without).
    float internalCalcVelocityFactor(const FDA::Channel& channel) const;
    // The nine ship-facing gains of a channel.
    static void internalCalcShipCardiod(const FDA::Channel& channel, float gains[9]);

    // Device words: the first is the mode DeviceMode reports.
    int32_t m_words[4] = {};
    int32_t m_word = 0;
    float m_listenerPosition[3] = {};
    float m_listenerUp[3] = {};
    float m_listenerFront[3] = {};
    float m_listenerVelocity[3] = {};

private:
    int32_t m_window = 0;
};

// The device library's entries.
seDeviceInfo* FDA_InspectDLL(int* version, int* kind);
seDevice* FDA_CreateDevice();
void* FDA_LibraryLookup(const char* entry);
// Puts the device's lookup behind row 2 of the engine's device table.
void FDA_Install();
