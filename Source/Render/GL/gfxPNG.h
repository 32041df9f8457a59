// Writes pixels read back from the frame buffer as a PNG file (8 bits per channel, RGB or RGBA,
// no interlacing). Rows are given bottom first, as OpenGL reads them; the file has them top first.
// Nothing here touches the device.
#pragma once

#include <string>

// `path` is a path of the host's file system. False (with nothing left behind) when the file
// cannot be written.
bool HELP_WritePNG(const std::string& path, int width, int height, int channels, const unsigned char* rowsBottomFirst);
