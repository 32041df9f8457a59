/*
 * Builds one cached list of display devices with their current settings, rectangles and modes,
 * then answers queries from that cache. The list is enumerated through the call table when a query
 * first needs it, and stays as it was until it is invalidated or the table is replaced. Mode
 * selection takes two steps that share the cache: gathering marks in each size record which
 * variant fits the limits, and iterating walks the marked records. Iteration therefore depends on
 * an earlier gather for the same device, and a new enumeration clears the marks.
 */
#include "src/Foreign/ZRVVideo/ZRVVideo.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "VRK3/Public/Emu/MSVC/Override/algorithm"

namespace {

const ZRVDisplaySource kPortingLayer = {EnumDisplayDevicesA, EnumDisplaySettingsA, MonitorFromPoint, GetMonitorInfoA};

// Points at the table in use without copying it, so a replacement table has to outlive its use
// here.
const ZRVDisplaySource* gSource = &kPortingLayer;
std::unique_ptr<CZRVVideo> gVideo;

// Sizes no mode is chosen at: displays report them without being able to show them.
bool RefusedSize(int width, int height)
{
    // Checked while gathering, not while enumerating: a refused size stays in the mode list but
    // keeps chosen at -1, so iteration passes over it.
    return (width == 3360 && height == 2100) || (width == 3300 && height == 2100);
}

// |wanted - value|, and nothing for a wanted value of 0.
int Distance(int wanted, int value) { return wanted == 0 ? 0 : std::abs(wanted - value); }

// Both ends are inclusive, and unlike in Distance a 0 is no wildcard: a highest of 0 rejects every
// positive value.
bool Within(int value, int lowest, int highest) { return value >= lowest && value <= highest; }

// Bounds-checked lookup that enumerates first if needed; null for a negative or too large index.
// The pointer leads into the displays vector, so it dangles once the list is enumerated again or
// the source is replaced.
CZRVVideoDisplay* Display(int device)
{
    CZRVVideo* video = gDevicesInfo_Init();
    if (device < 0 || device >= static_cast<int>(video->displays.size()))
        return nullptr;
    return &video->displays[static_cast<size_t>(device)];
}

// Turns edges into origin and size: left 1920 and right 3840 give x 1920 and width 1920. The
// origin may be negative, for a monitor left of or above the primary one.
displayRect FromRect(const RECT& r)
{
    return displayRect{r.left, r.top, static_cast<uint32_t>(r.right - r.left), static_cast<uint32_t>(r.bottom - r.top)};
}

}  // namespace

void ZRV_SetDisplaySource(const ZRVDisplaySource* source)
{
    gSource = source != nullptr ? source : &kPortingLayer;
    // Destroys the cached list, so pointers obtained earlier from gDevicesInfo_Init become
    // invalid.
    gVideo.reset();
}

// Works from deviceIndex and name, which must be set beforehand. Old modes and current settings
// are cleared first, so a device that has vanished ends with no modes and zero settings.
void CZRVVideoDisplay::invalidateVideoModesList()
{
    modes.clear();
    currentWidth = currentHeight = currentDepth = currentRefresh = 0;
    DISPLAY_DEVICEA device{};
    device.cb = sizeof(device);
    // Only asks whether the index is still listed; the returned data is not used, and the settings
    // below are read by the stored name.
    if (!gSource->enumDevices(nullptr, static_cast<DWORD>(deviceIndex), &device, 0))
        return;
    DEVMODEA mode{};
    mode.dmSize = sizeof(mode);
    if (gSource->enumSettings(name, ENUM_CURRENT_SETTINGS, &mode)) {
        currentWidth = static_cast<int32_t>(mode.dmPelsWidth);
        currentHeight = static_cast<int32_t>(mode.dmPelsHeight);
        currentDepth = static_cast<int32_t>(mode.dmBitsPerPel);
        currentRefresh = static_cast<int32_t>(mode.dmDisplayFrequency);
    }
    // Indices run upward until the call fails, which marks the end of the mode list.
    for (DWORD index = 0;; ++index) {
        DEVMODEA setting{};
        setting.dmSize = sizeof(setting);
        if (!gSource->enumSettings(name, index, &setting))
            break;
        if (setting.dmBitsPerPel < 16)
            continue;
        const int32_t width = static_cast<int32_t>(setting.dmPelsWidth);
        const int32_t height = static_cast<int32_t>(setting.dmPelsHeight);
        const int32_t depth = static_cast<int32_t>(setting.dmBitsPerPel);
        const int32_t refresh = static_cast<int32_t>(setting.dmDisplayFrequency);
        // Merges settings by size: 1920x1080 at 32 bits with 60 Hz and with 144 Hz becomes one
        // record with two variants. The linear search is needed because the list is unsorted until
        // the loop ends.
        auto record = std::find_if(modes.begin(), modes.end(),
                                   [&](const CZRVVideoMode& m) { return m.width == width && m.height == height; });
        if (record == modes.end()) {
            CZRVVideoMode m;
            m.width = width;
            m.height = height;
            m.area = width * height;
            m.variantCount = 1;
            m.depth[0] = depth;
            m.refresh[0] = refresh;
            modes.push_back(m);
            continue;
        }
        bool present = false;
        for (int v = 0; v < record->variantCount; ++v)
            present = present || (record->depth[v] == depth && record->refresh[v] == refresh);
        // Repeated depth and refresh pairs are dropped, and so is any new pair once all 16 slots
        // are taken, which keeps the writes inside the arrays.
        if (!present && record->variantCount < CZRVVideoMode::kMaxVariants) {
            record->depth[record->variantCount] = depth;
            record->refresh[record->variantCount] = refresh;
            ++record->variantCount;
        }
    }
    // One record per size: the order is total, whichever sort.
    VRK::StdLib::Sort::sort(modes.begin(), modes.end(), [](const CZRVVideoMode& a, const CZRVVideoMode& b) {
        // Equal areas do occur: 1600x900 and 1440x1000 both have 1440000 pixels, and the lower
        // height puts 1600x900 first.
        if (a.area != b.area)
            return a.area < b.area;
        if (a.height != b.height)
            return a.height < b.height;
        return a.width < b.width;
    });
}

CZRVVideo::CZRVVideo() { invalidateDisplayList(); }

void CZRVVideo::invalidateDisplayList()
{
    displays.clear();
    count = 0;
    DISPLAY_DEVICEA device{};
    device.cb = sizeof(device);
    // count serves as the index being probed, so when the call fails it equals the number of
    // devices listed, attached to the desktop or not.
    while (gSource->enumDevices(nullptr, static_cast<DWORD>(count), &device, 0))
        ++count;
    displays.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        CZRVVideoDisplay& display = displays[static_cast<size_t>(i)];
        DISPLAY_DEVICEA info{};
        info.cb = sizeof(info);
        gSource->enumDevices(nullptr, static_cast<DWORD>(i), &info, 0);
        std::memcpy(display.name, info.DeviceName, sizeof(display.name) - 1);
        // Copying one byte less than the array holds leaves room for this terminator, so the name
        // is a valid string for the settings calls.
        display.name[sizeof(display.name) - 1] = '\0';
        display.deviceIndex = i;
        // Must follow the name and index assignments above, since it reads both.
        display.invalidateVideoModesList();
        display.attached = (info.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP) != 0 ? 1 : 0;
        display.primary = (info.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE) != 0 ? 1 : 0;
    }
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    const HMONITOR primary = gSource->monitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    if (!displays.empty() && gSource->monitorInfo(primary, &info)) {
        displays[0].monitor = info.rcMonitor;
        displays[0].work = info.rcWork;
    }
}

// Asks the source afresh for the rectangles, while the returned index rests on the cached count.
// The outputs are written even when no device is listed and -1 is returned.
int CZRVVideo::GetDisplayIndexByPoint(POINT point, RECT* monitor, RECT* work)
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    const HMONITOR at = gSource->monitorFromPoint(point, MONITOR_DEFAULTTOPRIMARY);
    if (!gSource->monitorInfo(at, &info))
        return -1;
    if (monitor != nullptr)
        *monitor = info.rcMonitor;
    if (work != nullptr)
        *work = info.rcWork;
    return count > 0 ? 0 : -1;
}

// The constructor enumerates, so the first call is the slow one; later calls return the same
// object.
CZRVVideo* gDevicesInfo_Init()
{
    if (!gVideo)
        gVideo = std::make_unique<CZRVVideo>();
    return gVideo.get();
}

int GFX_devicesGetFromXY(int x, int y)
{
    return gDevicesInfo_Init()->GetDisplayIndexByPoint(POINT{x, y}, nullptr, nullptr);
}

// For an index past the end the outputs stay untouched, so callers should initialise them.
void GFX_devicesGetRects(int device, displayRect* monitor, displayRect* work)
{
    CZRVVideo* video = gDevicesInfo_Init();
    if (device < 0) {
        video->invalidateDisplayList();
        return;
    }
    const CZRVVideoDisplay* display = Display(device);
    if (display == nullptr)
        return;
    if (monitor != nullptr)
        *monitor = FromRect(display->monitor);
    if (work != nullptr)
        *work = FromRect(display->work);
}

// Reports the settings stored at the last enumeration; a mode change since then shows only after
// the list is enumerated again.
void GFX_devicesModeCurrent(int device, deviceMode& mode)
{
    mode.width = mode.height = mode.bitsPerPixel = mode.refresh = 0;
    const CZRVVideoDisplay* display = Display(device);
    if (display == nullptr)
        return;
    mode.width = display->currentWidth;
    mode.height = display->currentHeight;
    mode.bitsPerPixel = display->currentDepth;
    mode.refresh = display->currentRefresh;
}

// Filters variants by the limits, picks the nearest variant per size, then the nearest size. With
// an invalid device or no modes it returns 0 and leaves best untouched.
int GFX_devicesModeGather(int device, deviceMode& best, deviceMode minimum, deviceMode maximum, deviceMode wanted)
{
    CZRVVideoDisplay* display = Display(device);
    if (display == nullptr || display->modes.empty())
        return 0;
    deviceMode found;
    int candidates = 0;
    for (CZRVVideoMode& record : display->modes) {
        // Reset before any of the checks, so a record rejected now does not keep its mark from a
        // gather with wider limits.
        record.chosen = -1;
        if (!Within(record.width, minimum.width, maximum.width) || !Within(record.height, minimum.height, maximum.height))
            continue;
        if (RefusedSize(record.width, record.height))
            continue;
        int bestVariant = -1;
        int bestDistance = 0;
        for (int v = 0; v < record.variantCount; ++v) {
            if (!Within(record.depth[v], minimum.bitsPerPixel, maximum.bitsPerPixel) ||
                !Within(record.refresh[v], minimum.refresh, maximum.refresh))
                continue;
            const int distance = Distance(wanted.bitsPerPixel, record.depth[v]) + Distance(wanted.refresh, record.refresh[v]);
            // The comparison lets a later variant win a tie. Wanting 32 bits and 60 Hz, 59 Hz has
            // distance 1 and beats 75 Hz with 15; with both wanted values 0, the last variant
            // within the limits is taken.
            if (bestVariant < 0 || distance <= bestDistance) {
                bestVariant = v;
                bestDistance = distance;
            }
        }
        if (bestVariant < 0)
            continue;
        record.chosen = bestVariant;
        ++candidates;
        // Area usually dominates the sum: for a wanted 1920x1080 with area 2073600, a 1920x1200
        // record scores 0 + 120 + 230400. A wanted area of 0 leaves only width and height to
        // decide.
        const int distance = Distance(wanted.width, record.width) + Distance(wanted.height, record.height) +
                             Distance(wanted.area, record.area);
        const int foundDistance = Distance(wanted.width, found.width) + Distance(wanted.height, found.height) +
                                  Distance(wanted.area, found.area);
        // Ties go to the later record, and records are sorted by area, so a wanted size of all
        // zeros ends on the largest candidate.
        if (distance <= foundDistance) {
            found.width = record.width;
            found.height = record.height;
            found.area = record.area;
            found.bitsPerPixel = record.depth[bestVariant];
            found.refresh = record.refresh[bestVariant];
        }
    }
    best = found;
    return candidates;
}

// Pass each returned index back as previous to continue; mode is written only when a record is
// found. Indices refer to the sorted list and lose their meaning after a new enumeration.
int GFX_devicesModeIterate(int device, int previous, deviceMode& mode)
{
    const CZRVVideoDisplay* display = Display(device);
    if (display == nullptr || display->modes.empty())
        return -1;
    for (size_t i = previous < 0 ? 0 : static_cast<size_t>(previous) + 1; i < display->modes.size(); ++i) {
        const CZRVVideoMode& record = display->modes[i];
        if (record.chosen < 0)
            continue;
        mode.width = record.width;
        mode.height = record.height;
        mode.area = record.area;
        mode.bitsPerPixel = record.depth[record.chosen];
        mode.refresh = record.refresh[record.chosen];
        return static_cast<int>(i);
    }
    return -1;
}
