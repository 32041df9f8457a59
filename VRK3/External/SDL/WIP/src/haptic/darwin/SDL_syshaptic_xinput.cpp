/*
 * Keeps an ordered list of the pads that report a motor, each tied to its user index. Adding and
 * removing work only between start and stop; the query functions read the same list, so an index
 * is valid only until an entry before it is removed.
 */
#include "VRK3/External/SDL/WIP/src/haptic/darwin/SDL_syshaptic_xinput.h"

#include <SDL.h>

#include <list>

#include "VRK3/External/SDL/WIP/src/joystick/darwin/SDL_xboxcontroller.h"

namespace {

bool sStarted = false;
std::list<XInputHapticEntry> sEntries;

}  // namespace

void MacHaptic_Start()
{
    // Must be set before the loop, because MacHaptic_AddXInputDevice refuses every pad while the
    // list is not started.
    sStarted = true;
    for (int user = 0; user < XUSER_MAX_COUNT; ++user)
        MacHaptic_AddXInputDevice(user);
}

void MacHaptic_Stop()
{
    sEntries.clear();
    sStarted = false;
}

bool MacHaptic_Started() { return sStarted; }

int MacHaptic_AddXInputDevice(int user)
{
    if (!sStarted || user < 0)
        return -1;
    XINPUT_CAPABILITIES caps{};
    // A nonzero result means the capabilities could not be read, and the slot is skipped.
    if (SDL_XInputGetCapabilities(static_cast<DWORD>(user), 0xFFFF, &caps) != 0)
        return -1;
    // Only gamepad-type pads report motors.
    if (caps.Vibration.wLeftMotorSpeed == 0)
        return -1;
    XInputHapticEntry entry;
    entry.name = "Microsoft XBox Controller";
    entry.usage = 5;
    entry.usagePage = 1;
    entry.user = user;
    try {
        sEntries.push_back(entry);
    } catch (const std::bad_alloc&) {
        return SDL_SetError("Could not allocate haptic storage");
    }
    return static_cast<int>(sEntries.size());
}

int MacHaptic_RemoveXInputDevice(int user)
{
    if (!sStarted)
        return -1;
    for (auto it = sEntries.begin(); it != sEntries.end(); ++it) {
        if (it->user == user) {
            sEntries.erase(it);
            return user;
        }
    }
    return -1;
}

int MacHaptic_NumDevices() { return static_cast<int>(sEntries.size()); }

const XInputHapticEntry* MacHaptic_Device(int index)
{
    if (index < 0 || index >= static_cast<int>(sEntries.size()))
        return nullptr;
    auto it = sEntries.begin();
    std::advance(it, index);
    // The pointer goes into the list itself and stays valid until that entry is removed or the
    // list is stopped.
    return &*it;
}
