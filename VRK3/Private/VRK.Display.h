// Displays and display modes.
#pragma once

namespace VRK {

class VRK_Display {
public:
    // Builds the display list at start.
    static void Init();
};

}  // namespace VRK
