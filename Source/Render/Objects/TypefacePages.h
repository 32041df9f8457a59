// The seam between a typeface's form reader (Typeface_load.cpp, both editions) and the making of
// its page textures (Typeface_pages.cpp, one per edition).
#pragma once

#include <cstdint>

#include "Source/Render/Objects/Typeface.h"

class IFF;
class IFFChunk;
class Texture;

// A new registered page texture (one reference, bound), or null.
Texture* TypefaceCreatePage();
// Uploads a checked page image (attr.width x attr.height texels of type 0 rgba or 1 alpha); false
// when the texture refuses it.
bool TypefaceUploadPage(Texture& texture, const Typeface::PageAttr& attr, const uint8_t* pixels);
// Reads a string chunk and keeps nothing; 0, or 1 for a short chunk.
int TypefaceSkipString(IFF* iff, IFFChunk* chunk, void* user, void* unused);
