// Screenshot files: a frame read back from the frame buffer (RGB rows, bottom row first) written
// as a JPEG file through libjpeg.
#pragma once

#include <cstdint>
#include <cstdio>

// One JPEG encoding: the image (top row first, rows of width x 3 bytes of red, green and blue, one
// after the other), the open file it goes to (neither opened nor closed here) and the encoder's
// switches. `error` is set by JpegWrite: 0 when the file was written, 1 when the encoder failed.
struct _jpegdata {
    unsigned char* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    std::FILE* file = nullptr;
    bool arithmeticCoding = false;
    bool ccir601Sampling = false;
    int32_t smoothingFactor = 0;  // 0 (none) to 100
    int32_t quality = 75;         // 0 to 100
    int32_t error = 0;
};

// Encodes the record's image into its file: baseline tables at its quality, optimised Huffman
// tables, YCbCr from RGB. A failure of the encoder (a write error, sizes it cannot take) ends the
// encoding quietly with error 1; what was written stays in the file.
void JpegWrite(_jpegdata* data);

// Writes the image, given bottom row first, as a JPEG of quality 97 at `path` (a disk path in the
// engine's Windows form, as the file layer's aliases convert to),
// turning the caller's buffer top row first on the way. When the file cannot be created nothing
// is written and the buffer stays as it was; so it does for a null buffer or a size without
// pixels.
void screenshotSave(const char* path, unsigned char* pixels, int width, int height);

// Turns rows of `rowBytes` bytes upside down in place: row i changes places with row
// height - 1 - i; the middle row of an odd height stays.
void screenshotFlipRows(unsigned char* pixels, size_t rowBytes, int height);
