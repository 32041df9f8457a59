// The device table: the two mixing devices are compiled into the program, and each row's lookup
// function stands in for loading the device as a library. Row 0 is a placeholder, never consulted.
// A device's own target stands above the engine's, so it puts its lookup in (DXA_Install,
// FDA_Install) before the engine starts; a row whose device was never installed finds nothing,
// like a missing library.
#include <atomic>

#include "src/Shared/Cross/seInterface2/seInterface.h"

namespace {
std::atomic<seGetProcAddressFunc> gInstalled[3] = {};
}  // namespace

void seSetDeviceLookup(int row, seGetProcAddressFunc lookup)
{
    if (row >= 1 && row <= 2)
        gInstalled[row] = lookup;
}

// The PCM device's library lookup.
void* DXA_GetProcAddress(const char* entry)
{
    const seGetProcAddressFunc lookup = gInstalled[1].load();
    return lookup != nullptr ? lookup(entry) : nullptr;
}

// The codec device's library lookup.
void* FDA_GetProcAddress(const char* entry)
{
    const seGetProcAddressFunc lookup = gInstalled[2].load();
    return lookup != nullptr ? lookup(entry) : nullptr;
}

const seDeviceLibrary dlls[3] = {
    {"<null>", nullptr},
    {"libseDXAudio.so", &DXA_GetProcAddress},
    {"libFDAudio.so", &FDA_GetProcAddress},
};

namespace {
std::atomic<const seDeviceLibrary*> gTable{nullptr};
}  // namespace

const seDeviceLibrary* seDeviceTable()
{
    const seDeviceLibrary* rows = gTable.load();
    return rows != nullptr ? rows : dlls;
}

void seSetDeviceTable(const seDeviceLibrary* rows) { gTable = rows; }
