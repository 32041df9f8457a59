// The legacy navigation lights' least form: their making and deletion reported.
#include "Source/Engine/NavLights.h"

#include "Source/Engine/StandIn.h"

// stand-in: qv_gamerender_prevel
NavLights::NavLights(EntWithMesh* owner) : m_owner(owner) { StandIn::record("NavLights::NavLights"); }

// stand-in: qv_gamerender_prevel
NavLights::~NavLights() { StandIn::record("NavLights::~NavLights"); }
