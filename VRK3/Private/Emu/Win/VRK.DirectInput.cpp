#include "VRK3/Private/Emu/Win/VRK.DirectInput.h"

#include <SDL.h>

#include "Port/Corvask/Private/Mac/Corvask.App.Mac.h"

namespace {

// An emulated DirectInput device that wants the SDL event stream.
class IDirectInputDevice_Mac {
public:
    virtual ~IDirectInputDevice_Mac() = default;
    virtual void MacProcessEvent(const SDL_Event& event) = 0;
};

// Nothing creates a device: the slots stay empty.
IDirectInputDevice_Mac* sMouseDevice = nullptr;
IDirectInputDevice_Mac* sKeyboardDevice = nullptr;

}  // namespace

void DInputMac_Init() { Corvask::Corvask_AppMac::Inst().AddEventHandler(DInputMac_ProcessEvent, nullptr, false); }

bool DInputMac_ProcessEvent(const SDL_Event& event, void*)
{
    if (sMouseDevice != nullptr)
        sMouseDevice->MacProcessEvent(event);
    if (sKeyboardDevice != nullptr)
        sKeyboardDevice->MacProcessEvent(event);
    return true;
}
