// The rendering core's side of the meshes' device hooks (MeshDevice.h): surfaces and their
// instances, mesh textures, mesh lights, vertex arrays and their drawing.
#pragma once

#include <string>

#include "Source/Render/GL/gfxHeap.h"

class IFFChunk;
class Texture;

// Installs the hooks (Core::startup); MeshDeviceReset takes them out.
void MeshDeviceGL_install();

// The texture of an LMIP chunk (its name read): every level uploaded to a new texture; null, after
// passing the pixels over, when the chunk's format cannot be uploaded. False (reported) for a
// malformed chunk.
bool MeshTexture_read(IFFChunk* chunk, const std::string& name, Texture** texture);
dynHandle MeshTexture_handle(const Texture* texture);
void MeshTexture_release(Texture* texture);
// Releases every mesh texture still held (the render objects' stop: meshes that outlive it keep
// their references but release nothing later).
void MeshTexture_releaseAll();
