// This edition's WebM movie player for the interface. It reads the container itself (the file
// reader and block index of ExtCodecs.h), decodes VP8 pictures with libvpx into an RGB image (rows
// bottom-up) that is uploaded into a power-of-two texture and drawn as one white quad, and decodes
// Vorbis sound with libvorbis on a thread of its own into a looping 256 KiB DirectSound buffer,
// refilled as the buffer's two half notifications fire. Game thread, but for the audio thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include <vorbis/codec.h>
#include <vpx/vpx_decoder.h>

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

    // "filenameV" (at most 260 characters, resolved through the data aliases), "fitScreen",
    // "loop", "volumemultiplier"; 1 without a usable path.
    int Open(LuaConfig& table, void* image, int imageSize) override;
    // 0 when the file holds a VP8 track, else 1 (a warning names the file).
    int Open(const char* path, void* image, int imageSize, float volume) override;
    // `startClock`: the clock restarted, an image made when none is given and the texture made.
    // False when the VP8 decoder could not be started.
    bool Play(uint8_t* image, bool grey, bool preload, bool startClock, bool loop) override;
    // Decodes up to `ms` + 65 ms; `frame` gets the frames decoded so far. 1 at the end of the
    // track (or without a video track), else 0.
    int GetFrame(uint32_t ms, int* frame) override;
    void Draw(UI::InterfaceElement* element, const Rect_i& rect, const Rect_i& clip) override;
    void Stop() override;
    void Close() override;
    int GetFrameSize(int& width, int& height) override;
    int GetFPS(float& fps) override;
    int GetNumFrames(int& frames) override;

    // Where a movie of width x height is drawn in a window of windowWidth x windowHeight when it
    // fits the screen: as tall as the window when it is taller than 4:3, else as wide; centred.
    static Rect_i FitArea(int windowWidth, int windowHeight, int width, int height);
    // A decoded sample at the gain as a 16-bit value: clamped to +-32767, truncated.
    static int16_t ToSample(float sample, float gain);
    // The smallest power of two not below `size` (from 1).
    static int TextureSize(int size);

    // Why the last Open failed ("" after one that did not).
    const char* OpenError() const { return m_openError.c_str(); }
    // What a test may look at.
    bool HasAudioThread() const { return m_audioThread != nullptr; }
    bool HasAudioTrack() const { return m_audioTrack >= 0; }
    bool HasSoundOutput() const { return m_sound != nullptr; }
    Texture* GetTexture() const { return m_texture; }
    const uint8_t* Image() const { return m_image; }
    float TextureExtentU() const { return m_extentU; }
    float TextureExtentV() const { return m_extentV; }
    bool FitScreen() const { return m_fitScreen; }
    bool Loops() const { return m_loop; }
    float VolumeMultiplier() const { return m_volume; }
    int DecodedFrames() const { return m_framesDecoded; }
    int DrawCount() const { return m_drawCount; }
    const WAVEFORMATEX& Format() const { return m_format; }
    // The sound buffer's play position and length in bytes (0 without sound).
    uint32_t OutputPlayPosition() const;
    uint32_t OutputBufferBytes() const;
    // The offset of position notification i (0 to 2).
    uint32_t NotificationOffset(int i) const { return m_notify[i].dwOffset; }
    // The movie's clock in milliseconds.
    float ClockMs() const { return m_clock.getElapsedTimeReal() / 1000.0f; }
    // Notifications the audio thread has answered.
    int AudioWakes() const { return m_audioWakes.load(); }

    // The master volume of every movie's sound (0.75 at start), set through the factory.
    static std::atomic<float> m_flMasterAudioVolume;

    static constexpr int kSoundBufferBytes = 262144;
    static constexpr int kFillBytes = 65536;
    static constexpr uint32_t kLookAheadMs = 65;
    // The largest picture side a movie may have.
    static constexpr uint64_t kMaxSide = 8192;

private:
    struct Preloaded {
        uint64_t position = 0;
        std::vector<uint8_t> data;
    };

    const ExtCodec::Track* VideoTrack() const;
    const ExtCodec::Track* AudioTrack() const;
    bool SetUpVorbis(const std::vector<uint8_t>& headers);
    void ClearVorbis();
    // The frame's bytes (preloaded or read); null when it cannot be had.
    const uint8_t* FrameData(const ExtCodec::FrameRef& frame, std::vector<uint8_t>& scratch, size_t& length);
    void ConvertDecoded();
    void StartSound();
    void StopSound();
    static unsigned WINAPI AudioThreadEntry(void* self);
    void AudioThread();
    // Fills `bytes` of the scratch with samples; the bytes made (fewer at the track's end).
    uint32_t Decode(uint8_t* out, uint32_t bytes);
    bool NextAudioPacket(std::vector<uint8_t>& packet);
    void Warn(const char* what) const;

    std::string m_path;
    std::string m_openError;
    ThreadSafeMkvReader m_reader;
    ExtCodec::Index m_segment;
    vpx_codec_ctx_t m_vpx{};
    bool m_vpxReady = false;
    int m_videoTrack = -1, m_audioTrack = -1;  // positions in the segment's tracks
    // The current video block entry: -1 none yet, the entry count the end of the track.
    int64_t m_currentVideo = -1;
    int m_framesDecoded = 0;
    int m_numFrames = 0;
    std::vector<Preloaded> m_preloaded;
    size_t m_preloadCursor = 0;
    int m_sizeWarnings = 0;
    uint8_t* m_image = nullptr;
    bool m_ownsImage = false;
    Texture* m_texture = nullptr;
    float m_extentV = 0.0f, m_extentU = 0.0f;  // video height / texture height, video width / texture width
    bool m_fitScreen = false;
    bool m_preload = false;
    bool m_grey = false;
    bool m_loop = false;
    Timer m_clock{Timer::Microseconds};
    int m_drawCount = 0;
    vorbis_info m_vorbisInfo{};
    vorbis_comment m_vorbisComment{};
    vorbis_dsp_state m_vorbisState{};
    vorbis_block m_vorbisBlock{};
    ogg_packet m_packet{};
    bool m_vorbisInfoReady = false, m_vorbisReady = false;
    CRITICAL_SECTION m_audioLock;
    CRITICAL_SECTION m_closeLock;
    DSBPOSITIONNOTIFY m_notify[3] = {};
    HANDLE m_audioThread = nullptr;
    IDirectSound8* m_sound = nullptr;
    IDirectSoundBuffer* m_primary = nullptr;
    IDirectSoundBuffer* m_buffer = nullptr;
    IDirectSoundNotify* m_notifyInterface = nullptr;
    WAVEFORMATEX m_format{};
    int m_soundBufferLength = kSoundBufferBytes;
    // The current audio block entry (-1 none yet, the entry count the end) and its next frame.
    int64_t m_currentAudio = -1;
    size_t m_audioFrame = 0;
    bool m_audioEnded = false;
    float m_volume = 1.0f;
    std::atomic<int> m_audioWakes{0};
};
