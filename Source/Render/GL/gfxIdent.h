// Identifiers of names: the CRC-32 of the bytes (reflected IEEE table, started at all ones, not
// inverted at the end). Every name-keyed look-up of the renderer uses them; each user decides
// whether its names fold to lower case first. A length of 0 or less gives 0xFFFFFFFF.
#pragma once

#include <cstdint>

uint32_t GFX_identGenData(const unsigned char* bytes, int length, bool foldCase);
uint32_t GFX_identGenStr(const char* name, bool foldCase);
