// Image files (Truevision TGA, DirectDraw Surface, the engine's chunked NTX) and the textures of a
// mesh file's LMIP chunks: the readers and the TGA writer, the table of texture formats with the
// bytes a level takes, mip chains and the box-filter rescale, and the building of a mesh texture
// with its reduction by the texture detail and size settings.
//
// The readers, image objects and box filter both editions share are in ImageFile.h; block formats
// count both sides raised to at least 4 in imageSizeofTexture. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Render/GL/gfxTexture.h"
#include "Source/Render/Objects/ImageFile.h"

class IFF;
class IFFChunk;
class Texture;

bool imageGetDDSSize(ByteStream& stream, int& width, int& height);
// Reads the magic and the header and checks them; the stream is left after the header.
bool imageValidateDDSHeader(ByteStream& stream, _DDSURFACEDESC2& header, bool& hasMips, texFormat& format);
bool verifyNumMipMaps(_DDSURFACEDESC2& header);
// The level's bytes, turned the engine's way up; null for a level past the count, a short read or
// a format whose pixels are not kept (4444, 888, 565: their bytes are passed over).
uint8_t* imageReadDDSMipLevel(ByteStream& stream, const _DDSURFACEDESC2& header, texFormat format, unsigned level);

// The format of an LMIP code ("8888", "DXT1", ...); false, `format` unchanged, for another code.
bool imageBitsToFormat(const unsigned char code[4], texFormat& format);
// Twice the bytes a pixel of the format takes (DXT1: 1); 0 (reported) for a format above 9.
int doubleBytesPerPixel(texFormat format);
// One level of an LMIP chunk from pool 0 (or the chunk), into `dst`, or passed over with a null
// `dst`. 5650 levels are passed over at 2 bytes a pixel (they are not kept, but the readers after
// them must find their own bytes). False when the bytes are not there or for an unknown format.
bool imageReadTexture(IFFChunk* chunk, int w, int h, texFormat format, void* dst);

// Format 0: the level chain from (w, h) down to 1 x 1 (or only two levels without `fullChain`);
// false when `levels` is not empty or memory runs out.
bool imageMakeMipmaps(texFormat format, int w, int h, const unsigned char* pixels, std::vector<MipStruct>& levels,
                      bool fullChain);

// The reader of an LMIP chunk: a texture registered under the upper-cased name from its last
// separator on, shared with every other mesh that names it (one more reference each), or a new
// one with the levels the texture detail and size settings keep. Null for an empty name, a chunk
// that is cut off or out of range (reported, naming the file; `malformed`, when given, is then set
// so that the mesh reader can end the load) or a texture the memory limit refuses. `name`
// receives the name as stored in the chunk.
Texture* imageGetTexture(IFFChunk* chunk, std::string& name, bool* malformed = nullptr);
// The same reader for a chunk whose name has been read already (the mesh reader reads it to pass
// over the pixels of an unnamed texture).
Texture* imageGetNamedTexture(IFFChunk* chunk, const std::string& name, bool* malformed = nullptr);

// The detail reduction divisor (0 or less: no reduction by detail); -1 at start.
void imageSetDetailScale(int scale);
int imageGetDetailScale();
