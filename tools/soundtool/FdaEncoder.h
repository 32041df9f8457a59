// The encoder of the engine's transform codec (FDA): 16-bit sound at 44100 Hz into the codec's
// packets (two frames of 256 sine-windowed MDCT lines per block and channel, per-band bit widths,
// run-length coded line positions) and into the AIFC file that carries them ("COMP" with the
// codec's name, and the block size in bits as the first word of the sound data).
//
// Frame j covers input samples 256 j to 256 j + 511; the decoder's output lags the input by 256
// samples. Packets that would not fit their bits lose their smallest lines first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/soundtool/SoundFileWriter.h"

namespace SoundFile {

// The compression name AIFC files of the codec carry.
constexpr const char* kFdaCodecName = "Tessary Codec v1.6";

// Fields written least significant bit first from the start, as the codec's packets are read.
class BitWriter {
public:
    void Put(uint32_t value, uint32_t bits);
    uint32_t Position() const { return m_bits; }
    // The bytes written, padded with zeros to `bytes` (at least the bits written, rounded up).
    Bytes Packet(size_t bytes = 0) const;

private:
    Bytes m_bytes;
    uint32_t m_bits = 0;
};

struct FdaSettings {
    uint16_t channels = 1;
    // The rate the file declares: it sets the block positions (512, 256 or 128 source samples per
    // block above, at and below 22050 Hz) and below 22050 Hz the lines kept (0 to 127).
    uint32_t rate = 44100;
    // Bits per packet: a multiple of 8 from 64 to 2080.
    uint32_t blockBits = 2048;
    // A loop: the input (a whole number of 512-sample blocks) is taken as repeating, so that the
    // last block runs into the first without a seam; the data holds exactly its blocks.
    bool loop = false;
};

// Interleaved samples at 44100 Hz into the blocks of codec data (channel 0's packet first in each
// block); `blocks` receives their number. Empty when a setting is out of range (or a loop's
// length is no whole number of blocks).
Bytes EncodeFda(const FdaSettings& settings, const std::vector<int16_t>& samples, uint32_t* blocks);
// The same, wrapped in its AIFC file.
Bytes WriteFda(const FdaSettings& settings, const std::vector<int16_t>& samples);

// The forward transform of one frame of 512 samples into 256 lines (scaled as the decoder expects).
void FdaAnalyse(const float* samples, float* lines);

}  // namespace SoundFile
