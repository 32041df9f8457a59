/*
 * Stores an RGB image as a JPEG file. Saving opens the file, turns the rows over in the caller's
 * buffer and hands a filled record to the encoder, which passes the rows to libjpeg one by one and
 * reports through the record's error field. A fatal library error jumps back into the encoder,
 * which frees its state and returns normally, so the file is closed on either outcome.
 */
#include "Source/Render/Objects/ScreenshotFile.h"

#include <csetjmp>
#include <cstring>
#include <vector>

#include <jpeglib.h>

#include "VRK3/Private/Android/FileSys/VRK.FileSysOverride.Android.h"

namespace {

// The library's fatal errors come back to the encoding call instead of ending the process.
struct ErrorReturn {
    // Has to stay the first member: ReturnToCaller casts the library's pointer to it back to the
    // whole record.
    jpeg_error_mgr standard;
    std::jmp_buf back;
};

// libjpeg requires that error_exit does not return to it.
[[noreturn]] void ReturnToCaller(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorReturn*>(info->err)->back, 1);
}

void Quiet(j_common_ptr, int) {}

}  // namespace

// Nothing with a destructor lives in this function's frame across the library's calls: a fatal
// error jumps back to the setjmp below.
void JpegWrite(_jpegdata* data)
{
    if (data == nullptr)
        return;
    if (data->pixels == nullptr || data->file == nullptr || data->width <= 0 || data->height <= 0) {
        data->error = 1;
        return;
    }
    jpeg_compress_struct info;
    ErrorReturn errors;
    // The error manager is installed before jpeg_create_compress, which can already raise an
    // error.
    info.err = jpeg_std_error(&errors.standard);
    errors.standard.error_exit = ReturnToCaller;
    errors.standard.emit_message = Quiet;
    // Gives 0 when first called and 1 when ReturnToCaller jumps here.
    if (setjmp(errors.back) != 0) {
        jpeg_destroy_compress(&info);
        data->error = 1;
        return;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, data->file);
    info.image_width = static_cast<JDIMENSION>(data->width);
    info.image_height = static_cast<JDIMENSION>(data->height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Needs in_color_space, and resets the encoder's parameters, so the record's switches are
    // applied after it.
    jpeg_set_defaults(&info);
    info.data_precision = 8;
    info.arith_code = data->arithmeticCoding ? TRUE : FALSE;
    info.optimize_coding = TRUE;
    info.CCIR601_sampling = data->ccir601Sampling ? TRUE : FALSE;
    info.smoothing_factor = data->smoothingFactor;
    // TRUE holds the quantisation values to the 8 bits that baseline JPEG allows.
    jpeg_set_quality(&info, data->quality, TRUE);
    jpeg_default_colorspace(&info);
    jpeg_start_compress(&info, TRUE);
    const size_t rowBytes = static_cast<size_t>(data->width) * 3;
    // jpeg_write_scanlines advances next_scanline, which ends the loop. At width 100 a row has 300
    // bytes, so row 2 starts at byte 600.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = data->pixels + rowBytes * info.next_scanline;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    data->error = 0;
}

void screenshotFlipRows(unsigned char* pixels, size_t rowBytes, int height)
{
    if (pixels == nullptr || height < 2 || rowBytes == 0)
        return;
    std::vector<unsigned char> scratch(rowBytes);
    // Half the height is enough, as each step places two rows: height 5 swaps 0 with 4 and 1 with
    // 3.
    for (int i = 0; i < height / 2; ++i) {
        unsigned char* top = pixels + rowBytes * static_cast<size_t>(i);
        unsigned char* bottom = pixels + rowBytes * static_cast<size_t>(height - 1 - i);
        std::memcpy(scratch.data(), top, rowBytes);
        std::memcpy(top, bottom, rowBytes);
        std::memcpy(bottom, scratch.data(), rowBytes);
    }
}

void screenshotSave(const char* path, unsigned char* pixels, int width, int height)
{
    if (path == nullptr || pixels == nullptr || width <= 0 || height <= 0)
        return;
    // The engine's paths are Windows-form ("\\" separators, special folders, any case).
    std::FILE* file = VRK::FsApi::fopen(path, "wb");
    if (file == nullptr)
        return;
    screenshotFlipRows(pixels, static_cast<size_t>(width) * 3, height);
    _jpegdata request;
    request.pixels = pixels;
    request.width = width;
    request.height = height;
    request.file = file;
    request.quality = 97;
    request.arithmeticCoding = false;
    request.ccir601Sampling = false;
    request.smoothingFactor = 0;
    // A failed encoding keeps what it wrote; the callers rely on no result.
    JpegWrite(&request);
    std::fclose(file);
}
