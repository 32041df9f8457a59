// The legacy edition's image reading beyond the shared readers (ImageFile.h): DDS files checked
// strictly and turned the renderer's way up, the four-character format codes of mesh files, the
// bytes a level takes, mip chains from one image, the texture records of mesh files' LMIP chunks
// and the process-wide low-detail switch ("lowTex"), under which the largest level of what loads
// is dropped. Formats are the renderer's TextureFormat values 1024 to 1033. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Render/Objects/ImageFile.h"

class IFFChunk;
class Texture;

void imageEnableLowTex();
// Turns the switch off again (where one process loads at both details, as the tests do).
void imageDisableLowTex();
bool isImageLowTexEnabled();

// Reads the magic and the description and checks them in order; false at the first rule broken.
bool imageValidateDDSHeader(ByteStream& stream, _DDSURFACEDESC2& header, bool& hasMips, TextureFormat& format);
// Without the mip-map capability the count must be 0; with it the file must be complex and its
// count the whole chain down to 1 x 1.
bool verifyNumMipMaps(const _DDSURFACEDESC2& header);
// Level `level`, rows and blocks turned upside down and rgba32 texels as R, G, B, A; null past
// the count, for a short read and for the 16- and 24-bit formats (whose bytes are passed over).
uint8_t* imageReadDDSMipLevel(ByteStream& stream, const _DDSURFACEDESC2& header, TextureFormat format,
                              unsigned int level);

// The format of a four-byte code ("8888" ... "LUMA"); false, `format` unchanged, for another.
bool imageBitsToFormat(const unsigned char* code, TextureFormat& format);
bool imageBitsToFormat(const int* code, TextureFormat& format);
// Half-bytes a texel takes; 0 and the fatal report "invalid texture format" outside 1024 to 1033.
int imageHalfBytesPerTexel(TextureFormat format);
// One level of a texture record into `out`; false for rgb16 and unknown formats and when the
// chunk does not hold the level.
bool imageReadTexture(IFFChunk* chunk, int width, int height, TextureFormat format, void* out);
// The chain of levels of one image (skipping the largest under "lowTex" when it is at least two
// texels high), down to 1 x 1, or two levels at most without `generate`; false when `out` is not
// empty or for a bad size or format.
bool imageMakeMipmaps(TextureFormat format, int width, int height, const unsigned char* texels,
                      std::vector<MipStruct>& out, bool generate);

// The texture of a record (name, code, levels), registered in "def" under the name (from
// "DATASRC" on, upper-cased, when it holds that) and referenced; one registered already gets one
// more reference and the rest of the record is not read. Null for an empty name and for a record
// refused: an unknown format code, rgb16, a later level larger than the first, counts or sizes
// the chunk does not hold (reported naming the file). `name` receives the record's name.
Texture* imageGetTexture(IFFChunk* chunk, std::string& name);
// The same for a chunk whose name has been read already.
Texture* imageGetNamedTexture(IFFChunk* chunk, const std::string& name);
