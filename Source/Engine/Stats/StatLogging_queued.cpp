#include <utility>

#include "Source/Engine/Stats/StatLogging.h"

// The squadrons a player has queued of a type, as the build menus and the computer players read it.
int32_t StatLogging::SquadronsQueued(unsigned int index, unsigned long type) const
{
    if (m_internal == nullptr)
        return 0;
    const StatLoggingInternal::ShipStat* s = std::as_const(*m_internal).GetStatShip(index, static_cast<uint32_t>(type));
    return s != nullptr && s->queued > 0 ? s->queued : 0;
}
