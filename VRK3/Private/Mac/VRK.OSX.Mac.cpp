/*
 * Answers system questions from Linux sources: rlimit calls for open files, /proc/self/maps for
 * address space and sysfs for the graphics card. The last two are split into a public function
 * that supplies the real location and an Internal one that works on whatever text or folder it is
 * given.
 */
#include "VRK3/Private/Mac/VRK.OSX.Mac.h"

#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// A missing file and an empty first line both give an empty string, which callers treat as "no
// value".
std::string ReadLine(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// A sysfs number such as "0x10de"; false when the file is missing or not a number.
bool ReadNumber(const std::string& path, uint32_t* value)
{
    const std::string text = ReadLine(path);
    if (text.empty())
        return false;
    char* end = nullptr;
    // Base 0 takes the base from the prefix, so "0x10de" is read as hexadecimal. On failure *value
    // is left untouched, so callers set their own default.
    const unsigned long parsed = std::strtoul(text.c_str(), &end, 0);
    if (end == text.c_str())
        return false;
    *value = uint32_t(parsed);
    return true;
}

}  // namespace

bool GetOSXOpenFileLimits(uint64_t* current, uint64_t* maximum)
{
    rlimit limit;
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        *current = 0;
        *maximum = 0;
        return false;
    }
    *current = limit.rlim_cur;
    *maximum = limit.rlim_max;
    return true;
}

bool SetOSXOpenFileLimit(uint64_t wanted)
{
    rlimit limit;
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return false;
    // The structure was read first so that rlim_max goes back unchanged. setrlimit refuses a soft
    // limit above the hard one, which gives false.
    limit.rlim_cur = wanted < 10240 ? wanted : 10240;
    return setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

uint32_t VRK::Internal::UnusedAddressSpaceFrom(const std::string& maps)
{
    constexpr uint64_t kFourGiB = 0x100000000ull;
    uint64_t used = 0;
    std::istringstream lines(maps);
    std::string line;
    while (std::getline(lines, line)) {
        unsigned long long start = 0, end = 0;
        // Only the leading "start-end" of a line is parsed; the permissions and file name after it
        // are ignored.
        if (std::sscanf(line.c_str(), "%llx-%llx", &start, &end) != 2 || end <= start || start >= kFourGiB)
            continue;
        // A mapping that crosses 4 GiB counts only up to the boundary. The single line
        // "00400000-00500000" uses 0x100000 and leaves 0xFFF00000.
        used += std::min<uint64_t>(end, kFourGiB) - start;
    }
    const uint64_t unused = used < kFourGiB ? kFourGiB - used : 0;
    // With nothing mapped below 4 GiB the result would be 2^32, which does not fit 32 bits.
    return uint32_t(std::min<uint64_t>(unused, 0xFFFFFFFFu));
}

uint32_t VRKGetUnusedAddressSpace()
{
    std::ifstream in("/proc/self/maps");
    std::stringstream text;
    text << in.rdbuf();
    return VRK::Internal::UnusedAddressSpaceFrom(text.str());
}

int32_t VRK::Internal::GetPCIDisplayInfoFrom(const std::string& devicesFolder, PCIDisplayInfo* record)
{
    if (record == nullptr)
        return kPCIDisplayNotFound;
    std::vector<std::string> devices;
    if (DIR* folder = opendir(devicesFolder.c_str())) {
        while (dirent* entry = readdir(folder)) {
            if (entry->d_name[0] != '.')
                devices.push_back(entry->d_name);
        }
        closedir(folder);
    }
    // readdir promises no order; sorting makes the choice of card repeatable.
    std::sort(devices.begin(), devices.end());
    for (const std::string& name : devices) {
        const std::string device = devicesFolder + "/" + name;
        uint32_t classCode = 0;
        // The base class is the top byte of the 24-bit class code: 0x030000 >> 16 is 3, a display
        // controller, while 0x040300 gives 4 and is passed over.
        if (!ReadNumber(device + "/class", &classCode) || ((classCode >> 16) & 0xFF) != 3)
            continue;
        uint32_t vendor = 0, deviceID = 0;
        std::string model = ReadLine(device + "/label");
        if (model.empty()) {
            char driver[4096];
            // readlink writes no terminating zero, hence the byte kept free. A target ending in
            // "/drivers/amdgpu" gives the model "amdgpu".
            const ssize_t length = readlink((device + "/driver").c_str(), driver, sizeof(driver) - 1);
            if (length > 0) {
                driver[length] = 0;
                const char* slash = std::strrchr(driver, '/');
                model = slash != nullptr ? slash + 1 : driver;
            }
        }
        // The first display controller settles the answer: if its identity is incomplete, no later
        // card is tried, and the record has not been written to yet.
        if (!ReadNumber(device + "/vendor", &vendor) || !ReadNumber(device + "/device", &deviceID) || model.empty())
            return kPCIDisplayNotFound;
        record->vendorID = vendor;
        record->deviceID = deviceID;
        if (!ReadNumber(device + "/revision", &record->revisionID))
            record->revisionID = 0;
        if (!ReadNumber(device + "/subsystem_device", &record->subsystemID))
            record->subsystemID = 0;
        // Longer names are cut to 63 characters plus the terminating zero.
        const size_t length = std::min(model.size(), sizeof(record->model) - 1);
        std::memcpy(record->model, model.data(), length);
        record->model[length] = 0;
        return 0;
    }
    return kPCIDisplayNotFound;
}

int32_t GetPCIDisplayInfo(uint32_t, PCIDisplayInfo* record)
{
    return VRK::Internal::GetPCIDisplayInfoFrom("/sys/bus/pci/devices", record);
}
