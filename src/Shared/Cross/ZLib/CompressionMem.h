// zlib's work memory comes from the engine's "ZLib" pool, created on first use.
#pragma once

void* ZLibMemAlloc(void* opaque, unsigned int items, unsigned int size);
void ZLibMemFree(void* opaque, void* block);
