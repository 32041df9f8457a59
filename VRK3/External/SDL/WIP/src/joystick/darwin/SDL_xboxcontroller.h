// Driver for wired Xbox 360 pads, the wired Xbox One pad and two Xbox 360 instruments, with an
// XInput-style interface over four user slots. Used only by the joystick and haptic additions
// (SDL_sysjoystick_xinput, SDL_syshaptic_xinput); the engine never calls it.
//
// Threads: everything, the bus's completions and notifications included, runs on the thread that
// calls this interface, when it pumps the bus (inside SDL_XInputGetState and xbc_pump). The
// interface must not be used from two threads.
#pragma once

#include "VRK3/Public/Emu/Win/VRK.XInput.h"

namespace xbc {
class UsbBus;
}

extern "C" {

// 0, or ERROR_DEVICE_NOT_CONNECTED for an empty slot (ERROR_BAD_ARGUMENTS past user 3).
DWORD SDL_XInputGetState(DWORD user, XINPUT_STATE* state);
DWORD SDL_XInputSetState(DWORD user, XINPUT_VIBRATION* vibration);
DWORD SDL_XInputGetCapabilities(DWORD user, DWORD flags, XINPUT_CAPABILITIES* capabilities);
void SDL_XInputEnable(BOOL enable);
// Told (user, true) after a pad is set up in a slot and (user, false) after a slot is cleared.
void SDL_XInputSetCallback(void (*callback)(int user, bool connected));
// The USB location of the pad in the slot (0 while disabled), or ERROR_DEVICE_NOT_CONNECTED.
DWORD SDL_XInputGetLocationID(DWORD user);
void xbc_xinput_shutdown();

}  // extern "C"

// Runs what the bus has pending (arrivals, removals, reports), as the state query does.
void xbc_pump();
// The bus the driver uses from its next start on; null: the libusb bus.
void xbc_use_bus(xbc::UsbBus* bus);
// Reports dropped from the slot's pad because they were shorter than their kind.
unsigned xbc_dropped_reports(DWORD user);
// The slot's light pattern as the pad last reported it (6 to 9: player lights 1 to 4).
uint8_t xbc_light_pattern(DWORD user);
