// DirectSound over the sound library, on the library's manual clock: the device and its caps,
// buffers and their ring arithmetic, volume and pan as gains, play states, notifications in the
// order the clock reaches them, duplication, interfaces, and what bad requests give.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Port/Corvask/Private/Mac/Corvask.App.Mac.h"
#include "VRK3/Private/Emu/Win/VRK.DirectSound3D.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"
#include "tests/VRK3/Private/Emu/Win/DirectSoundTestSupport.h"

namespace {

using DirectSound = QvTest::DirectSoundFixture;

// Tests step the manual clock in whole blocks, so expected cursor positions and event times are
// exact multiples of this.
constexpr U32 kBlock = kMilesBlockFrames;
// Four bytes a frame: two channels of two bytes. Only Make's default format fits this figure; at
// another rate or width a block of the clock covers a different number of buffer bytes.
constexpr DWORD kBlockBytes = kBlock * 4;  // one mixing block of 44.1 kHz 16-bit stereo

// SetUp's creation holds the first reference, the second creation returns the same device with a
// count of 2, and AddRef makes 3. The last Release also takes down the driver and the handle bank,
// which a new creation builds again.
TEST_F(DirectSound, OneDeviceCountedAndRebuiltAfterTheLastRelease)
{
    LPDIRECTSOUND8 second = nullptr;
    ASSERT_EQ(DirectSoundCreate8(nullptr, &second), DS_OK);
    EXPECT_EQ(second, mDevice);
    EXPECT_EQ(second->AddRef(), 3u) << "two creations and this reference";
    EXPECT_EQ(second->Release(), 2u);
    EXPECT_EQ(second->Release(), 1u);
    EXPECT_EQ(s_IDirectSound_Mac, mDevice);
    // mDevice points at a deleted device from here until OpenDevice assigns it again, so only the
    // statics are looked at in between.
    EXPECT_EQ(mDevice->Release(), 0u);
    EXPECT_EQ(s_IDirectSound_Mac, nullptr);
    EXPECT_EQ(IDirectSound_Mac::s_DigitalDriver, nullptr);
    EXPECT_TRUE(IDirectSound_Mac::s_SampleHandleBank.empty());
    OpenDevice();
    EXPECT_NE(IDirectSound_Mac::s_DigitalDriver, nullptr);
    EXPECT_EQ(IDirectSound_Mac::s_SampleHandleBank.size(), 64u);
}

TEST_F(DirectSound, DeviceCapsAndQuietOperations)
{
    DSCAPS caps;
    // The fill makes an unwritten field visible: the fields expected to be 0 below must really
    // have been set by GetCaps.
    std::memset(&caps, 0xAB, sizeof(caps));
    caps.dwSize = 12345;  // not looked at
    ASSERT_EQ(mDevice->GetCaps(&caps), DS_OK);
    EXPECT_EQ(caps.dwSize, 12345u);
    EXPECT_EQ(caps.dwFlags, 0x00000F7Fu);
    EXPECT_EQ(caps.dwMinSecondarySampleRate, 8000u);
    EXPECT_EQ(caps.dwMaxSecondarySampleRate, 48000u);
    EXPECT_EQ(caps.dwPrimaryBuffers, 1u);
    EXPECT_EQ(caps.dwMaxHwMixingAllBuffers, 64u);
    EXPECT_EQ(caps.dwMaxHwMixingStaticBuffers, 64u);
    EXPECT_EQ(caps.dwMaxHwMixingStreamingBuffers, 64u);
    EXPECT_EQ(caps.dwFreeHwMixingAllBuffers, 64u);
    // Walks the thirteen DWORDs from the first 3D count to the end of the record, reserved ones
    // included. This relies on the fields lying next to each other in declaration order.
    const DWORD* rest = &caps.dwMaxHw3DAllBuffers;
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(rest[i], 0u) << "field " << i;

    IDirectSoundBuffer8* buffer = Make(4096);
    // Playing is what takes a handle from the bank: 64 less this one leaves 63, both in the caps
    // and in the static count.
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    mDevice->GetCaps(&caps);
    EXPECT_EQ(caps.dwFreeHwMixingAllBuffers, 63u);
    EXPECT_EQ(IDirectSound_Mac::MacGetNumFreeSndChannels(), 63u);

    DWORD config = 0xDEAD;
    EXPECT_EQ(mDevice->GetSpeakerConfig(&config), DS_OK);
    EXPECT_EQ(config, 0xDEADu) << "left unwritten";
    EXPECT_EQ(mDevice->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    EXPECT_EQ(mDevice->Compact(), DS_OK);
    // A non-null start value shows that the refused query itself writes null.
    void* out = this;
    EXPECT_EQ(mDevice->QueryInterface(IID_IDirectSound8, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
}

TEST_F(DirectSound, WriteAheadIsTwentyUnitsOfTheFormula)
{
    struct Case {
        DWORD rate;
        WORD bits;
        WORD channels;
        DWORD writeAhead;
    };
    // Each expected value is 20 times a whole number: 44, 48, 22 and 5. The last two rows have the
    // same byte rate (22050 x 1 and 11025 x 2) and still give 440 and 100, so the distance is not
    // a fixed stretch of time.
    const Case cases[] = {{44100, 16, 2, 880}, {48000, 16, 2, 960}, {22050, 8, 1, 440}, {11025, 16, 1, 100}};
    for (const Case& c : cases) {
        IDirectSoundBuffer8* buffer = Make(4000, 0x82, c.rate, c.bits, c.channels);
        EXPECT_EQ(Mac(buffer)->MacWriteAhead(), c.writeAhead) << c.rate << "/" << c.bits << "/" << c.channels;
        DWORD frequency = 0;
        buffer->GetFrequency(&frequency);
        EXPECT_EQ(frequency, c.rate);
    }
}

TEST_F(DirectSound, OddLengthsKeepTheirLengthOnAnEvenBlock)
{
    IDirectSoundBuffer8* buffer = Make(1001);
    DSBCAPS caps{};
    ASSERT_EQ(buffer->GetCaps(&caps), DS_OK);
    // 20 is the size of DSBCAPS, five DWORDs. GetCaps fills it in itself, since the record came in
    // zeroed, and it reports flags of 0 although the buffer was made with 0x82.
    EXPECT_EQ(caps.dwSize, 20u);
    EXPECT_EQ(caps.dwFlags, 0u);
    EXPECT_EQ(caps.dwBufferBytes, 1001u);
    LPVOID p1 = nullptr;
    LPVOID p2 = nullptr;
    DWORD b1 = 0;
    DWORD b2 = 0;
    // Offset 1000 is the last byte of the ring, so one byte fits before the end and the other two
    // come from the start.
    ASSERT_EQ(buffer->Lock(1000, 3, &p1, &b1, &p2, &b2, 0), DS_OK);
    EXPECT_EQ(b1, 1u) << "the ring is 1001 bytes";
    EXPECT_EQ(b2, 2u);
    // The block is 1002 bytes, zero-filled.
    const uint8_t* data = Mac(buffer)->MacData();
    EXPECT_EQ(data[1000], 0);
    EXPECT_EQ(data[1001], 0);
    EXPECT_EQ(buffer->GetCaps(nullptr), DSERR_INVALIDPARAM);
}

// Lock over a 1000-byte buffer, looping or not.
TEST_F(DirectSound, LockRegionsOfTheRing)
{
    // One Lock call and the regions it should give. Offsets are relative to the block, and the
    // last four fields matter only when the result is DS_OK.
    struct Case {
        const char* name;
        bool looping;
        DWORD offset;
        DWORD bytes;
        DWORD flags;
        HRESULT result;
        DWORD offset1;  // where the first region starts
        DWORD bytes1;
        bool second;    // the second region starts at the block's start
        DWORD bytes2;
    };
    // A one-shot buffer accepts an offset equal to its length, giving an empty first region, and
    // refuses a greater one. A looping buffer takes the offset modulo the length: 1950 becomes
    // 950, so 50 bytes fit before the end and 50 follow from the start. The entire-buffer flag
    // overrides both offset and size. From the write cursor, the start is 880 on a buffer that has
    // not moved, leaving 120 bytes and wrapping 80.
    const Case cases[] = {
        {"whole block from 0", false, 0, 1000, 0, DS_OK, 0, 1000, false, 0},
        {"inside", false, 100, 200, 0, DS_OK, 100, 200, false, 0},
        {"up to the end exactly", false, 900, 100, 0, DS_OK, 900, 100, false, 0},
        {"wrapping", false, 900, 300, 0, DS_OK, 900, 100, true, 200},
        {"at the end of a one-shot", false, 1000, 10, 0, DS_OK, 1000, 0, true, 10},
        {"more than the length", false, 0, 1001, 0, DSERR_INVALIDPARAM, 0, 0, false, 0},
        {"past the end of a one-shot", false, 1100, 50, 0, DSERR_INVALIDPARAM, 0, 0, false, 0},
        {"past the end when looping", true, 1100, 50, 0, DS_OK, 100, 50, false, 0},
        {"past the end when looping, wrapping", true, 1950, 100, 0, DS_OK, 950, 50, true, 50},
        {"three lengths on when looping", true, 3010, 20, 0, DS_OK, 10, 20, false, 0},
        {"entire buffer", false, 500, 7, DSBLOCK_ENTIREBUFFER, DS_OK, 0, 1000, false, 0},
        {"from the write cursor", false, 0, 200, DSBLOCK_FROMWRITECURSOR, DS_OK, 880, 120, true, 80},
    };
    for (const Case& c : cases) {
        IDirectSoundBuffer8* buffer = Make(1000);
        // Looping is a property the buffer gets from Play and keeps after Stop. The clock is not
        // advanced in between, so the cursor is still at 0.
        if (c.looping) {
            buffer->Play(0, 0, DSBPLAY_LOOPING);
            buffer->Stop();
        }
        // Values that no correct answer has, so that a second region left unwritten would not pass
        // for the null and 0 expected when nothing wraps.
        LPVOID p1 = reinterpret_cast<LPVOID>(1);
        LPVOID p2 = reinterpret_cast<LPVOID>(1);
        DWORD b1 = 12345;
        DWORD b2 = 12345;
        EXPECT_EQ(buffer->Lock(c.offset, c.bytes, &p1, &b1, &p2, &b2, c.flags), c.result) << c.name;
        // For a refused lock only the result is checked; nothing is asserted about the four
        // outputs.
        if (c.result != DS_OK)
            continue;
        const uint8_t* data = Mac(buffer)->MacData();
        EXPECT_EQ(static_cast<uint8_t*>(p1), data + c.offset1) << c.name;
        EXPECT_EQ(b1, c.bytes1) << c.name;
        EXPECT_EQ(p2, c.second ? data : nullptr) << c.name;
        EXPECT_EQ(b2, c.bytes2) << c.name;
    }
}

TEST_F(DirectSound, LockArgumentsThatAreRefused)
{
    IDirectSoundBuffer8* buffer = Make(1000);
    LPVOID p1 = nullptr;
    DWORD b1 = 0;
    // The pointer and size of the first region are both required; leaving out either one is
    // refused, while the second pair may be null.
    EXPECT_EQ(buffer->Lock(0, 10, nullptr, &b1, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->Lock(0, 10, &p1, nullptr, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
    // Without second-region pointers a wrapping lock gives only the first region.
    ASSERT_EQ(buffer->Lock(990, 20, &p1, &b1, nullptr, nullptr, 0), DS_OK);
    EXPECT_EQ(b1, 10u);
    // A primary buffer has no block: nothing to lock, nothing divided by its length of 0.
    IDirectSoundBuffer8* primary = Make(0, DSBCAPS_PRIMARYBUFFER);
    LPVOID p2 = nullptr;
    DWORD b2 = 0;
    // p1 and b1 still hold the region of the wrapping lock above, so the null and 0 checked next
    // must have been written by this call.
    EXPECT_EQ(primary->Lock(0, 0, &p1, &b1, &p2, &b2, DSBLOCK_FROMWRITECURSOR), DS_OK);
    EXPECT_EQ(p1, nullptr);
    EXPECT_EQ(b1, 0u);
    DWORD play = 7;
    DWORD write = 7;
    EXPECT_EQ(primary->GetCurrentPosition(&play, &write), DS_OK);
    EXPECT_EQ(play, 0u);
    EXPECT_EQ(write, 0u);
    // One byte is already more than a length of 0, the same refusal as 1001 bytes of a 1000-byte
    // buffer.
    EXPECT_EQ(primary->Lock(0, 1, &p1, &b1, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
}

TEST_F(DirectSound, WriteCursorRunsAheadOfThePlayCursor)
{
    // Eight blocks long, so one block and then seven more bring the play cursor back to exactly 0.
    IDirectSoundBuffer8* buffer = Make(8 * kBlockBytes);
    DWORD play = 1;
    DWORD write = 1;
    buffer->GetCurrentPosition(&play, &write);
    EXPECT_EQ(play, 0u) << "unbound";
    EXPECT_EQ(write, 880u);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    Advance(kBlock);
    buffer->GetCurrentPosition(&play, &write);
    EXPECT_EQ(play, kBlockBytes);
    EXPECT_EQ(write, kBlockBytes + 880);
    Advance(7 * kBlock);
    buffer->GetCurrentPosition(&play, &write);
    EXPECT_EQ(play, 0u) << "wrapped";
    // 100 bytes before the end, the write cursor is 880 ahead: 100 of those reach the end and the
    // remaining 780 count from the start.
    buffer->SetCurrentPosition(8 * kBlockBytes - 100);
    buffer->GetCurrentPosition(&play, &write);
    EXPECT_EQ(play, 8 * kBlockBytes - 100);
    EXPECT_EQ(write, 780u) << "the write cursor wraps";
    // Both outputs are optional, so the call has to get through with neither.
    buffer->GetCurrentPosition(nullptr, nullptr);
}

TEST_F(DirectSound, VolumeHalvesTheGainEveryThousand)
{
    IDirectSoundBuffer8* buffer = Make(4096);
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    EXPECT_EQ(Levels(buffer), std::make_pair(1.0f, 1.0f));
    // The gain is 2 to the power v / 1000: -1000 gives 0.5 and -2000 gives 0.25. -9899 is the last
    // value that still follows the law; from -9900 down the gain is exactly 0.
    const LONG volumes[] = {-1, -500, -1000, -2000, -3010, -6000, -9000, -9899, 0};
    for (LONG v : volumes) {
        ASSERT_EQ(buffer->SetVolume(v), DS_OK);
        const double law = std::exp2(v / 1000.0);
        const auto [left, right] = Levels(buffer);
        // The tolerance scales with the gain, because at -9899 the gain is only about 0.001 and a
        // fixed margin would test it far more loosely than the loud ones.
        EXPECT_NEAR(left, law, law * 1e-6) << v;
        EXPECT_NEAR(right, law, law * 1e-6) << v;
        // Starts at 1, a value none of the volumes has, so GetVolume must write it.
        LONG stored = 1;
        buffer->GetVolume(&stored);
        EXPECT_EQ(stored, v);
    }
    for (LONG v : {-9900, -10000, -20000}) {
        buffer->SetVolume(v);
        EXPECT_EQ(Levels(buffer), std::make_pair(0.0f, 0.0f)) << v;
    }
    // The stored value again: the library is not called.
    AIL_set_sample_volume_levels(Mac(buffer)->MacSample(), 0.125f, 0.25f);
    // -20000 is what the loop set last. The marker gains put in directly above survive only if an
    // unchanged volume is not sent to the library again.
    buffer->SetVolume(-20000);
    EXPECT_EQ(Levels(buffer), std::make_pair(0.125f, 0.25f));
}

TEST_F(DirectSound, PanIsLinearAndMultipliesTheVolume)
{
    struct Case {
        LONG pan;
        LONG volume;
        float left;
        float right;
    };
    // Pan lowers only the side it moves away from, by |pan| / 10000. With pan 5000 and volume
    // -1000 the right side gets 0.5 and the left 0.5 x 0.5 = 0.25; with -7500 and -2000 the left
    // gets 0.25 and the right 0.25 x 0.25 = 0.0625.
    const Case cases[] = {
        {-10000, 0, 1.0f, 0.0f}, {10000, 0, 0.0f, 1.0f}, {2500, 0, 0.75f, 1.0f},  {-2500, 0, 1.0f, 0.75f},
        {0, 0, 1.0f, 1.0f},      {5000, -1000, 0.25f, 0.5f}, {-7500, -2000, 0.25f, 0.0625f},
    };
    IDirectSoundBuffer8* buffer = Make(4096);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    for (const Case& c : cases) {
        buffer->SetVolume(c.volume);
        buffer->SetPan(c.pan);
        const auto [left, right] = Levels(buffer);
        EXPECT_NEAR(left, c.left, 1e-6) << c.pan << " " << c.volume;
        EXPECT_NEAR(right, c.right, 1e-6) << c.pan << " " << c.volume;
        LONG pan = 1;
        buffer->GetPan(&pan);
        EXPECT_EQ(pan, c.pan);
    }
    // Settings made before the first Play reach the library when it starts.
    IDirectSoundBuffer8* later = Make(4096);
    // No handle is bound yet, so these two calls can only store their values; Play has to pass on
    // both, 0.5 on the left and 0.5 x 0.5 on the right.
    later->SetVolume(-1000);
    later->SetPan(-5000);
    later->Play(0, 0, 0);
    EXPECT_EQ(Levels(later), std::make_pair(0.5f, 0.25f));
}

TEST_F(DirectSound, StatusThroughALifetime)
{
    DWORD status = 99;
    IDirectSoundBuffer8* primary = Make(0, DSBCAPS_PRIMARYBUFFER);
    // Play reports success on a primary buffer, yet the status afterwards is buffer lost and not
    // playing, so the result alone does not tell that something sounds.
    EXPECT_EQ(primary->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    primary->GetStatus(&status);
    EXPECT_EQ(status, DWORD(DSBSTATUS_BUFFERLOST));
    EXPECT_EQ(Mac(primary)->MacSample(), nullptr) << "a primary buffer binds no handle";

    IDirectSoundBuffer8* loop = Make(2 * kBlockBytes);
    loop->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    loop->Play(0, 0, DSBPLAY_LOOPING);
    loop->GetStatus(&status);
    EXPECT_EQ(status, DWORD(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING));
    loop->Stop();
    loop->GetStatus(&status);
    EXPECT_EQ(status, 0u);

    IDirectSoundBuffer8* once = Make(2 * kBlockBytes);
    once->Play(0, 0, 0);
    once->GetStatus(&status);
    EXPECT_EQ(status, DWORD(DSBSTATUS_PLAYING));
    // Exactly the buffer's length. A one-shot buffer reports 0 after its last block without a call
    // to Stop.
    Advance(2 * kBlock);
    once->GetStatus(&status);
    EXPECT_EQ(status, 0u) << "ended";
    EXPECT_EQ(once->GetStatus(nullptr), DSERR_INVALIDPARAM);
}

TEST_F(DirectSound, StopThenPlayGoesOnWithTheFirstPlaysLooping)
{
    IDirectSoundBuffer8* buffer = Make(8 * kBlockBytes);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    Advance(3 * kBlock);
    buffer->Stop();
    // The clock runs on while the buffer is stopped; the cursor must stay at three blocks and not
    // reach five.
    Advance(2 * kBlock);
    DWORD play = 0;
    buffer->GetCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 3 * kBlockBytes);
    buffer->Play(0, 0, 0);  // the flags are not looked at when resuming
    DWORD status = 0;
    buffer->GetStatus(&status);
    EXPECT_EQ(status, DWORD(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING));
    // One more block after the resume gives four, which shows that playback went on from the
    // stopped position and did not start over.
    Advance(kBlock);
    buffer->GetCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 4 * kBlockBytes);
}

TEST_F(DirectSound, PlayWithoutAFreeHandle)
{
    CloseDevice();
    // The size of the bank is fixed when the device is created, so the preference must be set
    // between closing and opening. TearDown puts it back to 64 for the following tests.
    AIL_set_preference(DIG_SAMPLE_HANDLES, 2);
    OpenDevice();
    IDirectSoundBuffer8* a = Make(4096);
    IDirectSoundBuffer8* b = Make(4096);
    // Making a third buffer works with two handles, since a handle is needed only at Play. The
    // third Play fails and leaves the other two bound.
    IDirectSoundBuffer8* c = Make(4096);
    EXPECT_EQ(a->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    EXPECT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    EXPECT_EQ(c->Play(0, 0, DSBPLAY_LOOPING), DSERR_OUTOFMEMORY);
    EXPECT_EQ(IDirectSound_Mac::MacGetNumFreeSndChannels(), 0u);

    // A device with an empty bank.
    for (IDirectSoundBuffer8* buffer : {a, b, c}) {
        // Forget comes with the Release because that deletes the buffer, and TearDown would
        // otherwise use the stale pointer in mBuffers.
        Forget(buffer);
        buffer->Release();
    }
    CloseDevice();
    AIL_set_preference(DIG_SAMPLE_HANDLES, 0);
    OpenDevice();
    EXPECT_TRUE(IDirectSound_Mac::s_SampleHandleBank.empty());
    // A device without handles still opens and makes buffers; only playing them fails.
    EXPECT_EQ(Make(4096)->Play(0, 0, 0), DSERR_OUTOFMEMORY);
}

TEST_F(DirectSound, FrequencyChangesTheRateButNotTheReport)
{
    IDirectSoundBuffer8* buffer = Make(8 * kBlockBytes);
    // The call is dropped, not remembered: the first Play still starts at 44100.
    buffer->SetFrequency(22050);  // unbound: nothing happens
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    EXPECT_EQ(AIL_sample_playback_rate(Mac(buffer)->MacSample()), 44100);
    buffer->SetFrequency(22050);
    EXPECT_EQ(AIL_sample_playback_rate(Mac(buffer)->MacSample()), 22050);
    DWORD frequency = 0;
    buffer->GetFrequency(&frequency);
    EXPECT_EQ(frequency, 44100u);
    Advance(kBlock);
    DWORD play = 0;
    buffer->GetCurrentPosition(&play, nullptr);
    // At 22050 a block of the clock consumes half as many buffer frames, so the cursor moves by
    // half a block of bytes.
    EXPECT_EQ(play, kBlockBytes / 2) << "half speed";
}

TEST_F(DirectSound, FormatRecords)
{
    IDirectSoundBuffer8* buffer = Make(4096, 0x82, 22050, 8, 1);
    WAVEFORMATEX format{};
    // 18 bytes is the packed size of WAVEFORMATEX. A larger size is refused, as is a null record
    // even with the right size.
    EXPECT_EQ(buffer->GetFormat(&format, 20, nullptr), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->GetFormat(nullptr, 18, nullptr), DSERR_INVALIDPARAM);
    DWORD written = 77;
    ASSERT_EQ(buffer->GetFormat(&format, 18, &written), DS_OK);
    EXPECT_EQ(written, 77u) << "not touched";
    EXPECT_EQ(format.nSamplesPerSec, 22050u);
    EXPECT_EQ(format.wBitsPerSample, 8);
    const WAVEFORMATEX other = QvTest::DirectSoundFixture::Format(48000, 16, 2);
    // SetFormat replaces only the record that GetFormat returns. Write-ahead and frequency stay as
    // worked out at creation: 440 for 22050 Hz 8-bit mono, where this new format would give 960.
    ASSERT_EQ(buffer->SetFormat(&other), DS_OK);
    buffer->GetFormat(&format, 18, nullptr);
    EXPECT_EQ(format.nSamplesPerSec, 48000u);
    EXPECT_EQ(Mac(buffer)->MacWriteAhead(), 440u) << "kept";
    DWORD frequency = 0;
    buffer->GetFrequency(&frequency);
    EXPECT_EQ(frequency, 22050u) << "kept";
}

// Which of the buffer's events are signalled after each mixing block. Events are auto-reset, so
// reading one consumes it.
std::vector<std::string> EventsPerBlock(const std::vector<std::pair<const char*, HANDLE>>& events, int blocks)
{
    std::vector<std::string> seen;
    for (int block = 0; block < blocks; ++block) {
        // One block at a time, so that a signal can be tied to the block that raised it. Blocks
        // count from 0 at each call of this function, not from the start of playback.
        AIL_manual_clock_advance(IDirectSound_Mac::s_DigitalDriver, kBlock, nullptr);
        for (const auto& [name, event] : events) {
            // A timeout of 0 only polls. Events found after the same block are listed in the order
            // of the events argument, not in the order they were signalled.
            if (WaitForSingleObject(event, 0) == WAIT_OBJECT_0)
                seen.push_back(std::string(name) + "@" + std::to_string(block));
        }
    }
    return seen;
}

// Adds four events and a list of notifiers to the device fixture. The list holds one entry for
// each reference taken, so the same notifier can stand in it several times and is released as
// often.
class Notifications : public QvTest::DirectSoundFixture {
protected:
    void SetUp() override
    {
        DirectSoundFixture::SetUp();
        // Auto-reset and initially unsignalled: a successful wait clears the event, so each entry
        // in a result stands for a fresh signal.
        for (HANDLE& event : mEvents)
            event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    }
    // The order matters. Destroying a buffer signals its stop event, so the base class must
    // release the buffers before the event handles are closed.
    void TearDown() override
    {
        for (IDirectSoundNotify* notifier : mNotifiers)
            notifier->Release();
        DirectSoundFixture::TearDown();
        for (HANDLE event : mEvents)
            CloseHandle(event);
    }
    // The query adds a reference, which TearDown gives back. A test that releases a notifier
    // itself has to take its entry out of mNotifiers.
    IDirectSoundNotify* Notifier(IDirectSoundBuffer8* buffer)
    {
        void* out = nullptr;
        EXPECT_EQ(buffer->QueryInterface(IID_IDirectSoundNotify, &out), DS_OK);
        mNotifiers.push_back(static_cast<IDirectSoundNotify*>(out));
        return static_cast<IDirectSoundNotify*>(out);
    }
    std::vector<std::pair<const char*, HANDLE>> Named() const
    {
        // The names are tied to the slots: a test that uses mEvents[2] for anything but the stop
        // would get misleading results.
        return {{"start", mEvents[0]}, {"half", mEvents[1]}, {"stop", mEvents[2]}, {"tail", mEvents[3]}};
    }
    HANDLE mEvents[4] = {};
    std::vector<IDirectSoundNotify*> mNotifiers;
};

TEST_F(Notifications, OneShotSignalsEachOffsetOnceThenTheStop)
{
    // Eight blocks long: the start is signalled by the block after it, the half by the block
    // after the half, the stop when the data ends with the eighth block.
    IDirectSoundBuffer8* buffer = Make(8 * kBlockBytes, 0x10182);
    // The stop entry has to be the last one, because the list ends at it.
    const DSBPOSITIONNOTIFY positions[] = {
        {0, mEvents[0]}, {4 * kBlockBytes, mEvents[1]}, {DSBPN_OFFSETSTOP, mEvents[2]}};
    ASSERT_EQ(Notifier(buffer)->SetNotificationPositions(3, positions), DS_OK);
    buffer->Play(0, 0, 0);
    const std::vector<std::string> expected = {"start@1", "half@5", "stop@7"};
    // Twelve blocks run four past the end of the data, so a repeated signal or a second stop would
    // show up.
    EXPECT_EQ(EventsPerBlock(Named(), 12), expected);
}

TEST_F(Notifications, LoopingRepeatsEveryPassAndNeverStops)
{
    IDirectSoundBuffer8* buffer = Make(8 * kBlockBytes, 0x10182);
    const DSBPOSITIONNOTIFY positions[] = {
        {0, mEvents[0]}, {4 * kBlockBytes, mEvents[1]}, {DSBPN_OFFSETSTOP, mEvents[2]}};
    Notifier(buffer)->SetNotificationPositions(3, positions);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    const std::vector<std::string> expected = {"start@1", "half@5", "start@9", "half@13", "start@17"};
    // A pass is eight blocks: the start comes at 1, 9 and 17 and the half at 5 and 13. The stop
    // entry stays silent at each wrap.
    EXPECT_EQ(EventsPerBlock(Named(), 18), expected);
    // Destroying a buffer that has a stop event signals it.
    mNotifiers.back()->Release();
    // The reference is already given back, so the entry must go before TearDown releases the list.
    mNotifiers.pop_back();
    Forget(buffer);
    buffer->Release();
    EXPECT_EQ(WaitForSingleObject(mEvents[2], 0), WAIT_OBJECT_0);
}

TEST_F(Notifications, OffsetsCrossedByAWrappingBlockAreNotSignalled)
{
    // 6.5 blocks: a pass ends half-way through the seventh block; the offset in that last half
    // block is never signalled, the start is (by the block after the wrap).
    IDirectSoundBuffer8* buffer = Make(6 * kBlockBytes + kBlockBytes / 2, 0x10182);
    const DSBPOSITIONNOTIFY positions[] = {{0, mEvents[0]}, {6 * kBlockBytes + 100, mEvents[3]}};
    Notifier(buffer)->SetNotificationPositions(2, positions);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    // The second pass begins at 6.5 blocks, inside block 6, and is signalled by block 7. The third
    // begins at 13 blocks, exactly where block 13 starts, and is signalled by block 14.
    const std::vector<std::string> expected = {"start@1", "start@7", "start@14"};
    EXPECT_EQ(EventsPerBlock(Named(), 16), expected);
}

TEST_F(Notifications, EntriesAfterTheStopAreDropped)
{
    IDirectSoundBuffer8* buffer = Make(2 * kBlockBytes, 0x10182);
    // The start entry follows the stop and is never signalled, although playback does pass offset
    // 0.
    const DSBPOSITIONNOTIFY positions[] = {{DSBPN_OFFSETSTOP, mEvents[2]}, {0, mEvents[0]}};
    Notifier(buffer)->SetNotificationPositions(2, positions);
    buffer->Play(0, 0, 0);
    const std::vector<std::string> expected = {"stop@1"};
    EXPECT_EQ(EventsPerBlock(Named(), 4), expected);
    // Set while playing: the new list takes effect at once.
    const DSBPOSITIONNOTIFY later[] = {{0, mEvents[0]}};
    // The one-shot has ended by now; it is rewound so that the next Play runs from offset 0 again.
    buffer->SetCurrentPosition(0);
    buffer->Play(0, 0, 0);
    Notifier(buffer)->SetNotificationPositions(1, later);
    const std::vector<std::string> start = {"start@1"};
    // The buffer is two blocks long and ends within these three, yet no stop appears: the new list
    // replaces the old one and does not add to it.
    EXPECT_EQ(EventsPerBlock(Named(), 3), start);
}

TEST_F(Notifications, NotifierOutlivesItsBufferAndFailsThen)
{
    IDirectSoundBuffer8* buffer = Make(4096, 0x10182);
    IDirectSoundNotify* first = Notifier(buffer);
    IDirectSoundNotify* second = Notifier(buffer);
    EXPECT_EQ(first, second) << "one notifier per buffer";
    void* again = nullptr;
    EXPECT_EQ(first->QueryInterface(IID_IDirectSoundNotify, &again), DS_OK);
    EXPECT_EQ(again, first);
    // Three queries handed out references to the same notifier and one is returned here, so two
    // holders remain when the buffer goes.
    first->Release();
    EXPECT_EQ(first->QueryInterface(IID_IDirectSoundBuffer, &again), E_NOINTERFACE);
    EXPECT_EQ(first->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    Forget(buffer);
    buffer->Release();
    const DSBPOSITIONNOTIFY positions[] = {{0, mEvents[0]}};
    // The notifier remains a valid object once its buffer is destroyed, but it has nothing left to
    // set positions on and says so with an error.
    EXPECT_EQ(first->SetNotificationPositions(1, positions), DSERR_INVALIDPARAM);
    EXPECT_EQ(first->Release(), 1u);
    EXPECT_EQ(second->Release(), 0u) << "the last holder deletes it";
    // Both entries name the notifier that was just deleted; TearDown must not release them.
    mNotifiers.clear();
}

TEST_F(DirectSound, InterfacesABufferAnswers)
{
    IDirectSoundBuffer8* buffer = Make(4096);
    void* out = this;
    EXPECT_EQ(buffer->QueryInterface(IID_IDirectSoundBuffer, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    out = this;
    EXPECT_EQ(buffer->QueryInterface(IID_IUnknown, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(buffer->QueryInterface(IID_IDirectSoundBuffer8, &out), DS_OK);
    EXPECT_EQ(out, buffer);
    EXPECT_EQ(buffer->Release(), 1u) << "the query added one";
    // A buffer also answers for the listener, which belongs to the device: the pointer is the same
    // one the device gives out.
    ASSERT_EQ(buffer->QueryInterface(IID_IDirectSound3DListener, &out), DS_OK);
    EXPECT_EQ(out, static_cast<IDirectSound3DListener*>(static_cast<IDirectSound_Mac*>(mDevice)->MacGet3DListener()));
}

TEST_F(DirectSound, DuplicatesOfStaticBuffersPlayOnTheirOwn)
{
    // 0x80 lacks the 0x02 bit that Make sets by default, and a buffer without it is not
    // duplicated.
    IDirectSoundBuffer8* streaming = Make(4096, 0x80);
    LPDIRECTSOUNDBUFFER copy = nullptr;
    EXPECT_EQ(mDevice->DuplicateSoundBuffer(streaming, &copy), DSERR_INVALIDPARAM);
    EXPECT_EQ(mDevice->DuplicateSoundBuffer(nullptr, &copy), DSERR_INVALIDPARAM);

    IDirectSoundBuffer8* original = Make(8 * kBlockBytes);
    LPVOID p = nullptr;
    DWORD n = 0;
    original->Lock(0, 4, &p, &n, nullptr, nullptr, 0);
    std::memcpy(p, "\x01\x02\x03\x04", 4);
    original->SetVolume(-1000);
    // The copy gets its own block with the same bytes and takes over the volume, so later writes
    // to one buffer do not reach the other.
    ASSERT_EQ(mDevice->DuplicateSoundBuffer(original, &copy), DS_OK);
    auto* copy8 = static_cast<IDirectSoundBuffer8*>(copy);
    EXPECT_NE(Mac(copy8)->MacData(), Mac(original)->MacData());
    EXPECT_EQ(std::memcmp(Mac(copy8)->MacData(), "\x01\x02\x03\x04", 4), 0);
    LONG volume = 0;
    copy->GetVolume(&volume);
    EXPECT_EQ(volume, -1000);
    EXPECT_EQ(copy->Release(), 1u) << "handed out with two references";
    // Listed only now because Make did not create it; TearDown then releases the reference that is
    // left.
    mBuffers.push_back(copy8);
    EXPECT_EQ(original->Release(), 1u) << "the source gained one";

    original->Play(0, 0, DSBPLAY_LOOPING);
    Advance(3 * kBlock);
    // The original is three blocks in when the copy starts. One block later they stand at four and
    // one, each on its own handle and cursor.
    copy->Play(0, 0, DSBPLAY_LOOPING);
    Advance(kBlock);
    DWORD a = 0;
    DWORD b = 0;
    original->GetCurrentPosition(&a, nullptr);
    copy->GetCurrentPosition(&b, nullptr);
    EXPECT_EQ(a, 4 * kBlockBytes);
    EXPECT_EQ(b, kBlockBytes);
    EXPECT_NE(Mac(copy8)->MacSample(), Mac(original)->MacSample());
}

TEST_F(DirectSound, UnlockWritesSilenceWhileTheApplicationIsInactive)
{
    VRK::VRK_AppBase& app = Corvask::Corvask_AppMac::Inst();
    IDirectSoundBuffer8* buffer = Make(1000);
    // The inactive pass comes first on a zero-filled block, and the lock of 200 bytes at 900
    // covers 900 to 999 and 0 to 99. The bytes are written straight into the block, so the zeros
    // found afterwards must come from Unlock.
    for (bool inactive : {true, false}) {
        app.SetInactive(inactive);
        LPVOID p1 = nullptr;
        LPVOID p2 = nullptr;
        DWORD b1 = 0;
        DWORD b2 = 0;
        ASSERT_EQ(buffer->Lock(900, 200, &p1, &b1, &p2, &b2, 0), DS_OK);
        std::memset(p1, 0x55, b1);
        std::memset(p2, 0x66, b2);
        buffer->Unlock(p1, b1, p2, b2);
        const uint8_t* data = Mac(buffer)->MacData();
        EXPECT_EQ(data[950], inactive ? 0 : 0x55) << inactive;
        EXPECT_EQ(data[50], inactive ? 0 : 0x66) << inactive;
        EXPECT_EQ(data[150], 0) << "outside the regions";
    }
    // The application object is shared across the program, so the flag outlasts this test; it is
    // left at inactive.
    app.SetInactive(true);
}

TEST_F(DirectSound, RegistryHoldsTwoHundredFiftySixBuffers)
{
    std::vector<IDirectSoundBuffer8*> made;
    // Primary buffers of 0 bytes fill the registry without allocating sound data. Entries are
    // taken in order, so the last one made sits at 255.
    for (int i = 0; i < IDirectSound_Mac::kMaxBuffers; ++i)
        made.push_back(Make(0, DSBCAPS_PRIMARYBUFFER));
    EXPECT_EQ(IDirectSound_Mac::MacGetSoundBuffer(255), Mac(made.back()));
    WAVEFORMATEX format = Format(44100, 16, 2);
    DSBUFFERDESC desc{sizeof(DSBUFFERDESC), 0, 100, 0, &format, {}};
    // Preset to a non-null value to show that a failed creation writes null. CreateSoundBuffer is
    // called directly because Make expects success.
    LPDIRECTSOUNDBUFFER extra = reinterpret_cast<LPDIRECTSOUNDBUFFER>(1);
    EXPECT_EQ(mDevice->CreateSoundBuffer(&desc, &extra, nullptr), DSERR_OUTOFMEMORY);
    EXPECT_EQ(extra, nullptr);
    // Releasing one frees its entry for the next buffer.
    Forget(made[10]);
    made[10]->Release();
    EXPECT_EQ(IDirectSound_Mac::MacGetSoundBuffer(10), nullptr);
    EXPECT_EQ(mDevice->CreateSoundBuffer(&desc, &extra, nullptr), DS_OK);
    // The freed entry 10 is reused, so an index names a buffer only for as long as that buffer
    // lives.
    EXPECT_EQ(IDirectSound_Mac::MacGetSoundBuffer(10), static_cast<IDirectSoundBuffer_Mac*>(static_cast<IDirectSoundBuffer8*>(extra)));
    mBuffers.push_back(static_cast<IDirectSoundBuffer8*>(extra));
    // One below and one above the valid range of 0 to 255: both give null.
    EXPECT_EQ(IDirectSound_Mac::MacGetSoundBuffer(-1), nullptr);
    EXPECT_EQ(IDirectSound_Mac::MacGetSoundBuffer(256), nullptr);
}

// A handle whose one-shot playback has ended is free for other buffers; the buffer that played it
// must then let go of it rather than steer the new owner's playback.
TEST_F(DirectSound, AnEndedHandleTakenOverIsNoLongerTheOldBuffers)
{
    CloseDevice();
    // With a single handle the second buffer can play only by taking the one the first has used.
    AIL_set_preference(DIG_SAMPLE_HANDLES, 1);
    OpenDevice();
    IDirectSoundBuffer8* first = Make(kBlockBytes);
    IDirectSoundBuffer8* second = Make(8 * kBlockBytes);
    first->Play(0, 0, 0);
    Advance(kBlock);
    DWORD status = 1;
    first->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    ASSERT_EQ(second->Play(0, 0, DSBPLAY_LOOPING), DS_OK) << "the ended handle is free";
    EXPECT_EQ(Mac(first)->MacSample(), nullptr);
    // The old buffer's calls no longer reach the handle.
    first->SetVolume(-5000);
    // Were the first buffer still attached to the handle, these two calls would turn down and stop
    // the second buffer's sound.
    first->Stop();
    EXPECT_EQ(Levels(second), std::make_pair(1.0f, 1.0f));
    second->GetStatus(&status);
    EXPECT_EQ(status, DWORD(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING));
    Forget(first);
    first->Release();
    second->GetStatus(&status);
    EXPECT_EQ(status, DWORD(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING)) << "destroying the old buffer ends nothing";
    // Slot 0 of the handle's user data holds the buffer that owns it. Destroying the former owner
    // must leave the new owner's entry in place.
    EXPECT_EQ(AIL_sample_user_data(Mac(second)->MacSample(), 0), Mac(second));
}

TEST_F(DirectSound, BuffersOutlivingTheDeviceHoldNoHandle)
{
    IDirectSoundBuffer8* buffer = Make(8 * kBlockBytes);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    // Closing the device takes the handle from the buffer but leaves the object usable: the
    // position reads 0 and a volume is accepted without a handle to pass it to.
    CloseDevice();
    EXPECT_EQ(Mac(buffer)->MacSample(), nullptr);
    DWORD play = 1;
    buffer->GetCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 0u);
    buffer->SetVolume(-100);
    EXPECT_EQ(buffer->Play(0, 0, 0), DSERR_OUTOFMEMORY) << "no device, no bank";
    OpenDevice();
    // The failed Play did no lasting harm: with a new device the same buffer takes a handle from
    // the new bank.
    EXPECT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
}

using DirectSoundDeathTest = QvTest::DirectSoundFixture;

// GoogleTest runs suites whose name ends in DeathTest before the others, which is why the fixture
// has this second alias.
TEST_F(DirectSoundDeathTest, UnplayableSecondaryBuffersAreFatal)
{
    // This style starts the test program afresh for each death check and does not merely fork, so
    // the child does not inherit locks held by threads that no longer exist in it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        DWORD bytes;
        bool format;
        WORD tag;
        WORD bits;
    };
    // Each row is a secondary buffer that cannot be played. Zero bytes is fatal here, while a
    // primary buffer of that length is accepted.
    const Case cases[] = {
        {"zero bytes", 0, true, WAVE_FORMAT_PCM, 16},
        {"no format", 100, false, WAVE_FORMAT_PCM, 16},
        {"float format", 100, true, 3, 32},
        {"four-bit PCM", 100, true, WAVE_FORMAT_PCM, 4},
    };
    for (const Case& c : cases) {
        WAVEFORMATEX format = Format(44100, c.bits, 2, c.tag);
        DSBUFFERDESC desc{sizeof(DSBUFFERDESC), 0x82, c.bytes, 0, c.format ? &format : nullptr, {}};
        // The statement runs in a child process, which must exit with code 1 and write "fatal" to
        // standard error. The parent keeps its device and goes on to the next row.
        EXPECT_EXIT(
            {
                LPDIRECTSOUNDBUFFER buffer = nullptr;
                mDevice->CreateSoundBuffer(&desc, &buffer, nullptr);
            },
            ::testing::ExitedWithCode(1), "fatal")
            << c.name;
    }
}

}  // namespace
