// This edition's movie element: its loading (the fixed aspect ratio kept on any window), playing
// into its own frame buffer and RGB texture, the update that uploads only new frames and ends the
// movie on a stall, its last frame or a finished abort, and the drawing of one textured quad,
// clipped in interface units or letterboxed over the frame buffer in pixels.
#include "Source/UserInterface/Movie.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Source/Engine/renderer.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "Source/UserInterface/RenderUIPrim.h"
#include "Source/UserInterface/UIRead.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Video/VideoInterface.h"

namespace UI {

Movie::Hooks Movie::s_hooks{};

void Movie::Load(LuaConfig& config)
{
    InterfaceElement::Load(config);
    ReadString(config, "filenameV", m_videoFile, 349);
    m_audioFile.clear();
    ReadString(config, "filenameA", m_audioFile, 349);
    ReadFloat(config, "fadeOutStart", m_fadeOutStart);
    ReadFloat(config, "fadeOutEnd", m_fadeOutEnd);
    ReadFloat(config, "abortFadeOutLength", m_abortFadeLength);
    bool fixedAspect = true;
    ReadBool(config, "fixedAspectRatio", fixedAspect);
    const uint32_t windowWidth = gameRendererGetWidth(), windowHeight = gameRendererGetHeight();
    if (fixedAspect && windowWidth != 0) {
        // The interface space is 800 x 600 whatever the window's shape: the element keeps its
        // height and centre, and its width follows the window's aspect.
        const float scale = (static_cast<float>(windowHeight) * 800.0f / 600.0f) / static_cast<float>(windowWidth);
        const int width = static_cast<int>(scale * static_cast<float>(m_size.width));
        m_position.x = static_cast<int>(static_cast<float>(m_position.x) + static_cast<float>(m_size.width) * 0.5f -
                                        static_cast<float>(width) * 0.5f);
        m_size.width = width;
    }
    ReadBool(config, "fitScreen", m_fitScreen);
    ReadBool(config, "greyScale", m_greyScale);
    ReadBool(config, "endFromAudio", m_endFromAudio);
    ReadFloat(config, "volumemultiplier", m_volumeMultiplier);
}

void Movie::Play(unsigned cinematic, const QV2_Point* point)
{
    if (CmdLine::Exist("noMovies")) {
        moviesDisabled = true;
        return;
    }
    ReleaseVideo();
    StopTrack();
    if (!VideoInterface::InitInterface())
        return;
    VideoInterface* movies = VideoInterface::GetInstance();
    if (movies == nullptr)
        return;
    std::string path;
    if (!FindVideoAndStartTrack(path))
        return;
    // The player writes its sound through this buffer from the start.
    delete[] m_scratch;
    m_scratch = new uint8_t[kScratchBytes]();
    m_video = movies->CreateVideo(path.data(), m_scratch, static_cast<int>(kScratchBytes), m_volumeMultiplier);
    if (m_video == nullptr) {
        dbWarningfAux(0, "%s does not open as a movie", path.data());
        EndUnplayable();
        return;
    }
    int width = 0, height = 0;
    m_video->GetFrameSize(width, height);
    if (width <= 0 || height <= 0 || width > kMaxFrameSide || height > kMaxFrameSide) {
        dbWarningfAux(0, "%s has a frame of %d x %d pixels (1 to %d on a side): refused", path.data(), width, height,
                      kMaxFrameSide);
        EndUnplayable();
        return;
    }
    if (m_fitScreen) {
        m_position = Vector_2i{0, 0};
        m_size.width = width;
        m_size.height = height;
    }
    m_frameWidth = width;
    m_frameHeight = height;
    delete[] m_frameBuffer;
    m_frameBuffer = new uint8_t[static_cast<size_t>(width) * static_cast<size_t>(height) * 3]();
    const int textureWidth = TextureSide(width), textureHeight = TextureSide(height);
    ReleaseTexture();
    if (TextureRegistry* registry = TextureRegistry::instance()) {
        m_texture = registry->createBlank(registry->genTextureName(), texture2DTarget, true, "def");
        if (m_texture != nullptr) {
            const std::vector<uint8_t> zeros(static_cast<size_t>(textureWidth) * static_cast<size_t>(textureHeight) * 3, 0);
            m_texture->setTexture(rgb24, 0, textureWidth, textureHeight, 0, zeros.data(), linearFilter, 0,
                                  clampToEdgeWrap);
        }
    }
    m_texCoords[0] = 0.0f;
    m_texCoords[1] = static_cast<float>(height) / static_cast<float>(textureHeight);
    m_texCoords[2] = 0.0f;
    m_texCoords[3] = static_cast<float>(width) / static_cast<float>(textureWidth);
    if (m_texture != nullptr)
        m_texture->bind();
    m_stallLimit = 1000.0f;
    // A movie played again starts unaborted and at full brightness.
    m_aborted = false;
    m_abortPosition = 0.0f;
    m_abortFadeLevel = 255;
    m_video->Play(m_frameBuffer, m_greyScale, true, false, false);
    movieTimer.reset();
    movieTimer.start();
    SetEnabled(true);
    SetVisible(true);
    m_cinematicId = cinematic;
    m_cinematicPoint = point;
    m_cinematicStartedByAbort = false;
}

void Movie::OnUpdate(unsigned int ms)
{
    if (moviesDisabled || !GetEnabled())
        return;
    if (m_video == nullptr) {
        UpdateWithoutVideo();
        return;
    }
    int frames = 0;
    m_video->GetNumFrames(frames);
    const unsigned elapsed = GetElapsedTime();
    int current = frames;
    if (m_aborted)
        ComputeAbortFade();
    else
        m_video->GetFrame(elapsed, &current);
    if (static_cast<unsigned>(current) != m_lastFrame) {
        m_lastFrame = static_cast<unsigned>(current);
        if (m_texture != nullptr && m_frameBuffer != nullptr) {
            m_texture->bind();
            m_texture->setSubData(rgb24, 0, 0, 0, 0, m_frameWidth, m_frameHeight, 1, m_frameBuffer);
        }
        ++m_uploads;
        m_stallTime = 0.0f;
        return;
    }
    m_stallTime += static_cast<float>(ms);
    if (m_abortFadeLevel != 0 &&
        (m_abortFadeLevel < 255 || (m_stallTime <= m_stallLimit && current != frames)))
        return;
    EndPlayed();
}

void Movie::Draw2(const Vector_2i& position, const Rect_i& clip)
{
    if (moviesDisabled || !GetVisible())
        return;
    const Rect_i rect{position.x, position.y, m_size.width, m_size.height};
    const int left = std::max(rect.x, clip.x), top = std::max(rect.y, clip.y);
    const int right = std::min(rect.x + rect.width, clip.x + clip.width);
    const int bottom = std::min(rect.y + rect.height, clip.y + clip.height);
    if (!GetEnabled() || m_texture == nullptr)
        return;
    float uLeft = m_texCoords[2], uRight = m_texCoords[3], vTop = m_texCoords[1], vBottom = m_texCoords[0];
    float qLeft = 0.0f, qTop = 0.0f, qRight = 0.0f, qBottom = 0.0f;
    if (!m_fitScreen) {
        if (right <= left || bottom <= top)
            return;
        // The coordinates follow the cut in proportion, so the visible part stays in place.
        const float width = static_cast<float>(std::max(rect.width, 1)), height = static_cast<float>(std::max(rect.height, 1));
        const float vRange = m_texCoords[1] - m_texCoords[0], uRange = m_texCoords[3] - m_texCoords[2];
        if (top > rect.y)
            vTop -= static_cast<float>(top - rect.y) / height * vRange;
        if (bottom < rect.y + rect.height)
            vBottom += static_cast<float>(rect.y + rect.height - bottom) / height * vRange;
        if (left > rect.x)
            uLeft += static_cast<float>(left - rect.x) / width * uRange;
        if (right < rect.x + rect.width)
            uRight -= static_cast<float>(rect.x + rect.width - right) / width * uRange;
        qLeft = static_cast<float>(left);
        qTop = static_cast<float>(top);
        qRight = static_cast<float>(right);
        qBottom = static_cast<float>(bottom);
    } else {
        // Letterboxed on the whole frame buffer, in its pixels.
        const int frameW = static_cast<int>(gameRendererGetWidth()), frameH = static_cast<int>(gameRendererGetHeight());
        if (m_frameWidth <= 0)
            return;
        const float aspect = static_cast<float>(m_frameHeight) / static_cast<float>(m_frameWidth);
        int width = 0, height = 0;
        if (aspect > 0.75f) {
            height = frameH;
            width = static_cast<int>(static_cast<float>(frameH) / aspect);
        } else {
            width = frameW;
            height = static_cast<int>(static_cast<float>(frameW) * aspect);
        }
        const int x = (frameW - width) / 2, y = (frameH - height) / 2;
        if (x + width <= left || x >= right || y + height <= top || y >= bottom)
            return;
        qLeft = static_cast<float>(x);
        qTop = static_cast<float>(y);
        qRight = static_cast<float>(x + width);
        qBottom = static_cast<float>(y + height);
    }
    const float fade = ComputeFade(static_cast<float>(GetElapsedTime()) / 1000.0f);
    m_currentFade = fade;
    UITexturedQuad quad;
    quad.colour = Color_4b{m_abortFadeLevel, m_abortFadeLevel, m_abortFadeLevel, static_cast<uint8_t>(static_cast<int>(fade * 255.0f))};
    quad.texture = m_texture;
    const float corners[4][2] = {{qLeft, qTop}, {qRight, qTop}, {qRight, qBottom}, {qLeft, qBottom}};
    // The frame buffer's first row is the picture's bottom.
    const float uv[4][2] = {{uLeft, vTop}, {uRight, vTop}, {uRight, vBottom}, {uLeft, vBottom}};
    std::memcpy(quad.corners, corners, sizeof corners);
    std::memcpy(quad.uv, uv, sizeof uv);
    quad.depth = 1.0f;
    quad.blackAndWhite = 0;
    if (m_fitScreen)
        RenderUIPrim::RenderUnadjustedQuad(quad, false);
    else
        RenderUIPrim::RenderQuad(quad, false);
}

}  // namespace UI
