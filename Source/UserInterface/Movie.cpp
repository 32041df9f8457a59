/*
 * Carries a movie from its loaded settings to the drawn picture. Play opens the video, gives it a
 * frame buffer to fill and makes the texture. OnUpdate asks the video which frame is due at the
 * elapsed time and uploads the buffer when the number changes, or ends the movie once it has run
 * out, stalled or been aborted. RenderBase draws the texture and black bars, faded by the movie
 * time. Play must come first, since the other two depend on the video, buffer, texture and clock
 * it prepares.
 */
#include "Source/UserInterface/Movie.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Source/Engine/renderer.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "Source/UserInterface/Movie_sound.h"
#include "Source/UserInterface/RenderUIPrim.h"
#include "Source/UserInterface/UIRead.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Video/VideoInterface.h"

namespace UI {

// One table shared by all movies. The last two entries are the cinematic hooks, null at first; the
// code that uses them tests for null, so a movie plays without them and simply starts no
// cinematic.
Movie::Hooks Movie::s_hooks = {&MovieSound::SoundPlayTrack,     &MovieSound::SoundStopTrack,
                               &MovieSound::SoundTrackPosition, &MovieSound::SoundEnableAmbient,
                               nullptr,                         nullptr};

void Movie::InstallSoundHooks()
{
    // Sets the four sound entries alone, so cinematic hooks installed earlier survive the call.
    s_hooks.playTrack = &MovieSound::SoundPlayTrack;
    s_hooks.stopTrack = &MovieSound::SoundStopTrack;
    s_hooks.trackPosition = &MovieSound::SoundTrackPosition;
    s_hooks.enableAmbientSound = &MovieSound::SoundEnableAmbient;
}

void Movie::Load(LuaConfig& config)
{
    InterfaceElement::Load(config);
    ReadString(config, "filenameV", m_videoFile, 349);
    ReadString(config, "filenameA", m_audioFile, 349);
    // Both times are in seconds of movie time, and ComputeFade fades only when both are set. The
    // abort length below is in seconds too, but is measured on the audio track.
    ReadFloat(config, "fadeOutStart", m_fadeOutStart);
    ReadFloat(config, "fadeOutEnd", m_fadeOutEnd);
    ReadFloat(config, "abortFadeOutLength", m_abortFadeLength);
    ReadBool(config, "fitScreen", m_fitScreen);
    ReadBool(config, "greyScale", m_greyScale);
    // Matters only with a separate audio file: the movie time then follows the track's position
    // instead of movieTimer.
    ReadBool(config, "endFromAudio", m_endFromAudio);
    // Goes to CreateVideo for the movie's own sound; the separate track is started without it.
    ReadFloat(config, "volumemultiplier", m_volumeMultiplier);
}

void Movie::Play(unsigned cinematic, const QV2_Point* point)
{
    // The flag belongs to all movies, not to this element: once it is set, OnUpdate and RenderBase
    // return at once for each of them.
    if (CmdLine::Exist("noMovies")) {
        moviesDisabled = true;
        return;
    }
    // The old video goes first because it still holds the sound and frame buffers that are freed
    // further down.
    ReleaseVideo();
    StopTrack();
    // The video interface is made at the application's start (VideoInterface::InitInterface);
    // without it no movie plays.
    VideoInterface* movies = VideoInterface::GetInstance();
    if (movies == nullptr)
        return;
    std::string path;
    // Leaves m_video null. If the element is enabled, the next OnUpdate goes to
    // UpdateWithoutVideo, which calls the end callback.
    if (!FindVideoAndStartTrack(path))
        return;
    // The player keeps the sound buffer it is given for as long as it plays: make it first.
    delete[] m_scratch;
    m_scratch = new uint8_t[kScratchBytes]();
    // The path is a zero-padded buffer, so it is passed as a C string through data(); its size()
    // is not the length of the name.
    m_video = movies->CreateVideo(path.data(), m_scratch, static_cast<int>(kScratchBytes), m_volumeMultiplier);
    if (m_video == nullptr) {
        dbWarningfAux(0, "WEBM: %s does not open as a movie", path.data());
        // The track may already be playing and ambient sound is off by now, so a failure from here
        // on must go through EndUnplayable to undo both.
        EndUnplayable();
        return;
    }
    int width = 0, height = 0;
    m_video->GetFrameSize(width, height);
    // Checked before any allocation, because the buffer and texture sizes below are products of
    // these two numbers.
    if (width <= 0 || height <= 0 || width > kMaxFrameSide || height > kMaxFrameSide) {
        dbWarningfAux(0, "WEBM: %s has a frame of %d x %d pixels (1 to %d on a side): refused", path.data(), width, height,
                      kMaxFrameSide);
        EndUnplayable();
        return;
    }
    m_frameWidth = width;
    m_frameHeight = height;
    delete[] m_frameBuffer;
    // Three bytes per pixel: a 640 x 480 frame takes 921600 bytes. The factors are widened to
    // size_t before they are multiplied, so the product is not formed in int.
    m_frameBuffer = new uint8_t[static_cast<size_t>(width) * static_cast<size_t>(height) * 3]();
    // The sides are rounded up separately: 640 x 480 gives a 1024 x 512 texture, with the frame in
    // one corner of it.
    const int textureWidth = TextureSide(width), textureHeight = TextureSide(height);
    ReleaseTexture();
    // Without a registry or texture the movie still runs and ends on time; the upload and the
    // drawing each test for null.
    if (TextureRegistry* registry = TextureRegistry::current()) {
        m_texture = registry->createBlank(registry->genTextureName(), TEX_2D, true, "def");
        if (m_texture != nullptr) {
            // The whole texture starts black, including the margin that no frame ever covers.
            const std::vector<uint8_t> zeros(static_cast<size_t>(textureWidth) * static_cast<size_t>(textureHeight) * 3, 0);
            m_texture->setSingleData(TF_RGB8, textureWidth, textureHeight, false, zeros.data());
            m_texture->setFilter(TFILT_Linear, TFILT_Linear);
            m_texture->setWrap(TWRAP_ClampEdge, TWRAP_ClampEdge, TWRAP_ClampEdge);
            m_texture->setAnisotropy(0);
        }
    }
    // Order: v at the bottom, v at the top, u at the left, u at the right. They cover just the
    // frame's part of the texture: 640 x 480 in 1024 x 512 gives 480 / 512 = 0.9375 and 640 / 1024
    // = 0.625.
    m_texCoords[0] = 0.0f;
    m_texCoords[1] = static_cast<float>(height) / static_cast<float>(textureHeight);
    m_texCoords[2] = 0.0f;
    m_texCoords[3] = static_cast<float>(width) / static_cast<float>(textureWidth);
    // Milliseconds without a new frame after which OnUpdate takes the movie as finished.
    m_stallLimit = 1000.0f;
    m_video->Play(m_frameBuffer, m_greyScale, false, false, false);
    // The clock is left standing at zero; OnUpdate starts it, so the time spent loading does not
    // count as movie time.
    movieTimer.stop();
    movieTimer.reset();
    SetEnabled(true);
    SetVisible(true);
    m_cinematicId = cinematic;
    // Only the pointer is kept, so the point must stay valid until the cinematic has been started.
    m_cinematicPoint = point;
    m_cinematicStartedByAbort = false;
}

void Movie::OnUpdate(unsigned int ms)
{
    if (moviesDisabled || !GetEnabled())
        return;
    ++m_updateCount;
    // The first update holds the clock at zero and the second one starts it, so a long first
    // update does not skip frames.
    if (m_updateCount <= 1)
        movieTimer.reset();
    if (m_updateCount == 2)
        movieTimer.start();
    if (m_video == nullptr) {
        UpdateWithoutVideo();
        return;
    }
    int frames = 0;
    m_video->GetNumFrames(frames);
    const unsigned elapsed = GetElapsedTime();
    // Preset to the frame count, which is what an aborted movie keeps. Aborted at frame 120 of
    // 300, the next update sees 300, uploads once more and returns; later updates find the number
    // unchanged and reach the end test below.
    int current = frames;
    if (m_aborted)
        ComputeAbortFade();
    else
        m_video->GetFrame(elapsed, &current);
    if (static_cast<unsigned>(current) != m_lastFrame) {
        m_lastFrame = static_cast<unsigned>(current);
        int width = 0, height = 0;
        m_video->GetFrameSize(width, height);
        // Never more than the buffer holds.
        width = std::min(width, m_frameWidth);
        height = std::min(height, m_frameHeight);
        if (m_texture != nullptr && m_frameBuffer != nullptr)
            m_texture->setSubData(TF_RGB8, 0, 0, 0, 0, width, height, 1, m_frameBuffer);
        ++m_uploads;
        m_stallTime = 0.0f;
        return;
    }
    // Counts only updates that brought no new frame, as each upload sets it back to zero. At 16 ms
    // per update the limit of 1000 is passed on the 63rd in a row.
    m_stallTime += static_cast<float>(ms);
    // Level 0 ends the movie, and 1 to 254 is an abort fade still running, so it waits. At 255 it
    // plays on until it stalls or shows the last frame: of 300 frames that is 299, as 299 < 299
    // fails. With a count of 0 the unsigned subtraction wraps to the largest value, leaving the
    // stall to end it.
    if (m_abortFadeLevel != 0 &&
        (m_abortFadeLevel != 255 || (m_stallTime <= m_stallLimit && m_lastFrame < static_cast<unsigned>(frames) - 1u)))
        return;
    EndPlayed();
}

void Movie::RenderBase(const Vector_2i& offset, const Rect_i& clip, int flags)
{
    if (moviesDisabled || !GetVisible())
        return;
    const Rect_i& outer = Layout().outerRect;
    const Rect_i rect{outer.x + offset.x, outer.y + offset.y, outer.width, outer.height};
    // The visible part of the element: its rectangle cut by the clip.
    const int boundsLeft = std::max(rect.x, clip.x), boundsTop = std::max(rect.y, clip.y);
    const int boundsRight = std::min(rect.x + rect.width, clip.x + clip.width);
    const int boundsBottom = std::min(rect.y + rect.height, clip.y + clip.height);
    if ((flags & 1) == 0 || m_texture == nullptr)
        return;
    Rect_i drawn = rect;
    Rect_i borderClip = clip;
    // Fits the frame to the screen by its height over width, compared with 3/4. On a 1024 x 768
    // screen a 1920 x 1080 frame (0.5625) takes the full width and becomes 1024 x 576 at y 96; a
    // square one takes the full height and becomes 768 x 768 at x 128. The width test guards the
    // division.
    if (m_fitScreen && m_frameWidth > 0) {
        const int W = static_cast<int>(gameRendererGetWidth()), H = static_cast<int>(gameRendererGetHeight());
        const float aspect = static_cast<float>(m_frameHeight) / static_cast<float>(m_frameWidth);
        int width = 0, height = 0;
        if (aspect > 0.75f) {
            height = H;
            width = static_cast<int>(static_cast<float>(H) / aspect);
        } else {
            width = W;
            height = static_cast<int>(static_cast<float>(W) * aspect);
        }
        drawn = Rect_i{(W - width) / 2, (H - height) / 2, width, height};
        borderClip = Rect_i{0, 0, W, H};
    }
    const int drawnRight = drawn.x + drawn.width, drawnBottom = drawn.y + drawn.height;
    // Tested against the element's own visible bounds even with fitScreen, so a full-screen
    // picture still needs its element to be in view.
    if (drawnRight <= boundsLeft || drawn.x >= boundsRight || drawnBottom <= boundsTop || drawn.y >= boundsBottom)
        return;
    float left = static_cast<float>(drawn.x), top = static_cast<float>(drawn.y);
    float right = static_cast<float>(drawnRight), bottom = static_cast<float>(drawnBottom);
    float uLeft = m_texCoords[2], uRight = m_texCoords[3], vTop = m_texCoords[1], vBottom = m_texCoords[0];
    // A full-screen picture skips the cutting, since it is meant to reach beyond the element's
    // rectangle.
    if (!m_fitScreen) {
        // Cut to the visible bounds, the coordinates cut in the same proportion, so the visible
        // part of the picture stays where it is.
        const float w = static_cast<float>(std::max(rect.width, 1)), h = static_cast<float>(std::max(rect.height, 1));
        // Texture units per screen pixel. With u from 0 to 0.625 over 200 pixels, du is 0.003125,
        // so cutting 50 pixels off the left moves uLeft to 0.15625. The minimum of 1 keeps an
        // empty rectangle from dividing by zero.
        const float du = (m_texCoords[3] - m_texCoords[2]) / w, dv = (m_texCoords[1] - m_texCoords[0]) / h;
        if (left < static_cast<float>(boundsLeft)) {
            uLeft += (static_cast<float>(boundsLeft) - left) * du;
            left = static_cast<float>(boundsLeft);
        }
        if (right > static_cast<float>(boundsRight)) {
            uRight -= (right - static_cast<float>(boundsRight)) * du;
            right = static_cast<float>(boundsRight);
        }
        // The v coordinate falls down the screen, so cutting the top lowers vTop and cutting the
        // bottom raises vBottom.
        if (top < static_cast<float>(boundsTop)) {
            vTop -= (static_cast<float>(boundsTop) - top) * dv;
            top = static_cast<float>(boundsTop);
        }
        if (bottom > static_cast<float>(boundsBottom)) {
            vBottom += (bottom - static_cast<float>(boundsBottom)) * dv;
            bottom = static_cast<float>(boundsBottom);
        }
    }
    const float seconds = static_cast<float>(GetElapsedTime()) / 1000.0f;
    // More than a calculation: ComputeFade may also start the follow-on cinematic. A movie that is
    // not drawn does not start it here and leaves that to EndPlayed.
    const float fade = ComputeFade(seconds);
    m_currentFade = fade;
    const auto alpha = static_cast<uint8_t>(static_cast<int>(fade * 255.0f));
    UITexturedQuad quad;
    // The two fades stay apart: an abort darkens the colour channels, while the timed fade-out
    // lowers the alpha.
    quad.colour = Color_4b{m_abortFadeLevel, m_abortFadeLevel, m_abortFadeLevel, alpha};
    quad.texture = m_texture;
    const float corners[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    // The first row of the frame buffer is drawn at the bottom.
    const float uv[4][2] = {{uLeft, vTop}, {uRight, vTop}, {uRight, vBottom}, {uLeft, vBottom}};
    std::memcpy(quad.corners, corners, sizeof corners);
    std::memcpy(quad.uv, uv, sizeof uv);
    std::memcpy(quad.fillUV, uv, sizeof uv);
    RenderUIPrim::RenderQuad(quad, nullptr);
    const Color_4b black{0, 0, 0, alpha};
    const int qLeft = static_cast<int>(left), qTop = static_cast<int>(top), qRight = static_cast<int>(right),
              qBottom = static_cast<int>(bottom);
    const int cRight = borderClip.x + borderClip.width, cBottom = borderClip.y + borderClip.height;
    // Top and bottom bars span the full width, and the side bars fill only the height between
    // them, so no area is blended twice while the alpha is below 255. Without fitScreen they cover
    // the rest of the clip around the picture.
    const Rect_i bars[4] = {
        {borderClip.x, borderClip.y, borderClip.width, qTop - borderClip.y},
        {borderClip.x, qBottom, borderClip.width, cBottom - qBottom},
        {borderClip.x, qTop, qLeft - borderClip.x, qBottom - qTop},
        {qRight, qTop, cRight - qRight, qBottom - qTop},
    };
    for (const Rect_i& bar : bars) {
        // A side that the picture reaches or passes gives a size of zero or less and needs no bar.
        if (bar.width <= 0 || bar.height <= 0)
            continue;
        UISolidColoredQuad fill;
        fill.colour = black;
        const float l = static_cast<float>(bar.x), t = static_cast<float>(bar.y);
        const float r = static_cast<float>(bar.x + bar.width), b = static_cast<float>(bar.y + bar.height);
        const float barCorners[4][2] = {{l, t}, {r, t}, {r, b}, {l, b}};
        std::memcpy(fill.corners, barCorners, sizeof barCorners);
        RenderUIPrim::RenderQuad(fill);
    }
}

}  // namespace UI
