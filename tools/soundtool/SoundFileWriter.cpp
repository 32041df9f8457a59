/*
 * Assembles WAV, AIFF and AIFC files as byte vectors in memory. A chunk's size stands ahead of its
 * body, so each body is completed in its own vector, then wrapped by ChunkLE or ChunkBE and
 * appended to the enclosing one, with RIFF or FORM wrapped last. WAV goes through the
 * little-endian helpers, AIFF through the big-endian ones. Specs are written as given, without a
 * check that their fields agree. The functions share no state, and Save alone touches the disk.
 */
#include "tools/soundtool/SoundFileWriter.h"

#include <cmath>
#include <cstdio>

namespace SoundFile {
namespace {

// Exactly four bytes go out whatever the length: "abc" gains a space, and a longer id is cut.
void Id(Bytes& out, const std::string& id)
{
    for (size_t i = 0; i < 4; ++i)
        out.push_back(i < id.size() ? static_cast<uint8_t>(id[i]) : ' ');
}
void LE16(Bytes& out, uint32_t v)
{
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
void LE32(Bytes& out, uint32_t v)
{
    LE16(out, v & 0xFFFF);
    LE16(out, v >> 16);
}
void BE16(Bytes& out, uint32_t v)
{
    out.push_back((v >> 8) & 0xFF);
    out.push_back(v & 0xFF);
}
void BE32(Bytes& out, uint32_t v)
{
    BE16(out, v >> 16);
    BE16(out, v & 0xFFFF);
}
void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

void ChunkLE(Bytes& out, const std::string& id, const Bytes& body)
{
    Id(out, id);
    LE32(out, static_cast<uint32_t>(body.size()));
    Append(out, body);
    // The pad byte is not counted in the size just written, yet it does count towards the
    // enclosing chunk. A 5-byte body records 5 and occupies 8 + 5 + 1 = 14 bytes.
    if (body.size() & 1)
        out.push_back(0);
}
void ChunkBE(Bytes& out, const std::string& id, const Bytes& body)
{
    Id(out, id);
    BE32(out, static_cast<uint32_t>(body.size()));
    Append(out, body);
    if (body.size() & 1)
        out.push_back(0);
}
// A counted string; `padEven` pads the count and text to an even length.
void Counted(Bytes& out, const std::string& text, bool padEven)
{
    // The count is a single byte, so the text must not exceed 255 characters. "not compressed" has
    // 14, making 15 bytes with the count, and padding brings it to 16.
    out.push_back(static_cast<uint8_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    if (padEven && ((1 + text.size()) & 1))
        out.push_back(0);
}

}  // namespace

Bytes WriteWav(const WavSpec& spec)
{
    // Bits are rounded up to whole bytes per sample: 12-bit stereo gives 2 * 2 = 4. The average
    // rate below builds on this, so 22050 Hz in 16-bit mono comes to 44100 bytes a second.
    const uint16_t align = spec.blockAlign != 0 ? spec.blockAlign
                                                 : static_cast<uint16_t>(spec.channels * ((spec.bits + 7) / 8));
    const uint32_t average = spec.averageBytes != 0 ? spec.averageBytes : spec.rate * align;
    Bytes fmt;
    LE16(fmt, spec.tag);
    LE16(fmt, spec.channels);
    LE32(fmt, spec.rate);
    LE32(fmt, average);
    LE16(fmt, align);
    // Tag 1 gets its bits field even when writeBits is false.
    if (spec.tag == 1 || spec.writeBits)
        LE16(fmt, spec.bits);
    Append(fmt, spec.fmtExtra);

    // The form type is part of the body, so the RIFF size includes its four bytes.
    Bytes body;
    Id(body, "WAVE");
    for (const Chunk& chunk : spec.leading)
        ChunkLE(body, chunk.id, chunk.body);
    ChunkLE(body, "fmt ", fmt);
    if (spec.fact) {
        Bytes fact;
        LE32(fact, spec.factSamples);
        ChunkLE(body, "fact", fact);
    }
    for (const Chunk& chunk : spec.middle)
        ChunkLE(body, chunk.id, chunk.body);
    ChunkLE(body, "data", spec.data);
    for (const Chunk& chunk : spec.trailing)
        ChunkLE(body, chunk.id, chunk.body);

    Bytes out;
    ChunkLE(out, "RIFF", body);
    return out;
}

Bytes WriteAiff(const AiffSpec& spec)
{
    Bytes body;
    Id(body, spec.aifc ? "AIFC" : "AIFF");
    if (spec.aifc && spec.writeVersion) {
        Bytes version;
        BE32(version, spec.version);
        ChunkBE(body, "FVER", version);
    }
    // These fields take 18 bytes in plain AIFF; the compression id and the padded name follow for
    // AIFC alone.
    Bytes comm;
    BE16(comm, static_cast<uint16_t>(spec.channels));
    BE32(comm, spec.frames);
    BE16(comm, static_cast<uint16_t>(spec.bits));
    uint8_t extended[10];
    IeeeExtended(spec.rate, extended);
    comm.insert(comm.end(), extended, extended + 10);
    if (spec.aifc) {
        Id(comm, spec.compression);
        Counted(comm, spec.compressionName, true);
    }
    ChunkBE(body, "COMM", comm);
    // Governed by the flag and not by the list: set with no markers, it writes a MARK chunk with a
    // count of 0.
    if (spec.writeMarkers) {
        Bytes mark;
        BE16(mark, static_cast<uint16_t>(spec.markers.size()));
        for (const Marker& marker : spec.markers) {
            BE16(mark, marker.id);
            BE32(mark, marker.position);
            Counted(mark, marker.name, true);
        }
        ChunkBE(body, "MARK", mark);
    }
    for (const Chunk& chunk : spec.extra)
        ChunkBE(body, chunk.id, chunk.body);
    Bytes ssnd;
    BE32(ssnd, 0);  // offset
    BE32(ssnd, 0);  // block size
    // The codec word lies inside the chunk after the two zero fields, so SSND's size covers it and
    // the data starts 2 bytes later.
    if (spec.writeCodecWord)
        BE16(ssnd, spec.codecWord);
    Append(ssnd, spec.data);
    ChunkBE(body, "SSND", ssnd);

    Bytes out;
    ChunkBE(out, "FORM", body);
    return out;
}

Bytes MpegHeader(bool mpeg1, int layer, int bitrateIndex, int rateIndex, int mode)
{
    // The header numbers layers backwards: layer 3 is 1, layer 2 is 2, and any other argument is
    // taken as layer 1.
    const int layerBits = layer == 3 ? 1 : (layer == 2 ? 2 : 3);
    Bytes out;
    out.push_back(0xFF);
    // The lowest bit set means that no checksum follows. MPEG-1 layer 3 gives 0xF0 | 8 | 2 | 1 =
    // 0xFB.
    out.push_back(static_cast<uint8_t>(0xF0 | (mpeg1 ? 0x08 : 0) | (layerBits << 1) | 1));
    out.push_back(static_cast<uint8_t>(((bitrateIndex & 15) << 4) | ((rateIndex & 3) << 2)));
    out.push_back(static_cast<uint8_t>((mode & 3) << 6));
    return out;
}

void IeeeExtended(double value, uint8_t out[10])
{
    int sign = 0;
    // signbit also catches negative zero, which a comparison with 0 would miss, so its sign is
    // kept.
    if (std::signbit(value)) {
        sign = 0x8000;
        value = -value;
    }
    int exponent = 0;
    uint32_t high = 0, low = 0;
    if (value == 0) {
        exponent = 0;
    } else if (std::isinf(value)) {
        exponent = 0x7FFF;
    } else {
        double mantissa = std::frexp(value, &exponent);
        // A NaN fails the comparison too and gets the same bytes as an infinity.
        if (exponent > 16384 || !(mantissa < 1)) {
            exponent = 0x7FFF;
        } else {
            // frexp returns a mantissa from 0.5 up to 1, while the format counts from 1 up to 2
            // with a bias of 16383, hence one less here. 44100 is 0.6729 * 2^16, giving 16398, or
            // 0x400E.
            exponent += 16382;
            if (exponent < 0) {
                mantissa = std::ldexp(mantissa, exponent);
                exponent = 0;
            }
            // The 64-bit mantissa is taken in two halves of 32 bits, with its leading 1 stored
            // explicitly. For 44100 the high half is 0xAC440000 and the low half 0.
            mantissa = std::ldexp(mantissa, 32);
            double whole = std::floor(mantissa);
            high = static_cast<uint32_t>(whole);
            mantissa = std::ldexp(mantissa - whole, 32);
            whole = std::floor(mantissa);
            low = static_cast<uint32_t>(whole);
        }
    }
    exponent |= sign;
    out[0] = static_cast<uint8_t>(exponent >> 8);
    out[1] = static_cast<uint8_t>(exponent);
    for (int i = 0; i < 4; ++i) {
        out[2 + i] = static_cast<uint8_t>(high >> (24 - 8 * i));
        out[6 + i] = static_cast<uint8_t>(low >> (24 - 8 * i));
    }
}

Bytes Tone(uint32_t frames, uint16_t channels, uint32_t rate, double hertz, bool bigEndian)
{
    Bytes out;
    out.reserve(static_cast<size_t>(frames) * channels * 2);
    // Rate 0 counts as 1 to avoid dividing by zero. At a quarter of the rate the step is a quarter
    // turn, so the samples run 0, 12000, 0, -12000.
    const double step = 2.0 * 3.14159265358979323846 * hertz / (rate != 0 ? rate : 1);
    for (uint32_t i = 0; i < frames; ++i) {
        const auto sample = static_cast<int16_t>(std::lround(std::sin(step * i) * 12000.0));
        for (uint16_t c = 0; c < channels; ++c) {
            if (bigEndian)
                BE16(out, static_cast<uint16_t>(sample));
            else
                LE16(out, static_cast<uint16_t>(sample));
        }
    }
    return out;
}

bool Save(const std::string& path, const Bytes& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    // Buffered bytes may reach the disk only on closing, so fclose's result counts as well. It
    // stands first in the condition so that the file is closed after a short write too. A failure
    // can leave a partial file behind.
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

}  // namespace SoundFile
