// DirectInput emulation: its event handler passes SDL events to the emulated mouse and keyboard
// devices when they exist.
#pragma once

union SDL_Event;

void DInputMac_Init();
bool DInputMac_ProcessEvent(const SDL_Event& event, void* user);
