// Display modes: which mode of a display best fits a wanted size, depth and refresh rate within
// limits. The modes come from the window-system layer's display settings; the choice itself works
// on any list of settings, so that it can be asked about displays this machine does not have.
#pragma once

#include <vector>

struct deviceMode {
    int width = 0;
    int height = 0;
    int area = 0;
    int bits = 0;
    int refresh = 0;
};

// Of the settings (width, height, bits, refresh; those under 16 bits ignored), grouped by size and
// taken in order of area, height, width: the sizes within [lower, upper] (3360 x 2100 and 3300 x
// 2100 never) that have a depth and refresh within the limits, each with the depth and refresh
// nearest `want`; the best is the size nearest `want` by width, height and area (a wanted 0 counts
// for nothing; ties go to the later size, so an all-zero want picks the largest). Writes the best
// (all zeros when none) and returns the number of sizes that qualified.
int GFX_devicesModeChoose(const std::vector<deviceMode>& settings, deviceMode& best, const deviceMode& lower,
                          const deviceMode& upper, const deviceMode& want);
// The same over the display's own settings; 0 (best untouched) for a display that does not exist
// or offers none.
int GFX_devicesModeGather(int display, deviceMode& best, deviceMode lower, deviceMode upper, deviceMode want);
