// The legacy edition's OpenGL contexts and off-screen buffers: a compatibility-profile context from
// the legacy wglCreateContext that draws with the fixed-function pipeline, and the storage that
// MacInitializeWGLPbuffer gives a buffer (none, RGBA with depth-stencil, or depth-stencil), made in
// the buffer's context and read from the window's, and freed with the buffer.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "Port/Corvask/Private/Corvask.WGL.h"
#include "Port/Corvask/Private/Corvask.WGLPbuffer.h"
#include "VRK3/Private/Emu/Win/VRK.HWND.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"
#include "tests/VRK3/InputProbe.h"

namespace {

using GLenum = unsigned;
using GLint = int;
using GLuint = unsigned;
using GLbitfield = unsigned;
using GLboolean = unsigned char;
// Typed constants take the place of an OpenGL header here. A header that defined the same names as
// macros would break these declarations.
constexpr GLenum GL_NO_ERROR = 0;
constexpr GLenum GL_RGBA = 0x1908;
constexpr GLenum GL_UNSIGNED_BYTE = 0x1401;
constexpr GLenum GL_FLOAT = 0x1406;
constexpr GLenum GL_DEPTH_COMPONENT = 0x1902;
constexpr GLbitfield GL_COLOR_BUFFER_BIT = 0x4000;
constexpr GLenum GL_TRIANGLES = 0x0004;
constexpr GLenum GL_QUADS = 0x0007;
constexpr GLenum GL_TEXTURE_2D = 0x0DE1;
constexpr GLenum GL_TEXTURE_WIDTH = 0x1000;
constexpr GLenum GL_TEXTURE_INTERNAL_FORMAT = 0x1003;
constexpr GLenum GL_DEPTH24_STENCIL8 = 0x88F0;
constexpr GLenum GL_FRAMEBUFFER = 0x8D40;
constexpr GLenum GL_FRAMEBUFFER_BINDING = 0x8CA6;
constexpr GLenum GL_FRAMEBUFFER_COMPLETE = 0x8CD5;
constexpr GLenum kProfileMask = 0x9126;  // GL_CONTEXT_PROFILE_MASK
// The profile is reported as a bit mask, so the test picks out this bit instead of comparing the
// whole value.
constexpr GLint kCompatibilityBit = 2;

// F must be the exact function pointer type of the entry point, as the cast checks nothing. A name
// that SDL cannot resolve gives null, which must not be called.
template <typename F>
F Load(const char* name)
{
    return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

// Entry points as the current context gives them.
struct GL {
    // The initialisers look up the entry points when a GL object is constructed, so a context must
    // be current by then. Tests that use two contexts make one object in each. A call acts on the
    // context current at that moment, so the window's object is used again only after switching
    // back.
    void (*clearColor)(float, float, float, float) = Load<void (*)(float, float, float, float)>("glClearColor");
    void (*clear)(GLbitfield) = Load<void (*)(GLbitfield)>("glClear");
    void (*readPixels)(GLint, GLint, int, int, GLenum, GLenum, void*) =
        Load<void (*)(GLint, GLint, int, int, GLenum, GLenum, void*)>("glReadPixels");
    void (*getIntegerv)(GLenum, GLint*) = Load<void (*)(GLenum, GLint*)>("glGetIntegerv");
    GLenum (*getError)() = Load<GLenum (*)()>("glGetError");
    void (*finish)() = Load<void (*)()>("glFinish");
    void (*begin)(GLenum) = Load<void (*)(GLenum)>("glBegin");
    void (*end)() = Load<void (*)()>("glEnd");
    void (*color3f)(float, float, float) = Load<void (*)(float, float, float)>("glColor3f");
    void (*vertex2f)(float, float) = Load<void (*)(float, float)>("glVertex2f");
    void (*viewport)(GLint, GLint, int, int) = Load<void (*)(GLint, GLint, int, int)>("glViewport");
    void (*bindTexture)(GLenum, GLuint) = Load<void (*)(GLenum, GLuint)>("glBindTexture");
    void (*getTexImage)(GLenum, GLint, GLenum, GLenum, void*) =
        Load<void (*)(GLenum, GLint, GLenum, GLenum, void*)>("glGetTexImage");
    void (*getTexLevelParameteriv)(GLenum, GLint, GLenum, GLint*) =
        Load<void (*)(GLenum, GLint, GLenum, GLint*)>("glGetTexLevelParameteriv");
    GLboolean (*isTexture)(GLuint) = Load<GLboolean (*)(GLuint)>("glIsTexture");
    GLboolean (*isRenderbuffer)(GLuint) = Load<GLboolean (*)(GLuint)>("glIsRenderbuffer");
    GLboolean (*isFramebuffer)(GLuint) = Load<GLboolean (*)(GLuint)>("glIsFramebuffer");
    GLenum (*checkFramebufferStatus)(GLenum) = Load<GLenum (*)(GLenum)>("glCheckFramebufferStatus");

    // Reads one pixel of the bound framebuffer, with y counted from the bottom, and packs it as
    // 0xRRGGBBAA: opaque green is 0x00FF00FF. The bytes are widened before the shift because 255
    // << 24 does not fit a signed int.
    uint32_t PixelAt(int x, int y)
    {
        uint8_t rgba[4] = {};
        readPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return (uint32_t{rgba[0]} << 24) | (uint32_t{rgba[1]} << 16) | (uint32_t{rgba[2]} << 8) | rgba[3];
    }
    // glGetTexLevelParameteriv of level 0 of the texture, bound for the call.
    GLint TexLevel0(GLuint texture, GLenum name)
    {
        // The starting -1 differs from the 0 reported for a level without an image, so a query
        // that wrote nothing cannot pass for an empty texture.
        GLint value = -1;
        bindTexture(GL_TEXTURE_2D, texture);
        getTexLevelParameteriv(GL_TEXTURE_2D, 0, name, &value);
        // Leaves texture 0 bound, not whatever was bound before the call.
        bindTexture(GL_TEXTURE_2D, 0);
        return value;
    }
};

// Each test starts with the window's context current and may add one buffer through MakePbuffer,
// which TearDown destroys. A test that destroys mPbuffer itself must set it to null, and one that
// creates further buffers must destroy them.
class LegacyWgl : public ::testing::Test {
protected:
    static constexpr int kSize = 32;

    void SetUp() override
    {
        // The legacy renderer asks SDL for a compatibility profile before its context is made.
        SDL_GL_ResetAttributes();
        // SDL keeps these attributes for the whole process, so they are reset and set again for
        // each test.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        static const WNDCLASSEXW wc{sizeof(WNDCLASSEXW), 0, DefWindowProcW, 0, 0, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, L"LegacyGLWindow", nullptr};
        // SetUp runs for every test but a window class name can be registered only once, so the
        // static keeps the first result for the later tests.
        static const ATOM atom = RegisterClassExW(&wc);
        ASSERT_NE(atom, 0);
        HWND hwnd = CreateWindowExW(0, L"LegacyGLWindow", L"GL", 0, 0, 0, 128, 96, nullptr, nullptr, nullptr, nullptr);
        mWindow = HWND_Mac::FromHandle(hwnd);
        ASSERT_NE(mWindow, nullptr);
        mDC = GetDC(mWindow->Handle());
        PIXELFORMATDESCRIPTOR pfd{};
        pfd.nSize = sizeof(pfd);
        pfd.nVersion = 1;
        pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        pfd.cColorBits = 32;
        pfd.cDepthBits = 24;
        pfd.cStencilBits = 8;
        // WGL wants the pixel format set on the device context before a context is created from
        // it.
        ASSERT_TRUE(SetPixelFormat(mDC, ChoosePixelFormat(mDC, &pfd), &pfd));
        mContext = wglCreateContext(mDC);
        ASSERT_NE(mContext, nullptr);
        ASSERT_TRUE(wglMakeCurrent(mDC, mContext));
    }
    void TearDown() override
    {
        // The window's context is made current first, so the buffer is not destroyed with its own
        // context current. The buffer goes before the context that its storage was made in.
        if (mPbuffer != nullptr) {
            wglMakeCurrent(mDC, mContext);
            wglDestroyPbufferARB(mPbuffer);
        }
        // With nothing current, neither context is in use when it is deleted. The null checks
        // cover tests without a buffer and a SetUp that stopped early.
        wglMakeCurrent(nullptr, nullptr);
        if (mPbufferContext != nullptr)
            wglDeleteContext(mPbufferContext);
        if (mContext != nullptr)
            wglDeleteContext(mContext);
        ReleaseDC(mWindow->Handle(), mDC);
        InputProbe::DestroyAllWindows();
    }

    // A pbuffer of the window's device context with the given creation attributes (0-ended) and its
    // context, sharing with the window's; its storage made as the legacy renderer makes it.
    void MakePbuffer(bool depth, const std::vector<int>& attributes)
    {
        // Name and value pairs ended by 0; depth decides which kind of texture binding the format
        // must support.
        const int wanted[] = {WGL_DRAW_TO_PBUFFER_ARB, 1, depth ? WGL_BIND_TO_TEXTURE_DEPTH_NV : WGL_BIND_TO_TEXTURE_RGBA_ARB,
                              1, 0};
        int format = 0;
        UINT count = 0;
        ASSERT_TRUE(wglChoosePixelFormatARB(mDC, wanted, nullptr, 1, &format, &count));
        // The list is passed as a bare pointer, so the vector must carry its own closing 0; {0} is
        // a list without attributes.
        mPbuffer = wglCreatePbufferARB(mDC, format, kSize, kSize, attributes.data());
        ASSERT_NE(mPbuffer, nullptr);
        mPbufferDC = wglGetPbufferDCARB(mPbuffer);
        // No sharing call is made here, yet the tests read mTexture from the window's context, so
        // they depend on the contexts sharing objects already.
        mPbufferContext = wglCreateContext(mPbufferDC);
        ASSERT_NE(mPbufferContext, nullptr);
        MacInitializeWGLPbuffer(mPbuffer, mPbufferDC, mPbufferContext, &mTexture);
    }
    // Views the handle as the port's own record behind it. The reference is good only until
    // wglDestroyPbufferARB, so values needed afterwards must be copied first.
    HPBUFFERARB_Mac& Record() { return *reinterpret_cast<HPBUFFERARB_Mac*>(mPbuffer); }

    HWND_Mac* mWindow = nullptr;
    HDC mDC = nullptr;
    HGLRC mContext = nullptr;
    HPBUFFERARB mPbuffer = nullptr;
    HDC mPbufferDC = nullptr;
    HGLRC mPbufferContext = nullptr;
    uint32_t mTexture = 0;
};

TEST_F(LegacyWgl, CompatibilityContextDrawsImmediateMode)
{
    GL gl;
    GLint profile = 0;
    gl.getIntegerv(kProfileMask, &profile);
    EXPECT_NE(profile & kCompatibilityBit, 0);
    gl.viewport(0, 0, 128, 96);
    gl.clearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl.clear(GL_COLOR_BUFFER_BIT);
    gl.color3f(0.0f, 1.0f, 0.0f);
    gl.begin(GL_TRIANGLES);
    // One oversized triangle covers the whole view: its long edge runs along x + y = 2 and just
    // touches the corner (1, 1). The centre pixel (64, 48) lies well inside.
    gl.vertex2f(-1.0f, -1.0f);
    gl.vertex2f(3.0f, -1.0f);
    gl.vertex2f(-1.0f, 3.0f);
    gl.end();
    gl.finish();
    EXPECT_EQ(gl.getError(), GL_NO_ERROR);
    EXPECT_EQ(gl.PixelAt(64, 48), 0x00FF00FFu);
}

TEST_F(LegacyWgl, InitialisingPutsThePreviousContextBackAndIgnoresANullBuffer)
{
    MacInitializeWGLPbuffer(nullptr, mDC, mContext, &mTexture);
    // The field starts at 0, so this shows that nothing was written through the pointer.
    EXPECT_EQ(mTexture, 0u);
    EXPECT_EQ(wglGetCurrentContext(), mContext);

    MakePbuffer(false, {WGL_TEXTURE_FORMAT_ARB, WGL_TEXTURE_RGBA_ARB, 0});
    EXPECT_EQ(wglGetCurrentContext(), mContext);
    EXPECT_EQ(wglGetCurrentDC(), mDC);
    EXPECT_EQ(Record().context, mPbufferContext);
    EXPECT_EQ(Record().levels, 1);

    // With nothing current before, nothing is current after.
    wglMakeCurrent(nullptr, nullptr);
    // The temporary vector lives until the end of this statement, so the attribute pointer is good
    // for this call only.
    HPBUFFERARB second = wglCreatePbufferARB(mDC, -1, 8, 8, std::vector<int>{0}.data());
    // Borrows the first buffer's device context and context, and passes null to show that the
    // texture name need not be asked for.
    MacInitializeWGLPbuffer(second, mPbufferDC, mPbufferContext, nullptr);
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    // SDL is asked as well, because the WGL layer's idea of the current context could differ from
    // SDL's.
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    wglMakeCurrent(mDC, mContext);
    // TearDown knows only mPbuffer, so the second buffer has to be destroyed here.
    wglDestroyPbufferARB(second);
}

TEST_F(LegacyWgl, NeitherFormatGivesNamesWithoutStorage)
{
    MakePbuffer(false, {0});
    EXPECT_NE(Record().framebuffer, 0u);
    EXPECT_NE(mTexture, 0u);
    EXPECT_EQ(Record().texture, mTexture);
    EXPECT_EQ(Record().renderbuffer, 0u);
    GL gl;
    // Width 0 means that level 0 has no image: the name exists but nothing was allocated for it.
    // The error check after it shows that the query itself was accepted.
    EXPECT_EQ(gl.TexLevel0(mTexture, GL_TEXTURE_WIDTH), 0);
    EXPECT_EQ(gl.getError(), GL_NO_ERROR);
}

TEST_F(LegacyWgl, RgbaStorageIsCompleteClearedAndReadsBackInTheWindowsContext)
{
    MakePbuffer(false, {WGL_TEXTURE_FORMAT_ARB, WGL_TEXTURE_RGBA_ARB, 0});
    ASSERT_NE(Record().renderbuffer, 0u);
    GL window;
    EXPECT_EQ(window.TexLevel0(mTexture, GL_TEXTURE_WIDTH), kSize);

    // In the buffer's own context its framebuffer stays bound, complete and cleared.
    ASSERT_TRUE(wglMakeCurrent(mPbufferDC, mPbufferContext));
    GL buffer;
    GLint bound = 0;
    buffer.getIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), Record().framebuffer);
    EXPECT_EQ(buffer.checkFramebufferStatus(GL_FRAMEBUFFER), GL_FRAMEBUFFER_COMPLETE);
    // Every channel is 0, alpha included. Opposite corners, (0, 0) and (31, 31), are sampled to
    // show that the clear reached the full size.
    EXPECT_EQ(buffer.PixelAt(0, 0), 0u);
    EXPECT_EQ(buffer.PixelAt(kSize - 1, kSize - 1), 0u);
    // A quad over the whole buffer, drawn the fixed-function way.
    buffer.viewport(0, 0, kSize, kSize);
    buffer.color3f(1.0f, 0.0f, 1.0f);
    buffer.begin(GL_QUADS);
    buffer.vertex2f(-1.0f, -1.0f);
    buffer.vertex2f(1.0f, -1.0f);
    buffer.vertex2f(1.0f, 1.0f);
    buffer.vertex2f(-1.0f, 1.0f);
    buffer.end();
    // The drawing must be complete before another context reads the shared texture.
    buffer.finish();
    EXPECT_EQ(buffer.getError(), GL_NO_ERROR);

    ASSERT_TRUE(wglMakeCurrent(mDC, mContext));
    // The fill value 7 is neither 0 nor 255, so texels that the read leaves untouched count as
    // wrong. At four bytes a texel the rows need no padding, and 32 * 32 * 4 = 4096 bytes is the
    // exact size.
    std::vector<uint8_t> texels(kSize * kSize * 4, 7);
    // Binding the texture again in this context is also what makes changes from the other context
    // certain to be visible.
    window.bindTexture(GL_TEXTURE_2D, mTexture);
    window.getTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    window.bindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(window.getError(), GL_NO_ERROR);
    size_t wrong = 0;
    // Counts the texels that are not opaque magenta, so a failure gives one number instead of up
    // to 1024 messages.
    for (size_t i = 0; i < texels.size(); i += 4)
        wrong += texels[i] != 255 || texels[i + 1] != 0 || texels[i + 2] != 255 || texels[i + 3] != 255;
    EXPECT_EQ(wrong, 0u);
}

TEST_F(LegacyWgl, DepthStorageIsDepthStencilClearedToOne)
{
    MakePbuffer(true, {WGL_DEPTH_TEXTURE_FORMAT_NV, WGL_TEXTURE_DEPTH_COMPONENT_NV, 0});
    // Here the texture itself holds depth and stencil, so there is no separate renderbuffer as in
    // the RGBA case.
    EXPECT_EQ(Record().renderbuffer, 0u);
    GL window;
    EXPECT_EQ(window.TexLevel0(mTexture, GL_TEXTURE_INTERNAL_FORMAT), static_cast<GLint>(GL_DEPTH24_STENCIL8));
    ASSERT_TRUE(wglMakeCurrent(mPbufferDC, mPbufferContext));
    GL buffer;
    EXPECT_EQ(buffer.checkFramebufferStatus(GL_FRAMEBUFFER), GL_FRAMEBUFFER_COMPLETE);
    // Starts at 0, the opposite of the expected 1, so a read that writes nothing fails the test.
    float depth[2] = {0.0f, 0.0f};
    buffer.readPixels(0, 0, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth[0]);
    buffer.readPixels(kSize - 1, kSize - 1, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth[1]);
    EXPECT_EQ(depth[0], 1.0f);
    EXPECT_EQ(depth[1], 1.0f);
    EXPECT_EQ(buffer.getError(), GL_NO_ERROR);
    ASSERT_TRUE(wglMakeCurrent(mDC, mContext));
}

TEST_F(LegacyWgl, DestroyingTheBufferFreesItsStorage)
{
    MakePbuffer(false, {WGL_TEXTURE_FORMAT_ARB, WGL_TEXTURE_RGBA_ARB, 0});
    // Both names are copied now because the record is gone once the buffer is destroyed.
    const GLuint texture = mTexture;
    const GLuint renderbuffer = Record().renderbuffer;
    GL window;
    // Both must exist first, or the false answers after the destruction would prove nothing.
    ASSERT_TRUE(window.isTexture(texture));
    ASSERT_TRUE(window.isRenderbuffer(renderbuffer));
    EXPECT_TRUE(wglDestroyPbufferARB(mPbuffer));
    // Keeps TearDown from destroying the buffer a second time.
    mPbuffer = nullptr;
    // The window's context is current again, and the share group no longer has either.
    EXPECT_EQ(wglGetCurrentContext(), mContext);
    EXPECT_FALSE(window.isTexture(texture));
    // The framebuffer is not asked about, since framebuffer objects are not shared between
    // contexts and the window's context could not answer for it.
    EXPECT_FALSE(window.isRenderbuffer(renderbuffer));
    EXPECT_EQ(window.getError(), GL_NO_ERROR);
}

}  // namespace
