// A DirectSound device on the sound library's manual clock, with helpers to make buffers and to
// read what the library was told.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "VRK3/Private/Emu/Win/VRK.DirectSound.Miles.h"
#include "VRK3/Private/Emu/Win/VRK.DirectSound3D.h"

namespace QvTest {

class DirectSoundFixture : public ::testing::Test {
protected:
    void SetUp() override { OpenDevice(); }
    void TearDown() override
    {
        // A 3D part and the listener come without a reference of their own: the count they are
        // made with is the game's, released like a buffer's.
        for (IDirectSoundBuffer8* buffer : mBuffers) {
            if (IDirectSound3DBuffer_Mac* part = Mac(buffer)->MacGet3DBuffer())
                while (part->Release() > 0) {
                }
            while (buffer->Release() > 0) {
            }
        }
        mBuffers.clear();
        if (s_IDirectSound_Mac != nullptr) {
            IDirectSound3DListener_Mac* listener = s_IDirectSound_Mac->MacGet3DListener();
            while (listener->Release() > 0) {
            }
        }
        CloseDevice();
        AIL_set_preference(DIG_SAMPLE_HANDLES, 64);
    }

    void OpenDevice()
    {
        AIL_set_preference(DIG_MANUAL_CLOCK, 1);
        ASSERT_EQ(DirectSoundCreate8(nullptr, &mDevice), DS_OK);
        AIL_set_preference(DIG_MANUAL_CLOCK, 0);
    }
    void CloseDevice()
    {
        while (s_IDirectSound_Mac != nullptr)
            s_IDirectSound_Mac->Release();
        mDevice = nullptr;
    }

    static WAVEFORMATEX Format(DWORD rate, WORD bits, WORD channels, WORD tag = WAVE_FORMAT_PCM)
    {
        WAVEFORMATEX format{};
        format.wFormatTag = tag;
        format.nChannels = channels;
        format.nSamplesPerSec = rate;
        format.wBitsPerSample = bits;
        format.nBlockAlign = static_cast<WORD>(channels * bits / 8);
        format.nAvgBytesPerSec = rate * format.nBlockAlign;
        return format;
    }

    // A buffer kept until the end of the test (every reference is released then).
    IDirectSoundBuffer8* Make(DWORD bytes, DWORD flags = 0x82, DWORD rate = 44100, WORD bits = 16, WORD channels = 2)
    {
        WAVEFORMATEX format = Format(rate, bits, channels);
        DSBUFFERDESC desc{};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = flags;
        desc.dwBufferBytes = bytes;
        desc.lpwfxFormat = &format;
        LPDIRECTSOUNDBUFFER buffer = nullptr;
        EXPECT_EQ(mDevice->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
        auto* buffer8 = static_cast<IDirectSoundBuffer8*>(buffer);
        mBuffers.push_back(buffer8);
        return buffer8;
    }
    // Forgets a buffer the test has released itself.
    void Forget(IDirectSoundBuffer8* buffer) { std::erase(mBuffers, buffer); }

    static IDirectSoundBuffer_Mac* Mac(IDirectSoundBuffer8* buffer) { return static_cast<IDirectSoundBuffer_Mac*>(buffer); }

    // The gains the library was given for the buffer's sample.
    static std::pair<float, float> Levels(IDirectSoundBuffer8* buffer)
    {
        float left = -1.0f;
        float right = -1.0f;
        AIL_sample_volume_levels(Mac(buffer)->MacSample(), &left, &right);
        return {left, right};
    }

    static void Advance(U32 frames) { AIL_manual_clock_advance(IDirectSound_Mac::s_DigitalDriver, frames, nullptr); }

    LPDIRECTSOUND8 mDevice = nullptr;
    std::vector<IDirectSoundBuffer8*> mBuffers;
};

}  // namespace QvTest
