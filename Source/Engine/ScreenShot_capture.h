// The two ways a screenshot leaves the game, called by ScreenShot::Capture with the settings of
// ScreenShot.h: a numbered file and the Steam screenshot service.
#pragma once

// Writes one picture under its "screen:" name (a TGA, or a JPEG with the JPEG setting): quietly
// nothing without a window, and nothing but a trace without room or a file.
void captureToFile(const char* name, bool blackAndWhite);
// One frame to the Steam screenshot service while it runs.
void captureToSteam(bool blackAndWhite);
