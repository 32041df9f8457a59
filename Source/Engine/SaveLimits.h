// The largest save a read will hold: a save file is expanded whole into memory, so a damaged or
// hostile file could otherwise make a load take any amount of it.
#pragma once

#include <cstdint>

class SaveStream;

namespace SaveLimits {

// The most bytes a save file may expand to when read: 256 MiB unless set; 0 is no limit.
uint64_t MaxExpandedBytes();
void SetMaxExpandedBytes(uint64_t bytes);
// Whether the read stream's file was left without contents for expanding past the limit.
bool ExpandedPastLimit(const SaveStream* stream);

}  // namespace SaveLimits
