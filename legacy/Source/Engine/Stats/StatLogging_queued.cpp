#include "Source/Engine/Stats/StatLogging.h"

// The squadrons a player has queued of a type, as the computer players' proxy reads it: the count
// stands as the events left it (a cancel of a job queued before the recording began takes it below
// 0), and asking for a type the player never queued gives it an empty record.
int32_t StatLogging::SquadronsQueued(unsigned int index, unsigned long type) const
{
    if (m_internal == nullptr)
        return 0;
    return m_internal->GetStatShip(index, static_cast<uint32_t>(type)).queued;
}
