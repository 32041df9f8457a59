// The porting layer's own system services (no Windows counterpart): open-file limits, unused
// address space, the PCI identity of the graphics card.
#pragma once

#include <cstdint>
#include <string>

// Open-file limits of the process (soft and hard); both 0 and false when they cannot be read.
bool GetOSXOpenFileLimits(uint64_t* current, uint64_t* maximum);
// Sets the soft limit to `wanted` or 10 240, whichever is smaller, keeping the hard limit.
bool SetOSXOpenFileLimit(uint64_t wanted);

// The part of a 32-bit address space that the process has not mapped: 2^32 minus the mappings
// below 4 GiB, at most 0xFFFFFFFF. (A 64-bit process maps its own code and data above 4 GiB, so
// the answer is normally close to 4 GiB: plenty, as it is.)
uint32_t VRKGetUnusedAddressSpace();

struct PCIDisplayInfo {
    uint32_t deviceID;
    uint32_t vendorID;
    uint32_t revisionID;
    uint32_t subsystemID;
    char model[64];
};
// The I/O kit's general error, returned when no graphics card is found.
constexpr int32_t kPCIDisplayNotFound = int32_t(0xE00002BC);
// Fills `record` from the first display controller (PCI base class 3) on the PCI bus, in name
// order; the display id is not used (one card serves every display). Returns 0 or
// kPCIDisplayNotFound. The model is the card's label, or else the name of its kernel driver.
int32_t GetPCIDisplayInfo(uint32_t display, PCIDisplayInfo* record);

namespace VRK::Internal {

// GetPCIDisplayInfo over a given PCI device folder (normally /sys/bus/pci/devices).
int32_t GetPCIDisplayInfoFrom(const std::string& devicesFolder, PCIDisplayInfo* record);
// VRKGetUnusedAddressSpace over a given mapping list (the text of /proc/self/maps).
uint32_t UnusedAddressSpaceFrom(const std::string& maps);

}  // namespace VRK::Internal
