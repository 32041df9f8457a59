// The legacy latch manager's least form: its making and deletion reported.
#include "Source/Engine/LatchManager.h"

#include "Source/Engine/StandIn.h"

// stand-in: qv_orders_prevel
LatchManager::LatchManager(EntWithMesh* owner) : m_owner(owner) { StandIn::record("LatchManager::LatchManager"); }

// stand-in: qv_orders_prevel
LatchManager::~LatchManager() { StandIn::record("LatchManager::~LatchManager"); }
