#include "Source/Engine/FormationCommands/FormationLatchCommand.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/StandIn.h"

namespace {

uint32_t FormationId(const Formation* formation) { return formation != nullptr ? formation->getID() : 0; }

}  // namespace

FormationLatchCommand::FormationLatchCommand(Formation* formation, const EntID& target, const vector3& position,
                                             const matrix3& orientation, bool hauling)
    : FormationCommand(formation), m_target(target), m_position(position), m_orientation(orientation), m_hauling(hauling)
{
}

// stand-in: qv_formations
int32_t FormationLatchCommand::update(float)
{
    StandIn::record("FormationLatchCommand::update", FormationId(m_pFormation));
    return 1;
}
