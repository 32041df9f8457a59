/*
 * Builds one telemetry event out of processor, memory, system version and display facts.
 * RaiseHardwareReport drives it: the processor is identified first, and a failure there ends the
 * report before anything else is read. HardwareEventName and HardwareEventFields are then given
 * the same display facts, so the event's name and its list of fields agree on whether there is a
 * player profile.
 */
#include "Source/Engine/Network/HardwareReport.h"

#include <libcpuid.h>

#include "VRK3/Public/Emu/Win/VRK.WinBase.h"

namespace {

// libcpuid's warnings would go to the standard error stream; the report is best effort.
void QuietCpuidWarning(const char*) {}

// Divides byte counts; the division drops any remainder, so 8589934592 bytes give 8192.
constexpr uint64_t kMiB = 1024u * 1024u;

GorvathField TextField(const char* key, const std::string& text) { return {GorvathField::Text, key, text, 0}; }

GorvathField NumberField(const char* key, int64_t number)
{
    // The cast keeps a negative number's bits: -1, an unknown cache size, is stored as
    // 0xFFFFFFFFFFFFFFFF, and a reader has to take the value as signed to get -1 back.
    return {GorvathField::Int32, key, "", static_cast<uint64_t>(number)};
}

}  // namespace

bool IdentifyProcessor(ProcessorFacts& out)
{
    // Set ahead of the first query, so that a warning raised by either step below already meets
    // the quiet handler.
    cpuid_set_warn_function(QuietCpuidWarning);
    cpuid_set_verbosiness_level(0);
    cpu_raw_data_t raw{};
    if (cpuid_get_raw_data(&raw) != 0)
        return false;
    cpu_id_t id{};
    if (cpu_identify(&raw, &id) != 0)
        return false;
    // Written only after both steps succeeded; on false the caller's facts are untouched.
    out.vendor = id.vendor_str;
    out.brand = id.brand_str;
    out.codename = id.cpu_codename;
    out.cores = id.num_cores;
    out.logicalCpus = id.num_logical_cpus;
    out.totalLogicalCpus = id.total_logical_cpus;
    out.l1DataKB = id.l1_data_cache;
    out.l1InstructionKB = id.l1_instruction_cache;
    out.l2KB = id.l2_cache;
    out.l3KB = id.l3_cache;
    return true;
}

SystemFacts ReadSystemFacts()
{
    SystemFacts facts;
    MEMORYSTATUSEX memory{};
    // Windows requires the structure's size to be filled in before the call and fails the call
    // without it.
    memory.dwLength = sizeof(memory);
    if (GlobalMemoryStatusEx(&memory)) {
        facts.physicalMB = memory.ullTotalPhys / kMiB;
        facts.virtualMB = memory.ullTotalVirtual / kMiB;
        facts.pageFileMB = memory.ullTotalPageFile / kMiB;
    }
    OSVERSIONINFOA version{};
    // The same size rule holds for the version structure.
    version.dwOSVersionInfoSize = sizeof(version);
    if (GetVersionExA(&version)) {
        facts.versionMajor = version.dwMajorVersion;
        facts.versionMinor = version.dwMinorVersion;
    }
    return facts;
}

const char* WindowsVersionName(uint32_t major, uint32_t minor)
{
    // A refused version query leaves major at 0 and is named here.
    if (major < 5)
        return "Windows Unknown";
    // 5.1 gives "Windows XP"; a minor of 2 or more gives "Windows XP Pro x64".
    if (major == 5)
        return minor == 0 ? "Windows 2000" : minor == 1 ? "Windows XP" : "Windows XP Pro x64";
    return minor == 0 ? "Windows Vista" : minor == 1 ? "Windows 7" : minor == 2 ? "Windows 8.0" : "Windows 8.1";
}

const char* HardwareEventName(const DisplayFacts& display)
{
    return display.hasProfile ? "hardware_info_with_profile" : "hardware_info_no_profile";
}

std::vector<GorvathField> HardwareEventFields(const ProcessorFacts& processor, const SystemFacts& system,
                                              const DisplayFacts& display)
{
    std::vector<GorvathField> fields = {
        TextField("cpu_vendor", processor.vendor),
        TextField("cpu_brand", processor.brand),
        NumberField("num_cores", processor.cores),
        NumberField("num_logical_cpus", processor.logicalCpus),
        NumberField("total_logical_cpus", processor.totalLogicalCpus),
        NumberField("l1_data_cache_kb", processor.l1DataKB),
        NumberField("l1_instruction_cache_kb", processor.l1InstructionKB),
        NumberField("l2_cache_kb", processor.l2KB),
        NumberField("l3_cache_kb", processor.l3KB),
        TextField("cpu_codename", processor.codename),
        NumberField("mem_total_physical_mb", static_cast<int64_t>(system.physicalMB)),
        NumberField("mem_total_virtual_mb", static_cast<int64_t>(system.virtualMB)),
        NumberField("mem_pagefile_mb", static_cast<int64_t>(system.pageFileMB)),
        TextField("windows_version", WindowsVersionName(system.versionMajor, system.versionMinor)),
        // The field names the build's word size as the service has always received it.
        TextField("windows_64_bit", "32 bit"),
        TextField("gl_vendor", display.glVendor),
        TextField("gl_version", display.glVersion),
        TextField("gl_renderer", display.glRenderer),
        TextField("gl_part_ex", display.glPartEx),
    };
    // Without a profile width, height and fullscreen hold only their defaults, so they are left
    // out rather than sent as 0 and "Windowed".
    if (display.hasProfile) {
        fields.push_back(NumberField("screen_resolution_width", display.width));
        fields.push_back(NumberField("screen_resolution_height", display.height));
        fields.push_back(TextField("full_screen_mode", display.fullscreen ? "Fullscreen" : "Windowed"));
    }
    return fields;
}

bool RaiseHardwareReport(const DisplayFacts& display)
{
    ProcessorFacts processor;
    if (!IdentifyProcessor(processor))
        return false;
    GorvathRaiseEvent(HardwareEventName(display), HardwareEventFields(processor, ReadSystemFacts(), display));
    return true;
}
