// The pads' entries in the haptic back-end: one per gamepad-type pad, named "Microsoft XBox
// Controller", carrying its user index. SDL's own haptic subsystem cannot open a pad (the pads
// reach SDL as virtual joysticks); a pad's left/right rumble goes through its joystick's rumble
// instead, which sends SDL_XInputSetState.
//
// Threads: the thread that runs SDL's joystick and haptic work (the UI thread).
#pragma once

#include <string>

struct XInputHapticEntry {
    std::string name;
    int usage = 0;
    int usagePage = 0;
    int user = -1;
};

// Starts and stops the pads' haptic list; start-up offers users 0 to 3.
void MacHaptic_Start();
void MacHaptic_Stop();
bool MacHaptic_Started();

// The new number of haptic entries, or -1 (list not started, no pad in the slot, or a pad that
// reports no motors).
int MacHaptic_AddXInputDevice(int user);
// `user`, or -1 (list not started, or no entry carries that user index).
int MacHaptic_RemoveXInputDevice(int user);
// The entries in list order.
int MacHaptic_NumDevices();
const XInputHapticEntry* MacHaptic_Device(int index);
