/*
 * Picks the display mode that lies closest to a wanted one. GFX_devicesModeGather reads a
 * display's settings from Windows into a plain list and passes it to GFX_devicesModeChoose, which
 * does no system calls. The choice has two stages: the best depth and refresh rate within each
 * size, then the best size.
 */
#include "Source/Render/GL/gfxDevices.h"

#include <algorithm>
#include <cstdlib>

#include "VRK3/Public/Emu/Win/windows.h"

namespace {

// One distinct size with the depth and refresh pairs seen for it, in listing order.
struct SizeRecord {
    int width, height;
    std::vector<deviceMode> variants;
};

// A wanted 0 means no preference: it adds nothing, whatever the mode has.
int Distance(int want, int have) { return want == 0 ? 0 : std::abs(want - have); }

}  // namespace

int GFX_devicesModeChoose(const std::vector<deviceMode>& settings, deviceMode& best, const deviceMode& lower,
                          const deviceMode& upper, const deviceMode& want)
{
    std::vector<SizeRecord> records;
    for (const deviceMode& s : settings) {
        if (s.bits < 16)
            continue;
        auto it = std::find_if(records.begin(), records.end(),
                               [&](const SizeRecord& r) { return r.width == s.width && r.height == s.height; });
        if (it == records.end()) {
            records.push_back(SizeRecord{s.width, s.height, {s}});
            continue;
        }
        const bool known = std::any_of(it->variants.begin(), it->variants.end(), [&](const deviceMode& v) {
            return v.bits == s.bits && v.refresh == s.refresh;
        });
        // Repeated pairs are dropped, and so is any new pair once a size holds 16.
        if (!known && it->variants.size() < 16)
            it->variants.push_back(s);
    }
    // The order decides ties further down, where a later record wins. Areas are compared as long
    // long so that large sizes cannot overflow.
    std::stable_sort(records.begin(), records.end(), [](const SizeRecord& a, const SizeRecord& b) {
        const long long areaA = static_cast<long long>(a.width) * a.height;
        const long long areaB = static_cast<long long>(b.width) * b.height;
        if (areaA != areaB)
            return areaA < areaB;
        if (a.height != b.height)
            return a.height < b.height;
        return a.width < b.width;
    });
    deviceMode chosen;
    int candidates = 0;
    const auto sizeDistance = [&](int w, int h, int area) {
        return Distance(want.width, w) + Distance(want.height, h) + Distance(want.area, area);
    };
    // The limits are inclusive and a 0 in `upper` is a real limit, not a missing one, so callers
    // must fill it in.
    for (const SizeRecord& r : records) {
        if (r.width < lower.width || r.height < lower.height || r.width > upper.width || r.height > upper.height)
            continue;
        if ((r.width == 3360 || r.width == 3300) && r.height == 2100)
            continue;
        const deviceMode* variant = nullptr;
        int variantDistance = 0;
        for (const deviceMode& v : r.variants) {
            if (v.bits < lower.bits || v.bits > upper.bits || v.refresh < lower.refresh || v.refresh > upper.refresh)
                continue;
            const int d = Distance(want.bits, v.bits) + Distance(want.refresh, v.refresh);
            // On equal distance the later pair wins: wanting 32 bits and refresh 0, the last
            // 32-bit pair listed is taken.
            if (variant == nullptr || d <= variantDistance) {
                variant = &v;
                variantDistance = d;
            }
        }
        if (variant == nullptr)
            continue;
        ++candidates;
        const int area = r.width * r.height;
        // With 1600 x 900 wanted and no area, 1280 x 720 and 1920 x 1080 both score 320 + 180 =
        // 500, and `<=` gives the choice to the larger, which comes later.
        if (sizeDistance(r.width, r.height, area) <= sizeDistance(chosen.width, chosen.height, chosen.area))
            chosen = deviceMode{r.width, r.height, area, variant->bits, variant->refresh};
    }
    best = chosen;
    return candidates;
}

int GFX_devicesModeGather(int display, deviceMode& best, deviceMode lower, deviceMode upper, deviceMode want)
{
    // Must come before the cast below, which would turn a negative number into a huge index.
    if (display < 0)
        return 0;
    DISPLAY_DEVICEA device{};
    // Windows reads the structure's size from this field, so it is set before the call, as is
    // dmSize below.
    device.cb = sizeof(device);
    if (!EnumDisplayDevicesA(nullptr, static_cast<DWORD>(display), &device, 0))
        return 0;
    std::vector<deviceMode> settings;
    DEVMODEA mode{};
    mode.dmSize = sizeof(mode);
    // Indices run from 0 until the call fails, which marks the end of the list.
    for (DWORD i = 0; EnumDisplaySettingsA(device.DeviceName, i, &mode); ++i)
        settings.push_back(deviceMode{static_cast<int>(mode.dmPelsWidth), static_cast<int>(mode.dmPelsHeight),
                                      static_cast<int>(mode.dmPelsWidth * mode.dmPelsHeight),
                                      static_cast<int>(mode.dmBitsPerPel), static_cast<int>(mode.dmDisplayFrequency)});
    if (settings.empty())
        return 0;
    return GFX_devicesModeChoose(settings, best, lower, upper, want);
}
