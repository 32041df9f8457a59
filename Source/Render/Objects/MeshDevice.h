// What the meshes of the model files need of the graphics device: the surfaces their STAT chunks
// name, the textures of their LMIP chunks, the lights of their LITE chunks, vertex arrays and the
// drawing of triangle groups. The meshes are read on the foundation (the simulation reads their
// bounds and joints); the rendering core installs these hooks when its render objects start
// (Core::startup) and takes them out when they stop. Without them a mesh is read for its geometry
// alone: its surfaces get no instance, its textures' and lights' bytes are passed over (so the pools
// stay aligned), no vertex array is built and nothing is drawn.
//
// Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Render/GL/gfxHeap.h"

class IFF;
class IFFChunk;
class MeshInstance;
class Texture;
struct FatVertex;
struct namedData;

struct MeshDeviceHooks {
    // Meshes keep their vertices (FatVertex records) from reading until their vertex arrays are
    // built; without a device only their bounds are taken.
    bool keepsVertices = false;

    // STAT: an instance of the surface that `surfaceName` names (a mesh-surface alias first, whose
    // prefix goes to *prefix; else the surface of that name, prefix empty). Invalid when neither.
    dynHandle (*surfaceInstance)(const std::string& surfaceName, std::string* prefix);
    // The identifier of the instance's `index`-th texture parameter, 0 when it has none.
    uint32_t (*textureParameter)(dynHandle instance, int index);
    void (*setSurfaceData)(dynHandle instance, const std::vector<namedData*>* values);
    dynHandle (*cloneSurfaceInstance)(dynHandle instance, uint32_t* flags);
    void (*destroySurfaceInstance)(dynHandle* instance);
    // Binds the instance; false when nothing could be bound.
    bool (*bindSurfaceInstance)(dynHandle instance);
    // Applies the next layer with this key from `start`; its index, or -1 when none is left.
    int (*nextLayer)(int start, uint32_t key);
    // The clone a mesh instance holds for surface `index`; invalid when it has none.
    dynHandle (*instanceSurface)(const MeshInstance* instance, int index);

    // LMIP: the texture of the chunk into *texture (the reader is at its format, the name read;
    // null for none). Takes the chunk's pixel bytes from pool 0 either way; false (reported) when
    // the chunk is malformed.
    bool (*readTexture)(IFFChunk* chunk, const std::string& name, Texture** texture);
    // The texture's handle for a surface's texture parameter.
    dynHandle (*textureHandle)(const Texture* texture);
    void (*releaseTexture)(Texture* texture);

    // LITE: reads the chunk's lights into the scene; 0 to go on.
    int (*readLights)(IFF* iff, IFFChunk* chunk);

    dynHandle (*createVertexArray)(const FatVertex* vertices, int count, const uint16_t* indices, int indexCount,
                                   uint32_t format);
    void (*destroyVertexArray)(dynHandle* handle);
    void (*drawVertexArray)(int32_t primitive, dynHandle handle);
};

// The hooks in force: the device's, or the device-free defaults.
const MeshDeviceHooks& MeshDevice();
// The device-free defaults (a test may start from them and replace some).
MeshDeviceHooks MeshDeviceDefaults();
void MeshDeviceInstall(const MeshDeviceHooks& hooks);
// Back to the device-free defaults.
void MeshDeviceReset();

namespace PMX {

// Bytes one LMIP level of the format takes (block formats count at least 4 x 4); -1 for a format
// whose size is not known. "5650" levels take 2 bytes a pixel.
int64_t LevelBytes(uint32_t format, uint32_t width, uint32_t height);
// Passes over the levels of an LMIP chunk whose name has been read (format, level count, then per
// level its size and its pixels from pool 0). False (reported, naming the file) when the chunk is
// cut short or a level is larger than what holds it.
bool SkipLMIP(IFFChunk* chunk);

}  // namespace PMX
