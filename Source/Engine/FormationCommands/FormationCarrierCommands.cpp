/*
 * Holds the carrier by id rather than by pointer, and ends both commands on their first tick: each
 * update records its name and the formation's id, then returns 1, which tells the formation that
 * the command is finished.
 */
#include "Source/Engine/FormationCommands/FormationDockCommand.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/StandIn.h"

namespace {

uint32_t FormationId(const Formation* formation) { return formation != nullptr ? formation->getID() : 0; }

// A null carrier gives a default id, so the constructors accept one.
EntID IdOf(const Ent* object) { return object != nullptr ? object->getEntID() : EntID(); }

}  // namespace

FormationDockCommand::FormationDockCommand(Formation* formation, Ship* carrier, uint32_t path)
    : FormationCommand(formation), m_carrier(IdOf(carrier)), m_path(path)
{
}

// stand-in: qv_formations
int32_t FormationDockCommand::update(float)
{
    StandIn::record("FormationDockCommand::update", FormationId(m_pFormation));
    return 1;
}

FormationLaunchCommand::FormationLaunchCommand(Formation* formation, Ship* carrier, uint32_t path)
    : FormationCommand(formation), m_carrier(IdOf(carrier)), m_path(path)
{
}

// stand-in: qv_formations
int32_t FormationLaunchCommand::update(float)
{
    StandIn::record("FormationLaunchCommand::update", FormationId(m_pFormation));
    return 1;
}
