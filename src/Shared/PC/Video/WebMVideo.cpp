/*
 * Plays a movie by pulling pictures from the codec on the game thread and feeding sound from a
 * thread of its own. Open must succeed before Play, which prepares the decoder, the RGB buffer and
 * the texture and starts the sound; Draw then turns clock time into a decode request, uploads the
 * picture and draws it. Both threads use the same codec handle, while m_audioLock guards the
 * notification events that wake the audio thread. Close ends that thread before it shuts down the
 * codec's video, and the destructor runs Close before it destroys the codec.
 */
#include "src/Shared/PC/Video/WebMVideo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Source/FileIO/FilePath.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "Source/UserInterface/InterfaceElement.h"
#include "Source/UserInterface/RenderUIPrim.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

std::atomic<float> WebMVideo::m_flMasterAudioVolume{0.75f};

WebMVideo::WebMVideo() : m_codec(EXTCodec_Create())
{
    // The lock has to exist from the start: StopSound enters it on every Close, even for a player
    // that never had sound.
    InitializeCriticalSection(&m_audioLock);
}

WebMVideo::~WebMVideo()
{
    // Close comes first because it waits for the audio thread, which uses both the codec destroyed
    // next and the lock deleted last.
    Close();
    EXTCodec_Destroy(m_codec);
    m_codec = nullptr;
    if (m_texture != nullptr) {
        if (TextureRegistry* registry = TextureRegistry::current())
            registry->releaseTexture(m_texture);
        m_texture = nullptr;
    }
    DeleteCriticalSection(&m_audioLock);
}

int WebMVideo::Open(LuaConfig& table, void* buffer, int length)
{
    std::string path;
    // A path of at most 260 characters fits the zeroed 1024-byte buffer below with its terminator,
    // so the copy needs no length check of its own.
    if (!table.GetString("filenameV", path) || path.empty() || path.size() > 260) {
        m_openError = "the movie table has no usable \"filenameV\"";
        return 1;
    }
    bool flag = false;
    if (table.GetBool("fitScreen", flag))
        m_fitScreen = flag;
    flag = false;
    if (table.GetBool("loop", flag))
        m_loop = flag;
    // A missing key leaves the default: a multiplier of 1 passes the master volume through
    // unchanged, and an alpha of 255 draws the movie opaque.
    float multiplier = 1.0f;
    table.GetFloat("volumemultiplier", multiplier);
    float alpha = 255.0f;
    if (table.GetFloat("alpha", alpha))
        m_alpha = alpha;
    char real[1024] = {};
    std::memcpy(real, path.c_str(), path.size());
    // A path through the data aliases becomes the file's real path; a plain path stays as it is.
    if (FilePath::ContainsAlias(real) && !FilePath::ConvertFromAlias(real, SM_Read, false)) {
        m_openError = "the movie's path cannot be resolved";
        return 1;
    }
    return Open(real, buffer, length, multiplier);
}

// Returns 0 on success and 1 on failure, with the reason left for OpenError. The picture's size is
// read here because Play sizes its buffer and texture from it.
int WebMVideo::Open(const char* path, void* buffer, int length, float volumeMultiplier)
{
    m_volumeMultiplier = volumeMultiplier;
    if (EXTCodec_Open(m_codec, path, !CmdLine::Exist("nosound")) != 0) {
        m_openError = EXTCodec_Error(m_codec).c_str();
        return 1;
    }
    m_openError = "";
    EXTCodec_GetVideoDims(m_codec, m_width, m_height);
    m_callerData = buffer;
    m_callerLength = length;
    return 0;
}

int WebMVideo::TextureSize(int size)
{
    int t = 1;
    // 640 gives 1024, 512 stays 512, and 1 or less gives 1. The bound at 1 << 30 keeps the shift
    // from running into the sign bit of an int.
    while (t < size && t < (1 << 30))
        t <<= 1;
    return t;
}

// The result speaks for the pictures only: a movie whose sound cannot start still plays, silently.
// Without ownTexture no texture is made here, so Draw decodes into the caller's buffer but stops
// before drawing.
bool WebMVideo::Play(uint8_t* rgb, bool grey, bool preload, bool ownTexture, bool loop)
{
    m_drawCount = 0;
    if (EXTCodec_HasVideo(m_codec)) {
        m_rgb = rgb;
        const bool greyMovies = CmdLine::Exist("greymovies") || grey;
        if (EXTCodec_InitVideo(m_codec, preload, greyMovies) == 0)
            m_videoFailed = true;
    }
    m_loop = loop;
    if (ownTexture) {
        m_clock.reset();
        m_ownTexture = true;
        if (rgb == nullptr) {
            if (m_ownsRGB)
                std::free(m_rgb);
            // Three bytes a pixel, zeroed so that the picture is black until the first frame is
            // decoded. The cast comes before the products so that they are computed in size_t, not
            // int.
            m_rgb = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(m_width) * m_height * 3 + 1, 1));
            m_ownsRGB = m_rgb != nullptr;
        }
        const int tw = TextureSize(m_width), th = TextureSize(m_height);
        if (m_texture == nullptr) {
            TextureRegistry* registry = TextureRegistry::instance();
            m_texture = registry->createBlank(registry->genTextureName(), TEX_2D, true, "def");
        }
        if (m_texture != nullptr) {
            // The whole texture is filled with black first, because Draw later overwrites only the
            // picture's part of it.
            const std::vector<uint8_t> zeros(static_cast<size_t>(tw) * th * 3, 0);
            m_texture->setSingleData(TF_RGB8, tw, th, false, zeros.data());
            m_texture->setFilter(TFILT_Linear, TFILT_Linear);
            m_texture->setWrap(TWRAP_ClampEdge, TWRAP_ClampEdge, TWRAP_ClampEdge);
            m_texture->setAnisotropy(0);
        }
        m_texCoords[0] = 0.0f;
        m_texCoords[1] = 0.0f;
        // A 640 x 480 movie lies in a 1024 x 512 texture, so these become 480 / 512 = 0.9375 and
        // 640 / 1024 = 0.625, the part of the texture that holds picture.
        m_texCoords[2] = static_cast<float>(m_height) / static_cast<float>(th);
        m_texCoords[3] = static_cast<float>(m_width) / static_cast<float>(tw);
    }
    // The thread handle doubles as the sign that sound is running, so a second Play does not start
    // a second thread.
    if (EXTCodec_HasAudio(m_codec) && m_audioThread == nullptr)
        StartSound();
    return !m_videoFailed;
}

// Builds the output from the device up to the thread, which starts last, when everything it
// touches exists. A failure on the way goes through StopSound, which tests each member for null
// and so can undo a half-built state.
void WebMVideo::StartSound()
{
    const int channels = EXTCodec_GetAudioChanCount(m_codec);
    const int rate = EXTCodec_GetAudioRate(m_codec);
    if (channels <= 0 || rate <= 0)
        return;
    // The output carries the track's own channels, at most two: a mono track is played as mono,
    // and of more only the first two are kept.
    m_format = WAVEFORMATEX{};
    m_format.wFormatTag = WAVE_FORMAT_PCM;
    m_format.nChannels = static_cast<WORD>(std::min(channels, 2));
    m_format.nSamplesPerSec = static_cast<DWORD>(rate);
    m_format.wBitsPerSample = 16;
    // One frame is 4 bytes in stereo and 2 in mono. At 48000 Hz stereo that is 192000 bytes a
    // second, so the 262144-byte ring holds about 1.37 seconds and each half about 0.68.
    m_format.nBlockAlign = static_cast<WORD>(2 * m_format.nChannels);
    m_format.nAvgBytesPerSec = static_cast<DWORD>(rate) * m_format.nBlockAlign;
    auto fail = [this]() { StopSound(); };
    if (DirectSoundCreate8(nullptr, &m_sound) != DS_OK || m_sound == nullptr)
        return fail();
    // DirectSound lets the primary buffer's format be set only at priority level or above, so this
    // precedes SetFormat.
    m_sound->SetCooperativeLevel(nullptr, DSSCL_PRIORITY);
    DSCAPS caps{};
    caps.dwSize = sizeof caps;
    m_sound->GetCaps(&caps);
    DSBUFFERDESC primary{};
    primary.dwSize = sizeof primary;
    primary.dwFlags = DSBCAPS_PRIMARYBUFFER;
    if (m_sound->CreateSoundBuffer(&primary, &m_primary, nullptr) != DS_OK || m_primary == nullptr)
        return fail();
    m_primary->SetFormat(&m_format);
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_CTRLVOLUME | DSBCAPS_STATIC;
    desc.dwBufferBytes = static_cast<DWORD>(m_audioBufferLength);
    desc.lpwfxFormat = &m_format;
    IDirectSoundBuffer* buffer = nullptr;
    if (m_sound->CreateSoundBuffer(&desc, &buffer, nullptr) != DS_OK || buffer == nullptr)
        return fail();
    if (buffer->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&m_output)) != DS_OK ||
        m_output == nullptr) {
        buffer->Release();
        return fail();
    }
    buffer->Release();
    if (m_output->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&m_notifyInterface)) != DS_OK ||
        m_notifyInterface == nullptr)
        return fail();
    EnterCriticalSection(&m_audioLock);
    // The index is the meaning: 0 fires at the start of the ring, 1 at its middle and 2 when the
    // buffer stops. The audio thread and StopSound both rely on entry 2 being the stop event.
    const DWORD offsets[3] = {0, static_cast<DWORD>(m_audioBufferLength / 2), DSBPN_OFFSETSTOP};
    for (int i = 0; i < 3; ++i) {
        m_notify[i].dwOffset = offsets[i];
        // Auto-reset events: each signal releases one wait and clears itself, and one raised
        // before the thread first waits is kept for it.
        m_notify[i].hEventNotify = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    }
    LeaveCriticalSection(&m_audioLock);
    if (m_notify[0].hEventNotify == nullptr || m_notify[1].hEventNotify == nullptr ||
        m_notify[2].hEventNotify == nullptr || m_notifyInterface->SetNotificationPositions(3, m_notify) != DS_OK)
        return fail();
    LPVOID p1 = nullptr, p2 = nullptr;
    DWORD b1 = 0, b2 = 0;
    // The ring is silenced before it starts, since it plays for a while before the audio thread
    // has written anything.
    if (m_output->Lock(0, 0, &p1, &b1, &p2, &b2, DSBLOCK_ENTIREBUFFER) != DS_OK)
        return fail();
    if (p1 != nullptr)
        std::memset(p1, 0, b1);
    if (p2 != nullptr)
        std::memset(p2, 0, b2);
    m_output->Unlock(p1, b1, p2, b2);
    m_output->SetCurrentPosition(0);
    if (m_output->Play(0, 0, DSBPLAY_LOOPING) != DS_OK)
        return fail();
    const uintptr_t thread = _beginthreadex(nullptr, 0, &WebMVideo::AudioThreadEntry, this, 0, nullptr);
    if (thread == 0 || thread == static_cast<uintptr_t>(-1))
        return fail();
    m_audioThread = reinterpret_cast<HANDLE>(thread);
}

// The wait happens without m_audioLock held: the thread takes that lock on each wake, so holding
// it here would leave both waiting for each other.
void WebMVideo::StopSound()
{
    if (m_notify[2].hEventNotify != nullptr)
        SetEvent(m_notify[2].hEventNotify);
    // The thread leaves its loop at the stop event; nothing it uses goes before it has ended.
    if (m_audioThread != nullptr)
        WaitForSingleObject(m_audioThread, INFINITE);
    EnterCriticalSection(&m_audioLock);
    for (DSBPOSITIONNOTIFY& n : m_notify) {
        if (n.hEventNotify != nullptr)
            CloseHandle(n.hEventNotify);
        n.hEventNotify = nullptr;
    }
    if (m_audioThread != nullptr)
        CloseHandle(m_audioThread);
    m_audioThread = nullptr;
    LeaveCriticalSection(&m_audioLock);
    if (m_output != nullptr) {
        m_output->Stop();
        m_output->Release();
    }
    m_output = nullptr;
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
    static_cast<WebMVideo*>(self)->internalAudioThread();
    return 0;
}

int16_t WebMVideo::ToSample(float sample, float gain)
{
    // 0.5 at a gain of 0.75 gives 12287.625 and becomes 12287. A gain that pushes the value past
    // the 16-bit range is flattened at the limit instead of wrapping to the opposite sign.
    const float v = gain * (sample * 32767.0f);
    if (v < -32767.0f)
        return -32767;
    if (v > 32767.0f)
        return 32767;
    return static_cast<int16_t>(v);
}

// Each wake refills the ring from `fill`, the end of what was written last, up to the play cursor,
// in chunks decoded into `scratch`. Decoding can stop in the middle of a block when a chunk is
// full; `resuming`, `pending` and `resumeFrame` carry that place over to the next chunk or wake.
void WebMVideo::internalAudioThread()
{
    EXTCodec_AT_Init(m_codec);
    // The handles are copied once; they stay open for the thread's whole life because StopSound
    // closes them only after the thread has ended.
    HANDLE events[3] = {};
    EnterCriticalSection(&m_audioLock);
    for (int i = 0; i < 3; ++i)
        events[i] = m_notify[i].hEventNotify;
    LeaveCriticalSection(&m_audioLock);
    std::vector<uint8_t> scratch(kChunkBytes);
    std::vector<uint8_t> frame;
    const int channels = EXTCodec_GetAudioChanCount(m_codec);
    const int outChannels = std::min(channels, 2);
    const uint32_t frameBytes = static_cast<uint32_t>(2 * std::max(outChannels, 1));
    const uint32_t ring = static_cast<uint32_t>(m_audioBufferLength);
    bool resuming = false, pending = false, written = false;
    int resumeFrame = 0;
    uint32_t fill = 0;

    // Copies `bytes` of the scratch (or silence) into the ring at `at`; the position after them.
    auto writeOut = [&](uint32_t at, uint32_t bytes, bool silence) -> uint32_t {
        LPVOID p1 = nullptr, p2 = nullptr;
        DWORD b1 = 0, b2 = 0;
        // On a failed lock the old position is returned, so `fill` does not move past bytes that
        // were never written.
        if (bytes == 0 || m_output->Lock(at, bytes, &p1, &b1, &p2, &b2, 0) != DS_OK)
            return at;
        if (silence) {
            if (p1 != nullptr)
                std::memset(p1, 0, b1);
            if (p2 != nullptr)
                std::memset(p2, 0, b2);
        } else {
            // A range that runs over the ring's end comes back from Lock as two pieces, the second
            // one at the start of the buffer.
            if (p1 != nullptr)
                std::memcpy(p1, scratch.data(), b1);
            if (p2 != nullptr)
                std::memcpy(p2, scratch.data() + b1, b2);
        }
        m_output->Unlock(p1, b1, p2, b2);
        return (at + bytes) % ring;
    };

    for (;;) {
        if (events[0] == nullptr || events[1] == nullptr || events[2] == nullptr)
            break;
        const DWORD which = WaitForMultipleObjects(3, events, FALSE, INFINITE);
        EnterCriticalSection(&m_audioLock);
        // Index 2 is the stop event; larger values are failures of the wait, which would otherwise
        // spin the loop.
        if (which == 2 || which >= 3 || m_notify[2].hEventNotify == nullptr) {
            LeaveCriticalSection(&m_audioLock);
            break;
        }
        if (!EXTCodec_HasAudio(m_codec) || m_output == nullptr) {
            LeaveCriticalSection(&m_audioLock);
            continue;
        }
        DWORD play = 0, write = 0;
        if (m_output->GetCurrentPosition(&play, &write) != DS_OK) {
            LeaveCriticalSection(&m_audioLock);
            break;
        }
        // Nothing is queued before the first write, so it begins at the write cursor, the first
        // place DirectSound allows to be changed safely.
        if (!written)
            fill = write % ring;
        // The free bytes from `fill` round to the play cursor. With play at 131072 and a first
        // fill of 140000 in the 262144-byte ring this is 253216, and writing it all leaves `fill`
        // at 131072. Equal positions give 0, which counts as full.
        uint32_t span = (play % ring + ring - fill) % ring;
        span -= span % frameBytes;
        // The buffer keeps looping after the track ends, so old sound is overwritten with silence,
        // or it would be heard again.
        if (EXTCodec_HasAudioEOS(m_codec)) {
            fill = writeOut(fill, span, true);
            written = true;
            ++m_audioWakes;
            LeaveCriticalSection(&m_audioLock);
            continue;
        }
        bool ended = false;
        while (span > 0 && !ended) {
            uint32_t chunk = std::min<uint32_t>(span, kChunkBytes);
            chunk -= chunk % frameBytes;
            uint32_t used = 0;
            // Moves decoded samples into the chunk; true when it filled before they ran out (the
            // rest wait in the decoder for the next write-out).
            auto drain = [&]() {
                float** pcm = nullptr;
                int n = 0;
                while ((n = EXTCodec_VorbisPCMOut(m_codec, &pcm)) > 0) {
                    const uint32_t room = (chunk - used) / frameBytes;
                    const int take = static_cast<int>(std::min<uint32_t>(room, static_cast<uint32_t>(n)));
                    const float gain = m_flMasterAudioVolume.load() * m_volumeMultiplier;
                    int16_t* out = reinterpret_cast<int16_t*>(scratch.data() + used);
                    for (int s = 0; s < take; ++s)
                        for (int c = 0; c < outChannels; ++c)
                            *out++ = ToSample(pcm[c][s], gain);
                    // Tells the decoder how many samples were used; the rest are offered again by
                    // the next EXTCodec_VorbisPCMOut.
                    EXTCodec_VorbisRead(m_codec, take);
                    used += static_cast<uint32_t>(take) * frameBytes;
                    if (take < n)
                        return true;
                }
                return false;
            };
            bool interrupted = false;
            while (used < chunk && !interrupted) {
                // After an interruption the samples left in the decoder go out first, and no new
                // block is stepped to, because the current one may still hold unread frames from
                // resumeFrame on.
                if (resuming) {
                    resuming = false;
                    if (pending && drain()) {
                        interrupted = resuming = true;
                        break;
                    }
                    pending = false;
                } else {
                    EXTCodec_AT_Step(m_codec);
                    if (!EXTCodec_AT_HasBlock(m_codec)) {
                        EXTCodec_AT_AdvanceBlock(m_codec);
                        // No block is left: what the chunk holds so far is still written out
                        // below, then the loop ends.
                        ended = true;
                        break;
                    }
                    resumeFrame = 0;
                }
                const int count = EXTCodec_AT_BlockFrameCount(m_codec);
                for (int i = resumeFrame; i < count; ++i) {
                    EXTCodec_AT_BlockGetFrame(m_codec, i);
                    const long length = EXTCodec_AT_FrameCount(m_codec);
                    if (length <= 0)
                        continue;
                    frame.resize(static_cast<size_t>(length));
                    if (EXTCodec_AT_FrameRead(m_codec, frame.data()) != 0)
                        continue;
                    if (EXTCodec_VorbisSyth(m_codec, frame.data(), length) != 0)
                        continue;
                    if (drain()) {
                        interrupted = resuming = pending = true;
                        // Frame i is already in the decoder, so decoding goes on with the one
                        // after it; reading i again would play it twice.
                        resumeFrame = i + 1;
                        break;
                    }
                }
                if (interrupted)
                    break;
                EXTCodec_AT_AdvanceBlock(m_codec);
            }
            fill = writeOut(fill, used, false);
            written = true;
            if (used == 0)
                break;
            span = span > used ? span - used : 0;
            if (span < frameBytes)
                break;
        }
        ++m_audioWakes;
        LeaveCriticalSection(&m_audioLock);
    }
}

uint32_t WebMVideo::OutputPlayPosition() const
{
    DWORD play = 0, write = 0;
    if (m_output != nullptr)
        m_output->GetCurrentPosition(&play, &write);
    return play;
}

int WebMVideo::GetFrame(uint32_t ms, int* frame)
{
    if (!EXTCodec_HasVideo(m_codec))
        return 1;
    // The widening to 64 bits keeps the added look-ahead from wrapping around at the top of the
    // 32-bit range.
    const int result = EXTCodec_GetFrame(m_codec, static_cast<int64_t>(ms) + kLookAheadMs, m_rgb);
    if (frame != nullptr)
        *frame = result;
    return 0;
}

Rect_i WebMVideo::PictureRect(const Rect_i& element, int width, int height, bool fitScreen)
{
    if (!fitScreen || width <= 0 || height <= 0)
        return element;
    // Fits the width first and falls back to the height if the result is too tall. In a 1920 x
    // 1080 element a 640 x 480 movie would be 1440 high, so it becomes 1440 x 1080 at x = 240; a
    // 1280 x 544 movie becomes 1920 x 816 at y = 132.
    const float scale = static_cast<float>(element.width) / static_cast<float>(width);
    int w = 0, h = 0;
    if (scale * static_cast<float>(height) > static_cast<float>(element.height)) {
        w = static_cast<int>(static_cast<float>(element.height) / static_cast<float>(height) * static_cast<float>(width));
        h = element.height;
    } else {
        w = element.width;
        h = static_cast<int>(scale * static_cast<float>(height));
    }
    Rect_i r;
    r.x = element.x + (element.width - w) / 2;
    r.y = element.y + (element.height - h) / 2;
    r.width = w;
    r.height = h;
    return r;
}

void WebMVideo::Draw(UI::InterfaceElement* element, const Rect_i& rect, const Rect_i& clip)
{
    // A hidden element returns before the draw is counted, so a movie that was never shown has not
    // started its clock.
    if (element != nullptr && !element->GetVisible())
        return;
    // Movie time starts at the second draw after Play: the first one's frame may take long (the
    // texture's first upload), and the movie should not start late by it.
    if (++m_drawCount <= 2) {
        m_clock.reset();
        m_clock.start();
    }
    // The clock counts microseconds: 1500000 becomes 1500 ms. The frame is fetched before the
    // enabled test, so a disabled element's movie keeps its time while nothing is drawn.
    const uint32_t ms = static_cast<uint32_t>(static_cast<int64_t>(m_clock.getElapsedTimeReal())) / 1000u;
    GetFrame(ms, nullptr);
    if ((element != nullptr && !element->GetEnabled()) || m_texture == nullptr)
        return;
    if (m_rgb != nullptr && m_width > 0 && m_height > 0)
        m_texture->setSubData(TF_RGB8, 0, 0, 0, 0, m_width, m_height, 1, m_rgb);
    const Rect_i pic = PictureRect(rect, m_width, m_height, m_fitScreen);
    const int picRight = pic.x + pic.width, picBottom = pic.y + pic.height;
    if (picBottom < clip.y || pic.y > clip.y + clip.height || picRight < clip.x || pic.x > clip.x + clip.width)
        return;
    UITexturedQuad quad;
    quad.colour = Color_4b{255, 255, 255, static_cast<uint8_t>(std::clamp(static_cast<int>(m_alpha), 0, 255))};
    quad.texture = m_texture;
    const float l = static_cast<float>(pic.x), t = static_cast<float>(pic.y), r = static_cast<float>(picRight),
                b = static_cast<float>(picBottom);
    const float u = m_texCoords[3], v = m_texCoords[2];
    const float corners[4][2] = {{l, t}, {r, t}, {r, b}, {l, b}};
    // The top corners take the larger v and the bottom corners 0, which turns the uploaded rows
    // upside down on the screen.
    const float uv[4][2] = {{0, v}, {u, v}, {u, 0}, {0, 0}};
    std::memcpy(quad.corners, corners, sizeof corners);
    std::memcpy(quad.uv, uv, sizeof uv);
    std::memcpy(quad.fillUV, uv, sizeof uv);
    RenderUIPrim::RenderQuad(quad, &clip);

    // The border is packed with alpha in the top byte, then red, green and blue: 0xFF102030 is red
    // 16, green 32, blue 48, opaque.
    const Color_4b border{static_cast<uint8_t>(m_borderColour >> 16), static_cast<uint8_t>(m_borderColour >> 8),
                          static_cast<uint8_t>(m_borderColour), static_cast<uint8_t>(m_borderColour >> 24)};
    const int right = rect.x + rect.width, bottom = rect.y + rect.height;
    // The upper and lower bands take the full width and the side bands only the picture's height,
    // so no pixel is covered twice, which would show with a translucent border. Bands without area
    // are skipped.
    const Rect_i bands[4] = {
        {rect.x, rect.y, rect.width, pic.y - rect.y},
        {rect.x, picBottom, rect.width, bottom - picBottom},
        {rect.x, pic.y, pic.x - rect.x, pic.height},
        {picRight, pic.y, right - picRight, pic.height},
    };
    for (const Rect_i& band : bands)
        if (band.width > 0 && band.height > 0)
            RenderUIPrim::FillClipped(band, clip, border);
}

void WebMVideo::Stop()
{
    // Stopping the buffer raises the offset-stop notification, which also takes the audio thread
    // out of its loop; its handle and the buffers stay until StopSound.
    if (m_output != nullptr)
        m_output->Stop();
    m_clock.stop();
}

void WebMVideo::Close()
{
    StopSound();
    EXTCodec_ExitVideo(m_codec);
    // Only a buffer allocated by Play is freed; one passed in remains the caller's. The texture is
    // kept until the destructor, so another Play can use it again.
    if (m_ownsRGB)
        std::free(m_rgb);
    if (m_ownsRGB || m_ownTexture)
        m_rgb = nullptr;
    m_ownsRGB = false;
    m_clock.reset();
}

// Like the two getters below, returns 1 without a video track and then leaves the output argument
// as it was.
int WebMVideo::GetFrameSize(int& width, int& height)
{
    if (!EXTCodec_HasVideo(m_codec))
        return 1;
    EXTCodec_GetVideoDims(m_codec, width, height);
    return 0;
}

int WebMVideo::GetFPS(float& fps)
{
    if (!EXTCodec_HasVideo(m_codec))
        return 1;
    fps = EXTCodec_GetVideoFPS(m_codec);
    return 0;
}

int WebMVideo::GetNumFrames(int& frames)
{
    if (!EXTCodec_HasVideo(m_codec))
        return 1;
    frames = EXTCodec_GetVideoFrameCount(m_codec);
    return 0;
}
