// Render targets and render phases: the filter workspace's buffers and framebuffers, their
// rebuild at each display frame's start, the copies between targets and the phases of a frame.
#include <algorithm>
#include <cstring>
#include <vector>

#include "Source/Render/GL/gen3WS.h"
#include "Source/Render/GL/gfxContext.h"
#include "Source/Render/GL/gfxEnv.h"
#include "Source/Render/GL/gfxFilter.h"
#include "Source/Render/GL/gfxGL.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxSurface.h"
#include "Source/Render/GL/gfxTexture.h"
#include "src/Shared/Cross/Debug/Debug.h"

// Keeps the offscreen buffers a frame is drawn into and decides which of them is current at each
// step. StartFilters runs Build, which rebuilds what the window size or the settings changed;
// GFX_filterRenderPhase then switches targets through SetCurFBO and copies between them with
// HELP_CaptureToFBO, until EndFilters goes back to the window. A BufInfo holds a GL texture or a
// renderbuffer, and an FBOInfo only points at the BufInfos it attaches. gG3WS records the
// framebuffers GL has bound and gFiltWS.current the target chosen for drawing, so binding by any
// other route makes later switches skip work they need. A null target, or one whose name is 0,
// means the window.
gen3FiltWS gFiltWS;

namespace {

// Drains errors left by earlier calls so that GLFailed reports only what comes after. The limit of
// 64 keeps a context that reports an error on every call from looping here for ever.
void ClearGLErrors()
{
    for (int i = 0; i < 64 && gGL.GetError() != GL_NO_ERROR; ++i) {
    }
}

// Takes one error off GL's queue, so the answer covers a group of calls only when ClearGLErrors
// ran before the group.
bool GLFailed() { return gGL.GetError() != GL_NO_ERROR; }

// Bytes per pixel and pixel type of the zero image a new texture is filled with.
void ZeroFormat(GLenum internal, GLenum& type, size_t& bytes)
{
    // The byte count must cover one pixel of the upload, since CreateTex sizes its zero image by
    // it: GL_R11F_G11F_B10F goes up as GL_RGB floats, 3 x 4 = 12 bytes. An internal format whose
    // upload pixel is larger than 4 bytes needs a case of its own, or GL reads past the end of the
    // image.
    switch (internal) {
    case GL_DEPTH24_STENCIL8: type = GL_UNSIGNED_INT_24_8, bytes = 4; return;
    case GL_R11F_G11F_B10F: type = GL_FLOAT, bytes = 12; return;
    default: type = GL_UNSIGNED_BYTE, bytes = 4; return;
    }
}

// The PCI vendor of the display, from the GL vendor's name: 0x1002 for AMD (ATI), 0 when unknown.
uint32_t DisplayVendorId()
{
    // The answer is kept after the first successful query. A null string returns 0 without storing
    // it, so the next call asks again.
    static int32_t vendor = -1;
    if (vendor < 0) {
        const char* text = GFX_glGetStr(GFX_identGenStr("vendor", true));
        if (text == nullptr)
            return 0;
        const std::string name = text;
        vendor = (name.find("ATI") != std::string::npos || name.find("AMD") != std::string::npos) ? 0x1002 : 0;
    }
    return static_cast<uint32_t>(vendor);
}

void WindowSize(uint32_t& width, uint32_t& height)
{
    width = gG3WS.device.width;
    height = gG3WS.device.height;
}

texInst* NamedTexture(const char* name)
{
    return GFX_texHandleGet(GFX_textureGetNamed(GFX_identGenStr(name, false)));
}

}  // namespace

// ---- Buffers and framebuffers -------------------------------------------------------------------

uint32_t BufInfo::glTexture() const { return texture != nullptr ? texture->glName : 0; }

// Makes a single-level 2D texture filled with zeros and hangs it on a texInst. On failure the GL
// texture is deleted and the buffer stays empty, because Clear has already dropped the old
// contents; the old texture is never kept as a fallback. A null name makes an unnamed texture,
// which Clear later destroys outright.
bool BufInfo::CreateTex(const char* name, uint32_t w, uint32_t h, uint32_t internalFormat, uint32_t format,
                        uint32_t magFilter, uint32_t minFilter, const float* border)
{
    Clear();
    gG3WS.SelectDrawFBO(0, false);
    gG3WS.SelectReadFBO(0, false);
    // The new texture is bound by a direct GL call, so the unit is emptied through the workspace
    // first and left with 0 bound at the end; the workspace's record of the unit then still agrees
    // with GL.
    gG3WS.ClearTextureUnit(0);
    gG3WS.SetTextureUnit(0);
    ClearGLErrors();
    GLuint name2D = 0;
    gGL.GenTextures(1, &name2D);
    gGL.BindTexture(GL_TEXTURE_2D, name2D);
    GLenum type = GL_UNSIGNED_BYTE;
    size_t bytes = 4;
    ZeroFormat(internalFormat, type, bytes);
    // A null image would leave the texels undefined. At 1920 x 1080 with 4 bytes this is a
    // temporary block of 8,294,400 bytes.
    const std::vector<unsigned char> zero(static_cast<size_t>(w) * h * bytes, 0);
    gGL.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), static_cast<GLsizei>(w),
                   static_cast<GLsizei>(h), 0, format, type, zero.data());
    gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(magFilter));
    gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
    gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    const GLfloat none[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    gGL.TexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border != nullptr ? border : none);
    gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // With base and maximum level both 0 the texture is complete without mipmaps.
    gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    gGL.BindTexture(GL_TEXTURE_2D, 0);
    if (GLFailed()) {
        gGL.DeleteTextures(1, &name2D);
        return false;
    }
    texInst* tex = texInst::fromDetails(name, name2D, TEX_2D, TF_None, w, h, nullptr);
    // The texInst may carry a different GL name from the one just made. It is unbound first, its
    // old GL texture is deleted if it owned one, and it then takes over the new name.
    if (tex->glName != name2D) {
        tex->Unbind();
        if (tex->ownsTexture && tex->glName != 0)
            gGL.DeleteTextures(1, &tex->glName);
        tex->glName = name2D;
    }
    // The fields are written out whichever way the texInst was obtained, so they match the GL
    // parameters set above. Ownership makes Clear delete the GL texture.
    tex->ownsTexture = true;
    tex->target = GL_TEXTURE_2D;
    tex->width = static_cast<int32_t>(w);
    tex->height = static_cast<int32_t>(h);
    tex->minFilter = static_cast<int32_t>(minFilter);
    tex->magFilter = static_cast<int32_t>(magFilter);
    tex->wrapS = tex->wrapT = tex->wrapR = GL_CLAMP_TO_EDGE;
    tex->maxLevel = 0;
    texture = tex;
    width = widthMade = w;
    height = heightMade = h;
    return true;
}

// Makes a renderbuffer, multisampled when samples is 2 or more. False leaves the buffer empty,
// which lets Build try again with a smaller count: with a driver limit of 8, a request for 16
// returns false and the next one for 8 can succeed.
bool BufInfo::CreateRB(uint32_t w, uint32_t h, uint32_t samples, uint32_t format)
{
    Clear();
    GLint most = 0;
    gGL.GetIntegerv(GL_MAX_SAMPLES, &most);
    // A count beyond what the driver offers fails here, as GL would, without an error report.
    if (samples >= 2 && static_cast<GLint>(samples) > most)
        return false;
    ClearGLErrors();
    gGL.GenRenderbuffers(1, &renderbuffer);
    gGL.BindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    // Counts of 0 and 1 both become 0, GL's value for storage without multisampling.
    gGL.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples < 2 ? 0 : static_cast<GLsizei>(samples), format,
                                       static_cast<GLsizei>(w), static_cast<GLsizei>(h));
    gGL.BindRenderbuffer(GL_RENDERBUFFER, 0);
    if (GLFailed()) {
        Clear();
        return false;
    }
    width = widthMade = w;
    height = heightMade = h;
    return true;
}

// Releases whatever the buffer holds and may be called on an empty one. Framebuffers that attach
// it should be deleted first, as the callers here do, since GL does not detach a deleted image
// from a framebuffer that is not bound.
void BufInfo::Clear()
{
    if (texture != nullptr) {
        texture->Unbind();
        if (texture->identifier == 0) {
            // An unnamed texture goes with its buffer.
            dynHandle handle = texture->handle();
            GFX_texHandleDestroy(&handle);
        } else {
            // A named texture keeps its texInst and loses only the GL texture. With glName 0,
            // glTexture() reports nothing to attach until CreateTex supplies a new one.
            if (texture->ownsTexture && texture->glName != 0)
                gGL.DeleteTextures(1, &texture->glName);
            texture->glName = 0;
        }
        texture = nullptr;
    }
    if (renderbuffer != 0)
        gGL.DeleteRenderbuffers(1, &renderbuffer);
    renderbuffer = 0;
    width = height = widthMade = heightMade = 0;
}

// Turns on depth comparison, so a shader's shadow sampler gets the result of the LEQUAL test
// instead of the stored depth. It works on the texture bound by Bind, and does nothing for an
// empty buffer.
void BufInfo::ShadowConfig()
{
    if (texture == nullptr || texture->glName == 0)
        return;
    texture->Bind(-1);
    gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gGL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
}

// Builds the framebuffer from whatever colour and depth point at, so both pointers must be set and
// their buffers filled beforehand. An empty depth buffer is simply not attached; the completeness
// check decides whether the rest is usable. The window is bound again on return, and on failure
// name is 0.
bool FBOInfo::Create(uint32_t w, uint32_t h, uint32_t sampleCount)
{
    Delete();
    gGL.GenFramebuffers(1, &name);
    // Both bindings are needed: attachments made through GL_FRAMEBUFFER and DrawBuffer go to the
    // draw framebuffer, while ReadBuffer acts on the read framebuffer.
    gG3WS.SelectDrawFBO(name, true);
    gG3WS.SelectReadFBO(name, true);
    if (colour != nullptr && colour->glTexture() != 0)
        gGL.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour->glTexture(), 0);
    else if (colour != nullptr && colour->renderbuffer != 0)
        gGL.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour->renderbuffer);
    // A depth-only target such as the shadow map selects GL_NONE, because naming a colour
    // attachment that does not exist can make the framebuffer incomplete.
    const GLenum selected = colour != nullptr ? GL_COLOR_ATTACHMENT0 : GL_NONE;
    gGL.DrawBuffer(selected);
    gGL.ReadBuffer(selected);
    if (depth != nullptr && depth->glTexture() != 0)
        gGL.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depth->glTexture(), 0);
    else if (depth != nullptr && depth->renderbuffer != 0)
        gGL.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth->renderbuffer);
    const bool complete = gGL.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gG3WS.SelectDrawFBO(0, false);
    gG3WS.SelectReadFBO(0, false);
    if (!complete) {
        Delete();
        return false;
    }
    width = w;
    height = h;
    samples = sampleCount;
    return true;
}

// Attaches the depth texture that depth points at now, needed because Build swaps scene depth
// textures every frame. Targets without a depth texture are left alone. The framebuffer stays
// bound for drawing, so the caller must select another one afterwards.
void FBOInfo::Refresh()
{
    if (name == 0 || depth == nullptr || depth->glTexture() == 0)
        return;
    gG3WS.SelectDrawFBO(name, false);
    gGL.FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depth->glTexture(), 0);
}

// Deletes the framebuffer but leaves the buffers it pointed at. The workspace's record is reset
// because GL may hand out the same name again, and a later select would then be skipped as already
// bound.
void FBOInfo::Delete()
{
    if (name != 0) {
        gGL.DeleteFramebuffers(1, &name);
        // GL binds the window again where the framebuffer was bound.
        if (gG3WS.drawFBO == name)
            gG3WS.drawFBO = 0;
        if (gG3WS.readFBO == name)
            gG3WS.readFBO = 0;
    }
    name = 0;
    width = height = samples = 0;
}

// Skips the GL call when the record says the framebuffer is already bound; force binds regardless.
// The window is set to draw into its back buffer each time it is bound.
void gen3WS::SelectDrawFBO(uint32_t name, bool force)
{
    if (name == drawFBO && !force)
        return;
    drawFBO = name;
    gGL.BindFramebuffer(GL_DRAW_FRAMEBUFFER, name);
    if (name == 0)
        gGL.DrawBuffer(GL_BACK);
}

void gen3WS::SelectReadFBO(uint32_t name, bool force)
{
    if (name == readFBO && !force)
        return;
    readFBO = name;
    gGL.BindFramebuffer(GL_READ_FRAMEBUFFER, name);
    if (name == 0)
        gGL.ReadBuffer(GL_BACK);
}

// ---- The workspace ------------------------------------------------------------------------------

void gen3FiltWS::Init()
{
    // Clear leaves every target empty and the last size at 0 x 0, so the first Build with a real
    // window size counts as a size change and makes the targets.
    Clear();
    lastWidth = lastHeight = 0;
    requestedSamples = 0;
    depthIndex = 0;
    tempCursor = 0;
    for (int s = 0; s < FSURF_Count; ++s)
        instances[s] = GFX_surfInstanceCreate(GFX_surfLoad(kFilterSurfaceNames[s], false));
    std::fill(std::begin(strengths), std::end(strengths), -1.0f);
    BLOOM_Init(bloomSteps);
    postColour.fallback = GFX_textureGetNamed(GFX_identGenStr("default_black", false));
    uiColour.fallback = GFX_textureGetNamed(GFX_identGenStr("default_invis", false));
}

void gen3FiltWS::Clear()
{
    gG3WS.SelectDrawFBO(0, true);
    gG3WS.SelectReadFBO(0, true);
    gGL.BindRenderbuffer(GL_RENDERBUFFER, 0);
    gG3WS.ClearTextureUnits();
    // Framebuffers go before their buffers, since an image still attached to a framebuffer keeps
    // its storage alive after it is deleted.
    for (FBOInfo* fbo : {&msaaFBO, &sceneFBO, &postFBO, &uiFBO, &shadowFBO})
        fbo->Delete();
    for (FBOInfo& fbo : tempFBOs)
        fbo.Delete();
    for (BufInfo* buf : {&msaaColour, &msaaDepth, &sceneColour, &sceneDepth[0], &sceneDepth[1], &postColour,
                         &postDepth, &uiColour, &shadowDepth})
        buf->Clear();
    for (BufInfo& buf : tempBufs)
        buf.Clear();
    std::fill(std::begin(tempInUse), std::end(tempInUse), 0);
    current = lastPhase = nullptr;
    lastWidth = lastHeight = 0;
    requestedSamples = 0;
}

// Runs once per StartFilters. The pointers are set every time, but targets are rebuilt only when
// the size or a setting changed, and a target that cannot be made is left absent, so users must
// test exists() before relying on it.
void gen3FiltWS::Build()
{
    gen3WS& ws = gG3WS;
    ws.SelectDrawFBO(0, false);
    ws.SelectReadFBO(0, false);
    gGL.BindRenderbuffer(GL_RENDERBUFFER, 0);
    ws.ClearTextureUnits();
    ws.subviews.updateViews();

    msaaFBO.colour = &msaaColour;
    msaaFBO.depth = &msaaDepth;
    // Flips between 0 and 1, so successive frames draw into different scene depth textures and the
    // previous frame's depth stays untouched meanwhile.
    depthIndex ^= 1;
    BufInfo* const depth = &sceneDepth[depthIndex];
    sceneFBO.colour = &sceneColour;
    sceneFBO.depth = depth;
    for (int i = 0; i < kTempTargets; ++i) {
        tempFBOs[i].colour = &tempBufs[i];
        // Full-size temporary targets share the scene's depth texture; the reduced ones have no
        // depth, as their size would not match.
        tempFBOs[i].depth = tempDescs[i].fullSize ? depth : nullptr;
    }
    postFBO.colour = &postColour;
    postFBO.depth = &postDepth;
    uiFBO.colour = &uiColour;
    uiFBO.depth = &postDepth;
    // The interface layer above shares postDepth with postFBO. The shadow target has depth alone,
    // which FBOInfo::Create handles with GL_NONE.
    shadowFBO.colour = nullptr;
    shadowFBO.depth = &shadowDepth;

    uint32_t width = 0, height = 0;
    WindowSize(width, height);
    // Compared with the size last built, not the last size seen. While the window is 0 wide or
    // high nothing is rebuilt and the old size stays recorded, so a return to it needs no new
    // targets.
    const bool sizeChanged = width != lastWidth || height != lastHeight;
    int programs = 0;
    const bool settingsChanged = ws.defs.markSeen(programs);
    if (settingsChanged) {
        ws.PullState();
        if (programs > 0)
            ws.ResetShaders();
    }

    if ((sizeChanged || settingsChanged) && width > 0 && height > 0) {
        // Multisampling: halving the count until a target is made.
        const int requested = HELP_MsaaRequest(ws.config[CONFIG_AntiAlias]);
        if (HELP_MsaaRebuild(requested, requestedSamples, msaaFBO.exists() ? static_cast<int>(msaaFBO.samples) : 0,
                             sizeChanged)) {
            msaaFBO.Delete();
            msaaColour.Clear();
            msaaDepth.Clear();
            // Each failed try is wiped completely before the next. A request for 8 tries 8, 4 and
            // 2; one for 6 tries 6 and 3. If none works msaaFBO does not exist and the scene is
            // drawn in the window.
            for (int samples = requested; samples >= 2;) {
                const uint32_t n = static_cast<uint32_t>(samples);
                if (msaaColour.CreateRB(width, height, n, GL_RGBA8) &&
                    msaaDepth.CreateRB(width, height, n, GL_DEPTH24_STENCIL8) && msaaFBO.Create(width, height, n))
                    break;
                msaaFBO.Delete();
                msaaColour.Clear();
                msaaDepth.Clear();
                if (samples <= 3)
                    break;
                samples /= 2;
            }
        }

        if (sizeChanged) {
            sceneFBO.Delete();
            sceneColour.Clear();
            sceneDepth[0].Clear();
            sceneDepth[1].Clear();
            // The scene needs its colour texture, both depth textures and the framebuffer; one
            // failure drops the whole set, so a later frame never swaps to a missing depth
            // texture.
            if (!(sceneColour.CreateTex("scene_color", width, height, GL_RGBA8, GL_RGBA, GL_LINEAR, GL_LINEAR,
                                        nullptr) &&
                  sceneDepth[0].CreateTex("scene_depth_1", width, height, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL,
                                          GL_NEAREST, GL_NEAREST, nullptr) &&
                  sceneDepth[1].CreateTex("scene_depth_2", width, height, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL,
                                          GL_NEAREST, GL_NEAREST, nullptr) &&
                  sceneFBO.Create(width, height, 0))) {
                sceneFBO.Delete();
                sceneColour.Clear();
                sceneDepth[0].Clear();
                sceneDepth[1].Clear();
            }
            for (int i = 0; i < kTempTargets; ++i) {
                tempFBOs[i].Delete();
                tempBufs[i].Clear();
                const uint32_t w = width / static_cast<uint32_t>(tempDescs[i].widthDivisor);
                const uint32_t h = height / static_cast<uint32_t>(tempDescs[i].heightDivisor);
                const bool full = tempDescs[i].fullSize;
                // Division rounds down, so a window 3 pixels wide with a divisor of 4 gives 0 and
                // the target is skipped. Full-size ones also need the scene's depth texture, which
                // is gone when the scene target failed.
                if (w == 0 || h == 0 || (full && !sceneFBO.exists()))
                    continue;
                // Full-size targets use 8-bit RGBA like the scene; the reduced ones use packed
                // floats, which hold values above 1 but have no alpha.
                if (!(tempBufs[i].CreateTex(nullptr, w, h, full ? GL_RGBA8 : GL_R11F_G11F_B10F, full ? GL_RGBA : GL_RGB,
                                            GL_LINEAR, GL_LINEAR, nullptr) &&
                      tempFBOs[i].Create(w, h, 0))) {
                    tempFBOs[i].Delete();
                    tempBufs[i].Clear();
                }
            }
        }

        const bool interfaceOn = ws.config[CONFIG_UIFX] > 0;
        // Tests the target's existence and not a stored setting, so a layer that failed to build
        // is tried again at the next change of size or settings.
        if (interfaceOn != uiFBO.exists() || (sizeChanged && uiFBO.exists())) {
            postFBO.Delete();
            uiFBO.Delete();
            postColour.Clear();
            postDepth.Clear();
            uiColour.Clear();
            if (interfaceOn) {
                if (!(postColour.CreateTex("post_color", width, height, GL_RGBA8, GL_RGBA, GL_LINEAR, GL_LINEAR,
                                           nullptr) &&
                      postDepth.CreateTex("post_depth", width, height, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL,
                                          GL_NEAREST, GL_NEAREST, nullptr) &&
                      postFBO.Create(width, height, 0))) {
                    // postDepth is kept here because the interface layer attaches it too and can
                    // still be built without postFBO.
                    postFBO.Delete();
                    postColour.Clear();
                }
                const float border[4] = {0.0f, 0.0f, 0.0f, 1.0f};
                if (!(uiColour.CreateTex("ui_color", width, height, GL_RGBA8, GL_RGBA, GL_LINEAR, GL_LINEAR, border) &&
                      uiFBO.Create(width, height, 0))) {
                    uiFBO.Delete();
                    uiColour.Clear();
                }
            }
        }

        const bool shadowsOn = ws.config[CONFIG_ShadowQuality] > 0;
        // The shadow map's size does not come from the window, so a resize leaves an existing map
        // alone.
        if (shadowsOn != shadowFBO.exists()) {
            shadowFBO.Delete();
            shadowDepth.Clear();
            if (shadowsOn) {
                const uint32_t size =
                    static_cast<uint32_t>(HELP_ShadowSize(GFX_envGetEntry(GFX_identGenStr("CFG_Shadow_Size", true))));
                if (shadowDepth.CreateTex("shadow_map", size, size, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_LINEAR,
                                          GL_LINEAR, nullptr) &&
                    shadowFBO.Create(size, size, 0)) {
                    shadowDepth.ShadowConfig();
                } else {
                    shadowFBO.Delete();
                    shadowDepth.Clear();
                }
            }
        }
        lastWidth = width;
        lastHeight = height;
        // Records the count asked for, not the one obtained; msaaFBO.samples holds the latter, and
        // the rebuild test takes both.
        requestedSamples = requested;
        dbTracefAux("Render targets %u x %u: scene %s (%u of %d samples asked), interface layer %s, shadow map %u",
                    width, height, msaaFBO.exists() ? "multisampled" : "in the window", msaaFBO.samples, requested,
                    uiFBO.exists() ? "on" : "off", shadowFBO.width);
    }

    // The scene framebuffer was built with one of the two depth textures, so this frame's choice
    // has to be attached before anything draws.
    sceneFBO.Refresh();
    // Users of the name "scene_depth" get this frame's texture of the pair without knowing about
    // the swap, or null when there is no scene target.
    if (texInst* sceneDepthName = NamedTexture("scene_depth"))
        sceneDepthName->ProxyHandle(sceneFBO.exists() ? depth->texture : nullptr);
    for (FBOInfo& fbo : tempFBOs)
        fbo.Refresh();
    // Refresh leaves the last framebuffer it touched bound for drawing.
    ws.SelectDrawFBO(0, false);
    ws.SelectReadFBO(0, false);
    Mac_GFX_suppressBufferSwap(false);
}

// Makes a target current for drawing and reading and sets GL's viewport to fit. Repeating the
// current target does nothing unless forced.
void gen3FiltWS::SetCurFBO(FBOInfo* target, bool force)
{
    if (!force && target == current)
        return;
    current = target;
    gen3WS& ws = gG3WS;
    const uint32_t name = target != nullptr ? target->name : 0;
    ws.SelectDrawFBO(name, false);
    ws.SelectReadFBO(name, false);
    if (name != 0) {
        gGL.Viewport(0, 0, static_cast<GLsizei>(target->width), static_cast<GLsizei>(target->height));
        // GL's viewport now has the target's size while ws.viewport still holds its own rectangle;
        // the flag marks that the two differ.
        ws.viewportForce = true;
    } else {
        const displayRect& r = ws.viewport;
        gGL.Viewport(r.x, r.y, static_cast<GLsizei>(r.width), static_cast<GLsizei>(r.height));
    }
}

BufInfo* gen3FiltWS::ColourOf(FBOInfo* target) { return target != nullptr ? target->colour : nullptr; }

// Works on the shared cursor and in-use table. A negative result means no target, and an index
// still needs an exists() check, as Build may have failed to make that one.
int gen3FiltWS::ChooseTemp(int widthDivisor, int heightDivisor)
{
    return HELP_ChooseTemp(tempCursor, tempInUse, widthDivisor, heightDivisor);
}

void gen3WS::InitFilters() { gFiltWS.Init(); }

void gen3WS::ExitFilters() { gFiltWS.Clear(); }

void gen3WS::StartFilters()
{
    sceneLayer = false;
    uiPhase = false;
    gFiltWS.Build();
    // Build ends with the window bound, so current can be set directly. Both pointers must be
    // reset, or last frame's target would pass for the current one.
    gFiltWS.current = nullptr;
    gFiltWS.lastPhase = nullptr;
}

void gen3WS::EndFilters()
{
    gFiltWS.SetCurFBO(nullptr, false);
    gFiltWS.lastPhase = nullptr;
}

// ---- Copies -------------------------------------------------------------------------------------

void HELP_CaptureToFBO(FBOInfo* target, bool colour, bool depth)
{
    gen3FiltWS& fw = gFiltWS;
    if (target == fw.current)
        return;
    gen3WS& ws = gG3WS;
    ws.ClearTextureUnits();
    ws.viewportForce = true;
    GFX_displaySetViewport(ws.device);
    FBOInfo* source = fw.current;
    const uint32_t sourceName = source != nullptr ? source->name : 0;
    const uint32_t targetName = target != nullptr ? target->name : 0;
    uint32_t windowWidth = 0, windowHeight = 0;
    WindowSize(windowWidth, windowHeight);
    const GLint sw = static_cast<GLint>(sourceName != 0 ? source->width : windowWidth);
    const GLint sh = static_cast<GLint>(sourceName != 0 ? source->height : windowHeight);
    const GLint dw = static_cast<GLint>(targetName != 0 ? target->width : windowWidth);
    const GLint dh = static_cast<GLint>(targetName != 0 ? target->height : windowHeight);
    // The window has a depth buffer of its own; a target has one when it names one.
    const BufInfo* sourceDepth = sourceName != 0 ? source->depth : nullptr;
    const BufInfo* targetDepth = targetName != 0 ? target->depth : nullptr;
    const bool sourceHasDepth = sourceName == 0 || sourceDepth != nullptr;
    const bool targetHasDepth = targetName == 0 || targetDepth != nullptr;
    // Scene and full-size temporary targets attach the same depth texture. The depth is then
    // already there, and GL leaves a blit of an image onto itself undefined.
    const bool sameDepth = sourceName != 0 && targetName != 0 && sourceDepth == targetDepth;
    const bool copyDepth = depth && sourceHasDepth && targetHasDepth && !sameDepth && sourceName != targetName;
    GLbitfield mask = colour && sourceName != targetName ? GL_COLOR_BUFFER_BIT : 0;
    if (copyDepth)
        mask |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    // For instance, a depth-only copy between two targets sharing a depth texture ends here.
    if (mask == 0)
        return;
    if (copyDepth && sourceName == 1 && targetName == 0 && DisplayVendorId() == 0x1002) {
        // These drivers copy depth to the window only by way of a texture target, upside down.
        if (colour) {
            ws.SelectReadFBO(sourceName, false);
            ws.SelectDrawFBO(0, false);
            gGL.BlitFramebuffer(0, 0, sw, sh, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        // Colour needs no detour and has been copied above if asked for. With no temporary target
        // available the depth copy is dropped.
        const int temp = fw.ChooseTemp(1, 1);
        if (temp >= 0 && fw.tempFBOs[temp].exists()) {
            FBOInfo& via = fw.tempFBOs[temp];
            const GLint vw = static_cast<GLint>(via.width), vh = static_cast<GLint>(via.height);
            ws.SelectDrawFBO(via.name, false);
            gGL.BlitFramebuffer(0, 0, sw, sh, 0, vh, vw, 0, GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, GL_NEAREST);
            ws.SelectReadFBO(via.name, false);
            ws.SelectDrawFBO(0, false);
            gGL.BlitFramebuffer(0, 0, vw, vh, 0, 0, dw, dh, GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, GL_NEAREST);
        }
        ws.SelectReadFBO(1, true);
        ws.SelectDrawFBO(sourceName, false);
        return;
    }
    ws.SelectReadFBO(sourceName, false);
    ws.SelectDrawFBO(targetName, false);
    // GL allows only GL_NEAREST when depth or stencil is copied. From a multisampled source the
    // blit also resolves the samples, which requires equal sizes; the scene target meets this
    // because both are made at window size.
    gGL.BlitFramebuffer(0, 0, sw, sh, 0, 0, dw, dh, mask, GL_NEAREST);
    ws.SelectDrawFBO(sourceName, false);
}

// ---- Phases -------------------------------------------------------------------------------------

namespace {

// Hashes of the phase names, worked out once so that a phase is matched by comparing integers.
struct PhaseNames {
    uint32_t sceneIn = GFX_identGenStr("PHASE_SceneIn", false);
    uint32_t sceneTrails = GFX_identGenStr("PHASE_SceneTrails", false);
    uint32_t sceneEffects = GFX_identGenStr("PHASE_SceneEffects", false);
    uint32_t preLens = GFX_identGenStr("PHASE_SceneENTPreLens", false);
    uint32_t entPost = GFX_identGenStr("PHASE_SceneENTPost", false);
    uint32_t layerIn = GFX_identGenStr("PHASE_SceneUILayerIn", false);
    uint32_t layerOut = GFX_identGenStr("PHASE_SceneUILayerOut", false);
    uint32_t uiPre = GFX_identGenStr("PHASE_UIPre", false);
    uint32_t uiIn = GFX_identGenStr("PHASE_UIIn", false);
    uint32_t uiOut = GFX_identGenStr("PHASE_UIOut", false);
    uint32_t cursorPre = GFX_identGenStr("PHASE_UICursorPre", false);
    uint32_t shadowMap = GFX_identGenStr("TARGET_ShadowMap", false);
};

const PhaseNames& Phases()
{
    // Built on the first call and not at program start, so GFX_identGenStr does not run during
    // static initialisation.
    static const PhaseNames names;
    return names;
}

// The interface layer current, cleared with (0, 0, 0, 1) the first time in a frame.
void HELP_SetupUI()
{
    gen3FiltWS& fw = gFiltWS;
    fw.SetCurFBO(&fw.uiFBO, false);
    // StartFilters resets the flag. Later calls in the frame only make the layer current again and
    // keep what has been drawn into it.
    if (gG3WS.uiPhase)
        return;
    gG3WS.uiPhase = true;
    GFX_displaySetClearColor(vector4(0.0f, 0.0f, 0.0f, 1.0f));
    GFX_displayClearTargets(1);
}

// Turns a target that was not built into null, so SetCurFBO records the window itself as current.
FBOInfo* Existing(FBOInfo& fbo) { return fbo.exists() ? &fbo : nullptr; }

// Ends drawing to the scene's targets: later drawing goes to the interface layer when there is
// one, otherwise straight to the window.
void ScenePost()
{
    gen3FiltWS& fw = gFiltWS;
    fw.SetCurFBO(nullptr, false);
    if (fw.uiFBO.exists())
        HELP_SetupUI();
}

}  // namespace

// Moves the frame to the named phase by switching the target, copying the scene or running
// filters. The copies read from whichever target is current, so phases must arrive in frame order.
// An unknown phase changes no target.
void GFX_filterRenderPhase(uint32_t phase)
{
    const PhaseNames& p = Phases();
    gen3FiltWS& fw = gFiltWS;
    gen3WS& ws = gG3WS;
    if (phase == p.sceneIn) {
        // Without multisampling this selects the window, and the later scene copies then read from
        // the window.
        fw.SetCurFBO(Existing(fw.msaaFBO), false);
    } else if (phase == p.sceneTrails) {
        if (fw.sceneFBO.exists())
            HELP_CaptureToFBO(&fw.sceneFBO, true, true);
    } else if (phase == p.sceneEffects) {
        // Only depth is copied, so the scene colour captured earlier remains as it was.
        if (fw.sceneFBO.exists() && ws.config[CONFIG_DepthBiasFX] > 0)
            HELP_CaptureToFBO(&fw.sceneFBO, false, true);
    } else if (phase == p.preLens) {
        ws.sceneLayer = true;
        HELP_RunFilterChain();
    } else if (phase == p.entPost) {
        ScenePost();
    } else if (phase == p.layerIn) {
        ws.sceneLayer = true;
        // The switch comes before the capture, so the scene target receives the contents of
        // postFBO, or of the window when postFBO does not exist.
        fw.SetCurFBO(Existing(fw.postFBO), false);
        if (fw.sceneFBO.exists())
            HELP_CaptureToFBO(&fw.sceneFBO, true, true);
    } else if (phase == p.layerOut) {
        ws.sceneLayer = true;
        ScenePost();
    } else if (phase == p.uiPre) {
        fw.SetCurFBO(Existing(fw.postFBO), false);
        ws.sceneLayer = true;
    } else if (phase == p.uiIn) {
        if (fw.uiFBO.exists())
            HELP_SetupUI();
    } else if (phase == p.uiOut || phase == p.cursorPre) {
        // Serves whichever of the two phases comes while the layer is current. The window is
        // selected first, so HELP_FILTER_UIScene does not start with the layer as its draw target.
        if (fw.current == &fw.uiFBO && fw.uiFBO.exists()) {
            fw.SetCurFBO(nullptr, false);
            HELP_FILTER_UIScene();
        }
    }
    // Remembered for GFX_filterSetTarget(0). A caller that switched to the shadow map should
    // switch back before the next phase, since a phase that selects no target would record the
    // shadow map here.
    fw.lastPhase = fw.current;
}

// Leaves the phase's target for the shadow map and, with target 0, comes back to it. An unknown
// target returns false without writing the sizes; a shadow map that does not exist also returns
// false, but writes -1 to both and keeps the current target.
bool GFX_filterSetTarget(uint32_t target, int* width, int* height)
{
    gen3FiltWS& fw = gFiltWS;
    int w = -1, h = -1;
    bool ok = false;
    if (target == 0) {
        fw.SetCurFBO(fw.lastPhase, false);
        // The window's size at the last rebuild also fits the offscreen targets that phases
        // select, as those are made at that size.
        w = static_cast<int>(fw.lastWidth);
        h = static_cast<int>(fw.lastHeight);
        ok = true;
    } else if (target == Phases().shadowMap) {
        if (fw.shadowFBO.exists()) {
            fw.SetCurFBO(&fw.shadowFBO, false);
            w = static_cast<int>(fw.shadowFBO.width);
            h = static_cast<int>(fw.shadowFBO.height);
            ok = true;
        }
    } else {
        return false;
    }
    if (width != nullptr)
        *width = w;
    if (height != nullptr)
        *height = h;
    return ok;
}
