/*
 * Builds a whole PNG in memory and writes it to disk in one go. The rows are flipped and prefixed
 * with filter bytes, compressed by zlib into one block, and wrapped in checksummed chunks after
 * the signature. The file is opened only once all of that has succeeded, so earlier failures leave
 * nothing on disk.
 */
#include "Source/Render/GL/gfxPNG.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include <zlib.h>

namespace {

void Put32(std::vector<unsigned char>& out, uint32_t value)
{
    // PNG numbers are big-endian: a width of 640 is written as 00 00 02 80.
    out.push_back(static_cast<unsigned char>(value >> 24));
    out.push_back(static_cast<unsigned char>(value >> 16));
    out.push_back(static_cast<unsigned char>(value >> 8));
    out.push_back(static_cast<unsigned char>(value));
}

// A chunk: length, type, data, CRC of type and data.
void Chunk(std::vector<unsigned char>& file, const char* type, const std::vector<unsigned char>& data)
{
    // The length counts the data alone, while the CRC also covers the four type bytes: a 13-byte
    // header has length 13 and a CRC over 17 bytes.
    Put32(file, static_cast<uint32_t>(data.size()));
    const size_t start = file.size();
    file.insert(file.end(), type, type + 4);
    file.insert(file.end(), data.begin(), data.end());
    const uLong crc = crc32(0, file.data() + start, static_cast<uInt>(file.size() - start));
    Put32(file, static_cast<uint32_t>(crc));
}

}  // namespace

bool HELP_WritePNG(const std::string& path, int width, int height, int channels, const unsigned char* rowsBottomFirst)
{
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4) || rowsBottomFirst == nullptr)
        return false;
    const size_t row = static_cast<size_t>(width) * static_cast<size_t>(channels);
    // Each row of the image starts with its filter byte (0: none).
    std::vector<unsigned char> raw;
    raw.reserve((row + 1) * static_cast<size_t>(height));
    // Walks from the last row given to the first. A 2 x 2 RGB image has rows of 6 bytes, so it
    // reads offset 6, then 0, and raw ends up 14 bytes long.
    for (int y = height - 1; y >= 0; --y) {
        raw.push_back(0);
        const unsigned char* source = rowsBottomFirst + row * static_cast<size_t>(y);
        raw.insert(raw.end(), source, source + row);
    }
    // An upper bound at first; compress2 replaces it with the real size, to which the buffer is
    // then cut.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK)
        return false;
    packed.resize(packedSize);

    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> file(kSignature, kSignature + 8);
    std::vector<unsigned char> header;
    Put32(header, static_cast<uint32_t>(width));
    Put32(header, static_cast<uint32_t>(height));
    header.push_back(8);                          // bits per channel
    header.push_back(channels == 4 ? 6 : 2);      // colour type: RGBA or RGB
    header.push_back(0);                          // deflate
    header.push_back(0);                          // adaptive filtering
    header.push_back(0);                          // no interlacing
    Chunk(file, "IHDR", header);
    Chunk(file, "IDAT", packed);
    Chunk(file, "IEND", {});

    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // Buffered bytes may reach the disk only at the close, so a failed close counts as a failed
    // write.
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        std::remove(path.c_str());
        return false;
    }
    return true;
}
