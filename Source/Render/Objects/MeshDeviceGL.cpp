#include "Source/Render/Objects/MeshDeviceGL.h"

#include <map>
#include <memory>
#include <vector>

#include "Source/Engine/StandIn.h"
#include "Source/Render/GL/gfxDraw.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxSurface.h"
#include "Source/Render/GL/gfxSurfInstance.h"
#include "Source/Render/GL/gfxTexture.h"
#include "Source/Render/Objects/LightManager.h"
#include "Source/Render/Objects/MeshDevice.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "Source/Render/Objects/MeshLoader.h"
#include "Source/Render/Objects/PMXRead.h"
#include "Source/Render/Objects/TextureRegistry.h"

namespace {

dynHandle SurfaceInstance(const std::string& name, std::string* prefix)
{
    char argument[256] = {};
    dynHandle surface = GFX_surfAliasResolve(GFX_identGenStr(name.c_str(), true), argument, sizeof(argument));
    if (surface.isValid()) {
        if (prefix != nullptr)
            *prefix = argument;
    } else {
        if (prefix != nullptr)
            prefix->clear();
        surface = GFX_surfLoad(name.c_str(), false);
    }
    return GFX_surfInstanceCreate(surface);
}

uint32_t TextureParameter(dynHandle instance, int index)
{
    const namedData* value = GFX_surfInstanceIndexTexture(instance, index);
    return value != nullptr ? value->identifier : 0;
}

int ReadLights(IFF* iff, IFFChunk* chunk)
{
    return LightManager::i() != nullptr ? LightManager::handleLITE(iff, chunk, nullptr, nullptr) : 0;
}

// The textures read from LMIP chunks, with their device handles.
std::map<const Texture*, dynHandle>& MeshTextures()
{
    static std::map<const Texture*, dynHandle> textures;
    return textures;
}

texFormat FormatOf(uint32_t code)
{
    switch (code) {
    case 0x38383838u:  // "8888"
        return TF_RGBA8;
    case 0x34343434u:  // "4444"
        return TF_RGBA4;
    case 0x30383838u:  // "8880"
        return TF_RGB8;
    case 0x31545844u:  // "DXT1"
        return TF_DXT1;
    case 0x33545844u:  // "DXT3"
        return TF_DXT3;
    case 0x35545844u:  // "DXT5"
        return TF_DXT5;
    case 0x48504C41u:  // "ALPH"
        return TF_Alpha8;
    case 0x384D554Cu:  // "LUM8"
        return TF_Luminance8;
    case 0x414D554Cu:  // "LUMA"
        return TF_LumAlpha8;
    default:
        return TF_None;
    }
}

}  // namespace

// The mesh textures until the texture registry builds them (its image reader takes the chunk,
// shares textures by name and counts their bytes).
// stand-in: qv_rendercore
bool MeshTexture_read(IFFChunk* chunk, const std::string&, Texture** texture)
{
    StandIn::record("MeshTexture_read");
    *texture = nullptr;
    uint32_t code = 0;
    int32_t levels = 0;
    if (!PMX::ReadU32(chunk, code) || !PMX::ReadI32(chunk, levels)) {
        PMX::Malformed(chunk, "the texture header is cut off");
        return false;
    }
    const texFormat format = FormatOf(code);
    dynHandle handle = kInvalidHandle;
    std::vector<uint8_t> scratch;
    for (int32_t level = 0; level < levels; ++level) {
        uint32_t width = 0;
        uint32_t height = 0;
        if (!PMX::ReadU32(chunk, width) || !PMX::ReadU32(chunk, height)) {
            GFX_texHandleDestroy(&handle);
            PMX::Malformed(chunk, "a texture level is cut off");
            return false;
        }
        const int64_t bytes = PMX::LevelBytes(code, width, height);
        if (bytes <= 0)
            continue;
        const uint8_t* pixels = bytes > 0x7FFFFFFF ? nullptr : HELP_UnspoolView(0, chunk, uint32_t(bytes), scratch);
        if (pixels == nullptr) {
            GFX_texHandleDestroy(&handle);
            PMX::Malformed(chunk, "a texture level is larger than the file holds");
            return false;
        }
        if (format == TF_None || width == 0 || height == 0 || width > 16384 || height > 16384)
            continue;
        if (!handle.isValid())
            handle = GFX_texHandleCreate(TEX_2D);
        unsigned bitsPerPixel = 0;
        GFX_texHandleSetData(handle, format, level, int(width), int(height), 0, pixels, bitsPerPixel);
    }
    if (!handle.isValid())
        return true;
    GFX_texHandleSetMaxLevel(handle, levels - 1);
    GFX_texHandleSetFilters(handle, TFILT_Trilinear, TFILT_Linear);
    GFX_texHandleSetWrap(handle, TWRAP_Repeat, TWRAP_Repeat, TWRAP_Repeat);
    auto* made = new Texture(TEX_2D, handle);  // the map below owns the handle
    MeshTextures()[made] = handle;
    *texture = made;
    return true;
}

dynHandle MeshTexture_handle(const Texture* texture)
{
    const auto found = MeshTextures().find(texture);
    return found != MeshTextures().end() ? found->second : kInvalidHandle;
}

void MeshTexture_release(Texture* texture)
{
    const auto found = MeshTextures().find(texture);
    if (found == MeshTextures().end())
        return;
    GFX_texHandleDestroy(&found->second);
    MeshTextures().erase(found);
    delete texture;
}

void MeshTexture_releaseAll()
{
    for (auto& [texture, handle] : MeshTextures()) {
        GFX_texHandleDestroy(&handle);
        delete texture;
    }
    MeshTextures().clear();
}

void MeshDeviceGL_install()
{
    MeshDeviceHooks hooks = MeshDeviceDefaults();
    hooks.keepsVertices = true;
    hooks.surfaceInstance = &SurfaceInstance;
    hooks.textureParameter = &TextureParameter;
    hooks.setSurfaceData = &GFX_surfInstanceSetData;
    hooks.cloneSurfaceInstance = &GFX_surfInstanceClone;
    hooks.destroySurfaceInstance = &GFX_surfInstanceDestroy;
    hooks.bindSurfaceInstance = &GFX_surfInstanceBind;
    hooks.nextLayer = &GFX_surfInstanceNextLayer;
    hooks.instanceSurface = [](const MeshInstance* instance, int index) {
        return instance != nullptr ? instance->surface(index) : kInvalidHandle;
    };
    hooks.readTexture = &MeshTexture_read;
    hooks.textureHandle = &MeshTexture_handle;
    hooks.releaseTexture = &MeshTexture_release;
    hooks.readLights = &ReadLights;
    hooks.createVertexArray = [](const FatVertex* vertices, int count, const uint16_t* indices, int indexCount,
                                 uint32_t format) {
        return GFX_vaoHandleFromFat(vertices, count, indices, indexCount, static_cast<int>(format));
    };
    hooks.destroyVertexArray = &GFX_vaoHandleDestroy;
    hooks.drawVertexArray = [](int32_t primitive, dynHandle handle) {
        GFX_drawVAO(static_cast<PrimitiveType>(primitive), handle);
    };
    MeshDeviceInstall(hooks);
}
