// The window attach and the device: the one device offered, the entry points looked up, the pixel
// format and context, the driver's strings and the usability flags decided from them, the driver
// script, the default state and the gamma; and the version, extension and minimum-requirement
// questions asked of the attached driver.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "Port/Corvask/Private/Corvask.WGL.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Render/GL/rglInternal.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"
#include "src/Shared/Cross/Debug/Debug.h"

// Keeps the attached driver's state in file-level variables and allows one attach at a time.
// rglSelectDevice has to come first, because the attach calls through the entry points it sets up.
// rglAttachToWindow then takes a device context, sets a pixel format, makes a context current,
// reads the driver's strings, turns them into the rglCan flags and lets the driver script correct
// those. rglDetachFromWindow undoes the attach, and a second attach is refused until it has run.
// The string, version and extension questions read what the last attach stored.
const char* rglStrVendor = nullptr;
const char* rglStrRenderer = nullptr;
const char* rglStrVersion = nullptr;
const char* rglStrExtensions = nullptr;
const char* rglStrExtensionsSystem = nullptr;
// 260 characters and a terminator. Empty means the directory could not be read, and the attach
// then skips the driver script.
char rglSystemDir[261] = "";
PixelFormatDescriptor rglPixelFormat = {};


namespace {

RndDeviceList deviceList;
uint32_t uniqueDeviceID = 0;

HDC rglDeviceContext = nullptr;
HGLRC renderContext = nullptr;
HWND attachedWindow = nullptr;
bool attachedToWindow = false;
// The ramp found at attach, one row per colour channel, kept so that detach can put it back.
uint16_t s_origGammaRamp[3][256];
// The gamma after clamping, so it can differ from the value that was asked for.
float s_gamma = 1.0f;

// Tells only whether the option is present; its value is read and dropped.
bool OptionGiven(const char* name)
{
    std::string value;
    return CmdLine::Get(name, value);
}

// Each flag bit asks for one buffer: 0x1 for 32 colour bits, 0x2 for 24 depth bits, 0x4 for 8
// stencil bits. Flags of 0x3 thus request 32, 24 and 0. The driver picks the nearest format, so
// what was really granted has to be read back by rglSetupPalette.
bool setupPixelFormat(unsigned int flags)
{
    // Clears the thread's error code, so that an older failure is not taken for one from the calls
    // below.
    SetLastError(0);
    PIXELFORMATDESCRIPTOR request{};
    request.nSize = 40;
    request.nVersion = 1;
    request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    request.iPixelType = PFD_TYPE_RGBA;
    request.cColorBits = (flags & 0x1) != 0 ? 32 : 0;
    request.cDepthBits = (flags & 0x2) != 0 ? 24 : 0;
    request.cStencilBits = (flags & 0x4) != 0 ? 8 : 0;
    const int format = rglGL.wglChoosePixelFormat(rglDeviceContext, &request);
    if (format != 0 && rglGL.wglSetPixelFormat(rglDeviceContext, format, &request))
        return true;
    rglGetLastWindowsError();
    return false;
}

// Reads the format in force back into rglPixelFormat and creates no palette. Needs
// setupPixelFormat to have succeeded first, since a device context without a format gives 0 here.
// The colour bits stored here later decide eCanDestAlpha.
bool rglSetupPalette()
{
    PIXELFORMATDESCRIPTOR described{};
    const int format = rglGL.wglGetPixelFormat(rglDeviceContext);
    if (format == 0 || rglGL.wglDescribePixelFormat(rglDeviceContext, format, 40, &described) == 0)
        return false;
    rglPixelFormat.colourBits = described.cColorBits;
    rglPixelFormat.alphaBits = described.cAlphaBits;
    rglPixelFormat.depthBits = described.cDepthBits;
    rglPixelFormat.stencilBits = described.cStencilBits;
    rglPixelFormat.accumBits = described.cAccumBits;
    const bool generic = (described.dwFlags & 0x40) != 0;
    const bool genericAccelerated = (described.dwFlags & 0x1000) != 0;
    // Both bits clear or both bits set count as accelerated; only one of the two set does not.
    rglPixelFormat.hardwareAccelerated = generic == genericAccelerated ? 1 : 0;
    return (described.dwFlags & 0x80) == 0;
}

// Gives back what a failed attach made: the context and the device context.
void ReleaseAttach(HWND window)
{
    // The context is made not current before it is deleted, and it goes before the device context
    // it was made on. Each handle is tested and then nulled, so this works however far the attach
    // got.
    if (renderContext != nullptr) {
        rglGL.wglMakeCurrent(nullptr, nullptr);
        rglGL.wglDeleteContext(renderContext);
        renderContext = nullptr;
    }
    if (rglDeviceContext != nullptr) {
        ReleaseDC(window, rglDeviceContext);
        rglDeviceContext = nullptr;
    }
    attachedToWindow = false;
}

const char* GLString(GLenum name) { return reinterpret_cast<const char*>(rglGL.glGetString(name)); }

}  // namespace

// Rebuilds the list on each call and restarts the numbering, so the one device has ID 1 every
// time. The returned pointer is to the shared list, which the caller must not free and which the
// next call refills.
RndDeviceList* rglEnumerateDevices()
{
    deviceList.clear();
    uniqueDeviceID = 0;
    deviceList.push_back(rndloDevice{"Default OpenGL", "opengl32.dll", ++uniqueDeviceID});
    if (deviceList.empty())
        rglSetError("enumerateDevices", "couldn't enumerate devices");
    return &deviceList;
}

// Ignores the device number, as there is only one device to pick. Fails if the required entry
// points can't be loaded.
bool rglSelectDevice(unsigned int)
{
    if (!glDynaload(&glRequiredFunctionTable))
        return false;
    // On NT systems the four pixel format calls go to the system's own functions. This follows the
    // load above so that these pointers are the ones left in place.
    if (GL_osNT()) {
        rglGL.wglChoosePixelFormat = ChoosePixelFormat;
        rglGL.wglSetPixelFormat = SetPixelFormat;
        rglGL.wglGetPixelFormat = GetPixelFormat;
        rglGL.wglDescribePixelFormat = DescribePixelFormat;
    }
    return true;
}

bool rglFreeDevice() { return true; }

bool GL_osNT()
{
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof(info);
    // If the version can't be read, the system is taken to be NT.
    if (!GetVersionExA(&info))
        return true;
    return info.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

// Returns true only with a current context, strings read, flags decided and default state set. The
// second handle is not used. Failures up to the reading of the strings go through ReleaseAttach,
// later ones through rglDetachFromWindow.
bool rglAttachToWindow(uintptr_t const& window, uintptr_t const&, unsigned int flags)
{
    if (attachedToWindow)
        return false;
    HWND hwnd = reinterpret_cast<HWND>(window);
    rglDeviceContext = GetDC(hwnd);
    if (rglDeviceContext == nullptr)
        return false;
    if (!setupPixelFormat(flags) || !rglSetupPalette()) {
        ReleaseAttach(hwnd);
        return false;
    }
    // The renderer draws with the fixed-function pipeline: its context is a compatibility one.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    renderContext = rglGL.wglCreateContext(rglDeviceContext);
    if (renderContext == nullptr || !rglGL.wglMakeCurrent(rglDeviceContext, renderContext)) {
        dbFatalfAux("unable to create context");
        // Nothing after this could draw: the attach gives back what it made and fails.
        ReleaseAttach(hwnd);
        return false;
    }
    attachedWindow = hwnd;
    attachedToWindow = true;
    // The optional entry points wait until here because on Windows extension functions can be
    // looked up only while a context is current.
    glDynaload(&glNonRequiredFunctionTable);

    rglStrVendor = GLString(rglgl::VENDOR);
    rglStrVersion = GLString(rglgl::VERSION);
    rglStrRenderer = GLString(rglgl::RENDERER);
    rglStrExtensions = GLString(rglgl::EXTENSIONS);
    rglSystemDir[0] = '\0';
    if (GetSystemDirectoryA(rglSystemDir, 260) == 0)
        rglSystemDir[0] = '\0';
    rglSystemDir[260] = '\0';
    if (rglStrVendor == nullptr || rglStrVersion == nullptr || rglStrRenderer == nullptr ||
        rglStrExtensions == nullptr) {
        dbFatalfAux("Unable to start OpenGL");
        // Every later step reads these strings: the attach fails rather than read null.
        ReleaseAttach(hwnd);
        return false;
    }
    // May stay null, unlike the four strings above; the extension search treats a null list as
    // holding nothing.
    rglStrExtensionsSystem =
        rglGL.wglGetExtensionsStringARB != nullptr ? rglGL.wglGetExtensionsStringARB(rglDeviceContext) : nullptr;

    unsigned int major = 0, minor = 0, release = 0;
    const float version = rglGetVersion(major, minor, release);
    if (version < 1.1f) {
        rglDetachFromWindow();
        return false;
    }
    // Bundles everything detection depends on, so that rglDetectCaps asks nothing of the driver
    // itself.
    RglDetectInput input{version, rglStrExtensions, rglStrExtensionsSystem, rglPixelFormat.colourBits, rglEntryLoaded,
                         OptionGiven};
    rglDetectCaps(input);
    // Every feature starts as native at each attach; the script, which runs next, may mark some as
    // emulated.
    for (bool& native : rglNotEmulated)
        native = true;

    // The script has to run after rglDetectCaps, which would otherwise overwrite its corrections.
    if (rglStrVendor != nullptr && rglSystemDir[0] != '\0') {
        rglRunDriverConfig();
        // Detection looked only at the extension names, and the script may have set the flag too.
        // Without all three entry points render-to-texture could not be carried out, so the flag
        // is withdrawn and the workaround is recorded.
        if (rglCan[eCanRenderToTexture] &&
            (!rglEntryLoaded("wglBindTexImageARB") || !rglEntryLoaded("wglReleaseTexImageARB") ||
             !rglEntryLoaded("wglSetPbufferAttribARB"))) {
            rglCan[eCanRenderToTexture] = false;
            s_badDriversWorkedAround = true;
        }
    }
    dbTracefAux("Using %s's %s %s renderer", rglStrVendor, rglStrVersion, rglStrRenderer);
    // Starts with vertical sync off; rglSetVSync can turn it on later.
    if (rglGL.wglSwapIntervalEXT != nullptr)
        rglGL.wglSwapIntervalEXT(0);
    if (!rglReadConfig()) {
        rglDetachFromWindow();
        return false;
    }
    rglSetDefaultState();
    GLint viewport[4] = {0, 0, 0, 0};
    rglGL.glGetIntegerv(rglgl::VIEWPORT, viewport);
    // The old ramp must be saved before rglSetGamma overwrites it, or detach would have nothing to
    // restore.
    GetDeviceGammaRamp(rglDeviceContext, s_origGammaRamp);
    rglSetGamma(1.0f);
    // Elements 2 and 3 of a GL viewport are its width and height.
    rglInitializeGlare(unsigned(viewport[2]), unsigned(viewport[3]));
    rglClearBuffers(0xFFFFFFFFu);
    return true;
}

bool rglDetachFromWindow()
{
    // Runs before the attached test, so it happens even when the call returns false, and before
    // the context is deleted.
    rglFinalizeGlare();
    if (!attachedToWindow)
        return false;
    SetDeviceGammaRamp(rglDeviceContext, s_origGammaRamp);
    rglGL.wglMakeCurrent(nullptr, nullptr);
    rglGL.wglDeleteContext(renderContext);
    renderContext = nullptr;
    ReleaseDC(attachedWindow, rglDeviceContext);
    rglDeviceContext = nullptr;
    attachedToWindow = false;
    return true;
}

PixelFormatDescriptor* rglGetPixelFormat(PixelFormatDescriptor* out)
{
    if (out == nullptr)
        return nullptr;
    *out = rglPixelFormat;
    return out;
}

// The pointers belong to the driver and must not be freed. They are null before the first attach,
// and the system extension string can be null after it too. An unknown selector sets an error and
// gives a placeholder text, not null.
const char* rglGetString(IdentifierString which)
{
    switch (which) {
    case vendorString: return rglStrVendor;
    case rendererString: return rglStrRenderer;
    case versionString: return rglStrVersion;
    case extensionString: return rglStrExtensions;
    case systemExtensionString: return rglStrExtensionsSystem;
    default: rglSetError("rglGetString", "unknown string"); return "[unknown string]";
    }
}

// Reads the leading "major.minor" and ignores the rest: "1.4.2 abc" gives major 1, minor 4 and
// 1.4. The release is always left at 0. Null text counts as version 1.0.
float rglParseVersion(const char* text, unsigned int& major, unsigned int& minor, unsigned int& release)
{
    major = 0;
    minor = 0;
    release = 0;
    if (text == nullptr) {
        major = 1;
        return 1.0f;
    }
    const char* p = text;
    while (*p >= '0' && *p <= '9')
        major = major * 10 + unsigned(*p++ - '0');
    // Any single character may separate the numbers, but a digit must follow it; "2." and "2 x"
    // both give 2.0.
    if (*p == '\0' || !(p[1] >= '0' && p[1] <= '9'))
        return float(major);
    ++p;
    // The minor digits are read as a decimal fraction, so "1.10" gives 1 + 10/100 = 1.1, the same
    // as "1.1". The sum is made in double and rounded once, so "1.3" equals 1.3f and passes the >=
    // tests in rglDetectCaps.
    double scale = 1.0;
    while (*p >= '0' && *p <= '9') {
        minor = minor * 10 + unsigned(*p++ - '0');
        scale *= 10.0;
    }
    return float(double(major) + double(minor) / scale);
}

float rglGetVersion(unsigned int& major, unsigned int& minor, unsigned int& release)
{
    return rglParseVersion(rglStrVersion, major, minor, release);
}

// Compares whole space-separated names. A plain substring search would find "GL_EXT_texture"
// inside "GL_EXT_texture3D"; here the lengths 14 and 16 differ and it is not a match.
bool rglHaveExtensionIn(const char* list, const char* name)
{
    if (list == nullptr || name == nullptr)
        return false;
    const size_t length = std::strlen(name);
    const char* token = list;
    for (;;) {
        const char* end = std::strchr(token, ' ');
        const size_t tokenLength = end != nullptr ? size_t(end - token) : std::strlen(token);
        if (tokenLength == length && std::strncmp(token, name, length) == 0)
            return true;
        if (end == nullptr)
            return false;
        token = end + 1;
    }
}

bool haveExtension(const char* name)
{
    return rglHaveExtensionIn(rglStrExtensions, name) ||
           (rglStrExtensionsSystem != nullptr && rglHaveExtensionIn(rglStrExtensionsSystem, name));
}

// Assigns every flag afresh, so nothing survives from an earlier attach. Most flags accept either
// a GL version that has the feature in its core or the extension that brought it. Order matters
// where a flag reads another: pbuffer, then render-to-texture, then render-to-depth-texture.
void rglDetectCaps(const RglDetectInput& in)
{
    const float v = in.version;
    auto ext = [&](const char* name) {
        return rglHaveExtensionIn(in.extensions, name) || rglHaveExtensionIn(in.systemExtensions, name);
    };
    // With no lookup function every entry point counts as loaded, and with no option function no
    // option counts as given.
    auto loaded = [&](const char* name) { return in.loaded == nullptr || in.loaded(name); };
    auto option = [&](const char* name) { return in.option != nullptr && in.option(name); };
    bool* c = rglCan;
    c[eCanCompileArrays] =
        ext("GL_EXT_compiled_vertex_array") && loaded("glLockArraysEXT") && loaded("glUnlockArraysEXT");
    c[eCanIndepCompile] = false;
    c[eCanMultiTexture] =
        v >= 1.3f || (ext("GL_ARB_multitexture") && loaded("glActiveTextureARB") && loaded("glClientActiveTextureARB"));
    c[eCanPackPixels] = v >= 1.2f || ext("GL_EXT_packed_pixels");
    c[eCanAddTexture] = v >= 1.3f || ext("GL_ARB_texture_env_add") || ext("GL_EXT_texture_env_add");
    c[eCanArrayRange] = false;
    c[eCanStencilCap] = false;
    c[eCanRescaleNormal] = v >= 1.2f || ext("GL_EXT_rescale_normal");
    c[eCanColourMaterial] = true;
    c[eCanCullVertex] = ext("GL_EXT_cull_vertex");
    c[eCanDxtcTexture] = !option("noS3TC") && (v >= 1.3f || ext("GL_ARB_texture_compression")) &&
                         ext("GL_EXT_texture_compression_s3tc");
    // Only a format of 32 or more colour bits passes; 24 bits leave no room for alpha.
    c[eCanDestAlpha] = in.colourBits > 31;
    c[eCanTextureBias] = ext("GL_EXT_texture_lod_bias");
    c[eCanDisplayList] = !option("noDisplayLists");
    c[eCanPreferFewPrims] = false;
    c[eCanClampToEdge] = v >= 1.2f || ext("SGIS_texture_edge_clamp");
    const bool cube = v >= 1.3f || ext("GL_ARB_texture_cube_map");
    c[eCanCubeMap] = c[eCanReflectionMapGen] = c[eCanNormalMapGen] = cube;
    c[eCanPointSize] = c[eCanLineWidth] = c[eCanPointSmooth] = c[eCanLineSmooth] = c[eCanPolygonSmooth] = true;
    c[eCanRegisterCombiner] = ext("GL_NV_register_combiners");
    c[eCanSeparateSpecular] = v >= 1.2f || ext("GL_EXT_separate_specular_color");
    c[eCanCombineTexture] = v >= 1.3f || ext("GL_ARB_texture_env_combine");
    c[eCanCrossbarTexture] = v >= 1.4f || ext("GL_ARB_texture_env_crossbar");
    c[eCanDot3Texture] = v >= 1.3f || ext("GL_ARB_texture_env_dot3");
    c[eCanCombine3Texture] = ext("GL_ATI_texture_env_combine3");
    c[eCanRouteTexture] = ext("GL_ATIX_texture_env_route");
    c[eCanRegisterCombiner2] = ext("GL_NV_register_combiners2");
    c[eCanAnisotropic] = ext("GL_EXT_texture_filter_anisotropic");
    c[eCanVertexProgram] = ext("GL_ARB_vertex_program");
    c[eCanClipPlane] = true;
    c[eCanPbuffer] = !option("nopbuffer") && ext("WGL_ARB_pbuffer");
    c[eCanTextureShader] = ext("GL_NV_texture_shader");
    c[eCanTexture3D] = v >= 1.2f || ext("GL_EXT_texture3D");
    c[eCanMipmapAutoGen] = v >= 1.4f || ext("GL_SGIS_generate_mipmap");
    c[eCanRenderToTexture] = !option("noRenderToTexture") && c[eCanPbuffer] && ext("WGL_ARB_render_texture");
    c[eCanRenderToDepthTexture] =
        !option("noRenderToDepthTexture") && c[eCanRenderToTexture] && ext("WGL_NV_render_depth_texture");
    c[eCanMultisample] = false;
    c[eCanFragmentProgram] = ext("GL_ARB_fragment_program");
    // The shadow buffer needs the fragment program's answer, so it is decided after it.
    c[eCanShadowBuffer] = c[eCanPbuffer] && (c[eCanRegisterCombiner2] || c[eCanFragmentProgram]) &&
                          (v >= 1.4f || ext("GL_ARB_shadow"));
    c[eCanFragmentShader] = ext("GL_ATI_fragment_shader");
    c[eCanVertexBufferObject] = ext("GL_ARB_vertex_buffer_object");
    c[eCanTextureRectangle] = ext("GL_EXT_texture_rectangle") || ext("GL_NV_texture_rectangle");
    c[eCanClearStencil] = true;
}

// Judges by the flags as the script left them and by the texture unit count in rglState, so it is
// meaningful only after an attach.
bool rglMeetsMinSpec(eMinSpec spec)
{
    const int units = rglState.numTextureUnits;
    switch (spec) {
    case eMinSpecCombine:
        // The weaker the combining feature, the more units it needs: with 3 units plain combine is
        // not enough, but eCanCombine3Texture is.
        return (units >= 4 && rglCan[eCanCombineTexture]) || (units >= 3 && rglCan[eCanCombine3Texture]) ||
               (units >= 2 && rglCan[eCanRegisterCombiner]);
    case eMinSpecDot3:
    case eMinSpecDot3Alt: return rglCan[eCanDot3Texture];
    case eMinSpecDestAlpha: return rglCan[eCanDestAlpha];
    case eMinSpecAll:
        return rglMeetsMinSpec(eMinSpecCombine) && rglMeetsMinSpec(eMinSpecDot3) &&
               rglMeetsMinSpec(eMinSpecDot3Alt) && rglMeetsMinSpec(eMinSpecDestAlpha);
    // A requirement not listed here counts as met.
    default: return true;
    }
}

bool rglSetVSync(bool on)
{
    if (rglGL.wglSwapIntervalEXT == nullptr)
        return false;
    return rglGL.wglSwapIntervalEXT(on ? 1 : 0) != 0;
}

// Fills one channel's ramp and returns the gamma really used, held to 0.1 to 4.0. With gamma 2,
// entry 64 is 255 * sqrt(64/255) = 127.7, cut to 127 and stored as 127 * 256 = 32512.
float rglGammaRamp(float gamma, uint16_t ramp[256])
{
    gamma = gamma < 0.1f ? 0.1f : (gamma > 4.0f ? 4.0f : gamma);
    for (int i = 0; i < 256; ++i) {
        // A hair above, so that a level the power lands on exactly is not lost to rounding below it.
        const int level = int(255.0 * std::pow(double(i) / 255.0, 1.0 / double(gamma)) + 1e-9);
        ramp[i] = uint16_t(level << 8);
    }
    return gamma;
}

// Gives all three channels the same ramp. Without a device context the value is still remembered,
// but no ramp is sent to the display.
void rglSetGamma(float gamma)
{
    uint16_t ramp[3][256];
    s_gamma = rglGammaRamp(gamma, ramp[0]);
    std::memcpy(ramp[1], ramp[0], sizeof ramp[0]);
    std::memcpy(ramp[2], ramp[0], sizeof ramp[0]);
    if (rglDeviceContext != nullptr)
        SetDeviceGammaRamp(rglDeviceContext, ramp);
}

float rglGetGamma() { return s_gamma; }
