// This edition's archives store their header, table of contents and entries plain: no key block
// is looked for, so a keyed archive reads as scrambled bytes and fails the header or digest check.
#include "Source/FileIO/ArchiveData.h"

bool Archive::LoadKeyBlock(FILE*, uint32_t, uint64_t&) { return false; }
