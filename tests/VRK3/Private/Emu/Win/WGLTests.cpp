// OpenGL contexts made the Windows way over SDL's offscreen driver (Mesa's llvmpipe): created,
// made current, shared, drawn into and read back, swapped, deleted; refused requests.
#include <gtest/gtest.h>

#include <SDL.h>


#include "Port/Corvask/Private/Corvask.WGL.h"
#include "VRK3/Private/Emu/Win/VRK.HWND.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"
#include "VRK3/Public/Emu/Win/VRK.WinError.h"
#include "tests/VRK3/InputProbe.h"

namespace {

using GLenum = unsigned;
using GLint = int;
using GLuint = unsigned;
using GLsizei = int;
using GLbitfield = unsigned;
using GLboolean = unsigned char;
constexpr GLenum GL_NO_ERROR = 0;
constexpr GLenum GL_RGBA = 0x1908;
constexpr GLenum GL_UNSIGNED_BYTE = 0x1401;
constexpr GLbitfield GL_COLOR_BUFFER_BIT = 0x4000;
constexpr GLenum GL_MAJOR_VERSION = 0x821B;
constexpr GLenum GL_MINOR_VERSION = 0x821C;
constexpr GLenum GL_TEXTURE_2D = 0x0DE1;
constexpr GLenum GL_VIEWPORT = 0x0BA2;
constexpr GLenum GL_SCISSOR_TEST = 0x0C11;
constexpr GLenum kProfileMask = 0x9126;  // GL_CONTEXT_PROFILE_MASK
constexpr GLint kCoreBit = 1;
constexpr GLint kCompatibilityBit = 2;

template <typename F>
F Load(const char* name)
{
    return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

struct GL {
    void (*clearColor)(float, float, float, float) = Load<void (*)(float, float, float, float)>("glClearColor");
    void (*clear)(GLbitfield) = Load<void (*)(GLbitfield)>("glClear");
    void (*readPixels)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*) =
        Load<void (*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*)>("glReadPixels");
    void (*getIntegerv)(GLenum, GLint*) = Load<void (*)(GLenum, GLint*)>("glGetIntegerv");
    void (*enable)(GLenum) = Load<void (*)(GLenum)>("glEnable");
    void (*disable)(GLenum) = Load<void (*)(GLenum)>("glDisable");
    void (*scissor)(GLint, GLint, GLsizei, GLsizei) = Load<void (*)(GLint, GLint, GLsizei, GLsizei)>("glScissor");
    void (*finish)() = Load<void (*)()>("glFinish");
    void (*genTextures)(GLsizei, GLuint*) = Load<void (*)(GLsizei, GLuint*)>("glGenTextures");
    void (*bindTexture)(GLenum, GLuint) = Load<void (*)(GLenum, GLuint)>("glBindTexture");
    GLboolean (*isTexture)(GLuint) = Load<GLboolean (*)(GLuint)>("glIsTexture");
    GLenum (*getError)() = Load<GLenum (*)()>("glGetError");
    GLboolean (*isEnabled)(GLenum) = Load<GLboolean (*)(GLenum)>("glIsEnabled");

    uint32_t PixelAt(int x, int y)
    {
        uint8_t rgba[4] = {};
        readPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return (uint32_t{rgba[0]} << 24) | (uint32_t{rgba[1]} << 16) | (uint32_t{rgba[2]} << 8) | rgba[3];
    }
};

PIXELFORMATDESCRIPTOR Descriptor()
{
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof(pfd);
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.cColorBits = 32;
    pfd.cDepthBits = 24;
    pfd.cStencilBits = 8;
    return pfd;
}

class Wgl : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SDL's attributes as the porting layer starts them (a compatibility profile).
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        static const WNDCLASSEXW wc{sizeof(WNDCLASSEXW), 0, DefWindowProcW, 0, 0, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, L"GLWindow", nullptr};
        static const ATOM atom = RegisterClassExW(&wc);
        ASSERT_NE(atom, 0);
        HWND hwnd = CreateWindowExW(0, L"GLWindow", L"GL", 0, 0, 0, 256, 192, nullptr, nullptr, nullptr, nullptr);
        mWindow = HWND_Mac::FromHandle(hwnd);
        ASSERT_NE(mWindow, nullptr);
        mDC = GetDC(mWindow->Handle());
        const PIXELFORMATDESCRIPTOR pfd = Descriptor();
        ASSERT_TRUE(SetPixelFormat(mDC, ChoosePixelFormat(mDC, &pfd), &pfd));
    }
    void TearDown() override
    {
        wglMakeCurrent(nullptr, nullptr);
        ReleaseDC(mWindow->Handle(), mDC);
        InputProbe::DestroyAllWindows();
    }
    HWND_Mac* mWindow = nullptr;
    HDC mDC = nullptr;
};

TEST_F(Wgl, TheRenderersOrderOfCalls)
{
    // A first context for the extension loader, then a 3.3 core one in its place.
    HGLRC first = wglCreateContext(mDC);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);  // creation leaves the thread as it was
    ASSERT_TRUE(wglMakeCurrent(mDC, first));
    EXPECT_EQ(wglGetCurrentContext(), first);
    EXPECT_EQ(wglGetCurrentDC(), mDC);
    GL gl;
    GLint profile = 0;
    gl.getIntegerv(kProfileMask, &profile);
    EXPECT_NE(profile & kCompatibilityBit, 0);
    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_TRUE(wglDeleteContext(first));

    const int attributes[] = {WGL_CONTEXT_MAJOR_VERSION_ARB, 3, WGL_CONTEXT_MINOR_VERSION_ARB, 3,
                              WGL_CONTEXT_FLAGS_ARB, WGL_CONTEXT_FORWARD_COMPATIBLE_BIT_ARB,
                              WGL_CONTEXT_PROFILE_MASK_ARB, WGL_CONTEXT_CORE_PROFILE_BIT_ARB, 0};
    HGLRC core = wglCreateContextAttribsARB(mDC, nullptr, attributes);
    ASSERT_NE(core, nullptr);
    ASSERT_TRUE(wglMakeCurrent(mDC, core));
    gl.getIntegerv(kProfileMask, &profile);
    EXPECT_EQ(profile & kCoreBit, kCoreBit);
    GLint major = 0;
    GLint minor = 0;
    gl.getIntegerv(GL_MAJOR_VERSION, &major);
    gl.getIntegerv(GL_MINOR_VERSION, &minor);
    EXPECT_GE(major * 10 + minor, 33);

    gl.clearColor(1.0f, 0.0f, 0.0f, 1.0f);
    gl.clear(GL_COLOR_BUFFER_BIT);
    gl.finish();
    EXPECT_EQ(gl.PixelAt(10, 10), 0xFF0000FFu);
    EXPECT_EQ(gl.PixelAt(255, 191), 0xFF0000FFu);
    EXPECT_TRUE(SwapBuffers(mDC));
    EXPECT_EQ(gl.getError(), static_cast<GLenum>(GL_NO_ERROR));

    // The swap interval: any non-zero value asks for plain synchronisation.
    if (wglSwapIntervalEXT(-1)) {
        EXPECT_EQ(wglGetSwapIntervalEXT(), 1);
    }
    EXPECT_TRUE(wglSwapIntervalEXT(0));
    EXPECT_EQ(wglGetSwapIntervalEXT(), 0);

    // Deleting the current context leaves none current, never a dangling one.
    EXPECT_TRUE(wglDeleteContext(core));
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_EQ(wglGetCurrentDC(), nullptr);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
}

TEST_F(Wgl, AttributeListsAndRefusedRequests)
{
    // Unrecognised pairs are skipped; flags and profile take only their one accepted value.
    const int odd[] = {0x2093, 0, WGL_CONTEXT_MAJOR_VERSION_ARB, 3, WGL_CONTEXT_FLAGS_ARB, 1,
                       WGL_CONTEXT_PROFILE_MASK_ARB, 2, 0};
    HGLRC context = wglCreateContextAttribsARB(mDC, nullptr, odd);
    ASSERT_NE(context, nullptr);
    int value = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &value);
    EXPECT_EQ(value, 3);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_FLAGS, &value);
    EXPECT_EQ(value, 0);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &value);
    EXPECT_EQ(value, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    EXPECT_TRUE(wglDeleteContext(context));

    // A version the driver does not have: no context, a clear error, and the thread's current
    // context untouched.
    HGLRC current = wglCreateContext(mDC);
    ASSERT_NE(current, nullptr);
    ASSERT_TRUE(wglMakeCurrent(mDC, current));
    SDL_GLContext before = SDL_GL_GetCurrentContext();
    const int impossible[] = {WGL_CONTEXT_MAJOR_VERSION_ARB, 9, WGL_CONTEXT_MINOR_VERSION_ARB, 9,
                              WGL_CONTEXT_PROFILE_MASK_ARB, WGL_CONTEXT_CORE_PROFILE_BIT_ARB, 0};
    SetLastError(0);
    EXPECT_EQ(wglCreateContextAttribsARB(mDC, nullptr, impossible), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_VERSION_ARB));
    EXPECT_EQ(SDL_GL_GetCurrentContext(), before);
    EXPECT_EQ(wglGetCurrentContext(), current);

    // Pixel formats that name no descriptor make no context, and change nothing current.
    SDL_GL_ResetAttributes();
    ASSERT_TRUE(SetPixelFormat(mDC, 0, nullptr));
    SetLastError(0);
    EXPECT_EQ(wglCreateContext(mDC), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PIXEL_FORMAT));
    EXPECT_EQ(SDL_GL_GetCurrentContext(), before);
    EXPECT_EQ(wglDeleteContext(current), TRUE);
}

// A window's framebuffer is fixed when the window is made, its pixel format chosen afterwards; SDL's
// attributes at that moment are those of the last context (the display probe's asks for no depth).
// The window still draws with the depth and stencil its format asks for.
TEST_F(Wgl, AWindowMadeAfterADepthlessContextHasTheDepthItsFormatAsksFor)
{
    constexpr GLenum kDepthBits = 0x0D56;
    constexpr GLenum kStencilBits = 0x0D57;
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    HWND hwnd = CreateWindowExW(0, L"GLWindow", L"GL", 0, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
    HWND_Mac* window = HWND_Mac::FromHandle(hwnd);
    ASSERT_NE(window, nullptr);
    int depth = -1;
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
    EXPECT_EQ(depth, 0) << "making the window leaves SDL's attributes as they were";
    HDC dc = GetDC(window->Handle());
    const PIXELFORMATDESCRIPTOR pfd = Descriptor();
    ASSERT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd));
    HGLRC context = wglCreateContext(dc);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    GL gl;
    GLint bits = 0;
    gl.getIntegerv(kDepthBits, &bits);
    EXPECT_GE(bits, 24);
    gl.getIntegerv(kStencilBits, &bits);
    EXPECT_GE(bits, 8);
    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_TRUE(wglDeleteContext(context));
    ReleaseDC(window->Handle(), dc);
}

TEST_F(Wgl, PbufferContextsShareWithTheCurrentOne)
{
    HGLRC main = wglCreateContext(mDC);
    ASSERT_NE(main, nullptr);
    int format = 0;
    UINT count = 0;
    const int rgba[] = {WGL_DRAW_TO_PBUFFER_ARB, 1, WGL_BIND_TO_TEXTURE_RGBA_ARB, 1, 0};
    ASSERT_TRUE(wglChoosePixelFormatARB(mDC, rgba, nullptr, 1, &format, &count));
    const int none[] = {0};
    HPBUFFERARB pbuffer = wglCreatePbufferARB(mDC, format, 64, 64, none);
    HDC pdc = wglGetPbufferDCARB(pbuffer);
    // Without a current context there is nothing to share with.
    EXPECT_EQ(wglCreateContext(pdc), nullptr);

    ASSERT_TRUE(wglMakeCurrent(mDC, main));
    GL gl;
    GLuint texture = 0;
    gl.genTextures(1, &texture);
    gl.bindTexture(GL_TEXTURE_2D, texture);
    HGLRC shared = wglCreateContext(pdc);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(wglGetCurrentContext(), main);
    EXPECT_TRUE(wglShareLists(main, shared));
    EXPECT_FALSE(wglShareLists(shared, main));
    ASSERT_TRUE(wglMakeCurrent(pdc, shared));
    EXPECT_TRUE(gl.isTexture(texture));  // the texture of the other context
    EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
    EXPECT_TRUE(wglDeleteContext(shared));
    EXPECT_TRUE(wglDeleteContext(main));
    EXPECT_TRUE(wglReleasePbufferDCARB(pbuffer, pdc));
    EXPECT_TRUE(wglDestroyPbufferARB(pbuffer));
}

void DrawHalves(int logicalW, int logicalH);

// Full screen at a logical size below the desktop's: the game draws the logical size, the swap
// scales it to the drawable. Draws the left half of the logical image green, the rest blue, and
// returns the drawable size.
void DrawHalvesFullScreen(HWND_Mac* window, HDC dc, int logicalW, int logicalH, int& drawableW, int& drawableH)
{
    DEVMODEA mode{};
    mode.dmPelsWidth = static_cast<DWORD>(logicalW);
    mode.dmPelsHeight = static_cast<DWORD>(logicalH);
    ASSERT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
    SDL_GL_GetDrawableSize(window->window, &drawableW, &drawableH);
    EXPECT_EQ(window->viewportWidth, logicalW);
    EXPECT_EQ(window->viewportHeight, logicalH);
    EXPECT_EQ(window->scaleToWidth, drawableW);
    EXPECT_EQ(window->scaleToHeight, drawableH);
    GL gl;
    GLint viewport[4] = {};
    gl.getIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], logicalW);
    EXPECT_EQ(viewport[3], logicalH);
    DrawHalves(logicalW, logicalH);
}

void DrawHalves(int logicalW, int logicalH)
{
    GL gl;
    gl.disable(GL_SCISSOR_TEST);
    gl.clearColor(0.0f, 0.0f, 1.0f, 1.0f);
    gl.clear(GL_COLOR_BUFFER_BIT);
    gl.enable(GL_SCISSOR_TEST);
    gl.scissor(0, 0, logicalW / 2, logicalH);
    gl.clearColor(0.0f, 1.0f, 0.0f, 1.0f);
    gl.clear(GL_COLOR_BUFFER_BIT);
    gl.finish();
}

constexpr uint32_t kGreen = 0x00FF00FFu;
constexpr uint32_t kBlue = 0x0000FFFFu;

TEST_F(Wgl, FullScreenDrawsTheLogicalSizeAndScalesIt)
{
    HGLRC context = wglCreateContext(mDC);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(wglMakeCurrent(mDC, context));
    int drawableW = 0;
    int drawableH = 0;
    DrawHalvesFullScreen(mWindow, mDC, 64, 48, drawableW, drawableH);
    EXPECT_EQ(drawableW, 1024);
    EXPECT_EQ(drawableH, 768);
    GL gl;
    EXPECT_EQ(gl.PixelAt(40, 10), kBlue);
    mWindow->MacPresentScaled();
    gl.finish();
    // The offscreen driver keeps the window's first surface (256 x 192): what shows of the
    // sixteen-fold enlargement there is the green left edge of the image.
    EXPECT_EQ(gl.PixelAt(40, 10), kGreen);
    EXPECT_EQ(gl.PixelAt(250, 180), kGreen);
    EXPECT_TRUE(gl.isEnabled(GL_SCISSOR_TEST));  // the game's state is left as it was
    gl.disable(GL_SCISSOR_TEST);
    EXPECT_EQ(gl.getError(), GL_NO_ERROR);

    ASSERT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(mWindow->scaleToWidth, 0);  // a window of the logical size needs no scaling
    EXPECT_TRUE(wglDeleteContext(context));
}

}  // namespace
