// The screenshot's pictures and files: the frames of the edition (ScreenShot_frame.cpp) built into
// the picture band by band, and written to a TGA or JPEG file or handed to the Steam screenshot
// service.
#include "Source/Engine/ScreenShot_capture.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "Source/Engine/ScreenShot.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/FileIO/FilePath.h"
#include "Source/FileIO/FilePathHDRaw.h"
#include "Source/FileIO/FileStream.h"
#include "Source/Platform/WindowManage.h"
#include "Source/Render/Objects/ScreenshotFile.h"
#include "VRK3/Public/Emu/Win/windows.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// Captures the window either to a file or to the Steam screenshot service. The file path checks
// window, folder and free space first, then draws n x n full-window frames, shrinks each one and
// joins them into bands that are handed on from the bottom up. A JPEG gathers every band in memory
// before saving, while a TGA writes each band as it is finished. The Steam path sends one plain
// frame at window size and skips tiling. Frames arrive as RGB rows, bottom row first, and both
// paths depend on that order.
void PutLE16(unsigned char* at, int value)
{
    at[0] = static_cast<unsigned char>(value & 0xff);
    at[1] = static_cast<unsigned char>((value >> 8) & 0xff);
}

// Gives the bytes available to the calling user. A failed query counts as 0, which makes
// captureToFile refuse, since its need is at least 8 bytes.
uint64_t SystemFreeBytes(const char* folder)
{
    ULARGE_INTEGER free{};
    if (!GetDiskFreeSpaceExA(folder, &free, nullptr, nullptr))
        return 0;
    return static_cast<uint64_t>(free.QuadPart);
}

// Both outputs are set even on failure. A window with a zero side counts as no window, so callers
// that go on can rely on positive sizes.
bool WindowSize(int& width, int& height)
{
    WindowInterface* window = WindowInterface::i();
    width = window != nullptr ? window->getWidth() : 0;
    height = window != nullptr ? window->getHeight() : 0;
    return width > 0 && height > 0;
}

}  // namespace

// Column 2 of 6 spans 2/6 to 3/6. A tile's right edge comes from the same division as its
// neighbour's left edge, so the two match exactly, and the last edge is exactly 1.
void screenshotTileView(int column, int row, int tiles, float view[4])
{
    const float n = static_cast<float>(tiles);
    view[0] = static_cast<float>(column) / n;
    view[1] = static_cast<float>(column + 1) / n;
    view[2] = static_cast<float>(row) / n;
    view[3] = static_cast<float>(row + 1) / n;
}

void screenshotTargaHeader(unsigned char header[18], int width, int height)
{
    std::memset(header, 0, 18);
    // Type 2 is uncompressed true colour. The descriptor byte stays 0 from the memset, which puts
    // the origin at the bottom left and matches the order of the bands.
    header[2] = 2;
    PutLE16(header + 12, width);
    PutLE16(header + 14, height);
    header[16] = 32;
}

namespace {

// The picture of (S P)^2 tiles, band by band from the bottom, each band handed to `sink`.
template <class Sink>
void BuildPicture(bool blackAndWhite, int width, int height, Sink&& sink)
{
    const int s = ScreenShot::superSample(), n = ScreenShot::superSample() * ScreenShot::posterRes();
    // With S 2, P 3 and a 1920x1080 window, n is 6 and a tile is 960x540. The division drops any
    // remainder, so a width of 1921 also gives 960.
    const int tileWidth = width / s, tileHeight = height / s;
    // Bytes in one row across all n tiles: 960 * 6 * 4 = 23040 in that example.
    const size_t bandRow = static_cast<size_t>(tileWidth) * static_cast<size_t>(n) * 4;
    std::vector<unsigned char> band(bandRow * static_cast<size_t>(tileHeight));
    std::vector<unsigned char> rgb, bgrx(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    std::vector<unsigned char> tile(static_cast<size_t>(tileWidth) * static_cast<size_t>(tileHeight) * 4);
    for (int b = 0; b < n; ++b) {
        for (int t = 0; t < n; ++t) {
            float view[4];
            screenshotTileView(t, b, n, view);
            screenshotDrawFrame(view, width, height, blackAndWhite, rgb);
            for (size_t i = 0, pixels = static_cast<size_t>(width) * static_cast<size_t>(height); i < pixels; ++i) {
                // Swaps RGB to the blue-first order a TGA stores; the fourth byte is only filler.
                bgrx[i * 4 + 0] = rgb[i * 3 + 2];
                bgrx[i * 4 + 1] = rgb[i * 3 + 1];
                bgrx[i * 4 + 2] = rgb[i * 3 + 0];
                bgrx[i * 4 + 3] = 0;
            }
            screenshotReduce(bgrx.data(), width, height, s, tile.data());
            // Tile t starts t * tileWidth * 4 bytes into each band row, so tile 2 of 960 pixels
            // starts at byte 7680.
            for (int row = 0; row < tileHeight; ++row)
                std::memcpy(&band[static_cast<size_t>(row) * bandRow + static_cast<size_t>(t) * tileWidth * 4],
                            &tile[static_cast<size_t>(row) * tileWidth * 4], static_cast<size_t>(tileWidth) * 4);
        }
        // The next band overwrites this buffer, so the sink must use or copy the bytes before it
        // returns.
        sink(band.data(), band.size());
    }
}

}  // namespace

// Writes one picture under its "screen:" name: nothing but a trace without a window, a folder, room
// or a file.
void captureToFile(const char* name, bool blackAndWhite)
{
    int width = 0, height = 0;
    if (!screenshotCanCapture(name))
        return;
    if (!WindowSize(width, height)) {
        dbTracefAux("ScreenShot: no window; %s not captured", name);
        return;
    }
    char folder[kPathMax + 1] = "screen:";
    if (!FilePath::ConvertFromAlias(folder, SM_Write, false)) {
        dbTracefAux("ScreenShot: no writable \"screen:\" folder; %s not written", name);
        return;
    }
    // Resolving for writing makes the folder; something else standing in its way stops that quietly.
    if (FilePathHDRaw::UnaliasedFileType(folder) != 2) {
        dbTracefAux("ScreenShot: the folder %s cannot be made; %s not written", folder, name);
        return;
    }
    // Room for the picture and its working copies: 8 bytes a window pixel, in 64 bits so that a
    // large window cannot wrap the need round to a small number.
    const uint64_t need = 8ull * static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    const SimHooks::Session& hooks = SimHooks::session();
    // A session hook, when set, answers in place of the disk query.
    const uint64_t free = hooks.screenshotFreeBytes != nullptr ? hooks.screenshotFreeBytes(folder) : SystemFreeBytes(folder);
    if (free < need) {
        dbTracefAux("ScreenShot: %llu bytes free in %s, %llu needed; %s not written",
                    static_cast<unsigned long long>(free), folder, static_cast<unsigned long long>(need), name);
        return;
    }
    const int n = ScreenShot::superSample() * ScreenShot::posterRes();
    // The sizes the tiles make (P times the window's when S divides it).
    const int pictureWidth = n * (width / ScreenShot::superSample());
    const int pictureHeight = n * (height / ScreenShot::superSample());
    if (ScreenShot::compression()) {
        // The conversion rewrites its buffer in place, so it works on a copy and the name stays
        // intact for the trace.
        char path[kPathMax + 1];
        std::snprintf(path, sizeof(path), "%s", name);
        if (!FilePath::ConvertFromAlias(path, SM_Write, false) || !screenshotCanCreate(path)) {
            dbTracefAux("ScreenShot: %s cannot be written", path[0] != '\0' ? path : name);
            return;
        }
        std::vector<unsigned char> rgb;
        rgb.reserve(static_cast<size_t>(pictureWidth) * static_cast<size_t>(pictureHeight) * 3);
        BuildPicture(blackAndWhite, width, height, [&](const unsigned char* band, size_t bytes) {
            // Turns the four-byte blue-first pixels back into RGB and drops the filler byte.
            for (size_t i = 0; i < bytes; i += 4) {
                rgb.push_back(band[i + 2]);
                rgb.push_back(band[i + 1]);
                rgb.push_back(band[i + 0]);
            }
        });
        screenshotSave(path, rgb.data(), pictureWidth, pictureHeight);
    } else {
        FileStream file;
        // Opened before any frame is drawn, so a file that cannot be opened costs no rendering.
        if (!file.Open(name, SM_Write)) {
            char path[kPathMax + 1];
            std::snprintf(path, sizeof(path), "%s", name);
            dbTracefAux("ScreenShot: %s cannot be written", FilePath::ConvertFromAlias(path, SM_Write, false) ? path : name);
            return;
        }
        unsigned char header[18];
        screenshotTargaHeader(header, pictureWidth, pictureHeight);
        file.Write(header, sizeof(header));
        BuildPicture(blackAndWhite, width, height, [&](const unsigned char* band, size_t bytes) {
            file.Write(band, static_cast<uint32_t>(bytes));
        });
        file.Close();
    }
    // The returns above all come before the first frame is drawn, so they have no view to put
    // back.
    screenshotRestoreView();
}

void captureToSteam(bool blackAndWhite)
{
    const SimHooks::Session& hooks = SimHooks::session();
    // Tested before the window, so nothing is drawn unless the service is ready and can take a
    // picture.
    if (hooks.screenshotSteamReady == nullptr || !hooks.screenshotSteamReady() || hooks.screenshotSteamWrite == nullptr)
        return;
    int width = 0, height = 0;
    if (!screenshotCanCapture("the Steam screenshot") || !WindowSize(width, height))
        return;
    std::vector<unsigned char> rgb;
    const float whole[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    screenshotDrawFrame(whole, width, height, blackAndWhite, rgb);
    // The frame was read bottom row first; this hands it over top row first. Rows are width * 3
    // bytes with no padding.
    screenshotFlipRows(rgb.data(), static_cast<size_t>(width) * 3, height);
    const unsigned handle = hooks.screenshotSteamWrite(rgb.data(), static_cast<unsigned>(rgb.size()), width, height);
    // A zero handle means there is no screenshot to tag.
    if (handle != 0 && hooks.screenshotSteamTag != nullptr)
        hooks.screenshotSteamTag(handle, "TestMapName");
}
