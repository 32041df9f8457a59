// The lock-step network of multiplayer games. Stand-in: it runs the orders sent to it as the local
// network does and reports what the game-session task asks of it; lag and the simulation hold are
// scripted by tests. The multiplayer issue completes it.
#pragma once

#include <set>
#include <vector>

#include "Source/Engine/Network/DummyNetwork.h"
#include "Source/Engine/Network/P2PNetStates/PlayersList.h"

namespace Net {
class Session;
}

class P2PNetwork : public DummyNetwork {
public:
    explicit P2PNetwork(Net::Session* session);

    bool Execute() override;
    int32_t GetSimLoopCount() override { return simLoops; }
    bool IsPlayerLagging(uint64_t player) override { return lagging.count(player) != 0; }
    void DropPlayer(uint64_t player) override;
    void KickPlayer(uint64_t player) override;
    void DropPlayerOnFrame(uint64_t player, uint32_t frame) override;
    void AddLocalChatOrder(const std::wstring& text) override;
    bool HoldGameSim() const override { return hold; }
    void InitiateHostDropSequence(uint64_t localID, const PlayersList& players);

    Net::Session* getSession() const { return m_session; }

    // Scripted state.
    int32_t simLoops = 1;
    std::set<uint64_t> lagging;
    bool hold = false;
    // Execute refuses (the network ended the game).
    bool refuse = false;
    // The chat lines added locally.
    std::vector<std::wstring> chat;

private:
    Net::Session* m_session;
};

// Makes sure every player has the level and the badges before a networked game starts.
class ContentDownloadFSM {
public:
    explicit ContentDownloadFSM(Net::Session* session) : m_session(session) {}
    // True when every player has what the game needs.
    bool Run();

private:
    Net::Session* m_session;
};
