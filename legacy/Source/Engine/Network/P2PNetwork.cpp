#include "Source/Engine/Network/P2PNetwork.h"

#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"

P2PNetwork::P2PNetwork(Net::Session* session) : m_session(session) { StandIn::record("P2PNetwork"); }

bool P2PNetwork::Execute()
{
    if (universe != nullptr)
        ++universe->m_frameCount;
    return StandIn::succeeds("P2PNetwork::Execute");
}

int32_t P2PNetwork::GetSimLoopCount() { return StandIn::answer("P2PNetwork::GetSimLoopCount", true) ? 1 : 0; }

void P2PNetwork::SendOrder(std::unique_ptr<Order>) { StandIn::record("P2PNetwork::SendOrder"); }

bool P2PNetwork::IsPlayerLagging(uint32_t id)
{
    StandIn::record("P2PNetwork::IsPlayerLagging", id);
    return StandIn::answer("P2PNetwork::IsPlayerLagging", false);
}
