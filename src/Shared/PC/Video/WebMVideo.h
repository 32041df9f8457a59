// A WebM movie player (VP8 pictures, optional Vorbis sound) for the interface. The game thread
// opens it, starts it and calls Draw once per frame: the clock's time pulls the pictures up to
// it through the decoder into an RGB buffer, which is uploaded into a power-of-two texture and
// drawn into the element, letterboxed in the border colour. Sound is decoded on a thread of the
// player's own into a looping 256 KiB output buffer of the porting layer's DirectSound
// emulation, refilled half by half as its position notifications fire.
#pragma once

#include <atomic>
#include <cstdint>

#include "Source/Platform/Timer.h"
#include "Source/UserInterface/UITypes.h"
#include "src/Shared/Cross/Video/VideoInterface.h"
#include "src/Shared/PC/Video/ExtCodecs.h"
#include "VRK3/Public/Emu/Win/VRK.DSound.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"

class Texture;

class WebMVideo : public Video {
public:
    WebMVideo();
    ~WebMVideo() override;
    WebMVideo(const WebMVideo&) = delete;
    WebMVideo& operator=(const WebMVideo&) = delete;

    int Open(LuaConfig& table, void* buffer, int length) override;
    int Open(const char* path, void* buffer, int length, float volumeMultiplier) override;
    bool Play(uint8_t* rgb, bool grey, bool preload, bool ownTexture, bool loop) override;
    int GetFrame(uint32_t ms, int* frame) override;
    void Draw(UI::InterfaceElement* element, const Rect_i& rect, const Rect_i& clip) override;
    void Stop() override;
    void Close() override;
    int GetFrameSize(int& width, int& height) override;
    int GetFPS(float& fps) override;
    int GetNumFrames(int& frames) override;

    // The picture's rectangle inside the element: with `fitScreen` the movie's aspect kept and
    // centred, else the element's.
    static Rect_i PictureRect(const Rect_i& element, int width, int height, bool fitScreen);
    // A decoded sample at the given gain as a 16-bit value: clamped to +-32767, truncated.
    static int16_t ToSample(float sample, float gain);
    // The smallest power of two at least `size` (from 1).
    static int TextureSize(int size);

    // What a test may look at.
    bool HasAudioThread() const { return m_audioThread != nullptr; }
    const uint8_t* RGB() const { return m_rgb; }
    Texture* GetTexture() const { return m_texture; }
    ExtCodecStub* Codec() const { return m_codec; }
    bool FitScreen() const { return m_fitScreen; }
    float Alpha() const { return m_alpha; }
    float VolumeMultiplier() const { return m_volumeMultiplier; }
    const char* OpenError() const { return m_openError; }
    // The output buffer's play position in bytes (0 without sound).
    uint32_t OutputPlayPosition() const;
    // Notifications the audio thread has answered.
    int AudioWakes() const { return m_audioWakes.load(); }

    // The master volume of every movie's sound (0.75 at start); the game thread sets it while audio
    // threads read it.
    static std::atomic<float> m_flMasterAudioVolume;

    static constexpr int kAudioBufferBytes = 262144;
    static constexpr int kChunkBytes = 65536;
    // The picture is decoded this far ahead of the clock.
    static constexpr uint32_t kLookAheadMs = 65;

private:
    void StartSound();
    void StopSound();
    static unsigned WINAPI AudioThreadEntry(void* self);
    void internalAudioThread();

    int m_drawCount = 0;
    ExtCodecStub* m_codec = nullptr;
    bool m_videoFailed = false;
    uint8_t* m_rgb = nullptr;
    void* m_callerData = nullptr;
    int m_callerLength = 0;
    bool m_ownsRGB = false;
    bool m_fitScreen = false;
    bool m_loop = false;
    float m_alpha = 255.0f;
    bool m_ownTexture = false;
    Texture* m_texture = nullptr;
    float m_texCoords[4] = {0, 0, 0, 0};  // 0, 0, height / texture height, width / texture width
    int m_width = 0, m_height = 0;
    Timer m_clock{Timer::Microseconds};
    CRITICAL_SECTION m_audioLock;
    DSBPOSITIONNOTIFY m_notify[3] = {};
    IDirectSoundNotify* m_notifyInterface = nullptr;
    HANDLE m_audioThread = nullptr;
    int m_audioBufferLength = kAudioBufferBytes;
    WAVEFORMATEX m_format{};
    IDirectSound8* m_sound = nullptr;
    IDirectSoundBuffer* m_primary = nullptr;
    IDirectSoundBuffer* m_output = nullptr;
    float m_volumeMultiplier = 1.0f;
    std::atomic<int> m_audioWakes{0};
    const char* m_openError = "";
};
