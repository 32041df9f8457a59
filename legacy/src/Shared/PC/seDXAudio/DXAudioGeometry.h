// The PCM device's buffer geometry in this edition: a 64 KiB output buffer mixed in 2 KiB blocks
// kept 16 KiB ahead of the play position, each block mixed in pieces of 1 KiB, and a stream
// channel's 32 KiB buffer played in two halves of 16 KiB.
#pragma once

#include <cstdint>

namespace DXA {

constexpr uint32_t kBufferBytes = 65536;
constexpr uint32_t kBlockBytes = 2048;
constexpr uint32_t kLeadBytes = 16384;
// Stereo frames of one piece (1024 bytes): the float accumulators hold one piece.
constexpr int kPieceFrames = 256;
constexpr int kRingBytes = 32768;
constexpr int kSlotBytes = 16384;
constexpr int kSlots = kRingBytes / kSlotBytes;

// Where the mixer first writes (before wrapping), from the buffer's cursors when it starts: the play
// cursor rounded down to a block, plus two blocks.
constexpr uint32_t FirstMixPosition(uint32_t play, uint32_t, uint32_t block)
{
    return (play / block) * block + 2 * block;
}

}  // namespace DXA
