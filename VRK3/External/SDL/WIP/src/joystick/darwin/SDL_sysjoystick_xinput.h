// The pads of the wired-pad driver offered to SDL as joysticks, one per user index, with their
// axis calibration kept in a property list in the user's caches folder.
//
// SDL's own back-ends cannot be extended here, so each pad's record becomes a virtual joystick
// with the vendor and product of a wired Xbox 360 controller; SDL's game-controller layer maps it
// like one, and the XInput emulation opens it like any controller. The record keeps the element
// table (cookies 0-14 buttons, 15-20 axes, with the reports that calibrate the axes) and the GUID
// of the Xbox 360 mapping; the virtual joystick is how SDL sees it.
//
// Threads: everything runs on the thread that runs SDL's joystick work (the UI thread): the
// start-up and shut-down, the detection pass, and each joystick update that SDL makes while it
// pumps events. Driver callbacks reach CallbackXBox360 while that thread pumps the driver.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Compat/CoreFoundation/CFPropertyList.h"
#include "VRK3/Public/Emu/Win/VRK.XInput.h"

struct XInputElement {
    int cookie = 0;
    int usagePage = 0;
    int usage = 0;
    int min = 0;
    int max = 0;
    int minReport = 0;
    int maxReport = 0;
};

struct XInputJoystickRecord {
    std::string name;
    int usagePage = 0;
    int usage = 0;
    uint16_t vendor = 0;
    uint16_t product = 0;
    uint8_t guid[16] = {};
    int user = -1;               // -1: an empty record
    int forceFeedback = 0;
    SDL_JoystickID instance = -1;  // the virtual joystick, once offered to SDL
    bool removed = false;
    std::vector<XInputElement> buttons;
    std::vector<XInputElement> axes;
    uint32_t location = 0;       // the pad's USB location when the record was set up
    bool listed = false;         // appended to the device list (offered at the next pass)
};

void CallbackXBox360(int user, bool connected);
void InitXBox360Device(int user);
// The calibration file's path, its folder created if missing; empty when there is no caches
// folder.
std::string CopyXnputCalibrationCacheURL();
// The first element whose "cookie" equals `cookie` gives its "minReport" and "maxReport"; no match
// leaves both as they are.
void GetMinMax(const std::vector<CF::Dictionary>& elements, int cookie, int* minReport, int* maxReport);

// The back-end steps: start-up once SDL's joystick subsystem runs; the detection pass (pumps the
// driver, offers new pads, drops removed ones, storing their calibration); shut-down.
void SDL_XboxJoystickStartup();
void SDL_XboxJoystickDetect();
void SDL_XboxJoystickShutdown();

const XInputJoystickRecord& SDL_XboxJoystickRecord(int user);
uint32_t SDL_XboxConnectedDevices();
// The value element `cookie` of a record reads from an XInput state (before calibration).
int SDL_XboxElementValue(int cookie, const XINPUT_STATE& state);
// An axis value scaled to the joystick range by the element's reports (unscaled when they meet).
int SDL_XboxScaleAxis(const XInputElement& element, int value);
