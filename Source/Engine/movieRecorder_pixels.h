// How a movie frame is read back from the frame just drawn: each edition's renderer answers.
#pragma once

// The frame's width x height pixels from the bottom row up, as RGBA (one unsigned each) or as RGB
// bytes.
void movieRecorderReadFrame(int width, int height, bool rgba, void* out);
