// The ways a screenshot leaves this edition's game, called by ScreenShot::Capture with the settings
// of ScreenShot.h, and the pieces each frame of a capture is made of.
#pragma once

#include <vector>

// Writes one picture under its "screen:" name (a TGA, or a JPEG with the JPEG setting). Nothing,
// with a trace naming the file, without a camera view, a window, room (8 bytes a window pixel) or
// a file that can be made.
void captureToFile(const char* name, bool blackAndWhite);
// One frame to the Steam screenshot service while it runs.
void captureToSteam(bool blackAndWhite);

// The view rectangle (left, right, bottom, top, fractions of the screen) of tile (column, row) of
// a picture of `tiles` x `tiles`, row 0 at the bottom.
void screenshotTileView(int column, int row, int tiles, float view[4]);
// The 18-byte header of an uncompressed 32-bit TGA of width x height, rows from the bottom.
void screenshotTargaHeader(unsigned char header[18], int width, int height);
// One frame with the game camera's view narrowed to `view`: the main screen (and the interface's
// screens when they are drawn into captures) drawn into the back buffer and read back as RGB rows
// from the bottom, grey with `blackAndWhite`.
void screenshotDrawFrame(const float view[4], int width, int height, bool blackAndWhite, std::vector<unsigned char>& rgb);
