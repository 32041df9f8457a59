/*
 * Plays a WebM movie: VP8 pictures go into an interface texture and Vorbis sound into a looping
 * DirectSound buffer. Open indexes the blocks of the file and picks the tracks, Play sets up the
 * decoder, image, texture and clock, and Draw then asks GetFrame for the picture that is due and
 * draws it. The sound runs on its own thread, which refills the buffer as it plays and follows the
 * buffer's cursors, not the picture clock. Open must succeed before Play finds a track. Close ends
 * the sound thread before it drops the index and decoder state that the thread reads.
 */
#include "src/Shared/PC/Video/WebMVideo.h"

#include <strings.h>
#include <vpx/vp8dx.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Source/Engine/renderer.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/RenderUIPrim.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

// One value for every movie, multiplied with the movie's own m_volume. It is atomic because Decode
// loads it on the sound thread, once per batch of samples, so a change is heard from the next
// batch on.
std::atomic<float> WebMVideo::m_flMasterAudioVolume{0.75f};

namespace {

// Holds a critical section for the length of a scope, so the break statements inside AudioThread's
// loop release it too. Copying is deleted because a second destructor would leave the section
// twice.
struct LockHeld {
    explicit LockHeld(CRITICAL_SECTION& lock) : m_lock(lock) { EnterCriticalSection(&m_lock); }
    ~LockHeld() { LeaveCriticalSection(&m_lock); }
    LockHeld(const LockHeld&) = delete;
    LockHeld& operator=(const LockHeld&) = delete;
    CRITICAL_SECTION& m_lock;
};

}  // namespace

// The locks live as long as the object, not as long as one open movie: Open and Close may run many
// times between here and the destructor.
WebMVideo::WebMVideo()
{
    InitializeCriticalSection(&m_audioLock);
    InitializeCriticalSection(&m_closeLock);
}

WebMVideo::~WebMVideo()
{
    // Close comes first because StopSound enters m_closeLock and waits for the thread, which uses
    // both locks. They can be deleted only after that.
    Close();
    ClearVorbis();
    // The texture outlives Close and goes only here, so a movie that is opened and played again
    // reuses it.
    if (m_texture != nullptr) {
        if (TextureRegistry* registry = TextureRegistry::current())
            registry->releaseTexture(m_texture);
        m_texture = nullptr;
    }
    DeleteCriticalSection(&m_closeLock);
    DeleteCriticalSection(&m_audioLock);
}

void WebMVideo::Warn(const char* what) const { dbWarningfAux(0, "movie %s: %s", m_path.c_str(), what); }

// Returns null while no track is chosen. The pointer leads into m_segment, so it is valid only
// until Open or Close replaces the index.
const ExtCodec::Track* WebMVideo::VideoTrack() const
{
    return m_videoTrack >= 0 ? &m_segment.tracks[size_t(m_videoTrack)] : nullptr;
}

const ExtCodec::Track* WebMVideo::AudioTrack() const
{
    return m_audioTrack >= 0 ? &m_segment.tracks[size_t(m_audioTrack)] : nullptr;
}

// Reads the movie's settings from a script table, then hands over to the other Open. Returns 0 on
// success and 1 on failure, with the reason in m_openError. The early failures here happen before
// Close is called, so a movie that is already open stays open.
int WebMVideo::Open(LuaConfig& table, void* image, int imageSize)
{
    std::string path;
    if (!table.GetString("filenameV", path) || path.empty() || path.size() > 260) {
        m_openError = "the movie table has no usable \"filenameV\"";
        return 1;
    }
    // A key that is not found leaves the member as it was, so a setting from an earlier table
    // carries over. The loop value read here holds only until Play, which stores its own argument
    // over it.
    bool flag = false;
    if (table.GetBool("fitScreen", flag))
        m_fitScreen = flag;
    flag = false;
    if (table.GetBool("loop", flag))
        m_loop = flag;
    float volume = 1.0f;
    table.GetFloat("volumemultiplier", volume);
    // A path through the data aliases becomes the file's real path; a plain path stays as it is.
    char real[kPathMax + 1] = {};
    // The array is zeroed beforehand, so the copy brings no terminator of its own. This relies on
    // kPathMax being no smaller than the 260 characters accepted above.
    std::memcpy(real, path.c_str(), path.size());
    if (FilePath::ContainsAlias(real) && !FilePath::ConvertFromAlias(real, SM_Read)) {
        m_openError = path + ": the path cannot be resolved";
        return 1;
    }
    return Open(real, image, imageSize, volume);
}

// Prepares the decoder from the track's private data, which holds the three Vorbis header packets
// laced together. On false some of the state may already be initialised; the ready flags record
// how far it got, and the caller runs ClearVorbis to undo that much.
bool WebMVideo::SetUpVorbis(const std::vector<uint8_t>& headers)
{
    size_t offsets[3] = {}, sizes[3] = {};
    if (!ExtCodec::SplitXiphLacing(headers, offsets, sizes))
        return false;
    vorbis_info_init(&m_vorbisInfo);
    vorbis_comment_init(&m_vorbisComment);
    // Set before the headers are parsed, so that ClearVorbis also frees what a failed header
    // leaves in the info and comment structures.
    m_vorbisInfoReady = true;
    for (int i = 0; i < 3; ++i) {
        ogg_packet p{};
        p.packet = const_cast<unsigned char*>(headers.data() + offsets[i]);
        p.bytes = static_cast<long>(sizes[i]);
        // The library accepts the first header only when it is marked as the beginning of the
        // stream.
        p.b_o_s = i == 0 ? 1 : 0;
        p.granulepos = -1;
        p.packetno = i;
        if (vorbis_synthesis_headerin(&m_vorbisInfo, &m_vorbisComment, &p) != 0)
            return false;
    }
    if (m_vorbisInfo.channels < 1 || vorbis_synthesis_init(&m_vorbisState, &m_vorbisInfo) != 0)
        return false;
    vorbis_block_init(&m_vorbisState, &m_vorbisBlock);
    m_vorbisReady = true;
    m_packet = ogg_packet{};
    // The headers were packets 0, 1 and 2, so the first sound packet is number 3.
    m_packet.packetno = 3;
    return true;
}

// Takes down what SetUpVorbis built, in reverse order: the block and the decoder state refer to
// the info structure, so that one goes last. Clearing the flags makes a second call do nothing.
void WebMVideo::ClearVorbis()
{
    if (m_vorbisReady) {
        vorbis_block_clear(&m_vorbisBlock);
        vorbis_dsp_clear(&m_vorbisState);
    }
    if (m_vorbisInfoReady) {
        vorbis_comment_clear(&m_vorbisComment);
        vorbis_info_clear(&m_vorbisInfo);
    }
    m_vorbisReady = m_vorbisInfoReady = false;
}

int WebMVideo::Open(const char* path, void* image, int imageSize, float volume)
{
    (void)image;
    (void)imageSize;
    // The sound thread must be gone before the index, the reader and the Vorbis state are
    // replaced, since it uses all three.
    Close();
    ClearVorbis();
    m_path = path != nullptr ? path : "(null)";
    m_openError.clear();
    m_videoTrack = m_audioTrack = -1;
    m_segment = ExtCodec::Index{};
    // The common way out for a failed open: it keeps the reason for the caller, logs it, and
    // leaves no track selected, so VideoTrack returns null and GetFrame reports the end.
    auto fail = [this](const std::string& why) {
        m_openError = m_path + ": " + why;
        Warn(why.c_str());
        ClearVorbis();
        m_videoTrack = m_audioTrack = -1;
        m_reader.Close();
        return 1;
    };
    if (path == nullptr || m_reader.Open(path) != 0)
        return fail("cannot be opened");
    int64_t length = 0;
    m_reader.Length(&length, nullptr);
    std::string why;
    if (!ExtCodec::BuildIndex(m_reader, static_cast<uint64_t>(length), m_segment, why))
        return fail(why);
    if (m_segment.framesOutside > 0)
        Warn((std::to_string(m_segment.framesOutside) + " frames lie outside the file and are left out").c_str());
    if (!m_segment.complete)
        Warn("the file is cut short or damaged: only the blocks before the fault play");
    const bool sound = !CmdLine::Exist("nosound");
    // Takes the first usable track of each kind; type 1 is video and type 2 is audio. A Vorbis
    // track whose headers fail leaves m_audioTrack at -1, so a later Vorbis track still gets its
    // turn. Codec names are compared by prefix, without regard to case.
    for (size_t i = 0; i < m_segment.tracks.size(); ++i) {
        const ExtCodec::Track& t = m_segment.tracks[i];
        if (t.type == 2 && sound && m_audioTrack < 0 && strncasecmp(t.codecId.c_str(), "A_VORBIS", 8) == 0) {
            if (SetUpVorbis(t.codecPrivate)) {
                m_audioTrack = static_cast<int>(i);
            } else {
                // Unreadable headers leave the movie silent.
                ClearVorbis();
                Warn("the Vorbis headers cannot be read: the movie plays without sound");
            }
        } else if (t.type == 1 && m_videoTrack < 0 && strncasecmp(t.codecId.c_str(), "V_VP8", 5) == 0) {
            m_videoTrack = static_cast<int>(i);
        }
    }
    m_volume = volume;
    const ExtCodec::Track* video = VideoTrack();
    if (video == nullptr)
        return fail("no VP8 track");
    // Later code casts these sizes to int and allocates width x height x 3 bytes from them, so an
    // empty or oversized picture is refused here.
    if (video->width < 1 || video->height < 1 || video->width > kMaxSide || video->height > kMaxSide)
        return fail("picture size " + std::to_string(video->width) + "x" + std::to_string(video->height) +
                    " out of range");
    return 0;
}

// The smallest power of two that is not below size: 640 gives 1024, 512 stays 512, and 0 or 1
// gives 1. The bound at 2^30 keeps the shift from overflowing an int.
int WebMVideo::TextureSize(int size)
{
    int t = 1;
    while (t < size && t < (1 << 30))
        t <<= 1;
    return t;
}

// Starts the movie from its first block. The result is false only when the VP8 decoder cannot be
// initialised; a missing image, texture or sound output does not change it.
bool WebMVideo::Play(uint8_t* image, bool grey, bool preload, bool startClock, bool loop)
{
    bool failed = false;
    const ExtCodec::Track* video = VideoTrack();
    if (video != nullptr) {
        // A fresh decoder on each Play, since the state of the old one belongs to the position it
        // had reached.
        if (m_vpxReady)
            vpx_codec_destroy(&m_vpx);
        m_vpxReady = false;
        vpx_codec_dec_cfg_t cfg{};
        cfg.threads = 1;
        if (vpx_codec_dec_init(&m_vpx, vpx_codec_vp8_dx(), &cfg, 0) == VPX_CODEC_OK)
            m_vpxReady = true;
        else
            failed = true;
        m_numFrames = 0;
        m_framesDecoded = 0;
        m_currentVideo = -1;
        m_preloaded.clear();
        m_preloadCursor = 0;
        for (const ExtCodec::BlockEntry& e : video->entries) {
            m_numFrames += static_cast<int>(e.frames.size());
            if (!preload)
                continue;
            // Frames are stored in block order together with their file position. FrameData
            // searches by that position with a cursor that only moves forward, so the order must
            // be kept.
            for (const ExtCodec::FrameRef& f : e.frames) {
                Preloaded p{f.position, std::vector<uint8_t>(static_cast<size_t>(f.length))};
                if (m_reader.Read(static_cast<int64_t>(f.position), static_cast<long>(f.length), p.data.data()) == 0)
                    m_preloaded.push_back(std::move(p));
            }
        }
    }
    m_preload = preload;
    m_loop = loop;
    m_grey = grey || CmdLine::Exist("greymovies");
    // A caller's image replaces one allocated here, and m_ownsImage records who frees it: memory
    // from the caller is never freed by this class.
    if (image != nullptr) {
        if (m_ownsImage)
            std::free(m_image);
        m_ownsImage = false;
        m_image = image;
    }
    m_drawCount = 0;
    if (startClock && video != nullptr) {
        m_clock.reset();
        m_clock.start();
        const int width = static_cast<int>(video->width), height = static_cast<int>(video->height);
        if (m_image == nullptr) {
            // Three bytes per pixel, zeroed, so a draw before the first converted picture shows
            // black.
            m_image = static_cast<uint8_t*>(std::calloc(size_t(width) * size_t(height) * 3, 1));
            m_ownsImage = m_image != nullptr;
        }
        // The texture has power-of-two sides and the picture fills only one corner of it. A
        // 640x360 movie gets a 1024x512 texture, with extents of 640/1024 = 0.625 and 360/512 =
        // 0.703125; Draw uses these as the far texture coordinates.
        const int tw = TextureSize(width), th = TextureSize(height);
        if (m_texture == nullptr) {
            TextureRegistry* registry = TextureRegistry::instance();
            m_texture = registry->createBlank(registry->genTextureName(), texture2DTarget, true, "UI");
        }
        if (m_texture != nullptr) {
            const std::vector<uint8_t> zeros(size_t(tw) * size_t(th) * 3, 0);
            m_texture->setTexture(rgb24, 0, tw, th, 0, zeros.data(), linearFilter, 0, clampToEdgeWrap);
        }
        m_extentV = static_cast<float>(height) / static_cast<float>(th);
        m_extentU = static_cast<float>(width) / static_cast<float>(tw);
    }
    // An existing thread handle means the sound was already started, so a second Play without a
    // Close does not start it again. The sound does not wait for startClock.
    if (m_audioTrack >= 0 && m_audioThread == nullptr)
        StartSound();
    return !failed;
}

// Builds the output step by step: device, primary buffer, looping buffer, notifications, thread. A
// step that fails goes through StopSound, which releases whatever exists by then, and the movie
// plays on without sound.
void WebMVideo::StartSound()
{
    // The output carries the track's own channels, at most two: a mono track plays as mono.
    const int channels = std::min(m_vorbisInfo.channels, 2);
    const long rate = m_vorbisInfo.rate;
    if (channels < 1 || rate <= 0)
        return;
    m_format = WAVEFORMATEX{};
    m_format.wFormatTag = WAVE_FORMAT_PCM;
    m_format.nChannels = static_cast<WORD>(channels);
    m_format.nSamplesPerSec = static_cast<DWORD>(rate);
    m_format.wBitsPerSample = 16;
    // Two bytes for each channel's sample: 44100 Hz stereo gives 4 bytes per frame and 176400
    // bytes per second.
    m_format.nBlockAlign = static_cast<WORD>(2 * channels);
    m_format.nAvgBytesPerSec = static_cast<DWORD>(rate) * m_format.nBlockAlign;
    if (DirectSoundCreate8(nullptr, &m_sound, nullptr) != DS_OK || m_sound == nullptr)
        return StopSound();
    m_sound->SetCooperativeLevel(gameRendererGetWindow(), DSSCL_PRIORITY);
    DSBUFFERDESC primary{};
    primary.dwSize = sizeof primary;
    primary.dwFlags = DSBCAPS_PRIMARYBUFFER;
    if (m_sound->CreateSoundBuffer(&primary, &m_primary, nullptr) != DS_OK || m_primary == nullptr)
        return StopSound();
    m_primary->SetFormat(&m_format);
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_CTRLVOLUME;
    desc.dwBufferBytes = static_cast<DWORD>(m_soundBufferLength);
    desc.lpwfxFormat = &m_format;
    if (m_sound->CreateSoundBuffer(&desc, &m_buffer, nullptr) != DS_OK || m_buffer == nullptr)
        return StopSound();
    if (m_buffer->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&m_notifyInterface)) != DS_OK ||
        m_notifyInterface == nullptr)
        return StopSound();
    {
        LockHeld held(m_closeLock);
        // The first two events wake the thread each time the play cursor passes the start and the
        // middle of the buffer, twice per round. The third fires when the buffer stops, and
        // StopSound also sets it by hand to end the thread.
        const DWORD offsets[3] = {0, static_cast<DWORD>(m_soundBufferLength / 2), DSBPN_OFFSETSTOP};
        for (int i = 0; i < 3; ++i) {
            m_notify[i].dwOffset = offsets[i];
            m_notify[i].hEventNotify = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        }
    }
    // Notification positions can be set only while the buffer is not playing, so this comes before
    // Play.
    if (m_notify[0].hEventNotify == nullptr || m_notify[1].hEventNotify == nullptr ||
        m_notify[2].hEventNotify == nullptr || m_notifyInterface->SetNotificationPositions(3, m_notify) != DS_OK)
        return StopSound();
    LPVOID p1 = nullptr, p2 = nullptr;
    DWORD b1 = 0, b2 = 0;
    // The buffer starts out silent because it begins to play before the thread has written any
    // samples.
    if (m_buffer->Lock(0, 0, &p1, &b1, &p2, &b2, DSBLOCK_ENTIREBUFFER) != DS_OK)
        return StopSound();
    if (p1 != nullptr)
        std::memset(p1, 0, b1);
    if (p2 != nullptr)
        std::memset(p2, 0, b2);
    m_buffer->Unlock(p1, b1, p2, b2);
    m_currentAudio = -1;
    m_audioFrame = 0;
    m_audioEnded = false;
    if (m_buffer->Play(0, 0, DSBPLAY_LOOPING) != DS_OK)
        return StopSound();
    // The thread starts last: it reads the format, buffer, events and track position set above
    // without waiting for them.
    const uintptr_t thread = _beginthreadex(nullptr, 0, &WebMVideo::AudioThreadEntry, this, 0, nullptr);
    if (thread == 0 || thread == static_cast<uintptr_t>(-1))
        return StopSound();
    m_audioThread = reinterpret_cast<HANDLE>(thread);
}

// Ends the sound and releases its objects. Each one is checked for null and reset, so this also
// works after a partial StartSound and when called twice.
void WebMVideo::StopSound()
{
    if (m_notify[2].hEventNotify != nullptr)
        SetEvent(m_notify[2].hEventNotify);
    // Nothing the thread uses goes before it has left its loop.
    if (m_audioThread != nullptr)
        WaitForSingleObject(m_audioThread, INFINITE);
    {
        LockHeld held(m_closeLock);
        for (DSBPOSITIONNOTIFY& n : m_notify) {
            if (n.hEventNotify != nullptr)
                CloseHandle(n.hEventNotify);
            n.hEventNotify = nullptr;
        }
        if (m_audioThread != nullptr)
            CloseHandle(m_audioThread);
        m_audioThread = nullptr;
    }
    if (m_buffer != nullptr) {
        m_buffer->Stop();
        m_buffer->Release();
    }
    m_buffer = nullptr;
    if (m_notifyInterface != nullptr)
        m_notifyInterface->Release();
    m_notifyInterface = nullptr;
    if (m_primary != nullptr)
        m_primary->Release();
    m_primary = nullptr;
    if (m_sound != nullptr)
        m_sound->Release();
    m_sound = nullptr;
}

unsigned WINAPI WebMVideo::AudioThreadEntry(void* self)
{
    static_cast<WebMVideo*>(self)->AudioThread();
    return 0;
}

// Scales a float sample to 16 bits, clamped to -32767..32767 so that loud input does not wrap.
// With a gain of 0.75, 0.5 becomes 12287.6 and is cut to 12287.
int16_t WebMVideo::ToSample(float sample, float gain)
{
    const float v = sample * 32767.0f * gain;
    if (v < -32767.0f)
        return -32767;
    if (v > 32767.0f)
        return 32767;
    return static_cast<int16_t>(v);
}

// Fetches the next readable sound packet and steps through blocks and the frames inside them.
// m_currentAudio is -1 before the first block and equals the block count after the last; stepping
// onto that count sets m_audioEnded.
bool WebMVideo::NextAudioPacket(std::vector<uint8_t>& packet)
{
    const ExtCodec::Track* audio = AudioTrack();
    if (audio == nullptr)
        return false;
    const int64_t n = static_cast<int64_t>(audio->entries.size());
    for (;;) {
        if (m_currentAudio >= 0 && m_currentAudio < n) {
            const std::vector<ExtCodec::FrameRef>& frames = audio->entries[size_t(m_currentAudio)].frames;
            while (m_audioFrame < frames.size()) {
                // The index advances before the read, so an empty or unreadable frame is passed
                // over and not tried again.
                const ExtCodec::FrameRef& f = frames[m_audioFrame++];
                if (f.length <= 0)
                    continue;
                packet.resize(static_cast<size_t>(f.length));
                if (m_reader.Read(static_cast<int64_t>(f.position), static_cast<long>(f.length), packet.data()) == 0)
                    return true;
            }
        }
        if (m_currentAudio >= n)
            return false;
        ++m_currentAudio;
        m_audioFrame = 0;
        if (m_currentAudio >= n) {
            m_audioEnded = true;
            return false;
        }
    }
}

// Fills out with whole interleaved sample frames and returns the bytes written, which is less than
// asked for once the track runs out.
uint32_t WebMVideo::Decode(uint8_t* out, uint32_t bytes)
{
    const int channels = m_format.nChannels;
    const uint32_t frameBytes = static_cast<uint32_t>(2 * channels);
    uint32_t used = 0;
    std::vector<uint8_t> packet;
    while (used + frameBytes <= bytes) {
        float** pcm = nullptr;
        // Decoded samples are drained before a new packet is fetched, so the last ones still come
        // out after the track has ended. What does not fit stays in the decoder: with room for
        // 1024 frames and 1500 ready, 476 wait for the next call.
        const int n = vorbis_synthesis_pcmout(&m_vorbisState, &pcm);
        if (n > 0) {
            const int take = static_cast<int>(std::min<uint32_t>((bytes - used) / frameBytes, static_cast<uint32_t>(n)));
            const float gain = m_flMasterAudioVolume.load() * m_volume;
            int16_t* samples = reinterpret_cast<int16_t*>(out + used);
            for (int s = 0; s < take; ++s)
                for (int c = 0; c < channels; ++c)
                    *samples++ = ToSample(pcm[c][s], gain);
            vorbis_synthesis_read(&m_vorbisState, take);
            used += static_cast<uint32_t>(take) * frameBytes;
            continue;
        }
        if (m_audioEnded || !NextAudioPacket(packet))
            break;
        m_packet.packet = packet.data();
        m_packet.bytes = static_cast<long>(packet.size());
        m_packet.b_o_s = 0;
        m_packet.e_o_s = 0;
        m_packet.granulepos = -1;
        // A packet that cannot be decoded is dropped and the loop goes on with the next one.
        if (vorbis_synthesis(&m_vorbisBlock, &m_packet) == 0) {
            ++m_packet.packetno;
            vorbis_synthesis_blockin(&m_vorbisState, &m_vorbisBlock);
        }
    }
    return used;
}

// The sound thread's loop: wait for a notification, then refill the part of the ring that has been
// played since the last write.
void WebMVideo::AudioThread()
{
    HANDLE events[3] = {};
    {
        // The handles are copied under the lock that StopSound holds while it closes them; the
        // wait below then uses only the copies.
        LockHeld held(m_closeLock);
        for (int i = 0; i < 3; ++i)
            events[i] = m_notify[i].hEventNotify;
    }
    if (events[0] == nullptr || events[1] == nullptr || events[2] == nullptr)
        return;
    std::vector<uint8_t> scratch(kFillBytes);
    const uint32_t ring = static_cast<uint32_t>(m_soundBufferLength);
    const uint32_t frameBytes = m_format.nBlockAlign;
    bool written = false;
    uint32_t writeAt = 0;
    // Writes to the ring at a byte offset. A range that crosses the end comes back from Lock as
    // two pieces, so the second is filled from where the first left off in scratch.
    auto copyOut = [&](uint32_t at, uint32_t bytes, bool silence) {
        LPVOID p1 = nullptr, p2 = nullptr;
        DWORD b1 = 0, b2 = 0;
        if (bytes == 0 || m_buffer->Lock(at, bytes, &p1, &b1, &p2, &b2, 0) != DS_OK)
            return;
        if (p1 != nullptr)
            silence ? std::memset(p1, 0, b1) : std::memcpy(p1, scratch.data(), b1);
        if (p2 != nullptr)
            silence ? std::memset(p2, 0, b2) : std::memcpy(p2, scratch.data() + b1, b2);
        m_buffer->Unlock(p1, b1, p2, b2);
    };
    for (;;) {
        const DWORD which = WaitForMultipleObjects(3, events, FALSE, INFINITE);
        // Covers the stop event as well as a failed wait, whose result is a large number.
        if (which >= 2)
            break;
        LockHeld held(m_audioLock);
        DWORD play = 0, write = 0;
        if (m_buffer == nullptr || m_buffer->GetCurrentPosition(&play, &write) != DS_OK)
            break;
        // The first write starts at the write cursor, because the bytes between the play and write
        // cursors are already committed to the device.
        if (!written)
            writeAt = write % ring;
        written = true;
        // The distance from the last write forward to the play cursor, around the ring. With a
        // ring of 8000, play at 5000 and writeAt at 1000, 4000 bytes are free. Equal positions
        // count as full, so unplayed sound is not overwritten.
        uint32_t free = (play % ring + ring - writeAt) % ring;
        free -= free % frameBytes;
        while (free > 0) {
            // Scratch holds kFillBytes, so decoded sound goes out in pieces of at most that size.
            // The silence at the end of the track does not pass through scratch and may cover all
            // the free bytes at once.
            uint32_t chunk = std::min<uint32_t>(free, kFillBytes);
            chunk -= chunk % frameBytes;
            if (chunk == 0)
                break;
            if (m_audioEnded) {
                // The track has ended: the rest of the way is silence.
                copyOut(writeAt, free, true);
                writeAt = (writeAt + free) % ring;
                break;
            }
            const uint32_t made = Decode(scratch.data(), chunk);
            copyOut(writeAt, made, false);
            writeAt = (writeAt + made) % ring;
            free -= made;
            if (made < chunk && !m_audioEnded)
                break;
        }
        ++m_audioWakes;
    }
}

uint32_t WebMVideo::OutputPlayPosition() const
{
    DWORD play = 0, write = 0;
    if (m_buffer != nullptr)
        m_buffer->GetCurrentPosition(&play, &write);
    return play;
}

uint32_t WebMVideo::OutputBufferBytes() const
{
    DSBCAPS caps{};
    // DirectSound rejects the structure unless its size is filled in first.
    caps.dwSize = sizeof caps;
    if (m_buffer == nullptr || m_buffer->GetCaps(&caps) != DS_OK)
        return 0;
    return caps.dwBufferBytes;
}

// Returns a frame's compressed bytes, or null when they cannot be had. The result points into the
// preloaded list or into scratch, so it must be used before scratch is filled again. The preload
// cursor never goes back; whoever rewinds m_currentVideo must set it to 0 too.
const uint8_t* WebMVideo::FrameData(const ExtCodec::FrameRef& frame, std::vector<uint8_t>& scratch, size_t& length)
{
    length = 0;
    if (m_preload) {
        // Frames that could not be read were left out of the preload: find this one's.
        while (m_preloadCursor < m_preloaded.size() && m_preloaded[m_preloadCursor].position < frame.position)
            ++m_preloadCursor;
        if (m_preloadCursor >= m_preloaded.size() || m_preloaded[m_preloadCursor].position != frame.position)
            return nullptr;
        const Preloaded& p = m_preloaded[m_preloadCursor++];
        length = p.data.size();
        return p.data.data();
    }
    if (frame.length <= 0)
        return nullptr;
    scratch.resize(static_cast<size_t>(frame.length));
    if (m_reader.Read(static_cast<int64_t>(frame.position), static_cast<long>(frame.length), scratch.data()) != 0)
        return nullptr;
    length = scratch.size();
    return scratch.data();
}

// Takes the pictures out of the decoder and writes them as RGB into m_image. The decoder owns its
// planes and reuses them, so they are converted at once and no pointer is kept.
void WebMVideo::ConvertDecoded()
{
    const ExtCodec::Track* video = VideoTrack();
    vpx_codec_iter_t iter = nullptr;
    while (const vpx_image_t* img = vpx_codec_get_frame(&m_vpx, &iter)) {
        if (m_image == nullptr)
            continue;
        // The image is the track's size: a picture of another size would not fit it.
        if (img->d_w != video->width || img->d_h != video->height) {
            // The warning appears once per object, while every such picture is counted and
            // skipped.
            if (m_sizeWarnings++ == 0)
                Warn(("a picture of " + std::to_string(img->d_w) + "x" + std::to_string(img->d_h) +
                      " is not the track's size and is skipped")
                         .c_str());
            continue;
        }
        ExtCodec::PlanarImage p;
        for (int i = 0; i < 3; ++i) {
            p.planes[i] = img->planes[i];
            p.stride[i] = img->stride[i];
        }
        p.xChromaShift = static_cast<int>(img->x_chroma_shift);
        p.yChromaShift = static_cast<int>(img->y_chroma_shift);
        p.width = static_cast<int>(img->d_w);
        p.height = static_cast<int>(img->d_h);
        ExtCodec::ConvertImage(p, m_image, m_grey);
    }
}

// Brings the picture forward to the given time. Returns 1 when the movie is over or has no video
// track, otherwise 0. The optional frame output receives the number of frames decoded so far, not
// a block index.
int WebMVideo::GetFrame(uint32_t ms, int* frame)
{
    const ExtCodec::Track* video = VideoTrack();
    if (video == nullptr)
        return 1;
    const int64_t target = static_cast<int64_t>(ms) + kLookAheadMs;
    const int64_t n = static_cast<int64_t>(video->entries.size());
    auto time = [&](int64_t i) { return video->entries[size_t(i)].timeMs; };
    int64_t t = m_currentVideo < 0 ? 0 : m_currentVideo;
    // Finds the last block that is not later than the target. With blocks at 0, 40 and 80 ms, a
    // target of 50 gives block 1. A target of 100 steps past block 2 to index 3, the block count,
    // which marks the end.
    if (t < n && time(t) < target) {
        for (;;) {
            const int64_t next = t + 1;
            if (next < n && time(next) > target)
                break;
            t = next;
            if (t >= n || time(t) >= target)
                break;
        }
    }
    // The same block is still due, so nothing is decoded and the image keeps its picture.
    if (t == m_currentVideo || !m_vpxReady) {
        if (frame != nullptr)
            *frame = m_framesDecoded;
        return m_currentVideo >= n ? 1 : 0;
    }
    std::vector<uint8_t> scratch;
    for (int64_t e = m_currentVideo + 1; e <= t && e < n; ++e) {
        for (const ExtCodec::FrameRef& f : video->entries[size_t(e)].frames) {
            size_t length = 0;
            const uint8_t* data = FrameData(f, scratch, length);
            if (data == nullptr || length == 0)
                continue;
            const vpx_codec_err_t error = vpx_codec_decode(&m_vpx, data, static_cast<unsigned int>(length), nullptr, 0);
            if (error != VPX_CODEC_OK) {
                dbWarningfAux(0, "Failed to decode VPX Frame. ErrCode: %d (movie %s)", static_cast<int>(error),
                              m_path.c_str());
                continue;
            }
            ++m_framesDecoded;
            // Every frame is decoded (each depends on those before it); only the target's converted.
            if (e == t)
                ConvertDecoded();
        }
    }
    m_currentVideo = std::min(t, n);
    if (frame != nullptr)
        *frame = m_framesDecoded;
    return m_currentVideo >= n ? 1 : 0;
}

// Centres the picture in the window with its shape kept. Pictures taller than 4:3 (ratio above
// 0.75) take the full height, others the full width. In a 1024x768 window, 400x400 becomes 768x768
// at x 128, and 640x360 becomes 1024x576 at y 96.
Rect_i WebMVideo::FitArea(int windowWidth, int windowHeight, int width, int height)
{
    Rect_i r{0, 0, windowWidth, windowHeight};
    if (width <= 0 || height <= 0)
        return r;
    const float ratio = static_cast<float>(height) / static_cast<float>(width);
    if (ratio > 0.75f) {
        r.height = windowHeight;
        r.width = static_cast<int>(static_cast<float>(windowHeight) / ratio);
    } else {
        r.width = windowWidth;
        r.height = static_cast<int>(static_cast<float>(windowWidth) * ratio);
    }
    r.x = (windowWidth - r.width) / 2;
    r.y = (windowHeight - r.height) / 2;
    return r;
}

// Advances the movie and draws it. Once a movie that does not loop is over, nothing is drawn. A
// hidden element decodes nothing while the clock runs on, so the next visible draw decodes the
// blocks in between.
void WebMVideo::Draw(UI::InterfaceElement* element, const Rect_i& rect, const Rect_i& clip)
{
    if (element != nullptr && !element->GetVisible())
        return;
    // The first draws may take long (the texture's first upload): the movie's time starts after them.
    if (++m_drawCount <= 2) {
        m_clock.reset();
        m_clock.start();
    }
    // Block times are in milliseconds, so the clock's value is divided by 1000 to match them.
    auto now = [this]() { return static_cast<uint32_t>(static_cast<int64_t>(m_clock.getElapsedTimeReal()) / 1000); };
    if (GetFrame(now(), nullptr) == 1) {
        if (!m_loop)
            return;
        m_clock.reset();
        m_clock.start();
        // Index, frame count and preload cursor go back together, since FrameData finds preloaded
        // frames only from its cursor onwards. A movie that is over again straight after the
        // rewind is not drawn, which also covers a track without blocks.
        m_currentVideo = -1;
        m_framesDecoded = 0;
        m_preloadCursor = 0;
        if (GetFrame(now(), nullptr) == 1)
            return;
    }
    const ExtCodec::Track* video = VideoTrack();
    if (m_texture == nullptr || video == nullptr)
        return;
    const int width = static_cast<int>(video->width), height = static_cast<int>(video->height);
    if (m_image != nullptr)
        m_texture->setSubData(rgb24, 0, 0, 0, 0, width, height, 1, m_image);

    UITexturedQuad quad;
    quad.colour = Color_4b{255, 255, 255, 255};
    quad.texture = m_texture;
    // Texture rows run bottom-up: the picture's top is at the extent's v.
    float u0 = 0.0f, u1 = m_extentU, vTop = m_extentV, vBottom = 0.0f;
    float l = 0, t = 0, r = 0, b = 0;
    if (m_fitScreen) {
        const Rect_i area = FitArea(static_cast<int>(gameRendererGetWidth()), static_cast<int>(gameRendererGetHeight()),
                                    width, height);
        l = static_cast<float>(area.x);
        t = static_cast<float>(area.y);
        r = static_cast<float>(area.x + area.width);
        b = static_cast<float>(area.y + area.height);
    } else {
        const float al = static_cast<float>(rect.x), at = static_cast<float>(rect.y);
        const float ar = static_cast<float>(rect.x + rect.width), ab = static_cast<float>(rect.y + rect.height);
        l = std::max(al, static_cast<float>(clip.x));
        t = std::max(at, static_cast<float>(clip.y));
        r = std::min(ar, static_cast<float>(clip.x + clip.width));
        b = std::min(ab, static_cast<float>(clip.y + clip.height));
        // Leaves when nothing remains after clipping, and keeps the divisions below from dividing
        // by zero.
        if (!(r > l) || !(b > t) || !(ar > al) || !(ab > at))
            return;
        // The texture's part shown shrinks with the area.
        u0 = m_extentU * (l - al) / (ar - al);
        u1 = m_extentU * (r - al) / (ar - al);
        vTop = m_extentV * (ab - t) / (ab - at);
        vBottom = m_extentV * (ab - b) / (ab - at);
    }
    // Corners and texture coordinates run in the same order: top left, top right, bottom right,
    // bottom left. For an element at x 100 that is 200 wide, clipped from x 150, u0 is 50/200, a
    // quarter of the extent.
    const float corners[4][2] = {{l, t}, {r, t}, {r, b}, {l, b}};
    const float uv[4][2] = {{u0, vTop}, {u1, vTop}, {u1, vBottom}, {u0, vBottom}};
    std::memcpy(quad.corners, corners, sizeof corners);
    std::memcpy(quad.uv, uv, sizeof uv);
    // The whole-window area is in the frame buffer's pixels, an element's in interface units.
    if (m_fitScreen)
        RenderUIPrim::RenderUnadjustedQuad(quad, false);
    else
        RenderUIPrim::RenderQuad(quad, false);
}

// Stopping the buffer also signals its stop event, so the sound thread leaves its loop. The
// buffers and the thread's handle remain until Close.
void WebMVideo::Stop()
{
    if (m_buffer != nullptr)
        m_buffer->Stop();
    m_clock.stop();
}

void WebMVideo::Close()
{
    // First of all, because the thread may still be reading packets through m_reader and
    // m_segment.
    StopSound();
    m_preloaded.clear();
    m_preloadCursor = 0;
    if (m_vpxReady)
        vpx_codec_destroy(&m_vpx);
    m_vpxReady = false;
    m_currentVideo = -1;
    m_reader.Close();
    // The segment goes with the file: the movie has no tracks until it is opened again.
    m_segment = ExtCodec::Index{};
    m_videoTrack = m_audioTrack = -1;
    ClearVorbis();
    if (m_ownsImage) {
        std::free(m_image);
        m_image = nullptr;
    }
    m_ownsImage = false;
    m_clock.stop();
}

int WebMVideo::GetFrameSize(int& width, int& height)
{
    const ExtCodec::Track* video = VideoTrack();
    if (video == nullptr)
        return 1;
    width = static_cast<int>(video->width);
    height = static_cast<int>(video->height);
    return 0;
}

// Derived from the track's frame duration: 40000000 ns gives 25. A track that states no duration
// gives 0 and still counts as success, so callers must not divide by the result unchecked.
int WebMVideo::GetFPS(float& fps)
{
    const ExtCodec::Track* video = VideoTrack();
    if (video == nullptr)
        return 1;
    fps = video->defaultDurationNs != 0 ? static_cast<float>(1e9 / static_cast<double>(video->defaultDurationNs)) : 0.0f;
    return 0;
}

int WebMVideo::GetNumFrames(int& frames)
{
    if (VideoTrack() == nullptr)
        return 1;
    // Counted in Play, so between Open and Play this is not yet the number for the newly opened
    // file.
    frames = m_numFrames;
    return 0;
}
