#include "Source/Engine/Ent/MagneticField/MagneticField.h"

#include "Source/Engine/StandIn.h"

// stand-in: qv_players
bool MagneticField::update(float)
{
    StandIn::record("MagneticField::update", getID());
    return true;
}
