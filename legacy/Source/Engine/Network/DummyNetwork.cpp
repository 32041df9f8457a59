#include "Source/Engine/Network/DummyNetwork.h"

#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"

// stand-in: qv_network_prevel
bool DummyNetwork::Execute()
{
    if (universe != nullptr)
        ++universe->m_frameCount;
    return StandIn::succeeds("DummyNetwork::Execute");
}

// stand-in: qv_network_prevel
void DummyNetwork::SendOrder(std::unique_ptr<Order>) { StandIn::record("DummyNetwork::SendOrder"); }

PlaybackNetwork::PlaybackNetwork() { StandIn::record("PlaybackNetwork"); }
