// XInput's four slots over SDL game controllers, with SDL's virtual joysticks.
#include <gtest/gtest.h>

#include <array>

#include "Port/Corvask/Private/Mac/Corvask.App.Mac.h"
#include "VRK3/Private/Emu/Win/VRK.DirectInput.h"
#include "VRK3/Private/Emu/Win/VRK.XInput.h"
#include "tests/VRK3/InputProbe.h"

namespace {

// Attaches a virtual game controller; returns its joystick instance id.
SDL_JoystickID Plug()
{
    SDL_JoystickID id = -1;
    InputProbe::OnMain([&] {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index >= 0)
            id = SDL_JoystickGetDeviceInstanceID(index);
        Corvask::Corvask_AppMac::Inst().ProcessEvents();
    });
    return id;
}

void Unplug(SDL_JoystickID id)
{
    InputProbe::OnMain([&] {
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id)
                SDL_JoystickDetachVirtual(i);
        }
        Corvask::Corvask_AppMac::Inst().ProcessEvents();
    });
}

// The instance id held in each slot (-1: free).
std::array<SDL_JoystickID, 4> Slots()
{
    std::array<SDL_JoystickID, 4> ids{};
    InputProbe::OnMain([&] {
        for (int i = 0; i < 4; ++i) {
            SDL_GameController* controller = VRK::XInput::SlotController(i);
            ids[i] = controller != nullptr ? SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) : -1;
        }
    });
    return ids;
}

TEST(XInput, SlotsFollowAttachment)
{
    ASSERT_EQ(Slots(), (std::array<SDL_JoystickID, 4>{-1, -1, -1, -1}));
    std::array<SDL_JoystickID, 5> pad{};
    for (SDL_JoystickID& id : pad) {
        id = Plug();
        ASSERT_GE(id, 0) << SDL_GetError();
    }
    // Four slots in order of attachment; the fifth waits.
    EXPECT_EQ(Slots(), (std::array<SDL_JoystickID, 4>{pad[0], pad[1], pad[2], pad[3]}));
    // Virtual pads have no haptic device: the slot holds the controller alone.
    EXPECT_EQ(VRK::XInput::SlotHaptic(0), nullptr);

    // The removal of one of the four opens the fifth in the freed slot.
    Unplug(pad[1]);
    EXPECT_EQ(Slots(), (std::array<SDL_JoystickID, 4>{pad[0], pad[4], pad[2], pad[3]}));

    // A controller that comes back while the others are held returns to its slot.
    Unplug(pad[4]);
    EXPECT_EQ(Slots(), (std::array<SDL_JoystickID, 4>{pad[0], -1, pad[2], pad[3]}));
    const SDL_JoystickID again = Plug();
    EXPECT_EQ(Slots(), (std::array<SDL_JoystickID, 4>{pad[0], again, pad[2], pad[3]}));

    // Seen again while held: not opened twice, keeps its slot.
    InputProbe::OnMain([] { VRK::XInput::UpdateAttached(); });
    EXPECT_EQ(Slots(), (std::array<SDL_JoystickID, 4>{pad[0], again, pad[2], pad[3]}));

    // Shutdown empties every slot, from the game thread through the main thread.
    VRK::XInput::Quit();
    EXPECT_EQ(Slots(), (std::array<SDL_JoystickID, 4>{-1, -1, -1, -1}));
}

TEST(DirectInput, PassesEveryEventOn)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    EXPECT_TRUE(DInputMac_ProcessEvent(event, nullptr));
    event.type = SDL_QUIT;
    EXPECT_TRUE(DInputMac_ProcessEvent(event, nullptr));
}

}  // namespace
