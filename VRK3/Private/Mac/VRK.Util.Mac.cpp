// The system pointer, shown and hidden directly (outside the ShowCursor counter).
#include <SDL.h>

#include "Port/Corvask/Private/Mac/Corvask.App.Mac.h"
#include "VRK3/Private/VRK.Cursor.h"

namespace VRK {

namespace {
bool sNSCursorIsVisible = true;
int sNSCursorChanges = 0;
}  // namespace

void VRK_NSCursorSetVisible(bool visible)
{
    if (!Corvask::Corvask_AppMac::Inst().IsUIThread())
        return;
    if (visible == sNSCursorIsVisible)
        return;
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    sNSCursorIsVisible = visible;
    ++sNSCursorChanges;
}

namespace Internal {
int NSCursorChangeCount() { return sNSCursorChanges; }
}  // namespace Internal

}  // namespace VRK
