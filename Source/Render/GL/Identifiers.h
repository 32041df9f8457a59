// Name identifiers: a CRC-32 of a name's bytes, optionally folded to lower case first. Used by
// every name-keyed look-up of the renderer and by the simulation's tag and type names.
#pragma once

#include <cstdint>

// Reflected IEEE 802.3 polynomial, started at 0xFFFFFFFF and not inverted at the end; a length of
// 0 or less gives 0xFFFFFFFF. Folding passes each byte through the C library's tolower (A-Z only).
uint32_t GFX_identGenData(const unsigned char* data, int length, bool foldCase);
uint32_t GFX_identGenStr(const char* text, bool foldCase);
