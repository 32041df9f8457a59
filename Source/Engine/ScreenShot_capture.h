// The two ways a screenshot leaves the game, called by ScreenShot::Capture with the settings of
// ScreenShot.h, and the pieces of a capture: the shared picture and file (ScreenShot_capture.cpp)
// over each edition's frames (ScreenShot_frame.cpp).
#pragma once

#include <vector>

// Writes one picture under its "screen:" name (a TGA, or a JPEG with the JPEG setting): nothing
// when the edition has no frame to capture or without a window, and nothing but a trace without
// room (8 bytes a window pixel) or a file.
void captureToFile(const char* name, bool blackAndWhite);
// One frame to the Steam screenshot service while it runs.
void captureToSteam(bool blackAndWhite);

// The view rectangle (left, right, bottom, top, fractions of the screen) of tile (column, row) of
// a picture of `tiles` x `tiles`, row 0 at the bottom.
void screenshotTileView(int column, int row, int tiles, float view[4]);
// The 18-byte header of an uncompressed 32-bit TGA of width x height, rows from the bottom.
void screenshotTargaHeader(unsigned char header[18], int width, int height);

// ---- Each edition's frames ----
// Whether there is a frame to capture for `what` (false: skipped, with a trace naming it).
bool screenshotCanCapture(const char* what);
// One frame of the tile `view` drawn into the back buffer and read back as RGB rows from the bottom,
// grey with `blackAndWhite`.
void screenshotDrawFrame(const float view[4], int width, int height, bool blackAndWhite, std::vector<unsigned char>& rgb);
// The game camera's whole view back after a capture.
void screenshotRestoreView();
