// XInput emulation: four user slots over SDL game controllers.
#pragma once

#include <SDL.h>

namespace VRK {
namespace XInput {

// Registers the controller event handler and opens the controllers already attached.
void Init();
// Closes every slot (on the UI thread; from another thread through a UI task).
void Quit();
// Opens newly attached controllers into the lowest free slots and frees the slots of detached ones.
void UpdateAttached();
// The controller event handler: re-examines the controllers when one is added or removed.
bool ProcessEvent(const SDL_Event& event, void* user);

// The controller in a slot (null when free), its haptic device and rumble effect id.
SDL_GameController* SlotController(int userIndex);
SDL_Haptic* SlotHaptic(int userIndex);
int SlotEffect(int userIndex);

}  // namespace XInput
}  // namespace VRK
