// The pause and unpause orders, as both editions run them.
#include "Source/Engine/Orders.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Universe.h"

void PauseOrder::Execute() const
{
    if (universe != nullptr) {
        universe->pauseUniverse(true);
        if (const auto show = SimHooks::session().showPauseScreen)
            show(true);
    }
    executeHook(*this);
}

// Only the unpause meant for this frame: one sent for an earlier pause changes nothing.
void UnpauseOrder::Execute() const
{
    if (universe != nullptr && universe->isPaused() && universe->m_frameCount == frame) {
        universe->pauseUniverse(false);
        if (const auto show = SimHooks::session().showPauseScreen)
            show(false);
    }
    executeHook(*this);
}
