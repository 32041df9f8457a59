// The legacy program's screenshots as far as the main loop reaches them: the start-up entry, the
// Steam-only switch and the capture, which is counted and named in the log; the picture itself
// (read back, scaled and written as "screen:ssNNNNN") comes with the legacy game renderer's
// screenshots.
#include "Source/Engine/ScreenShot.h"

#include "Source/Engine/StandIn.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

bool gSteamOnly = false;

}  // namespace

// stand-in: qv_gamerender_prevel
bool ScreenShot::Initialize()
{
    gSteamOnly = false;
    return true;
}

// stand-in: qv_gamerender_prevel
void ScreenShot::Capture()
{
    StandIn::record(gSteamOnly ? "ScreenShot::Capture steam" : "ScreenShot::Capture");
    dbTracefAux("ScreenShot: a screenshot was asked for%s; this program writes none yet",
                gSteamOnly ? " (for Steam)" : "");
}

bool ScreenShot::ssSteamOnly(bool steamOnly)
{
    const bool previous = gSteamOnly;
    gSteamOnly = steamOnly;
    return previous;
}
