// Player management of the lock-step network: removal at a drop frame, kicks, host migration,
// dead and lagging players, session events, telemetry; and the sync vote that runs before each
// frame.
#include "Source/Engine/Network/P2PNetwork.h"

#include <algorithm>
#include <map>

#include "Source/Engine/Network/NetworkServices.h"
#include "Source/Engine/OrderSending.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/gameSettings.h"
#include "Source/NetworkSession/source/NetClock.h"
#include "Source/NetworkSession/source/Session.h"
#include "Source/NetworkSession/source/SteamSession.h"
#include "Source/Platform/Timer.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace {

// Keeps the last six decimal digits for the log, so 76561198000123456 is traced as 123456. Two
// players can share such a number, so it must not serve as a key.
unsigned long long ShortPlayerId(uint64_t id) { return static_cast<unsigned long long>(id % 1000000); }

// A word that fails this test gets no vote in PerformSyncChecking, and its sender cannot be found
// out of sync by it.
bool Counts(uint32_t word) { return word != 0xFFFFFFFFu && word != P2PNetwork::kEmptyPacketSyncWord; }

// Every this many frames an agreeing vote is traced.
constexpr uint32_t kSyncTraceFrames = 100;

}  // namespace

// ---- Removal ------------------------------------------------------------------------------------------

void P2PNetwork::DropPlayer(uint64_t player)
{
    // PerformSyncChecking calls this for each player that lost the vote, but only the peer that is
    // that player goes on. The drop order therefore has one sender, and the other peers learn of
    // the drop by running it.
    if (player != getLocalID())
        return;
    // The frame is worked out once and travels inside the order. If each peer added kSyncLag to
    // its own current frame, the peers would remove the player at different points of the
    // simulation.
    const uint32_t frame = m_world->GetFrame() + kSyncLag;
    // Every other peer schedules the same drop when it runs this order.
    m_world->SendOrder(std::make_unique<QueuePlayerDropOrder>(m_world->LocalPlayerIndex(), player, frame));
    DropPlayerOnFrame(player, frame);
    m_world->ShowError(Localizer::GetString(1206));
}

// The first schedule wins: once dropFrame is set, a later call with another frame changes nothing,
// and a player without a queue is ignored. Repeated orders for one player are therefore harmless.
void P2PNetwork::DropPlayerOnFrame(uint64_t player, uint32_t frame)
{
    auto queue = m_queues.find(player);
    if (queue != m_queues.end() && queue->second.dropFrame == kNoDropFrame) {
        queue->second.dropFrame = frame;
        queue->second.dropScheduledAt = Net::GetTime();
    }
}

// Does nothing unless `id` is the current host, so callers may pass any leaving player. When
// FindNewHost returns 0, the session keeps its old host.
void P2PNetwork::MigrateHostFrom(uint64_t id)
{
    if (m_session == nullptr || id != m_session->GetHostID())
        return;
    const uint64_t newHost = FindNewHost();
    if (newHost == 0)
        return;
    dbTracefAux("Migrating host from player %llu to player %llu.", ShortPlayerId(id), ShortPlayerId(newHost));
    m_session->HostMigrated(newHost);
}

// The text needs the player's name, so nothing is posted once the world no longer finds the player
// object.
void P2PNetwork::PostRemovalNotice(uint64_t id)
{
    if (Player* player = m_world->GetPlayerObject(id))
        AddLocalChatOrder(player->m_name + L" " + Localizer::GetString(1212));
}

// Carries out the drops that DropPlayerOnFrame scheduled. A drop set for frame 500 is passed over
// at 499 and handled at 500 or at the first call after it.
void P2PNetwork::CheckForPlayersToKill()
{
    const uint32_t frame = m_world->GetFrame();
    std::vector<uint64_t> removed;
    for (const auto& entry : m_queues) {
        const uint32_t dropFrame = entry.second.dropFrame;
        if (dropFrame == kNoDropFrame || dropFrame > frame)
            continue;
        // The leaving player still has its queue here, but FindNewHost passes over the current
        // host and so cannot choose it again.
        MigrateHostFrom(entry.first);
        Player* player = m_world->GetPlayerObject(entry.first);
        if (player != nullptr && player->m_playerAlive) {
            PostRemovalNotice(entry.first);
            player->KillPlayer();
            removed.push_back(entry.first);
        }
    }
    // RemovePlayer erases from m_queues, which would invalidate the iterator of the loop above, so
    // the ids are collected first. Passing false keeps the player's entry in m_history.
    for (uint64_t id : removed)
        RemovePlayer(id, false);
}

// Takes the player out of the network's tables and closes its slot; killing the player object is
// left to the callers. Only a kick also erases the history.
void P2PNetwork::RemovePlayer(uint64_t id, bool kicked)
{
    m_queues.erase(id);
    if (kicked)
        m_history.erase(id);
    if (m_session != nullptr && m_session->IsSteamSession())
        m_session->DroppedPlayer(id);
    GameSettings* settings = GameSettings::Instance();
    // The local player's own slot keeps its type. A closed slot is no longer PST_Human, so
    // FindNewHost will not consider it afterwards.
    if (id != getLocalID() && settings != nullptr) {
        const int32_t index = settings->GetIndexFromNetworkID(id);
        // The index is tested for a negative value before the cast, since -1 as unsigned would
        // become a huge slot number.
        if (index >= 0 && static_cast<uint32_t>(index) < settings->getMaxPlayers())
            settings->setPlayerType(static_cast<uint32_t>(index), GameSettings::PST_Closed);
    }
}

// Acts at once on this peer instead of waiting for a drop frame. The caller has to tell the
// others, as taskFunction_OldStyle does with sendPlayerKickOrder.
void P2PNetwork::KickPlayer(uint64_t player)
{
    RemovePlayer(player, true);
    Player* object = m_world->GetPlayerObject(player);
    if (object != nullptr && object->m_playerAlive)
        object->KillPlayer();
    MigrateHostFrom(player);
    if (player != getLocalID())
        PostRemovalNotice(player);
}

// Walks the slots in index order and returns the first human who is not the current host, has a
// link and has a queue that takes part. With the host in slot 0, a closed slot 1 and a linked,
// active human in slot 2, the result is slot 2's id. Zero means that nobody qualifies.
uint64_t P2PNetwork::FindNewHost() const
{
    const GameSettings* settings = GameSettings::Instance();
    if (settings == nullptr || m_session == nullptr)
        return 0;
    const uint64_t host = m_session->GetHostID();
    const uint32_t players = std::min(m_world->GetPlayerCount(), settings->getMaxPlayers());
    for (uint32_t i = 0; i < players; ++i) {
        const GamePlayerInfo& info = *settings->GetGPInfoFromPlayerID(i);
        if (info.slotType != GameSettings::PST_Human || info.networkID == host)
            continue;
        {
            // The inner block ends the life of the link handle before the queue is looked up, so
            // the lock is not held longer than the test.
            auto link = const_cast<Net::Session*>(m_session)->LockPlayerLink(info.networkID);
            if (!link)
                continue;
        }
        auto queue = m_queues.find(info.networkID);
        if (queue != m_queues.end() && queue->second.TakesPart())
            return info.networkID;
    }
    return 0;
}

// ---- Session events ----------------------------------------------------------------------------------

void P2PNetwork::OnPlayerDestroyed(const Net::Message& message)
{
    // Only the host reacts, so that one peer picks the drop frame. The others get that frame
    // through the order.
    if (m_session == nullptr || !m_session->IsHost())
        return;
    const uint32_t frame = m_world->GetFrame() + kSyncLag;
    m_world->SendOrder(std::make_unique<QueuePlayerDropOrder>(m_world->LocalPlayerIndex(), message.playerId, frame));
    DropPlayerOnFrame(message.playerId, frame);
}

// By the time this acts, the session must already name the new host; only the peer that finds
// itself in that role informs the world.
void P2PNetwork::OnHostMigration(const Net::Message&)
{
    if (m_session != nullptr && m_session->GetHostID() == getLocalID())
        m_world->OnHostMigration();
}

void P2PNetwork::OnPlayerDisconnected(const Net::Message& message)
{
    if (m_session == nullptr || !m_session->IsHost())
        return;
    // A drop sequence can start only from NS_Normal. While one is running, a further disconnect
    // that concerns neither its initiator nor an accused player is just traced.
    if (m_netState == NS_Normal) {
        InitiateDropSequence(getLocalID(), PlayersList(message.playerId), nullptr);
    } else if (m_netState == NS_PlayerDropping && message.playerId != m_dropData.initiator &&
               !m_dropData.accused.contains(message.playerId)) {
        dbTracefAux("Cascading OnPlayerDisconnected");
    }
}

// ---- Dead and lagging players ----------------------------------------------------------------------

std::vector<uint64_t> P2PNetwork::TaskFn_UnlinkDeadPlayers(int32_t* aliveCount)
{
    std::vector<uint64_t> dead;
    int32_t alive = 0;
    if (m_session != nullptr) {
        const uint64_t local = getLocalID();
        for (const auto& entry : m_queues) {
            if (entry.first == local) {
                ++alive;
                continue;
            }
            bool isDead;
            bool hadLink;
            {
                // The handle goes out of scope before RemovePlayerLink is called below, so the
                // link is not held while the session takes it out. hadLink carries the answer past
                // the block.
                auto link = m_session->LockPlayerLink(entry.first);
                hadLink = static_cast<bool>(link);
                // The test for a missing link has to stay first: it keeps the two calls after it
                // from going through an empty handle.
                isDead = !hadLink || link->IsLinkQuiet(kDeadLinkMs) || link->IsLinkAckDelayed(kDeadLinkMs);
            }
            if (isDead) {
                dead.push_back(entry.first);
                if (hadLink && m_session->IsSteamSession()) {
                    if (auto* steam = dynamic_cast<Net::SteamSession*>(m_session))
                        steam->RemovePlayerLink(entry.first);
                    else
                        m_session->RemovePlayerLink(entry.first);
                }
            } else {
                ++alive;
            }
        }
    }
    if (aliveCount != nullptr)
        *aliveCount = alive;
    return dead;
}

// Starts a drop sequence for newly dead players only. Those with a scheduled drop are left out,
// and nothing happens while another sequence is under way.
void P2PNetwork::DeadPlayerStep(const std::vector<uint64_t>& dead)
{
    if (dead.empty() || m_session == nullptr || m_netState != NS_Normal)
        return;
    PlayersList accused;
    for (uint64_t id : dead) {
        auto queue = m_queues.find(id);
        if (queue != m_queues.end() && queue->second.dropFrame == kNoDropFrame)
            accused.add(id);
    }
    // The host accuses; with the host among the dead, the peer every peer makes host next: the
    // one whose verdict will count, so that no other peer's sequence competes with it.
    if (!accused.empty() && VerdictAuthority(accused) == getLocalID())
        InitiateDropSequence(getLocalID(), accused, nullptr);
}

// A player without a queue is not inactive, while one with a queue but no link is. `milliseconds`
// must not be negative, because the cast would turn it into a very long time.
bool P2PNetwork::IsPlayerInactive(uint64_t player, int32_t milliseconds) const
{
    if (m_queues.count(player) == 0 || m_session == nullptr)
        return false;
    auto link = const_cast<const Net::Session*>(m_session)->LockPlayerLink(player);
    if (!link)
        return true;
    return link->IsLinkQuiet(static_cast<uint32_t>(milliseconds)) || link->IsLinkAckDelayed(static_cast<uint32_t>(milliseconds));
}

// True once this peer has reached lastFrame and no linked player that takes part is still short of
// lastFrame + kLeaveMargin. Players without a link cannot hold the local one back.
bool P2PNetwork::MayLeaveAfter(uint32_t lastFrame) const
{
    // The signed difference keeps the order right when the frame counter wraps: frame 2 against
    // lastFrame 0xFFFFFFFE gives 4, which counts as later.
    if (static_cast<int32_t>(m_world->GetFrame() - lastFrame) < 0)
        return false;
    const uint64_t local = getLocalID();
    for (const auto& [id, queue] : m_queues) {
        if (id == local || !queue.TakesPart())
            continue;
        if (static_cast<int32_t>(queue.frameNow - (lastFrame + kLeaveMargin)) >= 0)
            continue;
        if (m_session == nullptr || !const_cast<const Net::Session*>(m_session)->LockPlayerLink(id))
            continue;
        return false;
    }
    return true;
}

// Compares this player's waiting packets with the fullest queue among the other remote players.
// Each call moves the counter by at most one step, so this is no pure query: calling it more often
// makes the verdict change sooner.
bool P2PNetwork::IsPlayerLagging(uint64_t player)
{
    auto queue = m_queues.find(player);
    if (queue == m_queues.end())
        return false;
    const uint64_t local = getLocalID();
    const int32_t waiting = static_cast<int32_t>(queue->second.packets.size());
    int32_t lead = 0;
    for (const auto& other : m_queues) {
        if (other.first == local)
            continue;
        lead = std::max(lead, static_cast<int32_t>(other.second.packets.size()) - waiting);
    }
    int32_t& counter = queue->second.lagCounter;
    // With 2 packets here and 14 in another queue the lead is 12 and the counter rises; with 13 it
    // is 11 and the counter falls. Ten such rises from zero make the player lagging. From the cap
    // of 20 it takes eleven falls to clear it, so a short recovery does not end the state.
    if (lead > 11) {
        if (counter <= 19)
            ++counter;
    } else if (counter > 0) {
        --counter;
    }
    return counter > 9;
}

// Returns 0 without a session or without other players. A player whose link or connection info
// cannot be had counts as 0 and does not affect the maximum.
int32_t P2PNetwork::GetHighestPing() const
{
    if (m_session == nullptr)
        return 0;
    const uint64_t local = getLocalID();
    int32_t highest = 0;
    for (const auto& entry : m_queues) {
        if (entry.first == local)
            continue;
        int32_t rtt = 0;
        if (m_session->IsSteamSession()) {
            auto link = const_cast<const Net::Session*>(m_session)->LockPlayerLink(entry.first);
            if (link)
                rtt = link->GetNetStats().GetAverageRTT();
        } else {
            Net::ConnectionInfo info;
            if (m_session->GetConnectionInfo(entry.first, info))
                rtt = static_cast<int32_t>(info.roundTripLatencyMs);
        }
        highest = std::max(highest, rtt);
    }
    return highest;
}

void P2PNetwork::TaskFn_Telemetry()
{
    if (m_session == nullptr)
        return;
    Net::SessionStats& stats = m_session->GetNetworkStats();
    const uint64_t local = getLocalID();
    if (stats.CRC_CheckForFirstErrorInPeriod())
        GorvathRaiseEvent("first_crc_error", {{GorvathField::Text, "match_guid", GetMultiplayerMatchGUID(), 0},
                                              {GorvathField::Id64, "playerid", "", local}});
    float rate = 0.0f;
    // The order of the tests matters: past a report counter of 4 the period is no longer queried,
    // and `rate` is read only after the call that fills it.
    if (stats.CRC_GetReportCounter() <= 4 && stats.CRC_CheckForPeriodStats(rate) && rate > 0.0f)
        GorvathRaiseEvent("crc_error_stats", {{GorvathField::Text, "match_guid", GetMultiplayerMatchGUID(), 0},
                                              {GorvathField::Id64, "playerid", "", local},
                                              {GorvathField::Double, "err_per_minute", "", 0, static_cast<double>(rate)}});
}

// Sends and receives first, so that the link checks further down see the messages of this pass.
// Dead players are kicked here directly, without the drop sequence that DeadPlayerStep uses.
int P2PNetwork::taskFunction_OldStyle(float)
{
    TaskFn_SendOrders();
    ProcessNetworkMessages();
    TaskFn_UpdateFramesAvail();
    TaskFn_UpdateSpeedCtrl();
    int32_t alive = 0;
    const std::vector<uint64_t> dead = TaskFn_UnlinkDeadPlayers(&alive);
    if (!dead.empty() && m_session != nullptr) {
        // The host is read before the loop because KickPlayer may migrate it. Who may kick is thus
        // settled once for the whole list: the host, or with the host dead, the peer that
        // FindNewHost names.
        const uint64_t host = m_session->GetHostID();
        const bool hostDead = std::find(dead.begin(), dead.end(), host) != dead.end();
        if (m_session->IsHost() || (hostDead && FindNewHost() == getLocalID())) {
            for (uint64_t id : dead) {
                KickPlayer(id);
                sendPlayerKickOrder(id);
            }
        }
    }
    TaskFn_Telemetry();
    return 0;
}

// ---- The sync vote -----------------------------------------------------------------------------------

bool P2PNetwork::PerformSyncChecking()
{
    std::map<uint32_t, int32_t> lowTally, highTally;
    std::vector<std::pair<uint64_t, uint32_t>> counting;
    for (const auto& entry : m_queues) {
        const ReceiveQueue& queue = entry.second;
        // A player whose drop is already scheduled still votes with the bundles it sent: which
        // peer hears of the drop first must not change the tally.
        if (queue.currentBundle == nullptr || !Counts(queue.currentBundle->syncWord))
            continue;
        const uint32_t word = queue.currentBundle->syncWord;
        ++lowTally[word & 0xFFFF];
        ++highTally[word >> 16];
        counting.emplace_back(entry.first, word);
    }

    // The host's halves open the count with one vote. With only two players who disagree, no tally
    // exceeds that one vote, so the host's word stands and the other player is out. If the host's
    // word does not count, it opens with zero votes and any counted half replaces it.
    uint32_t seedLow = 0, seedHigh = 0;
    int32_t seedCount = 0;
    if (m_session != nullptr) {
        auto host = m_queues.find(m_session->GetHostID());
        if (host != m_queues.end() && host->second.currentBundle != nullptr) {
            const uint32_t word = host->second.currentBundle->syncWord;
            seedLow = word & 0xFFFF;
            seedHigh = word >> 16;
            seedCount = Counts(word) ? 1 : 0;
        }
    }
    const auto majority = [](const std::map<uint32_t, int32_t>& tally, uint32_t seed, int32_t seedCount) {
        uint32_t best = seed;
        int32_t bestCount = seedCount;
        for (const auto& value : tally) {
            // Only a strictly higher count replaces the best. Between equal counts above the
            // opening one, the smaller value wins because the map runs in ascending order, so
            // peers with the same tallies reach the same result.
            if (value.second > bestCount) {
                best = value.first;
                bestCount = value.second;
            }
        }
        return best;
    };
    const uint32_t majorityLow = majority(lowTally, seedLow, seedCount);
    const uint32_t majorityHigh = majority(highTally, seedHigh, seedCount);
    // A winning half of 0xFFFF gives no verdict, and the frame passes for everyone.
    if (majorityLow == 0xFFFF || majorityHigh == 0xFFFF)
        return true;

    std::vector<uint64_t> outOfSync;
    for (const auto& entry : counting) {
        // One matching half is enough to stay: against low 2 and high 1, the word 0x00010005 is
        // kept.
        if ((entry.second & 0xFFFF) != majorityLow && (entry.second >> 16) != majorityHigh)
            outOfSync.push_back(entry.first);
    }
    if (outOfSync.empty()) {
        // Now and then the log says that the peers' words agreed: a match followed from its log
        // shows how far it went in sync.
        const uint32_t frame = m_world->GetFrame();
        if (frame % kSyncTraceFrames == 0)
            dbTracefAux("P2PNetwork: frame %u, the sync words of %zu players agree", frame, counting.size());
        return true;
    }

    const uint64_t local = getLocalID();
    const bool self = std::find(outOfSync.begin(), outOfSync.end(), local) != outOfSync.end();
    bool news = false;
    // The insertion stands left of the || so that it runs for each id. The other way round, it
    // would be skipped after the first new one. The dump below is then written only when a player
    // turns up that was not recorded before.
    for (uint64_t id : outOfSync)
        news = m_dumpedOutOfSync.insert(id).second || news;
    if (news)
        m_world->DumpOutOfSync(local, self ? "Self" : "Kick");
    bool fromLocal = false;
    for (uint64_t id : outOfSync) {
        dbTracefAux("P2PNetwork: player %llu is out of sync at frame %u", ShortPlayerId(id), m_world->GetFrame());
        DropPlayer(id);
        fromLocal = fromLocal || id == local;
        if (fromLocal)
            GorvathRaiseEvent("out_of_sync",
                              {{GorvathField::Text, "match_guid", GetMultiplayerMatchGUID(), 0},
                               {GorvathField::Id64, "out_of_sync_playerid", "", local},
                               {GorvathField::Milliseconds64, "match_duration", "",
                                static_cast<uint64_t>(GetCurrentTimeInMilliseconds() - g_MPMatchStartTime)}});
    }
    return !self;
}
