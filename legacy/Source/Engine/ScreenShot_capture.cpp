// This edition's screenshot frames and files: the main screen drawn once per tile into the back
// buffer through the renderer's table, with the game camera's view narrowed to the tile, and read
// back; the tiles averaged S x S and laid out band by band into a picture P times the window's
// size, written to a TGA or a JPEG file or handed to the Steam screenshot service.
#include "Source/Engine/ScreenShot_capture.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Source/Camera/Camera.h"
#include "Source/Engine/CameraCommand.h"
#include "Source/Engine/CameraQV.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/ScreenShot.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FileStream.h"
#include "Source/Platform/WindowManage.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Draw.h"
#include "Source/Render/Objects/ScreenshotFile.h"
#include "Source/UserInterface/NewUIScreenManager.h"
#include "VRK3/Public/Emu/Win/windows.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The renderer's read-back format of RGB bytes.
constexpr uint32_t kPixelsRGB = 3847;

// Asks for the bytes free to the calling user. A failed query gives 0, which is below any need
// captureToFile works out, so that capture is declined.
uint64_t SystemFreeBytes(const char* folder)
{
    ULARGE_INTEGER free{};
    if (!GetDiskFreeSpaceExA(folder, &free, nullptr, nullptr))
        return 0;
    return static_cast<uint64_t>(free.QuadPart);
}

// Fills both sizes even when it fails: without a window they are 0. A size of 0 or less counts as
// no window, so callers can rely on positive sizes after true.
bool WindowSize(int& width, int& height)
{
    WindowInterface* window = WindowInterface::i();
    width = window != nullptr ? window->getWidth() : 0;
    height = window != nullptr ? window->getHeight() : 0;
    return width > 0 && height > 0;
}

// A capture needs the game camera's view: there is nothing to draw without one.
bool HasCameraView() { return g_pCameraCommand != nullptr; }

// The four values are left, right, bottom and top as shares of the whole view. They stay on the
// camera after the call, so a capture has to finish by setting 0, 1, 0, 1.
void SetView(vector4 view)
{
    if (g_pCameraCommand != nullptr)
        g_pCameraCommand->getCamera().setWindow(view);
}

}  // namespace

// Column 1, row 0 of 4 tiles gives 0.25, 0.5, 0, 0.25; a single tile gives the whole view. One
// tile's right edge and the next one's left edge come from the same division, so they are equal
// and leave no gap. `tiles` must not be 0.
void screenshotTileView(int column, int row, int tiles, float view[4])
{
    const float n = static_cast<float>(tiles);
    view[0] = static_cast<float>(column) / n;
    view[1] = static_cast<float>(column + 1) / n;
    view[2] = static_cast<float>(row) / n;
    view[3] = static_cast<float>(row + 1) / n;
}

// An uncompressed true-colour TGA header, 32 bits a pixel, sizes stored low byte first: a width of
// 1920 (0x780) becomes 0x80, 0x07. Byte 17 stays 0, which places the first row at the bottom,
// matching the order of BuildPicture's bands.
void screenshotTargaHeader(unsigned char header[18], int width, int height)
{
    std::memset(header, 0, 18);
    header[2] = 2;
    header[12] = static_cast<unsigned char>(width & 0xff);
    header[13] = static_cast<unsigned char>((width >> 8) & 0xff);
    header[14] = static_cast<unsigned char>(height & 0xff);
    header[15] = static_cast<unsigned char>((height >> 8) & 0xff);
    header[16] = 32;
}

// Draws one frame through the given view and leaves its pixels in `rgb`, 3 bytes each. Without a
// renderer table the result is an all-zero, black picture of the full size. The camera keeps the
// view set here.
void screenshotDrawFrame(const float view[4], int width, int height, bool blackAndWhite, std::vector<unsigned char>& rgb)
{
    rndTable* table = Core::m_gl;
    rgb.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 0);
    if (table == nullptr)
        return;
    rndTable& gl = *table;
    gl.beginFrame();
    gl.clearBuffers(7);
    // The camera and the 2D drawing get the same rectangle, so both are narrowed to the same tile.
    vector4 rect(view[0], view[1], view[2], view[3]);
    SetView(rect);
    Draw* draw = Draw::getInstance();
    const bool began = draw->begin2D(&rect);
    if (MainUI::isCreated())
        MainUI::i()->drawMainScreen();
    if (ScreenShot::renderUI() && UI::NewUIScreenManager::i() != nullptr)
        UI::NewUIScreenManager::DrawFunction();
    gl.endFrame();
    // Read after endFrame, when the frame is complete, and before displayFrame hands it on.
    gl.getPixels(0, 0, width, height, static_cast<PixelFormat>(kPixelsRGB), 8, rgb.data());
    gl.displayFrame();
    if (began)
        draw->end2D();
    if (blackAndWhite)
        screenshotToGrey(rgb.data(), static_cast<size_t>(width) * static_cast<size_t>(height));
}

namespace {

// The picture of (S P)^2 tiles, band by band from the bottom, each band handed to `sink`.
template <class Sink>
void BuildPicture(bool blackAndWhite, int width, int height, Sink&& sink)
{
    // With a 1920-wide window, S = 2 and P = 2, n is 4: 16 frames are drawn, each reduced to 960
    // pixels wide, for a picture 3840 wide. Sizes that S does not divide are rounded down, just as
    // captureToFile does for the picture's size; the two must agree or the header would not fit
    // the data.
    const int s = ScreenShot::superSample(), n = ScreenShot::superSample() * ScreenShot::posterRes();
    const int tileWidth = width / s, tileHeight = height / s;
    const size_t bandRow = static_cast<size_t>(tileWidth) * static_cast<size_t>(n) * 4;
    std::vector<unsigned char> band(bandRow * static_cast<size_t>(tileHeight));
    std::vector<unsigned char> rgb, bgrx(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    std::vector<unsigned char> tile(static_cast<size_t>(tileWidth) * static_cast<size_t>(tileHeight) * 4);
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            float view[4];
            screenshotTileView(column, row, n, view);
            screenshotDrawFrame(view, width, height, blackAndWhite, rgb);
            // Packed as 32-bit values of red in bits 16 to 23, green 8 to 15, blue 0 to 7.
            for (size_t i = 0, pixels = static_cast<size_t>(width) * static_cast<size_t>(height); i < pixels; ++i) {
                bgrx[i * 4 + 0] = rgb[i * 3 + 2];
                bgrx[i * 4 + 1] = rgb[i * 3 + 1];
                bgrx[i * 4 + 2] = rgb[i * 3 + 0];
                bgrx[i * 4 + 3] = 0;
            }
            screenshotReduce(bgrx.data(), width, height, s, tile.data());
            for (int line = 0; line < tileHeight; ++line)
                std::memcpy(&band[static_cast<size_t>(line) * bandRow + static_cast<size_t>(column) * tileWidth * 4],
                            &tile[static_cast<size_t>(line) * tileWidth * 4], static_cast<size_t>(tileWidth) * 4);
        }
        // The next row overwrites the same buffer, so the sink must use or copy the bytes before
        // it returns.
        sink(band.data(), band.size());
    }
}

}  // namespace

void captureToFile(const char* name, bool blackAndWhite)
{
    if (!HasCameraView()) {
        dbTracefAux("ScreenShot: no camera view; %s not written", name);
        return;
    }
    int width = 0, height = 0;
    if (!WindowSize(width, height)) {
        dbTracefAux("ScreenShot: no window; %s not written", name);
        return;
    }
    char folder[kPathMax + 1] = "screen:";
    if (!FilePath::ConvertFromAlias(folder, SM_Write)) {
        dbTracefAux("ScreenShot: no writable \"screen:\" folder; %s not written", name);
        return;
    }
    // 8 bytes a window pixel, in 64 bits so that a large window cannot wrap the need round.
    const uint64_t need = 8ull * static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    const SimHooks::Session& hooks = SimHooks::session();
    // A session hook, when set, answers in place of the system's query.
    const uint64_t free = hooks.screenshotFreeBytes != nullptr ? hooks.screenshotFreeBytes(folder) : SystemFreeBytes(folder);
    if (free < need) {
        dbTracefAux("ScreenShot: %llu bytes free in %s, %llu needed; %s not written",
                    static_cast<unsigned long long>(free), folder, static_cast<unsigned long long>(need), name);
        return;
    }
    const int s = ScreenShot::superSample(), n = s * ScreenShot::posterRes();
    const int pictureWidth = n * (width / s);
    const int pictureHeight = n * (height / s);
    if (ScreenShot::compression()) {
        // The JPEG is made from the picture in memory: no TGA data ever stands under the .jpg name,
        // so nothing has to be read back or deleted afterwards.
        char path[kPathMax + 1];
        std::snprintf(path, sizeof(path), "%s", name);
        if (!FilePath::ConvertFromAlias(path, SM_Write) || !screenshotCanCreate(path)) {
            dbTracefAux("ScreenShot: %s cannot be written (%s)", name, path);
            SetView(vector4(0.0f, 1.0f, 0.0f, 1.0f));
            return;
        }
        std::vector<unsigned char> rgb;
        rgb.reserve(static_cast<size_t>(pictureWidth) * static_cast<size_t>(pictureHeight) * 3);
        BuildPicture(blackAndWhite, width, height, [&](const unsigned char* band, size_t bytes) {
            // Drops the fourth byte and turns blue, green, red back into red, green, blue: 10, 20,
            // 30, 0 becomes 30, 20, 10.
            for (size_t i = 0; i < bytes; i += 4) {
                rgb.push_back(band[i + 2]);
                rgb.push_back(band[i + 1]);
                rgb.push_back(band[i + 0]);
            }
        });
        screenshotSave(path, rgb.data(), pictureWidth, pictureHeight);
    } else {
        FileStream file;
        if (!file.Open(name, SM_Write)) {
            dbTracefAux("ScreenShot: %s cannot be written", name);
            return;
        }
        unsigned char header[18];
        // The final size is known before any tile is drawn, so the header goes first and each band
        // follows as it is made, without the whole picture in memory.
        screenshotTargaHeader(header, pictureWidth, pictureHeight);
        file.Write(header, sizeof(header));
        BuildPicture(blackAndWhite, width, height, [&](const unsigned char* band, size_t bytes) {
            file.Write(band, static_cast<uint32_t>(bytes));
        });
        file.Close();
    }
    // The last tile drawn was the top right one, and its narrowed view would otherwise stay on the
    // camera.
    SetView(vector4(0.0f, 1.0f, 0.0f, 1.0f));
}

// Hands over a single frame of the whole view at the window's size, without tiles or averaging.
// When Steam is not ready it returns without a log line.
void captureToSteam(bool blackAndWhite)
{
    const SimHooks::Session& hooks = SimHooks::session();
    if (hooks.screenshotSteamReady == nullptr || !hooks.screenshotSteamReady() || hooks.screenshotSteamWrite == nullptr)
        return;
    int width = 0, height = 0;
    if (!HasCameraView() || !WindowSize(width, height)) {
        dbTracefAux("ScreenShot: no camera view or window; nothing handed to Steam");
        return;
    }
    std::vector<unsigned char> rgb;
    const float whole[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    screenshotDrawFrame(whole, width, height, blackAndWhite, rgb);
    // The frame was read back with its bottom row first; this puts the top row first.
    screenshotFlipRows(rgb.data(), static_cast<size_t>(width) * 3, height);
    const unsigned handle = hooks.screenshotSteamWrite(rgb.data(), static_cast<unsigned>(rgb.size()), width, height);
    // A handle of 0 means there is no screenshot to tag.
    if (handle != 0 && hooks.screenshotSteamTag != nullptr)
        hooks.screenshotSteamTag(handle, "TestMapName");
    SetView(vector4(0.0f, 1.0f, 0.0f, 1.0f));
}
