#include "VRK3/Private/VRK.Display.h"

namespace VRK {

// The display list and its modes are built by the display emulation.
void VRK_Display::Init() {}

}  // namespace VRK
