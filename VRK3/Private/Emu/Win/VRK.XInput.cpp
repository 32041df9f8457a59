#include "VRK3/Private/Emu/Win/VRK.XInput.h"

namespace VRK {
namespace XInput {

// The controller slots and their event handler arrive with the input emulation.
void Init() {}
void Quit() {}

}  // namespace XInput
}  // namespace VRK
