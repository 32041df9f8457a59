// "-saveLastFrame=FILE": the last frame the game window showed, written as a PNG file when the
// window closes (the headless demo's picture of the window). Each pass's finished frame is read
// from the back buffer before the swap shows it: after the swap OpenGL leaves the back buffer
// undefined, and the next pass may already have begun drawing into it.
//
// Game thread, with the window's context current.
#pragma once

namespace AppLastFrame {

// Reads the finished frame, width x height from the lower left corner, from the back buffer; the
// pass calls it between the frame's end and its display. A failed read keeps the frame before.
void capture(int width, int height);
// Writes the frame read last as a PNG file, rows top first, with a line in the log either way,
// and forgets it. False when no frame was read or the file cannot be written.
bool save(const char* path);
// Forgets the frame read last.
void clear();

}  // namespace AppLastFrame
