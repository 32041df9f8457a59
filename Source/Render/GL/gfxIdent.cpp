#include "Source/Render/GL/gfxIdent.h"

#include <cstring>

#include <zlib.h>

#include "Source/Platform/CmdLine.h"

uint32_t GFX_identGenData(const unsigned char* bytes, int length, bool foldCase)
{
    if (length <= 0 || bytes == nullptr)
        return 0xFFFFFFFFu;
    // The option store keys its names by the same CRC of the lower-cased bytes.
    if (foldCase)
        return CRC_CalcLower(bytes, length);
    // zlib's CRC inverts on the way in and out; the identifier keeps the register as it is.
    return ~static_cast<uint32_t>(crc32(0, bytes, static_cast<uInt>(length)));
}

uint32_t GFX_identGenStr(const char* name, bool foldCase)
{
    if (name == nullptr)
        return 0xFFFFFFFFu;
    return GFX_identGenData(reinterpret_cast<const unsigned char*>(name), static_cast<int>(std::strlen(name)), foldCase);
}
