// The legacy animation state's least form: the state kept, its making and deletion reported.
#include "Source/Engine/MadState.h"

#include "Source/Engine/StandIn.h"

// stand-in: qv_ships_prevel
MadState::MadState() { StandIn::record("MadState::MadState"); }

// stand-in: qv_ships_prevel
MadState::~MadState() { StandIn::record("MadState::~MadState"); }

// stand-in: qv_ships_prevel
void MadState::setState(MADSTATE state)
{
    m_state = state;
    StandIn::record("MadState::setState", static_cast<uint32_t>(state));
}
