// XInput emulation over SDL game controllers.
#pragma once

namespace VRK {
namespace XInput {

void Init();
void Quit();

}  // namespace XInput
}  // namespace VRK
