// The codec's dequantiser: one packet of a codec stream (two frames of 256 spectral lines with
// run-length coded line positions and per-band bit widths) turned into two float spectra.
//
// Packet layout (bits from the packet's start, least significant bit of each byte first):
//   bit 0 reset the width table, bit 1 frame B repeats frame A, bits 2-4 nb (band-step width),
//   bits 5-6 nw (band-width-code width), bits 7-10 nv (line-step width), then the band section
//   (when nb and nw are both non-zero), section A, and section B unless repeated.
// Nothing here fails: a malformed packet only yields other spectra. No field starts at or beyond
// the bit limit, and a field read looks at most three bytes past the byte it starts in, so the
// caller keeps three readable bytes past the packet (loaded sample data carries that padding).
#pragma once

#include <cstdint>

// Lines per frame, bands of the width table and their edges (band b: edge[b] to edge[b+1] - 1).
constexpr int kFqLines = 256;
constexpr int kFqBands = 26;
extern const uint16_t aCBBlock[kFqBands + 1];
// The value scale of width codes 0 to 5: 10^(w+1) / (2^(w+1) - 1), each factor a float.
extern float aSDBlock[6];

// Builds the scale table (idempotent; called before any packet is read).
int fqInitDequant();

// Decodes one packet of `packetBits` bits into `a` and `b` (256 floats each, zeroed first), with
// `widths` (256 codes) carried from packet to packet. Reading stops at min(8 * byteLimit,
// packetBits) bits; lines at or above `coefficientLimit` are dropped.
int fqDequantBlock(const uint8_t* packet, float* a, float* b, uint8_t* widths, int byteLimit, int packetBits,
                   int coefficientLimit);
