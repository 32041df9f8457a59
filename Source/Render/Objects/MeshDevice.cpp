/*
 * Holds the table of device calls that meshes go through, and the size rules for passing over
 * texture data. The table starts with defaults that need no device; MeshDeviceInstall replaces it
 * whole and MeshDeviceReset puts the defaults back. The default texture reader relies on SkipLMIP,
 * which asks LevelBytes how far to move past each level's pixels.
 */
#include "Source/Render/Objects/MeshDevice.h"

#include "Source/FileIO/IFF.h"
#include "Source/Render/Objects/MeshLoader.h"
#include "Source/Render/Objects/PMXRead.h"

namespace {

MeshDeviceHooks gHooks = MeshDeviceDefaults();

}  // namespace

// Every function pointer gets a target here, so callers need no null test before a call. A hook
// added to the struct needs its default here too.
MeshDeviceHooks MeshDeviceDefaults()
{
    MeshDeviceHooks hooks;
    hooks.keepsVertices = false;
    hooks.surfaceInstance = [](const std::string&, std::string* prefix) {
        if (prefix != nullptr)
            prefix->clear();
        return kInvalidHandle;
    };
    hooks.textureParameter = [](dynHandle, int) -> uint32_t { return 0; };
    hooks.setSurfaceData = [](dynHandle, const std::vector<namedData*>*) {};
    hooks.cloneSurfaceInstance = [](dynHandle, uint32_t* flags) {
        if (flags != nullptr)
            *flags = 0;
        return kInvalidHandle;
    };
    hooks.destroySurfaceInstance = [](dynHandle* instance) {
        if (instance != nullptr)
            *instance = kInvalidHandle;
    };
    hooks.bindSurfaceInstance = [](dynHandle) { return false; };
    hooks.nextLayer = [](int, uint32_t) { return -1; };
    hooks.instanceSurface = [](const MeshInstance*, int) { return kInvalidHandle; };
    // No texture is made, yet its pixels must still be taken from the pool, or the next read from
    // that pool would start inside them.
    hooks.readTexture = [](IFFChunk* chunk, const std::string&, Texture** texture) {
        *texture = nullptr;
        return PMX::SkipLMIP(chunk);
    };
    hooks.textureHandle = [](const Texture*) { return kInvalidHandle; };
    hooks.releaseTexture = [](Texture*) {};
    hooks.readLights = [](IFF*, IFFChunk*) { return 0; };
    hooks.createVertexArray = [](const FatVertex*, int, const uint16_t*, int, uint32_t) { return kInvalidHandle; };
    hooks.destroyVertexArray = [](dynHandle* handle) {
        if (handle != nullptr)
            *handle = kInvalidHandle;
    };
    hooks.drawVertexArray = [](int32_t, dynHandle) {};
    return hooks;
}

const MeshDeviceHooks& MeshDevice() { return gHooks; }

// The hooks are copied into the one table, so a reference obtained earlier from MeshDevice() shows
// the new ones at once.
void MeshDeviceInstall(const MeshDeviceHooks& hooks) { gHooks = hooks; }

void MeshDeviceReset() { gHooks = MeshDeviceDefaults(); }

namespace PMX {

namespace {

constexpr uint32_t Code(const char (&text)[5])
{
    // The four letters in file order, read as a little-endian word.
    return uint32_t(uint8_t(text[0])) | (uint32_t(uint8_t(text[1])) << 8) | (uint32_t(uint8_t(text[2])) << 16) |
           (uint32_t(uint8_t(text[3])) << 24);
}

}  // namespace

int64_t LevelBytes(uint32_t format, uint32_t width, uint32_t height)
{
    // A side of 2^30 or more already makes a level larger than any chunk; capping the sides there
    // keeps the products below 2^63 for a header of hostile widths.
    constexpr int64_t kSideCap = int64_t(1) << 30;
    // Two capped sides at 4 bytes a pixel come to 2^62, which still fits int64_t.
    const int64_t w = width < kSideCap ? int64_t(width) : kSideCap;
    const int64_t h = height < kSideCap ? int64_t(height) : kSideCap;
    // The smallest block is 4 x 4 pixels: a 1 x 1 level takes 8 bytes as DXT1 and 16 as DXT5.
    const int64_t bw = w < 4 ? 4 : w;
    const int64_t bh = h < 4 ? 4 : h;
    switch (format) {
    case Code("8888"):
        return w * h * 4;
    case Code("4444"):
    case Code("LUMA"):
    case Code("5650"):
        return w * h * 2;
    case Code("8880"):
        return w * h * 3;
    case Code("DXT1"):
        return bw * bh / 2;
    case Code("DXT3"):
    case Code("DXT5"):
        return bw * bh;
    case Code("ALPH"):
    case Code("LUM8"):
        return w * h;
    default:
        return -1;
    }
}

bool SkipLMIP(IFFChunk* chunk)
{
    uint32_t format = 0;
    int32_t levels = 0;
    if (!ReadU32(chunk, format) || !ReadI32(chunk, levels)) {
        Malformed(chunk, "the texture header is cut off");
        return false;
    }
    // A level count of zero or less skips the loop and counts as success.
    for (int32_t level = 0; level < levels; ++level) {
        uint32_t width = 0;
        uint32_t height = 0;
        if (!ReadU32(chunk, width) || !ReadU32(chunk, height)) {
            Malformed(chunk, "a texture level is cut off");
            return false;
        }
        const int64_t bytes = LevelBytes(format, width, height);
        // A format whose size is not known takes nothing.
        if (bytes <= 0)
            continue;
        // The size is handed on as an int, so anything above 2^31 - 1 is refused before the cast
        // could change it.
        if (bytes > 0x7FFFFFFF || !HELP_Unspool(0, chunk, nullptr, static_cast<int>(bytes))) {
            Malformed(chunk, "a texture level is larger than the file holds");
            return false;
        }
    }
    return true;
}

}  // namespace PMX
