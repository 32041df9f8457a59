// The Steam session's link manager: while a match is prepared, the host removes players it has
// not heard from, announcing each removal so that every peer drops the player at once, and the
// clients elect a new host (the largest id) when the host falls silent.
//
// Its messages (packet type 4) carry 12 bytes: 'S', 'X', 0, a code letter, a 64-bit player id:
// X announces the sender as the new host, W votes for a candidate, V is the host's removal of a
// player. A message takes effect only where it fits what this peer knows: an announcement only
// from the player it names, and not while the host it would replace is still heard from; a vote
// only between players of the session; a removal only from the current host; the link-terminated
// packet too only from the host. Refusals are told once per player and reason.
#include <algorithm>
#include <climits>

#include "Source/NetworkSession/source/NSPacket.h"
#include "Source/NetworkSession/source/NetClock.h"
#include "Source/NetworkSession/source/SteamSession.h"
#include "Source/Util/LittleEndian.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace Net {

namespace {

constexpr uint32_t kSXContent = 12;

unsigned long long SxTraceId(uint64_t id) { return static_cast<unsigned long long>(id % 1000000); }

}  // namespace

void SteamSession::SendSXMessage(char code, uint64_t id, const uint64_t* to)
{
    uint8_t content[kSXContent] = {'S', 'X', 0, static_cast<uint8_t>(code)};
    LittleEndian::put64(content + 4, id);
    if (to != nullptr)
        SendTo(*to, content, kSXContent, PacketType::SXMsg, SendMode::Reliable, SendPriority::Normal);
    else
        Broadcast(content, kSXContent, PacketType::SXMsg, SendMode::Reliable, SendPriority::Normal);
}

std::map<uint64_t, uint32_t> SteamSession::GetPendingDrops() const
{
    CSLock links(m_linksLock);
    return m_pendingDrops;
}

std::map<uint64_t, SteamSession::ElectionVote> SteamSession::GetVotes() const
{
    CSLock links(m_linksLock);
    return m_votes;
}

void SteamSession::UpdateSXManager()
{
    CSLock messages(m_messagesLock);
    CSLock links(m_linksLock);
    const uint32_t now = GetTime();
    // After a stall of this peer, silence is counted from the resumption: the packets that
    // arrived meanwhile may not even be read yet. Every pass of the receive thread counts, the
    // manager on or not: a peer stopped after the manager was switched on but before its first
    // pass would otherwise measure the host's silence from before the stop.
    if (m_lastManagerRun != 0 && ElapsedSince(now, m_lastManagerRun) > kManagerStall) {
        dbTracefAux("SteamSession: the link manager resumes after %d ms", ElapsedSince(now, m_lastManagerRun));
        m_managerResumed = now;
    }
    m_lastManagerRun = now;
    if (!m_gameStarted || !m_linkManagerOn || m_managerState == ManagerTerminated)
        return;

    // Links the peer ended, and removals the host announced whose time has come.
    std::vector<uint64_t> ended;
    for (const auto& [id, link] : m_links) {
        if (link.IsTerminated())
            ended.push_back(id);
    }
    for (const auto& [id, deadline] : m_pendingDrops) {
        if (ElapsedSince(now, deadline) >= 0)
            ended.push_back(id);
    }
    for (uint64_t id : ended) {
        CB_PlayerDestroy(id);
        m_pendingDrops.erase(id);
    }

    if (IsHost()) {
        if (m_autoDropTime != 0)
            UpdateSXManager_H_AutoDrop(now);
    } else if (m_managerState == ManagerNormal) {
        UpdateSXManager_Client_Normal(now);
    } else if (m_managerState == ManagerHostElection) {
        UpdateSXManager_Client_HostElection(now);
    }
}

int32_t SteamSession::SinceManagerResumed(uint32_t now) const
{
    return m_managerResumed == 0 ? INT32_MAX : ElapsedSince(now, m_managerResumed);
}

void SteamSession::UpdateSXManager_H_AutoDrop(uint32_t now)
{
    const int32_t limit = m_autoDropTime;
    std::vector<uint64_t> silent;
    for (const auto& [id, link] : m_links) {
        if (id == m_localId.ConvertToUint64() || m_pendingDrops.count(id) != 0)
            continue;
        const uint32_t lastIn = link.GetNetStats().GetTimeLastIn();
        const int32_t silence = lastIn == 0 ? static_cast<int32_t>(link.GetLinkAge()) : ElapsedSince(now, lastIn);
        if (static_cast<int32_t>(link.GetLinkAge()) > limit && std::min(silence, SinceManagerResumed(now)) > limit)
            silent.push_back(id);
    }
    for (uint64_t id : silent) {
        dbTracefAux("SteamSession: nothing from player %llu for %d ms; it is dropped", SxTraceId(id), limit);
        SX_DestroyPlayer(id);
    }
}

void SteamSession::UpdateSXManager_Client_Normal(uint32_t now)
{
    const uint64_t host = m_hostId;
    const PlayerLink* link = FindPlayerLink(host);
    bool silent = link == nullptr;
    if (link != nullptr) {
        // A host that has sent nothing yet is waited for.
        const uint32_t lastIn = link->GetNetStats().GetTimeLastIn();
        silent = lastIn != 0 && std::min(ElapsedSince(now, lastIn), SinceManagerResumed(now)) > kHostSilence;
    }
    if (!silent)
        return;
    dbTracefAux("SteamSession: the host %llu is silent; electing a new host", SxTraceId(host));
    CB_PlayerDestroy(host);
    m_votes.clear();
    m_electionDeadline = now + kElectionTime;
    VoteForNewHost(m_localId.ConvertToUint64());
    m_managerState = ManagerHostElection;
}

void SteamSession::UpdateSXManager_Client_HostElection(uint32_t now)
{
    CSLock players(m_playersLock);
    if (ElapsedSince(now, m_electionDeadline) < 0) {
        for (const auto& player : m_players) {
            if (m_votes.count(player.first) == 0)
                return;
        }
    }
    const uint64_t winner = ElectNewHost();
    if (winner == m_localId.ConvertToUint64()) {
        dbTracefAux("SteamSession: elected host");
        SendSXMessage('X', winner, nullptr);
        CB_HostMigrate(winner);
    }
    m_votes.clear();
    m_managerState = ManagerNormal;
}

void SteamSession::VoteForNewHost(uint64_t candidate)
{
    const uint32_t now = GetTime();
    SendSXMessage('W', candidate, nullptr);
    CSLock links(m_linksLock);
    m_lastVoteTime = now;
    RemoveOutdatedVotes();
    m_votes[m_localId.ConvertToUint64()] = ElectionVote{candidate, now};
}

uint64_t SteamSession::ElectNewHost() const
{
    // A candidate that left since its vote cannot host.
    CSLock players(m_playersLock);
    uint64_t winner = 0;
    for (const auto& vote : m_votes) {
        if (m_players.count(vote.second.candidate) != 0)
            winner = std::max(winner, vote.second.candidate);
    }
    return winner;
}

void SteamSession::RemoveOutdatedVotes()
{
    const uint32_t now = GetTime();
    for (auto it = m_votes.begin(); it != m_votes.end();) {
        if (ElapsedSince(now, it->second.time) > kVoteLifetime)
            it = m_votes.erase(it);
        else
            ++it;
    }
}

void SteamSession::SX_DestroyPlayer(uint64_t id)
{
    if (!IsHost() || id == m_localId.ConvertToUint64())
        return;
    CSLock messages(m_messagesLock);
    CSLock links(m_linksLock);
    if (m_pendingDrops.count(id) != 0)
        return;
    if (!m_linkManagerOn) {
        CB_PlayerDestroy(id);
        return;
    }
    SendSXMessage('V', id, nullptr);
    SendTo(id, nullptr, 0, PacketType::LinkTerminated, SendMode::Reliable, SendPriority::Normal);
    m_pendingDrops[id] = GetTime() + kDropDelay;
}

void SteamSession::OnReceive_SXMsg(uint64_t sender, const NSPacket& packet)
{
    if (!packet.CheckCRC() || packet.GetHeader().type != static_cast<uint8_t>(PacketType::SXMsg) ||
        packet.GetContentLength() < kSXContent)
        return;
    const uint8_t* content = packet.GetContentPtr();
    if (content[0] != 'S' || content[1] != 'X')
        return;
    const uint64_t id = LittleEndian::get64(content + 4);
    const uint64_t local = m_localId.ConvertToUint64();
    const auto isPlayer = [this](uint64_t player) {
        CSLock players(m_playersLock);
        return m_players.count(player) != 0;
    };
    switch (content[3]) {
    case 'X': {
        // Only a peer can say that it is the host now.
        if (id != sender) {
            m_sxRefusals.Refuse("SteamSession", sender, "a host announcement naming another player");
            return;
        }
        if (!isPlayer(sender)) {
            m_sxRefusals.Refuse("SteamSession", sender, "a host announcement from a player not in the session");
            return;
        }
        // A host is replaced only once it has fallen silent: the winner of an election heard
        // nothing from it for longer than kHostSilence, and neither has this peer for half that.
        const uint64_t host = m_hostId.load();
        if (host != sender && host != local) {
            CSLock links(m_linksLock);
            const PlayerLink* hostLink = FindPlayerLink(host);
            const uint32_t lastIn = hostLink != nullptr ? hostLink->GetNetStats().GetTimeLastIn() : 0;
            if (lastIn != 0 && ElapsedSince(GetTime(), lastIn) < kHostSilence / 2) {
                m_sxRefusals.Refuse("SteamSession", sender, "a host announcement while the host is heard from");
                return;
            }
        }
        CB_HostMigrate(id);
        if (m_managerState == ManagerHostElection)
            m_managerState = ManagerNormal;
        break;
    }
    case 'W':
        if (!isPlayer(sender) || !isPlayer(id)) {
            m_sxRefusals.Refuse("SteamSession", sender, "a vote between players not in the session");
            return;
        }
        if (id != local) {
            CSLock links(m_linksLock);
            RemoveOutdatedVotes();
            m_votes[sender] = ElectionVote{id, GetTime()};
        }
        break;
    case 'V': {
        // Only the host removes players.
        if (sender != m_hostId.load()) {
            m_sxRefusals.Refuse("SteamSession", sender, "a removal from a player that is not the host");
            return;
        }
        if (id != local) {
            CB_PlayerDestroy(id);
            break;
        }
        // This peer was removed. The host's link-terminated packet, which follows the verdict,
        // cannot arrive any more (the host's link goes with the host), so the verdict ends the
        // link manager itself and tells the game, as that packet would have.
        dbTracefAux("SteamSession: removed by the host %llu", SxTraceId(sender));
        CSLock messages(m_messagesLock);
        CSLock links(m_linksLock);
        CSLock players(m_playersLock);
        std::vector<uint64_t> others;
        for (const auto& player : m_players) {
            if (player.first != local)
                others.push_back(player.first);
        }
        for (uint64_t other : others)
            CB_PlayerDestroy(other);
        m_players.clear();
        m_votes.clear();
        m_pendingDrops.clear();
        if (!m_gameStarted)
            LeaveLobby();
        QueueMessage(Message::PlayerDestroyed, local);
        m_managerState = ManagerTerminated;
        break;
    }
    default:
        break;
    }
}

void SteamSession::OnReceive_LinkTerminated(PlayerLink& link)
{
    if (m_managerState == ManagerTerminated)
        return;
    // Only the host removes players.
    if (link.GetLinkedPlayerID() != m_hostId.load()) {
        m_sxRefusals.Refuse("SteamSession", link.GetLinkedPlayerID(), "an end of the link from a player that is not the host");
        return;
    }
    CB_PlayerDestroy(m_localId.ConvertToUint64());
    m_managerState = ManagerTerminated;
}

}  // namespace Net
