// The device table: the two mixing devices are compiled into the program, and each row's lookup
// function stands in for loading the device as a library. Row 0 is a placeholder, never consulted.
#include <atomic>

#include "src/Shared/Cross/seInterface2/seInterface.h"

// The PCM device's library lookup.
// stand-in: qv_dxaudio
void* DXA_GetProcAddress(const char* /*entry*/) { return nullptr; }

// The codec device's library lookup.
// stand-in: qv_fdaudio
void* FDA_GetProcAddress(const char* /*entry*/) { return nullptr; }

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
