// The project's sound-file writer: WAV (any format tag, chunks of odd size, "fact"), AIFF and AIFC
// ("FVER", "COMM" with "NONE" or "COMP" and a counted name, "MARK", "SSND" with the codec word),
// byte-exact, so that tests and the demo data make their sound files with the code of the tool.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace SoundFile {

using Bytes = std::vector<uint8_t>;

// A chunk written as given (its size is the body's; an odd body gets its pad byte).
struct Chunk {
    std::string id;  // four characters
    Bytes body;
};

struct WavSpec {
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    // PCM: written after the block alignment. Other tags: written only when `writeBits` is set.
    uint16_t bits = 16;
    bool writeBits = true;
    // 0: computed from the format.
    uint32_t averageBytes = 0;
    uint16_t blockAlign = 0;
    // Bytes after the format fields (a count and extra data for compressed tags); an odd total
    // makes an odd "fmt " chunk.
    Bytes fmtExtra;
    bool fact = false;
    uint32_t factSamples = 0;
    // Chunks before "fmt ", between "fmt " and "data", and after "data".
    std::vector<Chunk> leading;
    std::vector<Chunk> middle;
    std::vector<Chunk> trailing;
    Bytes data;
};

struct Marker {
    uint16_t id = 1;
    uint32_t position = 0;
    std::string name;
};

struct AiffSpec {
    bool aifc = false;
    bool writeVersion = true;  // AIFC only
    uint32_t version = 0xA2805140u;
    int16_t channels = 1;
    uint32_t frames = 0;
    int16_t bits = 16;
    double rate = 22050;
    // AIFC only: "NONE", "COMP" or any other four characters, and the counted name.
    std::string compression = "NONE";
    std::string compressionName = "not compressed";
    std::vector<Marker> markers;
    bool writeMarkers = false;
    // Written first in the sound data when set (the codec's block size in bits).
    bool writeCodecWord = false;
    uint16_t codecWord = 0;
    std::vector<Chunk> extra;  // written before "SSND"
    Bytes data;
};

Bytes WriteWav(const WavSpec& spec);
Bytes WriteAiff(const AiffSpec& spec);
// Four bytes of an MPEG audio frame header: MPEG-1 or -2, layer 1..3, bit-rate index, rate
// index, channel mode.
Bytes MpegHeader(bool mpeg1, int layer, int bitrateIndex, int rateIndex, int mode);
// The 80-bit IEEE 754 extended value AIFF stores rates in.
void IeeeExtended(double value, uint8_t out[10]);
// 16-bit signed samples of a sine, interleaved over the channels, little-endian or big-endian.
Bytes Tone(uint32_t frames, uint16_t channels, uint32_t rate, double hertz, bool bigEndian);
bool Save(const std::string& path, const Bytes& bytes);

}  // namespace SoundFile
