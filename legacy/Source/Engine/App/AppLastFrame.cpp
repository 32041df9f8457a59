/*
 * Copies the back buffer into one file-wide frame and later turns that frame into a PNG. Each
 * capture that reaches the read overwrites the shared frame, reusing its storage when the size is
 * unchanged. Saving moves the frame out, so one capture yields at most one file.
 */
#include "Source/Engine/App/AppLastFrame.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// GL, by name through SDL (the legacy edition loads no extension library).
constexpr uint32_t kBackBuffer = 0x0405;
constexpr uint32_t kRGBPixels = 0x1907;
constexpr uint32_t kUnsignedBytes = 0x1401;
constexpr uint32_t kPackAlignment = 0x0D05;
constexpr uint32_t kReadBufferBinding = 0x0C02;

template <typename F>
F LastFrameEntry(const char* name)
{
    return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

// The frame read last: RGB rows, bottom first as OpenGL gives them.
struct Frame {
    std::vector<unsigned char> pixels;
    int width = 0;
    int height = 0;
} gLastFrame;

}  // namespace

namespace AppLastFrame {

void capture(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    using GetIntegerFn = void (*)(uint32_t, int*);
    using PixelStoreFn = void (*)(uint32_t, int);
    using ReadBufferFn = void (*)(uint32_t);
    using ReadPixelsFn = void (*)(int, int, int, int, uint32_t, uint32_t, void*);
    const auto getInteger = LastFrameEntry<GetIntegerFn>("glGetIntegerv");
    const auto pixelStore = LastFrameEntry<PixelStoreFn>("glPixelStorei");
    const auto readBuffer = LastFrameEntry<ReadBufferFn>("glReadBuffer");
    const auto readPixels = LastFrameEntry<ReadPixelsFn>("glReadPixels");
    // A missing entry point returns before the held frame is touched, so its size and pixels still
    // agree.
    if (getInteger == nullptr || pixelStore == nullptr || readBuffer == nullptr || readPixels == nullptr)
        return;
    gLastFrame.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    gLastFrame.width = width;
    gLastFrame.height = height;
    // The renderer's own read buffer and packing stay as they were.
    int alignment = 4, buffer = static_cast<int>(kBackBuffer);
    getInteger(kPackAlignment, &alignment);
    getInteger(kReadBufferBinding, &buffer);
    // Rows must come without padding: at an alignment of 4, a row 5 pixels wide takes 16 bytes
    // instead of 15, and the read would run past the buffer sized above.
    pixelStore(kPackAlignment, 1);
    readBuffer(kBackBuffer);
    readPixels(0, 0, width, height, kRGBPixels, kUnsignedBytes, gLastFrame.pixels.data());
    readBuffer(static_cast<uint32_t>(buffer));
    pixelStore(kPackAlignment, alignment);
}

bool save(const char* path)
{
    const Frame frame = std::move(gLastFrame);
    // The move takes the pixels but only copies the two sizes, so they are zeroed here; the
    // failure returns below also leave nothing held.
    clear();
    if (frame.pixels.empty()) {
        dbTracefAux("AppObj: no frame was shown to save as %s", path);
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, frame.width, frame.height, 24, SDL_PIXELFORMAT_RGB24);
    if (surface == nullptr) {
        dbTracefAux("AppObj: the last frame could not be saved as %s: %s", path, SDL_GetError());
        return false;
    }
    const size_t row = static_cast<size_t>(frame.width) * 3;
    // Flips the rows: with a height of 3, y = 0 takes source row 2 and y = 2 takes row 0. Copying
    // goes row by row because the surface's pitch may exceed width * 3.
    for (int y = 0; y < frame.height; ++y)
        std::memcpy(static_cast<unsigned char*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                    frame.pixels.data() + static_cast<size_t>(frame.height - 1 - y) * row, row);
    const bool saved = IMG_SavePNG(surface, path) == 0;
    if (saved)
        dbTracefAux("AppObj: last frame saved as %s", path);
    else
        dbTracefAux("AppObj: the last frame could not be saved as %s: %s", path, IMG_GetError());
    SDL_FreeSurface(surface);
    return saved;
}

void clear()
{
    gLastFrame.pixels.clear();
    // Clearing alone keeps the vector's capacity; this asks for the memory back.
    gLastFrame.pixels.shrink_to_fit();
    gLastFrame.width = gLastFrame.height = 0;
}

}  // namespace AppLastFrame
