// The hardware report of the online service: once per start, the processor (as libcpuid
// identifies it), the memory, the system's version and the display, in one telemetry event. The
// application gathers what only it knows (the renderer's strings, the player's video options) and
// hands it here. Game thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Source/Engine/Network/NetworkServices.h"

// What libcpuid tells of the processor. Cache sizes in KiB; -1 where it does not know.
struct ProcessorFacts {
    std::string vendor;
    std::string brand;
    std::string codename;
    int32_t cores = 0;
    int32_t logicalCpus = 0;
    int32_t totalLogicalCpus = 0;
    int32_t l1DataKB = 0;
    int32_t l1InstructionKB = 0;
    int32_t l2KB = 0;
    int32_t l3KB = 0;
};

// The memory totals in MiB and the system's version number, as the porting layer reports them.
struct SystemFacts {
    uint64_t physicalMB = 0;
    uint64_t virtualMB = 0;
    uint64_t pageFileMB = 0;
    uint32_t versionMajor = 0;
    uint32_t versionMinor = 0;
};

// What the application knows: the renderer's four strings and, with a current player profile,
// its video options.
struct DisplayFacts {
    std::string glVendor;
    std::string glVersion;
    std::string glRenderer;
    std::string glPartEx;
    bool hasProfile = false;
    int32_t width = 0;
    int32_t height = 0;
    bool fullscreen = false;
};

// Identifies the processor with libcpuid's warnings and messages off; false when it cannot.
bool IdentifyProcessor(ProcessorFacts& out);
// The memory and version now; a total the system refuses stays 0.
SystemFacts ReadSystemFacts();
// The name of a system version: "Windows Unknown", "Windows 2000", "Windows XP", "Windows XP Pro
// x64", "Windows Vista", "Windows 7", "Windows 8.0" or "Windows 8.1".
const char* WindowsVersionName(uint32_t major, uint32_t minor);
// The event's name and its fields in their order (the profile's three only with a profile).
const char* HardwareEventName(const DisplayFacts& display);
std::vector<GorvathField> HardwareEventFields(const ProcessorFacts& processor, const SystemFacts& system,
                                              const DisplayFacts& display);
// Identifies the processor and, only when that succeeds, raises the event; whether it was raised.
bool RaiseHardwareReport(const DisplayFacts& display);
