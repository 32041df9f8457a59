#include "Source/Engine/Network/P2PNetwork.h"

#include "Source/Engine/StandIn.h"

P2PNetwork::P2PNetwork(Net::Session* session) : m_session(session) { StandIn::record("P2PNetwork::P2PNetwork"); }

bool P2PNetwork::Execute()
{
    StandIn::record("P2PNetwork::Execute");
    if (refuse)
        return false;
    RunPendingFrame();
    return true;
}

void P2PNetwork::DropPlayer(uint64_t player) { StandIn::record("P2PNetwork::DropPlayer", static_cast<uint32_t>(player)); }

void P2PNetwork::KickPlayer(uint64_t player) { StandIn::record("P2PNetwork::KickPlayer", static_cast<uint32_t>(player)); }

void P2PNetwork::DropPlayerOnFrame(uint64_t player, uint32_t frame)
{
    StandIn::record("P2PNetwork::DropPlayerOnFrame", static_cast<uint32_t>(player));
    StandIn::record("P2PNetwork::DropPlayerOnFrame(frame)", frame);
}

void P2PNetwork::AddLocalChatOrder(const std::wstring& text)
{
    chat.push_back(text);
    StandIn::record("P2PNetwork::AddLocalChatOrder");
}

void P2PNetwork::InitiateHostDropSequence(uint64_t localID, const PlayersList& players)
{
    StandIn::record("P2PNetwork::InitiateHostDropSequence", static_cast<uint32_t>(localID));
    for (uint64_t id : players.ids())
        StandIn::record("P2PNetwork::InitiateHostDropSequence(player)", static_cast<uint32_t>(id));
}

bool ContentDownloadFSM::Run() { return StandIn::succeeds("ContentDownloadFSM::Run"); }
