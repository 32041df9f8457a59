// The last frame the application saves (-saveLastFrame) inside the running application, with the
// legacy renderer attached to a window of the engine's own: it is the frame the window showed,
// read before the swap, even when that frame is more than one colour and the next pass has begun
// drawing into the back buffer.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Port/Corvask/Private/Corvask.WGL.h"
#include "Source/Engine/App/AppLastFrame.h"
#include "Source/Render/GL/rglInternal.h"
#include "VRK3/Private/Emu/Win/VRK.HWND.h"
#include "VRK3/Public/Emu/Win/VRK.WinBase.h"
#include "tests/Support/TestSupport.h"
#include "tests/VRK3/InputProbe.h"

namespace {

constexpr int kFrameWidth = 160;
constexpr int kFrameHeight = 120;

template <typename F>
F FrameEntry(const char* name)
{
    return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

class AppLastFrameShown : public ::testing::Test {
protected:
    void SetUp() override
    {
        static const WNDCLASSEXW wc{sizeof(WNDCLASSEXW), 0, DefWindowProcW, 0, 0, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, L"AppLastFrame", nullptr};
        static const ATOM atom = RegisterClassExW(&wc);
        ASSERT_NE(atom, 0);
        HWND hwnd = CreateWindowExW(0, L"AppLastFrame", L"GL", 0, 0, 0, kFrameWidth, kFrameHeight, nullptr, nullptr,
                                    nullptr, nullptr);
        ASSERT_NE(HWND_Mac::FromHandle(hwnd), nullptr);
        ASSERT_TRUE(GL_setupFunctionTable(&table));
        RndDeviceList* devices = table.enumerateDevices();
        ASSERT_NE(devices, nullptr);
        ASSERT_TRUE(table.selectDevice(devices->front().id));
        const uintptr_t handle = reinterpret_cast<uintptr_t>(hwnd);
        ASSERT_TRUE(table.attachToWindow(handle, handle, 0x7));
        attached = true;
        ASSERT_EQ(getError(), rglgl::kNoError);
    }
    void TearDown() override
    {
        AppLastFrame::clear();
        if (attached) {
            EXPECT_EQ(getError(), rglgl::kNoError) << "an OpenGL error was left";
            EXPECT_TRUE(table.detachFromWindow());
        }
        InputProbe::DestroyAllWindows();
    }

    // A pass begun and cleared to `colour`, with 2D pixel coordinates (origin bottom left).
    void BeginPass(const vector4& colour)
    {
        table.beginFrame();
        table.setViewport(0, 0, kFrameWidth, kFrameHeight);
        table.setClearColour(colour);
        table.clearBuffers(0x3);
        table.setMatrixMode(projectionMatrix);
        table.setIdentity();
        table.multOrthographic2D(0.0f, float(kFrameWidth), 0.0f, float(kFrameHeight));
        table.setMatrixMode(modelviewMatrix);
        table.setIdentity();
    }
    // The back buffer's RGB rows, bottom first.
    std::vector<uint8_t> BackBuffer()
    {
        std::vector<uint8_t> rgb(size_t(kFrameWidth) * kFrameHeight * 3);
        readBuffer(rglgl::BACK);
        table.getPixels(0, 0, kFrameWidth, kFrameHeight, rgbPixels, 8, rgb.data());
        return rgb;
    }
    // A saved PNG's RGB rows, bottom first; empty when it does not load.
    static std::vector<uint8_t> Saved(const std::string& path)
    {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (loaded == nullptr)
            return {};
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
        SDL_FreeSurface(loaded);
        std::vector<uint8_t> rows;
        if (rgb != nullptr && rgb->w == kFrameWidth && rgb->h == kFrameHeight) {
            for (int y = kFrameHeight - 1; y >= 0; --y) {
                const auto* row = static_cast<const uint8_t*>(rgb->pixels) + size_t(y) * rgb->pitch;
                rows.insert(rows.end(), row, row + kFrameWidth * 3);
            }
        }
        SDL_FreeSurface(rgb);
        return rows;
    }

    rndTable table{};
    bool attached = false;
    GLenum (*getError)() = FrameEntry<GLenum (*)()>("glGetError");
    void (*readBuffer)(GLenum) = FrameEntry<void (*)(GLenum)>("glReadBuffer");
};

TEST_F(AppLastFrameShown, TheSavedFrameIsTheOneShownNotWhatTheNextPassBegan)
{
    // A pass as a scene draws it: a clear and a triangle shaded from red to green to blue.
    BeginPass(vector4(0.2f, 0.4f, 0.6f, 1.0f));
    FatVertex corners[3] = {};
    const float xy[3][2] = {{16, 12}, {144, 24}, {72, 108}};
    for (int i = 0; i < 3; ++i) {
        corners[i].values[kFatPosition] = xy[i][0];
        corners[i].values[kFatPosition + 1] = xy[i][1];
        corners[i].values[kFatColour + i] = 1.0f;
        corners[i].values[kFatColour + 3] = 1.0f;
    }
    table.renderPrimitive(trianglePrim, 3, corners, kVertexPosition2 | kVertexColour);
    table.endFrame();
    const std::vector<uint8_t> shown = BackBuffer();
    size_t drawn = 0;
    for (size_t i = 0; i < shown.size(); i += 3)
        drawn += shown[i] != 51 || shown[i + 1] != 102 || shown[i + 2] != 153;
    ASSERT_GT(drawn, shown.size() / 3 / 10) << "the scene is more than its clear";
    AppLastFrame::capture(kFrameWidth, kFrameHeight);
    table.displayFrame();
    // The next pass has begun in the back buffer when the window closes.
    BeginPass(vector4(1.0f, 1.0f, 0.0f, 1.0f));
    table.endFrame();

    QvTest::TempDir home;
    const std::string path = home / "last.png";
    ASSERT_TRUE(AppLastFrame::save(path.c_str()));
    EXPECT_EQ(Saved(path), shown);
    // Saved once: a second save has no frame to write.
    const std::string again = home / "again.png";
    EXPECT_FALSE(AppLastFrame::save(again.c_str()));
    EXPECT_FALSE(QvTest::Exists(again));
}

TEST_F(AppLastFrameShown, NoFrameShownSavesNoFile)
{
    QvTest::TempDir home;
    const std::string path = home / "last.png";
    AppLastFrame::capture(0, kFrameHeight);
    EXPECT_FALSE(AppLastFrame::save(path.c_str()));
    EXPECT_FALSE(QvTest::Exists(path));
}

}  // namespace
