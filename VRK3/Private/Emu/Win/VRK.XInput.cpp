/*
 * Keeps up to four SDL game controllers in fixed slots and readies a rumble effect on those with a
 * haptic device. Init hooks the event handler and scans once; later, an added or removed event
 * makes UpdateAttached rescan everything, closing detached slots and filling free ones. The
 * accessors read the same table by user index, and one mutex guards it.
 */
#include "VRK3/Private/Emu/Win/VRK.XInput.h"

#include <mutex>

#include "Port/Corvask/Private/Mac/Corvask.App.Mac.h"

namespace VRK {
namespace XInput {

namespace {

constexpr int kSlotCount = 4;

struct Slot {
    SDL_GameController* controller = nullptr;
    SDL_Haptic* haptic = nullptr;
    int effect = -1;
};

Slot sSlots[kSlotCount];
std::mutex sSlotsMutex;
// Vibration is on; nothing turns it off.
bool sEnabled = true;

// The caller holds sSlotsMutex, as for IsHeld and LowestFreeSlot; the mutex is not recursive, so
// none of them may lock it. The haptic device came from the controller's joystick and is closed
// first, which also frees its effect.
void CloseSlot(Slot& slot)
{
    if (slot.haptic != nullptr) {
        SDL_HapticClose(slot.haptic);
        slot.haptic = nullptr;
    }
    if (slot.controller != nullptr) {
        SDL_GameControllerClose(slot.controller);
        slot.controller = nullptr;
    }
    slot.effect = -1;
}

// Compares instance ids, which stay with a connected device, whereas the index UpdateAttached
// opens by can shift.
bool IsHeld(SDL_JoystickID id)
{
    for (const Slot& slot : sSlots) {
        if (slot.controller != nullptr && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(slot.controller)) == id)
            return true;
    }
    return false;
}

Slot* LowestFreeSlot()
{
    for (Slot& slot : sSlots) {
        if (slot.controller == nullptr)
            return &slot;
    }
    return nullptr;
}

void CloseAll()
{
    std::lock_guard<std::mutex> lock(sSlotsMutex);
    for (Slot& slot : sSlots)
        CloseSlot(slot);
}

}  // namespace

void Init()
{
    // Hooked before the scan, so a controller arriving after the scan is not missed.
    Corvask::Corvask_AppMac::Inst().AddEventHandler(ProcessEvent, nullptr, false);
    UpdateAttached();
}

void Quit()
{
    VRK_AppBase& app = Corvask::Corvask_AppMac::Inst();
    auto closeAll = [] { CloseAll(); };
    if (app.IsUIThread())
        closeAll();
    else
        app.InternalDoUITask(closeAll);
}

bool ProcessEvent(const SDL_Event& event, void*)
{
    if (event.type == SDL_CONTROLLERDEVICEADDED || event.type == SDL_CONTROLLERDEVICEREMOVED)
        UpdateAttached();
    return true;
}

void UpdateAttached()
{
    std::lock_guard<std::mutex> lock(sSlotsMutex);
    // Detached slots are freed first, so a new controller can use them in this pass. The others
    // never move: with 0 and 1 held and 0 unplugged, the next controller gets 0 and 1 keeps its
    // index.
    for (Slot& slot : sSlots) {
        if (slot.controller != nullptr && !SDL_GameControllerGetAttached(slot.controller))
            CloseSlot(slot);
    }
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        Slot* slot = LowestFreeSlot();
        if (slot == nullptr)
            break;  // four are held: later devices wait for a free slot
        SDL_GameController* controller = SDL_GameControllerOpen(i);
        if (controller == nullptr)
            continue;
        // A controller already held keeps its slot; the new handle is given back.
        if (IsHeld(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)))) {
            SDL_GameControllerClose(controller);
            continue;
        }
        slot->controller = controller;
        slot->haptic = SDL_HapticOpenFromJoystick(SDL_GameControllerGetJoystick(controller));
        // Without haptics the controller still holds its slot, with the effect left at -1.
        if (slot->haptic == nullptr)
            continue;
        SDL_HapticEffect effect{};
        effect.type = SDL_HAPTIC_LEFTRIGHT;
        // Endless but at zero strength, so it can run unfelt until its magnitudes are updated.
        effect.leftright.length = SDL_HAPTIC_INFINITY;
        effect.leftright.large_magnitude = 0;
        effect.leftright.small_magnitude = 0;
        slot->effect = SDL_HapticNewEffect(slot->haptic, &effect);
        if (slot->effect < 0)
            SDL_HapticRumbleInit(slot->haptic);
        else if (sEnabled)
            SDL_HapticRunEffect(slot->haptic, slot->effect, 1);
    }
}

SDL_GameController* SlotController(int userIndex)
{
    // An index outside 0 to 3 gives null, like a free slot.
    std::lock_guard<std::mutex> lock(sSlotsMutex);
    return userIndex >= 0 && userIndex < kSlotCount ? sSlots[userIndex].controller : nullptr;
}

SDL_Haptic* SlotHaptic(int userIndex)
{
    std::lock_guard<std::mutex> lock(sSlotsMutex);
    return userIndex >= 0 && userIndex < kSlotCount ? sSlots[userIndex].haptic : nullptr;
}

int SlotEffect(int userIndex)
{
    std::lock_guard<std::mutex> lock(sSlotsMutex);
    return userIndex >= 0 && userIndex < kSlotCount ? sSlots[userIndex].effect : -1;
}

}  // namespace XInput
}  // namespace VRK
