/*
 * Mixes the active channels into 16-bit stereo and keeps a looping DirectSound buffer filled ahead
 * of its play cursor. StartOutput sets up the buffer and two threads: the streamer loads file data
 * into stream rings through FillSlot, while the mixer polls the cursors and writes the blocks that
 * are due through MixRegions, internalDoMix and AddPiece. Both threads work on s_mixerData under
 * listLock, and a slot's flag (0 empty, 1 filled, 2 being played) says which side may use it next.
 * The thread that starts the output owns the stop mutex while it runs; StopOutput releases it,
 * waits for both threads and only then frees the buffers.
 */
#include "src/Shared/PC/seDXAudio/DXAudioMixer.h"

#include <cstring>

#include "src/Shared/Cross/seInterface2/seInterfaceFunc.h"
#include "VRK3/Public/Emu/Win/VRK.DSound.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"

namespace DXA {

MixerData s_mixerData;
// While this is null, FillSlot reads nothing and fills the ring with silence.
seInterfaceFunc* s_functions = nullptr;
// While this is null, both gains stay 0: channels keep advancing but add no sound.
DXAudioDevice* s_device = nullptr;

// The thread that acquires the released mutex gives it back at once so that the other can end too.
bool KeepRunning()
{
    // StartOutput creates the mutex already owned, so during a run this wait times out. That makes
    // it both the stop signal and the pacing of the two thread loops, whose own Sleep(0) adds no
    // real delay.
    const DWORD result = WaitForSingleObject(s_mixerData.stopMutex, 10);
    if (result == WAIT_TIMEOUT)
        return true;
    if (result == WAIT_OBJECT_0)
        ReleaseMutex(s_mixerData.stopMutex);
    return false;
}

namespace {

// A stream just goes idle and keeps its ring and positions, whereas a memory channel is reset as a
// whole. Runs under listLock, from internalDoMix.
void ChannelOver(Channel& channel)
{
    if (channel.isStream) {
        channel.state = kIdle;
        return;
    }
    channel.ResetIdle();
}

bool SlotEmpty(const StreamChannel& stream) { return stream.slotFlag[stream.readSlot].load() == 0; }

// Mixes one piece of up to kPieceFrames frames into `out`: `frames` frames (interleaved 16-bit stereo).
void internalDoMix(int16_t* out, int frames)
{
    MixerData& m = s_mixerData;
    std::lock_guard<std::mutex> guard(m.listLock);
    std::memset(out, 0, static_cast<size_t>(frames) * 4);
    std::memset(m.left, 0, sizeof m.left);
    std::memset(m.right, 0, sizeof m.right);
    for (int index = 0; index < m.channelCount; ++index) {
        Channel* channel = m.channels[index];
        if (channel == nullptr)
            continue;
        const int32_t state = channel->state.load();
        if (state != kPlaying && state != kStopMemory && state != kStopStream)
            continue;
        StreamChannel* stream = channel->isStream ? static_cast<StreamChannel*>(channel) : nullptr;
        if (stream != nullptr) {
            int32_t filled = 1;
            // Turns a filled part (1) into the one being played (2). An empty part stays 0, and a
            // part already in play stays 2 over the several pieces it lasts.
            stream->slotFlag[stream->readSlot].compare_exchange_strong(filled, 2);
            // The file has run out, but parts filled earlier still have to be heard, so the stream
            // ends only when the reader arrives at an empty part.
            if (state == kStopStream && SlotEmpty(*stream)) {
                ChannelOver(*channel);
                continue;
            }
        } else if (state == kStopMemory) {
            ChannelOver(*channel);
            continue;
        }
        if (channel->dataStart == nullptr) {
            ChannelOver(*channel);
            continue;
        }
        if (!channel->looping && channel->read >= channel->dataEnd) {
            ChannelOver(*channel);
            continue;
        }
        // AddPiece moves the read position forward without wrapping it, so the jump back to the
        // loop start happens here, before the next piece.
        if (channel->looping && channel->read >= channel->loopEnd) {
            ++channel->loopsDone;
            // loopCount is the number of times the section is heard: with 2, the first arrival at
            // loopEnd jumps back and the second switches looping off and plays on towards dataEnd.
            // A count of 0 or less loops without end.
            if (channel->loopCount > 0 && channel->loopsDone == channel->loopCount) {
                channel->looping = false;
                // With loopEnd at dataEnd there is no tail to play after the last round, so the
                // channel ends at once.
                if (channel->read >= channel->dataEnd) {
                    ChannelOver(*channel);
                    continue;
                }
            } else {
                channel->read = channel->loopStart;
            }
        }
        float gainLeft = 0, gainRight = 0;
        if (s_device != nullptr)
            s_device->Gains(*channel, gainLeft, gainRight);
        AddPiece(channel, stream, frames, gainLeft, gainRight);
    }
    for (int i = 0; i < frames; ++i) {
        float l = m.left[i], r = m.right[i];
        // The sum of several channels can leave the 16-bit range, and converting such a float to
        // int16_t is undefined, so it is clamped first: 40000 becomes 32767. The cast then drops
        // the fraction.
        l = l > 32767.0f ? 32767.0f : (l < -32767.0f ? -32767.0f : l);
        r = r > 32767.0f ? 32767.0f : (r < -32767.0f ? -32767.0f : r);
        out[2 * i] = static_cast<int16_t>(l);
        out[2 * i + 1] = static_cast<int16_t>(r);
    }
    ++m.mixCounter;
}

uint32_t Wrap(int64_t value, uint32_t size)
{
    // The remainder of a negative value is negative in C++, so one buffer length is added: 16384 -
    // 65536 = -49152 becomes 212992 in a buffer of 262144. The size must not be 0.
    int64_t v = value % static_cast<int64_t>(size);
    return static_cast<uint32_t>(v < 0 ? v + size : v);
}

// Mixes one locked region pair of `bytes` bytes in pieces of kPieceFrames frames; a piece that straddles
// the end of the first region goes on in the second.
void MixRegions(uint8_t* first, DWORD firstBytes, uint8_t* second, DWORD secondBytes)
{
    // Mixing into a local piece lets a piece be split between the regions: with 1000 bytes left in
    // the first, 1000 go there and the other 3096 to the start of the second.
    int16_t piece[kPieceFrames * 2];
    DWORD done = 0;
    const DWORD total = firstBytes + secondBytes;
    while (done < total) {
        DWORD bytes = total - done;
        if (bytes > kPieceFrames * 4)
            bytes = kPieceFrames * 4;
        internalDoMix(piece, static_cast<int>(bytes / 4));
        const auto* source = reinterpret_cast<const uint8_t*>(piece);
        for (DWORD written = 0; written < bytes;) {
            const DWORD at = done + written;
            if (at < firstBytes) {
                const DWORD n = std::min(bytes - written, firstBytes - at);
                std::memcpy(first + at, source + written, n);
                written += n;
            } else {
                const DWORD n = bytes - written;
                std::memcpy(second + (at - firstBytes), source + written, n);
                written += n;
            }
        }
        done += bytes;
    }
}

DWORD WINAPI MixerThread(LPVOID)
{
    MixerData& m = s_mixerData;
    DWORD play = 0, write = 0;
    m.mix->GetCurrentPosition(&play, &write);
    // A write cursor of 10000 gives 8192 + 16384 = 24576, which leaves room before the device
    // reaches the first mixed block.
    m.nextMix = Wrap(FirstMixPosition(play, write, m.blockSize), m.bufferSize);
    // Starting one block behind makes the first pass count two blocks instead of one.
    uint32_t lastWrite = Wrap(static_cast<int64_t>(write) - m.blockSize, m.bufferSize);
    const int64_t S = m.bufferSize, L = m.lead;
    while (KeepRunning()) {
        m.mix->GetCurrentPosition(&play, &write);
        const int64_t P = play;
        int64_t W = m.nextMix.load();
        const int64_t A = Wrap(P + L, m.bufferSize);
        const int64_t B = Wrap(W - L, m.bufferSize);
        // True while the next block starts no more than the lead ahead of the play position; the
        // three cases cover the ways the positions can wrap. With play at 0, block 16384 is due by
        // the second case, but block 73728 is not, being beyond 65536.
        const bool due = (A >= W && P >= B) || (A >= W && W > P && P + S >= B) || (P >= B && A + S >= W && W > P);
        if (due) {
            // One block, plus one for each whole block the write cursor has moved since the
            // previous pass, so a late thread catches up. The cap of 8 blocks equals the 65536
            // bytes of lead.
            int blocks = static_cast<int>(Wrap(static_cast<int64_t>(write) - lastWrite, m.bufferSize) / m.blockSize) + 1;
            if (blocks > 8)
                blocks = 8;
            while (blocks-- > 0) {
                LPVOID p1 = nullptr, p2 = nullptr;
                DWORD b1 = 0, b2 = 0;
                // A failed lock uses up one of the tries but leaves W alone, so the next try is
                // for the same block and no gap is skipped.
                if (m.mix->Lock(static_cast<DWORD>(W), m.blockSize, &p1, &b1, &p2, &b2, 0) != DS_OK) {
                    Sleep(0);
                    continue;
                }
                MixRegions(static_cast<uint8_t*>(p1), b1, static_cast<uint8_t*>(p2), b2);
                m.mix->Unlock(p1, b1, p2, b2);
                W = Wrap(W + m.blockSize, m.bufferSize);
                m.nextMix = static_cast<uint32_t>(W);
            }
        }
        // Updated on passes that mix nothing too, so the distance covers one pass and not the time
        // since the last block.
        lastWrite = write;
        Sleep(0);
    }
    return 0;
}

// Closing a thread's handle does not end the thread, so StopOutput waits for both first. The nulls
// make a repeated call harmless.
void CloseThreads()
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

// The buffers go before the DirectSound object that created them. Once mix is null, PlayPosition
// answers 0.
void ReleaseOutput()
{
    MixerData& m = s_mixerData;
    if (m.mix != nullptr) {
        m.mix->Stop();
        m.mix->Release();
    }
    if (m.primary != nullptr)
        m.primary->Release();
    if (m.sound != nullptr)
        m.sound->Release();
    m.mix = m.primary = nullptr;
    m.sound = nullptr;
}

}  // namespace

// Fills the stream's fill slot from its file; a stream without data left either starts its file
// again (looping) or pads the slot with silence and ends.
void FillSlot(StreamChannel& stream)
{
    uint8_t* slot = stream.ring + stream.fillSlot * kSlotBytes;
    int32_t have = 0;
    while (have < kSlotBytes) {
        if (stream.bytesLeft <= 0) {
            // Without the length check, an empty looping file would seek forever, as bytesLeft
            // would stay 0.
            if (stream.streamLoops && stream.length > 0 && s_functions != nullptr) {
                s_functions->FileSeek(stream.file, stream.dataOffset, FSO_Start);
                stream.bytesLeft = stream.length;
                // Goes on in the same part, so the loop has no gap: with 10000 bytes left, the
                // other 22768 come from the start of the data.
                continue;
            }
            std::memset(slot + have, 0, static_cast<size_t>(kSlotBytes - have));
            // The streamer skips this state, so nothing more is filled, while the mixer plays out
            // what the ring holds. A file that ends exactly at a part's end gets here on the next
            // fill, with a part of pure silence.
            stream.state = kStopStream;
            break;
        }
        int32_t want = kSlotBytes - have;
        if (want > stream.bytesLeft)
            want = stream.bytesLeft;
        const int got = s_functions != nullptr ? s_functions->FileRead(stream.file, slot + have, static_cast<unsigned>(want)) : 0;
        // A short read is not checked: the rest of the wanted bytes count as read.
        have += want;
        stream.bytesLeft -= want;
        // Clears what the read did not deliver, so old ring data is not heard again: 30000 of
        // 32768 bytes leaves 2768 to zero. A negative result counts as 0 bytes.
        if (got < want)
            std::memset(slot + have - (want - (got > 0 ? got : 0)), 0, static_cast<size_t>(want - (got > 0 ? got : 0)));
    }
    // Set after the data is in place, since the flag hands the part to the mixer.
    stream.slotFlag[stream.fillSlot] = 1;
    stream.fillSlot = (stream.fillSlot + 1) % kSlots;
    int32_t waiting = kStreamWaiting;
    // The first filled part starts a waiting stream. A file that ended within this part is already
    // in kStopStream and keeps that state.
    stream.state.compare_exchange_strong(waiting, kPlaying);
}

// Neither stops the threads nor releases the buffers, so the output should be stopped before this
// sets the provider count to 0.
void ResetMixerState()
{
    MixerData& m = s_mixerData;
    std::lock_guard<std::mutex> guard(m.listLock);
    for (int i = 0; i < m.channelCount; ++i) {
        Channel* channel = m.channels[i];
        if (channel != nullptr && channel->isStream) {
            auto* stream = static_cast<StreamChannel*>(channel);
            // The ring is freed ahead of the record, which holds the pointer to it.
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
    m.providerCount = 0;
    m.bufferSize = kBufferBytes;
    m.blockSize = kBlockBytes;
    m.lead = kLeadBytes;
    m.nextMix = 0;
}

int32_t StartOutput(int32_t window)
{
    MixerData& m = s_mixerData;
    // Later providers are only counted; their window is not used.
    if (m.providerCount++ > 0)
        return 0;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = 44100;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = 176400;
    // Gives back the count taken above, so that a later call tries the whole start again.
    auto fail = [&]() -> int32_t {
        if (m.stopMutex != nullptr)
            ReleaseMutex(m.stopMutex);
        CloseThreads();
        ReleaseOutput();
        --m.providerCount;
        return -1;
    };
    if (DirectSoundCreate8(nullptr, &m.sound) != DS_OK || m.sound == nullptr)
        return fail();
    // Priority level is what DirectSound asks for before it lets the primary buffer's format be
    // set.
    if (m.sound->SetCooperativeLevel(reinterpret_cast<HWND>(static_cast<intptr_t>(window)), DSSCL_PRIORITY) != DS_OK)
        return fail();
    DSCAPS caps{};
    caps.dwSize = sizeof caps;
    m.sound->GetCaps(&caps);
    DSBUFFERDESC primary{};
    primary.dwSize = sizeof primary;
    primary.dwFlags = DSBCAPS_PRIMARYBUFFER;
    if (m.sound->CreateSoundBuffer(&primary, &m.primary, nullptr) != DS_OK)
        return fail();
    m.primary->SetFormat(&format);
    // An earlier run's mixer must be gone before its buffer is replaced.
    if (m.mixerThread != nullptr) {
        WaitForSingleObject(m.mixerThread, INFINITE);
        CloseThreads();
    }
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_STATIC | DSBCAPS_CTRLVOLUME;
    desc.dwBufferBytes = m.bufferSize;
    desc.lpwfxFormat = &format;
    if (m.sound->CreateSoundBuffer(&desc, &m.mix, nullptr) != DS_OK || m.mix == nullptr)
        return fail();
    LPVOID p1 = nullptr, p2 = nullptr;
    DWORD b1 = 0, b2 = 0;
    // The buffer starts playing before the mixer has written to it, so it is silenced first.
    if (m.mix->Lock(0, m.bufferSize, &p1, &b1, &p2, &b2, DSBLOCK_ENTIREBUFFER) != DS_OK)
        return fail();
    std::memset(p1, 0, b1);
    if (p2 != nullptr)
        std::memset(p2, 0, b2);
    m.mix->Unlock(p1, b1, p2, b2);
    m.mix->SetCurrentPosition(0);
    if (m.mix->Play(0, 0, DSBPLAY_LOOPING) != DS_OK)
        return fail();
    // Created owned and ahead of the threads, because their first KeepRunning already waits on it.
    m.stopMutex = CreateMutexA(nullptr, TRUE, nullptr);
    if (m.stopMutex == nullptr)
        return fail();
    m.streamerThread = CreateThread(nullptr, 0, &StreamerThread, nullptr, 0, nullptr);
    m.mixerThread = CreateThread(nullptr, 0, &MixerThread, nullptr, 0, nullptr);
    if (m.streamerThread == nullptr || m.mixerThread == nullptr)
        return fail();
    return 0;
}

// Call it on the thread that called StartOutput, since a Win32 mutex can be released only by its
// owner, and without holding listLock, which both threads may need before they can end.
void StopOutput()
{
    MixerData& m = s_mixerData;
    // With two providers the first call only lowers the count to 1. A call without a provider does
    // nothing.
    if (m.providerCount <= 0 || --m.providerCount > 0)
        return;
    if (m.stopMutex != nullptr)
        ReleaseMutex(m.stopMutex);
    if (m.mixerThread != nullptr)
        WaitForSingleObject(m.mixerThread, INFINITE);
    if (m.streamerThread != nullptr)
        WaitForSingleObject(m.streamerThread, INFINITE);
    CloseThreads();
    ReleaseOutput();
}

// Counts pieces, not blocks: a block of 8192 bytes adds 2, even when no channel plays.
uint64_t MixCounter() { return s_mixerData.mixCounter.load(); }
uint32_t NextMixPosition() { return s_mixerData.nextMix.load(); }

uint32_t PlayPosition()
{
    DWORD play = 0;
    if (s_mixerData.mix != nullptr)
        s_mixerData.mix->GetCurrentPosition(&play, nullptr);
    return play;
}

// Mixes one full piece outside the mixer thread. The buffer must hold 2048 samples, and the
// channels advance as they do in normal playback.
void MixPiece(int16_t* out) { internalDoMix(out, kPieceFrames); }

}  // namespace DXA
