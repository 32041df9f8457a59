// The codec device's library entries: the device table's row 2 finds them by name.
#include <cstdio>
#include <cstring>

#include "src/Shared/Cross/seInterface2/seInterface.h"
#include "src/Shared/PC/FDAudio/FDAinternal.h"

// The record is built on the first call and every caller gets the same static object, so it must
// not be freed. Either output pointer may be null.
seDeviceInfo* FDA_InspectDLL(int* version, int* kind)
{
    static seDeviceInfo info = [] {
        seDeviceInfo made;
        std::snprintf(made.name, sizeof made.name, "%s", "FDAudio");
        std::snprintf(made.description, sizeof made.description, "%s",
                      "FDAudio: the studio's own transform audio codec and spectral software mixer");
        return made;
    }();
    if (version != nullptr)
        *version = 1;
    if (kind != nullptr)
        *kind = 2;
    return &info;
}

// Each call allocates a new device and moves the shared s_device pointer to it.
seDevice* FDA_CreateDevice()
{
    auto* device = new FDAudioDevice();
    FDA::s_device = device;
    return device;
}

// Names must match exactly, case included; a null or unknown name gives null. The two entries have
// different signatures, so the caller has to cast the pointer back to the right one before calling
// it.
void* FDA_LibraryLookup(const char* entry)
{
    if (entry == nullptr)
        return nullptr;
    if (std::strcmp(entry, "InspectDLL") == 0)
        return reinterpret_cast<void*>(&FDA_InspectDLL);
    if (std::strcmp(entry, "CreateDevice") == 0)
        return reinterpret_cast<void*>(&FDA_CreateDevice);
    return nullptr;
}

// This only registers the lookup; no device exists until the CreateDevice entry is called.
void FDA_Install() { seSetDeviceLookup(2, &FDA_LibraryLookup); }
