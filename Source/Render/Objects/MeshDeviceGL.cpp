/*
 * Connects the mesh hooks to the graphics layer, the light manager and the texture registry.
 * MeshDeviceGL_install fills a hook table and installs it, after which mesh code reaches these
 * functions through MeshDevice(). The light manager and the registry may be absent, so reading
 * lights and releasing textures look them up at each call.
 */
#include "Source/Render/Objects/MeshDeviceGL.h"

#include <map>
#include <memory>
#include <vector>

#include "Source/Render/GL/gfxDraw.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxSurface.h"
#include "Source/Render/GL/gfxSurfInstance.h"
#include "Source/Render/GL/gfxTexture.h"
#include "Source/Render/Objects/Image.h"
#include "Source/Render/Objects/LightManager.h"
#include "Source/Render/Objects/MeshDevice.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "Source/Render/Objects/MeshLoader.h"
#include "Source/Render/Objects/PMXRead.h"
#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureRegistry.h"

namespace {

// Tries the name as an alias first, with argument receiving the prefix. Only when that gives no
// valid surface is the name loaded as a surface itself, and the prefix is emptied so that no
// earlier value stays in it.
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
    // With no manager the chunk's lights are left unread, and 0 lets the parse go on.
    return LightManager::i() != nullptr ? LightManager::handleLITE(iff, chunk, nullptr, nullptr) : 0;
}

}  // namespace

// The mesh textures are the texture registry's: one read per name, shared and counted, each mesh
// holding one reference.
bool MeshTexture_read(IFFChunk* chunk, const std::string& name, Texture** texture)
{
    // A null texture alone is no failure; only this flag makes the result false.
    bool malformed = false;
    *texture = imageGetNamedTexture(chunk, name, &malformed);
    return !malformed;
}

// The texture must not be null. MeshTexture_read can succeed with a null one, so the caller has to
// test for it.
dynHandle MeshTexture_handle(const Texture* texture) { return texture->getHandle(); }

// Through the registry, which compares the pointer without touching it: a mesh that outlived the
// render objects' stop holds textures that went with the registry.
void MeshTexture_release(Texture* texture)
{
    if (TextureRegistry* registry = TextureRegistry::current())
        registry->releaseTexture(texture);
}

void MeshDeviceGL_install()
{
    // Starting from the defaults leaves a callable target in any hook that is not set below.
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
    // The hook carries the format as uint32_t and the graphics call takes an int, hence the
    // wrapper. It must capture nothing, or it would not convert to a plain function pointer.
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
