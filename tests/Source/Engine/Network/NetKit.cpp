#include "tests/Source/Engine/Network/NetKit.h"

#include <string>
#include <utility>

#include "Source/Engine/GameObj.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/SessionHooks.h"
#include "Source/Engine/SimHooks/Session.h"

namespace NetKit {

namespace {

Peer* gRunning = nullptr;

void RecordExecution(const Order& order)
{
    if (gRunning == nullptr)
        return;
    gRunning->executed.push_back(std::to_string(gRunning->world->frame) + ":" + std::to_string(order.getPlayer()) + ":" +
                                 std::to_string(static_cast<int>(order.getType())));
}

}  // namespace

void PeerWorld::ExecuteImmediate(const Order& order)
{
    switch (order.getType()) {
    case OrderType::PlayerKick:
        peer->net->KickPlayer(static_cast<const PlayerKickOrder&>(order).playerId);
        break;
    case OrderType::QueuePlayerDrop: {
        const auto& drop = static_cast<const QueuePlayerDropOrder&>(order);
        peer->net->DropPlayerOnFrame(drop.playerId, drop.frame);
        break;
    }
    default:
        order.Execute();
        break;
    }
}

Player* PeerWorld::GetPlayerObject(uint64_t id)
{
    const int32_t index = GameSettings::Instance()->GetIndexFromNetworkID(id);
    if (index < 0)
        return nullptr;
    std::unique_ptr<Player>& player = players[id];
    if (player == nullptr) {
        player = std::make_unique<Player>(index, 1);
        player->m_name = L"player" + std::to_wstring(id);
    }
    return player.get();
}

uint32_t PeerWorld::LocalPlayerIndex() const
{
    const int32_t index = GameSettings::Instance()->GetIndexFromNetworkID(peer->id);
    return static_cast<uint32_t>(index >= 0 ? index : 0);
}

void PeerWorld::SendOrder(std::unique_ptr<Order> order) { peer->net->SendOrder(std::move(order), 0); }

void MakeSettings(const std::vector<uint64_t>& ids)
{
    GameSettings* settings = GameSettings::Create(GameSettings::RF_MULTIPLAYER);
    for (size_t i = 0; i < ids.size(); ++i) {
        GamePlayerInfo info;
        info.race = 1;
        info.slotType = GameSettings::PST_Human;
        info.networkID = ids[i];
        info.team = static_cast<int32_t>(i);
        settings->addPlayer(info);
    }
    settings->setLocalPlayerIndex(0);
}

Match::Match(const std::vector<uint64_t>& ids, uint32_t seed) : m_hub(seed), m_ids(ids)
{
    m_previousHook = std::exchange(SimHooks::session().orderExecuted, &RecordExecution);
    // The match plays the game's part: what the orders tell the game (chat lines) reaches it.
    SessionHooks::InstallGame();
    if (GameSettings::Instance() == nullptr) {
        MakeSettings(ids);
        m_ownSettings = true;
    }
    for (uint64_t id : ids)
        m_peers[id].ownedSession = m_hub.AddPeer(id, L"player" + std::to_wstring(id));
    for (uint64_t id : ids) {
        Peer& p = m_peers[id];
        p.id = id;
        p.session = p.ownedSession.get();
        auto world = std::make_unique<PeerWorld>();
        world->peer = &p;
        world->playerCount = static_cast<uint32_t>(ids.size());
        world->task.setPeriod(0.05f);
        p.world = world.get();
        // Drain the join announcements the hub queued while peers arrived.
        Net::Message message;
        while (p.session->GetMessageA(message)) {
        }
        p.net = std::make_unique<P2PNetwork>(p.session, std::move(world));
    }
}

Match::~Match()
{
    for (auto& entry : m_peers)
        entry.second.net.reset();
    m_peers.clear();
    SimHooks::session().orderExecuted = m_previousHook;
    SessionHooks::UninstallGame();
    gRunning = nullptr;
    if (m_ownSettings)
        GameSettings::Shutdown();
}

Peer& Match::peer(uint64_t id) { return m_peers.at(id); }

void Match::Kill(uint64_t id)
{
    m_dead[id] = true;
    m_hub.Silence(id);
}

void Match::Period()
{
    // A peer whose game ended keeps its network task until the process goes: it still sends the
    // bundles its queued sync words allow, which carry the others to its drop frame.
    for (uint64_t id : m_ids) {
        if (m_dead.count(id) == 0)
            m_peers[id].net->taskFunction(0.05f);
    }
    m_hub.Pump();
    QvNet::VirtualClock::Advance(50);
    for (uint64_t id : m_ids) {
        if (m_dead.count(id) == 0 && !m_peers[id].ended)
            RunFrames(m_peers[id]);
    }
}

void Match::RunFrames(Peer& p)
{
    gRunning = &p;
    // As the game-session task does it: each granted frame, then the frame's sync word (the world
    // computes it on request, as the simulation would after its tick).
    for (int guard = 0; guard < 100; ++guard) {
        if (p.net->GetSimLoopCount() == 0)
            break;
        if (!p.net->Execute()) {
            p.ended = true;
            break;
        }
        p.syncWords.push_back(p.net->getSyncWords().back());
    }
    gRunning = nullptr;
}

}  // namespace NetKit
