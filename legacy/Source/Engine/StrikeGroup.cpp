#include "Source/Engine/StrikeGroup.h"

#include "Source/Engine/StandIn.h"

// stand-in: qv_formations_prevel
bool StrikeGroup::update(float)
{
    StandIn::record("StrikeGroup::update", m_id);
    return true;
}
