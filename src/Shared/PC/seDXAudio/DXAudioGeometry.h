// The PCM device's buffer geometry: the looping output buffer, the block the mixer writes per step,
// how far ahead of the play position it keeps the buffer filled, the piece each locked block is
// mixed in, and a stream channel's ring of parts that the streamer fills and the mixer plays.
#pragma once

#include <cstdint>

namespace DXA {

constexpr uint32_t kBufferBytes = 262144;
constexpr uint32_t kBlockBytes = 8192;
constexpr uint32_t kLeadBytes = 65536;
// Stereo frames of one piece (4096 bytes): the float accumulators hold one piece.
constexpr int kPieceFrames = 1024;
constexpr int kRingBytes = 262144;
constexpr int kSlotBytes = 32768;
constexpr int kSlots = kRingBytes / kSlotBytes;

// Where the mixer first writes (before wrapping), from the buffer's cursors when it starts: the write
// cursor rounded down to a block, plus two blocks.
constexpr uint32_t FirstMixPosition(uint32_t, uint32_t write, uint32_t block)
{
    return (write / block) * block + 2 * block;
}

}  // namespace DXA
