// The graphics hardware behind each display: a list built once, at start-up, by creating an
// OpenGL context on a hidden window on every display (which is also what wakes a discrete
// graphics processor before the game makes its own window), and the video memory of a display.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "VRK3/Private/Mac/VRK.OSX.Mac.h"

class CVRKDisplayDeviceList {
public:
    struct DisplayDevice {
        int32_t display = 0;
        PCIDisplayInfo pci{};
    };

    // The list, built by the first call (serialised); never freed.
    static CVRKDisplayDeviceList& Instance();

    int Count() const { return static_cast<int>(mDevices.size()); }
    // The entry of a display, or null for an index outside the list.
    const DisplayDevice* Device(int index) const;
    // The PCI vendor id of a display's graphics card; 0 for an index outside the list or a card
    // the PCI bus does not show.
    uint32_t VendorID(int index) const;

    // How many times a list was built in this process (0 or 1), for tests.
    static int BuildCount();

private:
    CVRKDisplayDeviceList();
    std::vector<DisplayDevice> mDevices;
};

extern "C" {
// The first call builds the display-device list with the pointer hidden; later calls do nothing.
void VRK_TriggerGPUSwitch();
// The texture and video memory, in bytes, of the first accelerated renderer (outputs may be
// null; both 0 and false when there is none).
bool GetDeviceTextureAndVideoMem(uint32_t displayId, int* textureMemory, int* videoMemory);
}

namespace VRK::Internal {

// GetDeviceTextureAndVideoMem over a given DRM class folder (normally /sys/class/drm): the first
// card (cardN, in name order) bound to a kernel driver is the accelerated renderer; its memory is
// the driver's reported dedicated video memory (mem_info_vram_total), 0 where the driver reports
// none; values above 2^31 - 1 bytes are given as 2^31 - 1.
bool DeviceTextureAndVideoMemFrom(const std::string& drmFolder, int* textureMemory, int* videoMemory);

}  // namespace VRK::Internal
