// The rendering core's side of the meshes' device hooks (MeshDevice.h): surfaces and their
// instances, mesh textures, mesh lights, vertex arrays and their drawing.
#pragma once

#include <string>

#include "Source/Render/GL/gfxHeap.h"

class IFFChunk;
class Texture;

// Installs the hooks (Core::startup); MeshDeviceReset takes them out.
void MeshDeviceGL_install();

// The texture of an LMIP chunk (its name read): the registry's texture of that name, one more
// reference, or a new one (imageGetNamedTexture); null when the memory limit refuses it. False
// (reported) for a malformed chunk.
bool MeshTexture_read(IFFChunk* chunk, const std::string& name, Texture** texture);
dynHandle MeshTexture_handle(const Texture* texture);
// Gives the mesh's reference back; nothing once the registry has gone (the render objects' stop
// destroys it with every texture).
void MeshTexture_release(Texture* texture);
