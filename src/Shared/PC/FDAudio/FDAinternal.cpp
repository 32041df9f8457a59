/*
 * Mixes coded sound channels into a looping DirectSound buffer. One thread reads files into the
 * two halves of stream rings; another follows the play position and has internalDoMix decode a
 * block from the playing channels, add the spectra per side and synthesise the sums. The threads
 * and the device calls share s_mixerData, where atomic states and half flags pass work along.
 * internalResetMixer prepares sizes and tables, internalStartOutput opens the output, and
 * internalStopOutput waits for both threads before it frees what they use. The 3D methods at the
 * end supply gains, pan and pitch factors.
 */
#include "src/Shared/PC/FDAudio/FDAinternal.h"

#include <cmath>
#include <cstring>

#include "src/Shared/Cross/seInterface2/seInterfaceFunc.h"
#include "src/Shared/PC/FDAudio/fqcodec.h"
#include "src/Shared/PC/FDAudio/fquant.h"
#include "VRK3/Public/Emu/Win/VRK.DSound.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"

namespace FDA {

MixerData s_mixerData;
seInterfaceFunc* s_functions = nullptr;
FDAudioDevice* s_device = nullptr;

namespace {

// A pass of either thread goes on while the 10 ms wait on the stop mutex times out. The thread
// that acquires the released mutex gives it back at once so that the other can end too.
bool FdaKeepRunning()
{
    const DWORD result = WaitForSingleObject(s_mixerData.stopMutex, 10);
    if (result == WAIT_TIMEOUT)
        return true;
    if (result == WAIT_OBJECT_0)
        ReleaseMutex(s_mixerData.stopMutex);
    return false;
}

// A stream only goes idle and keeps its ring and file. A sample is reset completely, which also
// clears its data pointers, so ChannelStart answers -1 until ChannelSetData has been called again.
void FdaEnd(Channel& channel)
{
    if (channel.stream)
        channel.state = kIdle;
    else
        channel.reset();
}

// Brings a byte position into 0 to size - 1. In C++ the remainder takes the sign of the value,
// hence the added size: -4096 in a buffer of 131072 gives 126976.
uint32_t FdaWrap(int64_t value, uint32_t size)
{
    const int64_t v = value % static_cast<int64_t>(size);
    return static_cast<uint32_t>(v < 0 ? v + size : v);
}

// Loop handling and ending before a block: false when the channel ends (or waits) now.
bool FdaBeforeBlock(Channel& channel, StreamChannel* stream, int32_t state)
{
    if (stream != nullptr) {
        // Half flags: 0 is empty, 1 filled by the streamer, 2 being played. The exchange turns
        // only a 1 into a 2, so an empty half stays empty and a half already playing is left
        // alone.
        int32_t filled = 1;
        stream->half[stream->playingHalf].compare_exchange_strong(filled, 2);
        const bool flagged = stream->half[stream->playingHalf].load() != 0;
        // A stopping stream still plays the halves that were filled and ends at the first empty
        // one; the streamer no longer fills it in that state.
        if (state == kStreamStopping && !flagged) {
            stream->loop = false;
            FdaEnd(channel);
            return false;
        }
        // A half the streamer has not filled yet is not played (its bytes are stale).
        if (!flagged)
            return false;
    } else if (state == kSampleStopping) {
        FdaEnd(channel);
        return false;
    }
    if (channel.dataStart == nullptr || channel.cursor == nullptr) {
        FdaEnd(channel);
        return false;
    }
    if (channel.loop && channel.cursor >= channel.loopEnd) {
        // With loopPasses 3, the first two arrivals at loopEnd jump back and the third clears
        // loop, so the section plays three times before any data behind loopEnd follows. A count
        // of 0 loops without end, which is how a stream's ring wraps.
        if (channel.loopPasses > 0) {
            if (++channel.loopsDone >= channel.loopPasses) {
                channel.loop = false;
                if (channel.cursor >= channel.dataEnd) {
                    FdaEnd(channel);
                    return false;
                }
            } else {
                channel.cursor = channel.loopStart;
            }
        } else {
            channel.cursor = channel.loopStart;
        }
    }
    if (!channel.loop && channel.cursor >= channel.dataEnd) {
        FdaEnd(channel);
        return false;
    }
    // A block must lie whole inside the data (and a stream's ring).
    if (channel.cursor + channel.BlockBytes() > channel.dataEnd) {
        FdaEnd(channel);
        return false;
    }
    return true;
}

// Runs one block of a channel through the chain: dequantise, pitch, cardioid gains, Doppler,
// effects, equaliser, delay, then add to the side accumulators. a and b are two spectra from the
// same packet, so the steps are applied to both.
void FdaMixChannel(Channel& channel, StreamChannel* stream)
{
    MixerData& m = s_mixerData;
    float left = 0, right = 0, delayGain = 0;
    uint32_t delayTime = 0;
    if (s_device != nullptr)
        s_device->internalCalcVolume(channel, left, right, delayGain, delayTime);
    const int32_t packet = channel.PacketBytes();
    for (int i = 0; i < channel.channels && i < 2; ++i) {
        if (channel.cursor == nullptr)
            break;
        float* a = channel.a[i];
        float* b = channel.b[i];
        fqDequantBlock(channel.cursor, a, b, channel.widths[i], 260, channel.blockBits, channel.samplesPerBlock);
        channel.cursor += packet;
        // Counted for the first packet alone, because ChannelGetMSPosition divides by the size of
        // one packet to get blocks.
        if (i == 0)
            channel.bytesPlayed += packet;
        fqPitchShift(a, channel.pitch);
        fqPitchShift(b, channel.pitch);
        if (channel.cardioid) {
            float gains[9];
            FDAudioDevice::internalCalcShipCardiod(channel, gains);
            fqEqualize(a, gains);
            fqEqualize(b, gains);
        }
        if (channel.doppler > 0 && s_device != nullptr) {
            const float factor = s_device->internalCalcVelocityFactor(channel);
            if (factor != 1.0f) {
                fqPitchShift(a, factor);
                fqPitchShift(b, factor);
            }
        }
        if (channel.effects) {
            fqEffect* e = &channel.effect;
            fqPitchShiftE(a, e), fqPitchShiftE(b, e);
            fqAddToneE(a, e), fqAddToneE(b, e);
            fqAddBreakE(a, e), fqAddBreakE(b, e);
            fqAddNoiseE(a, e), fqAddNoiseE(b, e);
            fqLimitE(a, e), fqLimitE(b, e);
            fqFilterE(a, e), fqFilterE(b, e);
            ++e->counter;
        }
        fqEqualize(a, channel.equalizer);
        fqEqualize(b, channel.equalizer);
        fqDelay(a, delayGain, delayTime, channel.delayLine[i], kDelayLine, &channel.delayIndex[i]);
        fqDelay(b, delayGain, delayTime, channel.delayLine[i], kDelayLine, &channel.delayIndex[i]);
        if (i == 0) {
            fqMix(m.aLeft, a, left);
            fqMix(m.bLeft, b, left);
            if (channel.channels == 1) {
                fqMix(m.aRight, a, right);
                fqMix(m.bRight, b, right);
            }
        } else {
            fqMix(m.aRight, a, right);
            fqMix(m.bRight, b, right);
        }
    }
    if (stream != nullptr) {
        // ChannelSetData makes a half a whole number of blocks, so the cursor lands exactly on its
        // end and a test for equality is enough.
        const uint8_t* halfEnd = stream->ring + (stream->playingHalf + 1) * stream->halfSize;
        if (stream->cursor == halfEnd || stream->cursor == stream->wrapMark) {
            // Zero hands the half back to the streamer. After the second half the cursor stands at
            // the ring's end, and the next FdaBeforeBlock that finds a filled half takes it back
            // to the start.
            stream->half[stream->playingHalf] = 0;
            stream->playingHalf ^= 1;
        }
    }
}

DWORD WINAPI FdaMixerThread(LPVOID)
{
    MixerData& m = s_mixerData;
    const uint32_t size = m.bufferBytes, step = m.stepBytes;
    DWORD play = 0, write = 0;
    m.output->GetCurrentPosition(&play, &write);
    // Mixing starts on a step boundary one to two steps ahead of the write position: at 10000 with
    // steps of 4096, 10000 / 4096 + 2 is 4, so at 16384.
    m.cursor = FdaWrap(static_cast<int64_t>(step) * (write / step + 2), size);
    uint32_t lastWrite = FdaWrap(static_cast<int64_t>(write) - step, size);
    const int64_t L = size, M = m.margin;
    while (FdaKeepRunning()) {
        m.output->GetCurrentPosition(&play, &write);
        const int64_t P = play;
        int64_t cursor = m.cursor.load();
        // The next step is due once the mix position is within the margin ahead of the play
        // position; the alternatives below cover the wrapped cases. With a margin of 32768 and
        // play at 10000, a cursor at 40960 is filled now and one at 45056 waits.
        const int64_t a = FdaWrap(P + M, size);
        const int64_t c = FdaWrap(L + cursor - M, size);
        const bool due = (a >= cursor && P >= c) || (a >= cursor && P < cursor && P + L >= c) ||
                         (P >= c && a + L >= cursor && P < cursor);
        if (due) {
            // As many steps as the write position has passed since the last look, plus one to gain
            // ground: 9000 bytes at 4096 a step give 3. The limit of 8 keeps one pass within 32768
            // bytes, the default margin.
            int steps = static_cast<int>(FdaWrap(static_cast<int64_t>(write) - lastWrite, size) / step) + 1;
            if (steps > 8)
                steps = 8;
            while (steps-- > 0) {
                LPVOID p1 = nullptr, p2 = nullptr;
                DWORD b1 = 0, b2 = 0;
                if (m.output->Lock(static_cast<DWORD>(cursor), step, &p1, &b1, &p2, &b2, 0) != DS_OK) {
                    Sleep(0);
                    continue;
                }
                // Two blocks of 2048 bytes, copied across the regions (the ring's wrap).
                int16_t piece[1024];
                DWORD done = 0;
                for (int block = 0; block < 2; ++block) {
                    internalDoMix(piece);
                    const auto* bytes = reinterpret_cast<const uint8_t*>(piece);
                    for (DWORD written = 0; written < sizeof piece;) {
                        const DWORD at = done + written;
                        DWORD n = sizeof piece - written;
                        // With b1 = 3000, the second block starts at 2048: 952 bytes go to the end
                        // of the first region and 1096 to the start of the second.
                        if (at < b1) {
                            n = n < b1 - at ? n : b1 - at;
                            std::memcpy(static_cast<uint8_t*>(p1) + at, bytes + written, n);
                        } else if (p2 != nullptr && at - b1 < b2) {
                            n = n < b2 - (at - b1) ? n : b2 - (at - b1);
                            std::memcpy(static_cast<uint8_t*>(p2) + (at - b1), bytes + written, n);
                        }
                        written += n;
                    }
                    done += sizeof piece;
                }
                m.output->Unlock(p1, b1, p2, b2);
                cursor = FdaWrap(cursor + step, size);
                m.cursor = static_cast<uint32_t>(cursor);
            }
        }
        lastWrite = write;
        Sleep(0);
    }
    return 0;
}

// Fills the stream's filling half from its file; at the file's end it rewinds (loop file) or pads
// the half with silence and lets the stream play out.
void FdaFillHalf(StreamChannel& stream)
{
    uint8_t* half = stream.ring + stream.fillingHalf * stream.halfSize;
    // need counts the bytes still missing, so writing continues at halfSize - need. With a half of
    // 1000 bytes and 300 left in a looping file, the last 300 are read, the file is rewound and
    // 700 follow from its start.
    int32_t need = stream.halfSize;
    while (need > 0) {
        if (stream.bytesLeft <= 0) {
            // A data length of 0 must end here as well, or the rewind would repeat without ever
            // lowering need.
            if (!stream.loopFile || stream.dataLength <= 0 || s_functions == nullptr) {
                std::memset(half + (stream.halfSize - need), 0, static_cast<size_t>(need));
                stream.state = kStreamStopping;
                break;
            }
            stream.wrapMark = stream.ring;
            stream.bytesLeft = stream.dataLength;
            s_functions->FileSeek(stream.file, stream.dataOffset, FSO_Start);
        }
        const int32_t want = stream.bytesLeft < need ? stream.bytesLeft : need;
        // A short read leaves the rest of the wanted bytes as they were.
        if (s_functions != nullptr)
            s_functions->FileRead(stream.file, half + (stream.halfSize - need), static_cast<unsigned>(want));
        stream.bytesLeft -= want;
        need -= want;
    }
    // Flagged after the bytes are in place, because the flag is what lets the mixer read the half.
    stream.half[stream.fillingHalf] = 1;
    stream.fillingHalf ^= 1;
    // Only a waiting stream is set playing; a stop set above, or by ChannelStop in the meantime,
    // must not be overwritten.
    int32_t waiting = kStreamWaiting;
    stream.state.compare_exchange_strong(waiting, kPlaying);
}

DWORD WINAPI FdaStreamerThread(LPVOID)
{
    MixerData& m = s_mixerData;
    while (FdaKeepRunning()) {
        for (int i = 0; i < m.streamCount; ++i) {
            StreamChannel* stream = m.streams[i];
            if (stream == nullptr)
                continue;
            const int32_t state = stream->state.load();
            if ((state == kStreamWaiting || state == kPlaying) && stream->half[stream->fillingHalf].load() == 0)
                FdaFillHalf(*stream);
        }
        Sleep(0);
    }
    return 0;
}

void FdaCloseThreads()
{
    MixerData& m = s_mixerData;
    if (m.mixerThread != nullptr)
        CloseHandle(m.mixerThread);
    if (m.streamerThread != nullptr)
        CloseHandle(m.streamerThread);
    if (m.stopMutex != nullptr)
        CloseHandle(m.stopMutex);
    m.mixerThread = m.streamerThread = m.stopMutex = nullptr;
}

void FdaReleaseOutput()
{
    MixerData& m = s_mixerData;
    if (m.output != nullptr) {
        m.output->Stop();
        m.output->Release();
    }
    if (m.primary != nullptr)
        m.primary->Release();
    if (m.sound != nullptr)
        m.sound->Release();
    m.output = m.primary = nullptr;
    m.sound = nullptr;
}

}  // namespace

// The overlap arrays live on between calls and the accumulators are shared, so blocks must be
// mixed in sequence and by one thread at a time.
void internalDoMix(int16_t* out)
{
    MixerData& m = s_mixerData;
    std::memset(m.aLeft, 0, sizeof m.aLeft);
    std::memset(m.aRight, 0, sizeof m.aRight);
    std::memset(m.bLeft, 0, sizeof m.bLeft);
    std::memset(m.bRight, 0, sizeof m.bRight);
    for (int index = 0; index < m.channelCount; ++index) {
        Channel* channel = m.channels[index];
        if (channel == nullptr)
            continue;
        const int32_t state = channel->state.load();
        if (state < kPlaying || state > 12)
            continue;
        StreamChannel* stream = channel->stream ? static_cast<StreamChannel*>(channel) : nullptr;
        if (FdaBeforeBlock(*channel, stream, state))
            FdaMixChannel(*channel, stream);
    }
    fqEqualize(m.aLeft, m.masterEqualizer);
    fqEqualize(m.aRight, m.masterEqualizer);
    fqEqualize(m.bLeft, m.masterEqualizer);
    fqEqualize(m.bRight, m.masterEqualizer);
    fqDecBlock(m.aLeft, m.bLeft, m.outLeft, m.overlapLeft, m.frameClass, 1);
    fqDecBlock(m.aRight, m.bRight, m.outRight, m.overlapRight, m.frameClass, 1);
    fqWriteTBlock(m.outLeft, m.outRight, 2, out, 1024, nullptr, 0);
    ++m.blocks;
}

// Frees channels and rings that the threads walk through, so the output must not be running.
void internalResetMixer()
{
    MixerData& m = s_mixerData;
    for (int i = 0; i < m.channelCount; ++i) {
        Channel* channel = m.channels[i];
        if (channel != nullptr && channel->stream) {
            auto* stream = static_cast<StreamChannel*>(channel);
            if (s_functions != nullptr)
                s_functions->MemFree(stream->ring);
            else
                delete[] stream->ring;
        }
        delete channel;
        m.channels[i] = nullptr;
    }
    m.channelCount = 0;
    for (StreamChannel*& stream : m.streams)
        stream = nullptr;
    m.streamCount = 0;
    m.providers = 0;
    m.frameClass = 1;
    m.lines = 128;
    // At 176400 bytes a second the buffer holds about 743 ms, a step 23 ms and the margin 186 ms.
    // A step must stay at 4096 bytes, the two blocks FdaMixerThread writes, and the buffer a whole
    // number of steps.
    m.bufferBytes = 131072;
    m.stepBytes = 4096;
    m.margin = 32768;
    m.cursor = 0;
    for (float& gain : m.masterEqualizer)
        gain = 1.0f;
    for (int d = 0; d <= 180; ++d) {
        const float radians = static_cast<float>(180 - d) / 57.29577f;
        // Gain by angle, with a floor of 0.23: 0 degrees gives 1 + cos(180) = 0 and so 0.23, 60
        // gives 0.5, 90 gives 1 and 180 gives 2.
        const float value = 1.0f + static_cast<float>(std::cos(static_cast<double>(radians)));
        m.cardioid[d] = value > 0.23f ? value : 0.23f;
    }
    // The mix starts from silence.
    fqInitDequant();
    fqSize(m.lines);
    fqDecBlock(m.aLeft, m.bLeft, m.outLeft, m.overlapLeft, 0, 1);
    fqDecBlock(m.aRight, m.bRight, m.outRight, m.overlapRight, 0, 1);
}

int32_t internalStartOutput(int32_t window)
{
    MixerData& m = s_mixerData;
    if (m.providers++ > 0)
        return 0;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = 44100;
    format.nAvgBytesPerSec = 176400;
    format.nBlockAlign = 4;
    format.wBitsPerSample = 16;
    // Undoes whatever stage was reached and gives the count back, so that a later call starts from
    // the beginning instead of taking the output for running.
    auto fail = [&]() -> int32_t {
        if (m.stopMutex != nullptr)
            ReleaseMutex(m.stopMutex);
        FdaCloseThreads();
        FdaReleaseOutput();
        --m.providers;
        return -1;
    };
    if (DirectSoundCreate8(nullptr, &m.sound) != DS_OK || m.sound == nullptr)
        return fail();
    if (m.sound->SetCooperativeLevel(reinterpret_cast<HWND>(static_cast<intptr_t>(window)), DSSCL_PRIORITY) != DS_OK)
        return fail();
    DSCAPS caps{};
    caps.dwSize = sizeof caps;
    if (m.sound->GetCaps(&caps) != DS_OK)
        return fail();
    DSBUFFERDESC primary{};
    primary.dwSize = sizeof primary;
    primary.dwFlags = DSBCAPS_PRIMARYBUFFER;
    if (m.sound->CreateSoundBuffer(&primary, &m.primary, nullptr) != DS_OK || m.primary == nullptr)
        return fail();
    if (m.primary->SetFormat(&format) != DS_OK)
        return fail();
    // An earlier run's mixer must be gone before its buffer is replaced.
    if (m.mixerThread != nullptr) {
        WaitForSingleObject(m.mixerThread, INFINITE);
        FdaCloseThreads();
    }
    fqInitDequant();
    fqSize(m.lines);
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_STATIC | DSBCAPS_CTRLVOLUME;
    desc.dwBufferBytes = m.bufferBytes;
    desc.lpwfxFormat = &format;
    if (m.sound->CreateSoundBuffer(&desc, &m.output, nullptr) != DS_OK || m.output == nullptr)
        return fail();
    fqDecBlock(m.aLeft, m.bLeft, m.outLeft, m.overlapLeft, 0, 1);
    fqDecBlock(m.aRight, m.bRight, m.outRight, m.overlapRight, 0, 1);
    LPVOID p1 = nullptr, p2 = nullptr;
    DWORD b1 = 0, b2 = 0;
    if (m.output->Lock(0, m.bufferBytes, &p1, &b1, &p2, &b2, DSBLOCK_ENTIREBUFFER) != DS_OK)
        return fail();
    std::memset(p1, 0, b1);
    if (p2 != nullptr)
        std::memset(p2, 0, b2);
    m.output->Unlock(p1, b1, p2, b2);
    m.output->SetCurrentPosition(0);
    if (m.output->Play(0, 0, DSBPLAY_LOOPING) != DS_OK)
        return fail();
    // Created already owned by this thread and before the threads start; a free mutex would be
    // acquired in their first FdaKeepRunning and end them at once. Ownership also means that
    // internalStopOutput has to run on this same thread.
    m.stopMutex = CreateMutexA(nullptr, TRUE, nullptr);
    if (m.stopMutex == nullptr)
        return fail();
    m.streamerThread = CreateThread(nullptr, 0, &FdaStreamerThread, nullptr, 0, nullptr);
    m.mixerThread = CreateThread(nullptr, 0, &FdaMixerThread, nullptr, 0, nullptr);
    if (m.streamerThread == nullptr || m.mixerThread == nullptr)
        return fail();
    return 0;
}

void internalStopOutput()
{
    MixerData& m = s_mixerData;
    // With two providers the first call only lowers the count to 1. The test for 0 comes first so
    // that surplus calls cannot drive the count negative.
    if (m.providers <= 0 || --m.providers > 0)
        return;
    if (m.stopMutex != nullptr)
        ReleaseMutex(m.stopMutex);
    if (m.mixerThread != nullptr)
        WaitForSingleObject(m.mixerThread, INFINITE);
    if (m.streamerThread != nullptr)
        WaitForSingleObject(m.streamerThread, INFINITE);
    FdaCloseThreads();
    FdaReleaseOutput();
}

uint64_t MixCounter() { return s_mixerData.blocks.load(); }
uint32_t NextMixPosition() { return s_mixerData.cursor.load(); }

uint32_t PlayPosition()
{
    DWORD play = 0;
    if (s_mixerData.output != nullptr)
        s_mixerData.output->GetCurrentPosition(&play, nullptr);
    return play;
}

void MixBlock(int16_t* out) { internalDoMix(out); }

}  // namespace FDA

// ---- 3D arithmetic --------------------------------------------------------------------------------

namespace {

// The fast inverse square root with two Newton steps; false (and no value) for a zero or
// non-finite squared length, where the estimate would be NaN or infinite.
bool FdaNormalise(float v[3])
{
    const float s = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    if (!(s > 0.0f) || !std::isfinite(s))
        return false;
    uint32_t bits;
    std::memcpy(&bits, &s, sizeof bits);
    bits = 0x5f3759dfu - (bits >> 1);
    float y;
    std::memcpy(&y, &bits, sizeof y);
    y = y * (1.5f - 0.5f * s * y * y);
    y = y * (1.5f - 0.5f * s * y * y);
    v[0] *= y, v[1] *= y, v[2] *= y;
    return true;
}

float FdaDot(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

// Angle in degrees on the listener's own plane: 0 straight ahead, 90 to the right, -90 to the left
// and about 180 behind. Vectors that give no direction yield 0, which means no pan.
float FDAudioDevice::internalGetPanAngle(const float position[3]) const
{
    float f[3] = {m_listenerFront[0], m_listenerFront[1], m_listenerFront[2]};
    float u[3] = {m_listenerUp[0], m_listenerUp[1], m_listenerUp[2]};
    if (!FdaNormalise(f) || !FdaNormalise(u))
        return 0;
    const float fu = FdaDot(f, u);
    float up[3] = {u[0] - fu * f[0], u[1] - fu * f[1], u[2] - fu * f[2]};
    if (!FdaNormalise(up))
        return 0;
    const float c[3] = {f[1] * up[2] - f[2] * up[1], f[2] * up[0] - f[0] * up[2], f[0] * up[1] - f[1] * up[0]};
    const float r[3] = {position[0] - m_listenerPosition[0], position[1] - m_listenerPosition[1],
                        position[2] - m_listenerPosition[2]};
    // Height is dropped and does not affect the pan. A source straight ahead gives (0, -1), whose
    // atan2 is -90 degrees; the added quarter turn makes it 0.
    float xy[3] = {FdaDot(c, r), -FdaDot(f, r), 0};
    if (!FdaNormalise(xy))
        return 0;
    float angle = std::atan2(xy[1], xy[0]) + 1.5707964f;
    if (angle > 3.1415927f)
        angle -= 6.2831855f;
    return angle * 57.295776f;
}

// Finds the envelope segment around the channel's distance and interpolates its values. Without an
// envelope the plain volume goes to both sides; at a distance past the last point the channel is
// silent.
void FDAudioDevice::internalCalcVolume(FDA::Channel& channel, float& left, float& right, float& delayGain,
                                       uint32_t& delayTime) const
{
    const float base = channel.volume;
    left = right = base;
    delayGain = 0;
    delayTime = 0;
    const SoundParams::EnvelopePoint* p = channel.envelope;
    const int n = channel.envelopeCount;
    if (p == nullptr || n <= 0)
        return;
    const float d = channel.distance;
    float pan = 0;
    if (n >= 2 && d > p[1].distance)
        pan = internalGetPanAngle(channel.position);
    int i = 1;
    while (i < n && p[i].distance < d)
        ++i;
    if (n < 2 || i >= n) {
        left = right = 0;
        return;
    }
    const float span = p[i].distance - p[i - 1].distance;
    // Two points at one distance: the nearer point's values hold up to it.
    const float t = span != 0 ? (p[i].distance - d) / span : 1.0f;
    // t is 1 at the nearer point and 0 at the farther one. Between volume 1.0 at 100 and 0.5 at
    // 300, a distance of 150 gives t = 0.75 and g = 0.875.
    const float g = (p[i - 1].volume - p[i].volume) * t + p[i].volume;
    left = right = g * base;
    if (i == 2)
        pan = (pan > -90 && pan < 90) ? pan - pan * t : pan + pan * t;
    // The side away from the source is lowered: at 45 degrees to the right, left drops to half.
    if (pan < 0)
        right = (pan + 90) / 90 * left;
    else if (pan > 0)
        left = (90 - pan) / 90 * left;
    for (int b = 0; b < 8; ++b)
        channel.equalizer[b] = (p[i - 1].equalizer[b] - p[i].equalizer[b]) * t + p[i].equalizer[b];
    delayGain = (p[i - 1].reverb - p[i].reverb) * t + p[i].reverb;
    const float time = static_cast<float>(p[i - 1].duration - p[i].duration) * t + static_cast<float>(p[i].duration);
    delayTime = time > 0 ? static_cast<uint32_t>(time) : 0;
}

float FDAudioDevice::internalCalcVelocityFactor(const FDA::Channel& channel) const
{
    const float d = FdaDot(m_listenerPosition, channel.velocity);
    if (d == 0)
        return 1.0f;
    const float v[3] = {channel.velocity[0] - m_listenerVelocity[0], channel.velocity[1] - m_listenerVelocity[1],
                        channel.velocity[2] - m_listenerVelocity[2]};
    const float speed = std::sqrt(FdaDot(v, v)) / 1000.0f;
    const float f = channel.doppler;
    if (d > 0)
        return 1.0f - 0.2f * speed * f;
    return static_cast<float>(1.0 + static_cast<double>(f) * (static_cast<double>(speed) * 0.5));
}

// Bands below low get the gain for the angle, bands from high up the gain for the mirrored angle,
// and those between a straight ramp. At 180 degrees, strength 1, low 2 and high 6, band 4 gets 2 +
// 2 * (0.23 - 2) / 4 = 1.115.
void FDAudioDevice::internalCalcShipCardiod(const FDA::Channel& channel, float gains[9])
{
    const float* table = FDA::s_mixerData.cardioid;
    int angle = channel.cardioidAngle;
    angle = angle < 0 ? 0 : (angle > 180 ? 180 : angle);
    const float s = channel.cardioidStrength;
    const float nearGain = (table[angle] - 1.0f) * s + 1.0f;
    const float farGain = (table[180 - angle] - 1.0f) * s + 1.0f;
    const auto low = static_cast<int>(channel.cardioidLow > 9 ? 9 : channel.cardioidLow);
    const auto high = static_cast<int>(channel.cardioidHigh > 9 ? 9 : channel.cardioidHigh);
    for (int j = 0; j < low && j < 9; ++j)
        gains[j] = nearGain;
    for (int j = low; j < high; ++j)
        gains[j] = nearGain + static_cast<float>(j - low) * (farGain - nearGain) / static_cast<float>(high - low);
    for (int j = high; j < 9; ++j)
        gains[j] = farGain;
}
