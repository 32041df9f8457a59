// The legacy program's Steam glue: starts and stops the Steam client library, follows the overlay
// (the mouse cursor shows while it does) and wraps statistics, achievements and screenshots. Only
// the user, utilities, user-statistics, screenshots and apps interfaces are kept; the lobby peer
// asks the library for matchmaking and friends itself. Without the library (Steam off) every call
// answers false, 0 or nothing. Game thread only.
#pragma once

class SteamFuncs {
public:
    // Starts the library; on success keeps its interfaces, asks for the user's statistics and
    // follows the overlay; puts the library's notifications top left. Whether it started.
    static bool Startup();
    // Ends the library when started and forgets it; true.
    static bool Shutdown();
    static bool IsSteamworksInitialized();
    static bool AreSteamworksStatsRecieved();
    // Whether the overlay shows (as its last callback said).
    static bool IsOverlayActive();

    static bool SetAchievement(const char* name);
    static bool GetStat(const char* name, int* value);
    static bool SetStat(const char* name, int value);

    // The screenshot's handle; 0 without the library.
    static unsigned WriteScreenshot(void* rgb, unsigned size, int width, int height);
    static void SetLocation(unsigned screenshot, const char* location);
    // Whether the game takes the screenshots the user asks Steam for.
    static void HookScreenshots(bool hook);
};
