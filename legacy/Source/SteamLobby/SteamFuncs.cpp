/*
 * Wraps the Steam client library behind static calls that share one state record, gSteam. Startup
 * fills it with the library's interfaces and registers the overlay callback; Shutdown ends the
 * library and resets the record. The statistics and screenshot calls fetch their interface through
 * Stats() or Screenshots(), which give null unless the library is started, so each has a plain
 * answer for that case.
 */
#include "Source/SteamLobby/SteamFuncs.h"

#include "Compat/Steam/steam_api.h"
#include "Source/Platform/WindowManage.h"

namespace {

// Follows the overlay: the mouse cursor shows while it does.
class OverlayCallback {
public:
    // Registers this object's address with the library, so the object must not move while
    // registered; Startup keeps it on the heap for that.
    OverlayCallback() : m_callback(this, &OverlayCallback::OnOverlay) {}
    bool active = false;

private:
    // Runs from SteamAPI_RunCallbacks. The flag is stored before the window is asked for, so it
    // stays right even when there is no window.
    void OnOverlay(GameOverlayActivated_t* overlay)
    {
        active = overlay->m_bActive != 0;
        if (WindowInterface* window = WindowInterface::i())
            window->showMouse(active);
    }
    CCallback<OverlayCallback, GameOverlayActivated_t, false> m_callback;
};

struct State {
    bool initialized = false;
    // Holds what RequestCurrentStats returned, which says the request was sent; the statistics
    // themselves arrive later.
    bool statsReceived = false;
    ISteamUser* user = nullptr;
    ISteamUtils* utils = nullptr;
    ISteamUserStats* userStats = nullptr;
    ISteamScreenshots* screenshots = nullptr;
    ISteamApps* apps = nullptr;
    OverlayCallback* overlay = nullptr;
} gSteam;

// Tests the started flag as well as the pointer, because a failed later Startup clears only the
// flag and leaves the earlier pointers in place.
ISteamUserStats* Stats() { return gSteam.initialized ? gSteam.userStats : nullptr; }

ISteamScreenshots* Screenshots() { return gSteam.initialized ? gSteam.screenshots : nullptr; }

}  // namespace

bool SteamFuncs::Startup()
{
    gSteam.initialized = SteamAPI_Init();
    if (gSteam.initialized) {
        gSteam.user = SteamUser();
        gSteam.utils = SteamUtils();
        gSteam.userStats = SteamUserStats();
        // An interface can be null even after a successful start, so it is tested before use.
        if (gSteam.userStats != nullptr)
            gSteam.statsReceived = gSteam.userStats->RequestCurrentStats();
        gSteam.screenshots = SteamScreenshots();
        gSteam.apps = SteamApps();
        // A second start keeps the one callback.
        if (gSteam.overlay == nullptr)
            gSteam.overlay = new OverlayCallback;
        if (gSteam.utils != nullptr)
            gSteam.utils->SetOverlayNotificationPosition(k_EPositionTopLeft);
    }
    return gSteam.initialized;
}

bool SteamFuncs::Shutdown()
{
    if (gSteam.initialized)
        SteamAPI_Shutdown();
    // Freed before the reset below, which overwrites the only pointer to it.
    delete gSteam.overlay;
    // The interfaces belong to the library that has just ended: nothing reaches it afterwards.
    gSteam = State();
    return true;
}

bool SteamFuncs::IsSteamworksInitialized() { return gSteam.initialized; }

bool SteamFuncs::AreSteamworksStatsRecieved() { return gSteam.statsReceived; }

// Without a callback object, before a successful start or after Shutdown, the overlay counts as
// hidden.
bool SteamFuncs::IsOverlayActive() { return gSteam.overlay != nullptr && gSteam.overlay->active; }

bool SteamFuncs::SetAchievement(const char* name)
{
    ISteamUserStats* stats = Stats();
    return stats != nullptr && stats->SetAchievement(name);
}

bool SteamFuncs::GetStat(const char* name, int* value)
{
    ISteamUserStats* stats = Stats();
    // Reading into a local leaves the caller's value untouched on failure, and its type picks the
    // library's integer overload over the float one. A null value only asks whether the statistic
    // can be read.
    int32_t read = 0;
    if (stats == nullptr || !stats->GetStat(name, &read))
        return false;
    if (value != nullptr)
        *value = read;
    return true;
}

bool SteamFuncs::SetStat(const char* name, int value)
{
    ISteamUserStats* stats = Stats();
    return stats != nullptr && stats->SetStat(name, value);
}

unsigned SteamFuncs::WriteScreenshot(void* rgb, unsigned size, int width, int height)
{
    ISteamScreenshots* screenshots = Screenshots();
    // The invalid handle is 0, so a caller can test the result as a truth value.
    return screenshots != nullptr ? screenshots->WriteScreenshot(rgb, size, width, height) : INVALID_SCREENSHOT_HANDLE;
}

void SteamFuncs::SetLocation(unsigned screenshot, const char* location)
{
    if (ISteamScreenshots* screenshots = Screenshots())
        screenshots->SetLocation(screenshot, location);
}

void SteamFuncs::HookScreenshots(bool hook)
{
    if (ISteamScreenshots* screenshots = Screenshots())
        screenshots->HookScreenshots(hook);
}
