// The player-drop protocol: one peer accuses players; every peer stops sending bundles, relays the
// last bundles of the initiator and the accused, reports the frame it is at and holds there; one
// peer decides and its verdict is what every peer applies.
//
// One verdict, so that every peer removes the players at the same frame and runs exactly the same
// bundles of them. It comes from the host, or, when the host is among the accused, from the peer
// that every peer makes host next (the first human slot taking part, as FindNewHost picks it):
// every peer computes that peer alike from the sequence's accused list, so a verdict from it
// counts while the host is being replaced. That peer waits for every other peer's frame (each
// holds at the frame it reported) and drops the players after the frame of the most advanced
// peer; the bundles relayed before the reports carry every peer to that frame. Should the peer
// that gives the verdict be lost too, the next in line starts a sequence accusing it as well,
// which replaces this one.
//
// Announcements are taken only where they fit what this peer knows: a sequence already ended is
// not started again, a sequence is started only by the peer whose verdict will count and only
// against players still here, a verdict counts only from that peer with the sequence's guid.
#include "Source/Engine/Network/P2PNetwork.h"

#include <algorithm>

#include "Source/Engine/MD5Hash.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/gameSettings.h"
#include "Source/NetworkSession/source/NetClock.h"
#include "Source/NetworkSession/source/Session.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

unsigned long long Short(uint64_t id) { return static_cast<unsigned long long>(id % 1000000); }

void PutLE(MD5Hash& hash, uint64_t value, int bytes)
{
    uint8_t buffer[8];
    for (int i = 0; i < bytes; ++i)
        buffer[i] = static_cast<uint8_t>(value >> (8 * i));
    hash.Update(buffer, static_cast<uint32_t>(bytes));
}

}  // namespace

void P2PNetwork::PD_Data::Reset()
{
    guid = NSGuid::Empty;
    frameStateSent = false;
    backlogsSent = false;
    responders.clear();
    initiator = 0;
    accused.clear();
    verdictFrame = kNoDropFrame;
    verdictList.clear();
}

NSGuid P2PNetwork::CreateDropGuid(int32_t count, uint64_t initiator, const PlayersList& accused)
{
    MD5Hash hash;
    PutLE(hash, static_cast<uint32_t>(count), 4);
    PutLE(hash, initiator, 8);
    for (uint64_t id : accused.ids())
        PutLE(hash, id, 8);
    hash.Finish();
    unsigned char digest[16];
    hash.GetValue(digest);
    return NSGuid(digest);
}

void P2PNetwork::BroadcastNetState(std::unique_ptr<NSMsg> message)
{
    m_world->SendOrder(std::make_unique<P2PNetStateMsgOrder>(std::move(message)));
}

void P2PNetwork::InitiateHostDropSequence(uint64_t initiator, const PlayersList& accused)
{
    InitiateDropSequence(initiator, accused, nullptr);
}

void P2PNetwork::InitiateDropSequence(uint64_t initiator, const PlayersList& accused, const NSGuid* guid)
{
    dbTracefAux("InitiateDropSequence(%llu, drop=%s)", Short(initiator), accused.ToString().c_str());
    if (m_netState != NS_Normal)
        return;
    m_dropData.initiator = initiator;
    m_dropData.accused = accused;
    if (guid != nullptr) {
        m_dropData.guid = *guid;
        dbTracefAux("Received drop session guid %s", m_dropData.guid.ToString().c_str());
    } else {
        m_dropData.guid = CreateDropGuid(m_dropSequenceCount, initiator, accused);
        dbTracefAux("Calculated drop session guid: %s", m_dropData.guid.ToString().c_str());
    }
    BroadcastNetState(std::make_unique<NSMsg_GoDropState>(m_dropData.guid, initiator, accused));
    ChangeNetState(NS_PlayerDropping);
}

void P2PNetwork::ChangeNetState(NetState state)
{
    if (m_netState == NS_PlayerDropping && state != NS_PlayerDropping) {
        // Relayed logs of this sequence's players may still be on their way.
        m_lastSequencePlayers = m_dropData.accused;
        m_lastSequencePlayers.add(m_dropData.initiator);
        m_endedSequences.push_back(m_dropData.guid);
        m_dropData.Reset();
    }
    // Entry keeps the initiator, accused and guid stored just before.
    if (state == NS_PlayerDropping && m_netState != NS_PlayerDropping)
        NS_PlayerDropping_OnEntry();
    if (state == NS_Normal)
        m_dropData.Reset();
    m_netState = state;
}

void P2PNetwork::NS_PlayerDropping_OnEntry()
{
    ++m_dropSequenceCount;
    dbTracefAux("Entering state PlayerDropping #%d...", m_dropSequenceCount);
    m_dropData.entryTime = Net::GetTime();
    m_dropData.responders.add(getLocalID());
}

bool P2PNetwork::NS_PlayerDropping_IsGuidOK(const NSGuid& guid) const
{
    if (guid == m_dropData.guid)
        return true;
    dbTracefAux("GUID diff (STATE: %s vs EXT: %s)", m_dropData.guid.ToString().c_str(), guid.ToString().c_str());
    return false;
}

bool P2PNetwork::IsRelayedPlayer(uint64_t id) const
{
    if (m_netState == NS_PlayerDropping && (id == m_dropData.initiator || m_dropData.accused.contains(id)))
        return true;
    return m_lastSequencePlayers.contains(id);
}

void P2PNetwork::OnNetStateMsg(uint64_t sender, const NSMsg& message)
{
    if (message.GetType() == NSMsgType::OrdersLog) {
        OnNSMsg_OrdersLog(sender, static_cast<const NSMsg_OrdersLog&>(message));
        return;
    }
    switch (m_netState) {
    case NS_Normal:
        NS_Normal_OnNSMsg(sender, message);
        break;
    case NS_PlayerDropping:
        NS_PlayerDropping_OnNSMsg(sender, message);
        break;
    case NS_OldStyle:
        break;
    }
}

void P2PNetwork::OnNSMsg_OrdersLog(uint64_t sender, const NSMsg_OrdersLog& log)
{
    // A relayed log feeds a player's queue on everyone's word: only the players of the current or
    // the last sequence may be fed this way, or any peer could write another's bundles.
    if (!IsRelayedPlayer(log.GetPlayerId())) {
        dbTracefAux("P2PNetwork: an orders log for player %llu from player %llu refused: that player is in no drop "
                    "sequence",
                    Short(log.GetPlayerId()), Short(sender));
        return;
    }
    if (m_queues.count(log.GetPlayerId()) == 0)
        return;
    for (const std::vector<uint8_t>& packet : log.GetPackets()) {
        uint32_t number = 0;
        TakeBundle(sender, log.GetPlayerId(), std::string(packet.begin(), packet.end()), &number);
    }
    TaskFn_UpdateFramesAvail();
}

void P2PNetwork::NS_Normal_OnNSMsg(uint64_t sender, const NSMsg& message)
{
    switch (message.GetType()) {
    case NSMsgType::GoDropState: {
        const auto& go = static_cast<const NSMsg_GoDropState&>(message);
        if (!MayJoinDropSequence(sender, go))
            return;
        InitiateDropSequence(go.GetInitiatorID(), go.GetDroppedIDs(), &go.GetGuid());
        if (m_netState == NS_PlayerDropping) {
            m_dropData.responders.clear();
            m_dropData.responders.add(sender);
        }
        break;
    }
    case NSMsgType::FrameState:
        dbTracefAux("[ ] NSMsgType::FrameState received from %llu in Normal netstate", Short(sender));
        break;
    default:
        break;
    }
}

void P2PNetwork::NS_PlayerDropping_OnNSMsg(uint64_t sender, const NSMsg& message)
{
    switch (message.GetType()) {
    case NSMsgType::GoDropState: {
        const auto& go = static_cast<const NSMsg_GoDropState&>(message);
        dbTracefAux("Received %s from %llu", go.ToString().c_str(), Short(sender));
        if (go.GetGuid() == m_dropData.guid) {
            m_dropData.responders.add(sender);
            return;
        }
        if (go.GetInitiatorID() == m_dropData.initiator && go.GetDroppedIDs() == m_dropData.accused)
            return;
        if (go.GetDroppedIDs().size() == 1 && m_dropData.accused.size() == 1 &&
            go.GetDroppedIDs()[0] == m_dropData.initiator && m_dropData.accused[0] == go.GetInitiatorID())
            return;
        if (!MayJoinDropSequence(sender, go))
            return;
        dbTracefAux("[*] Cascading NSMsg_GoDropState messages - closing previous phase now");
        dbTracefAux("New drop data: Init=%llu, dropList=%s", Short(go.GetInitiatorID()), go.GetDroppedIDs().ToString().c_str());
        // The sequence that replaces this one decides for both: a decision of this one now, from
        // what this peer alone knows, could differ from the other peers'.
        AbandonDropSequence();
        NS_Normal_OnNSMsg(sender, message);
        return;
    }
    case NSMsgType::FrameState: {
        const auto& state = static_cast<const NSMsg_FrameState&>(message);
        dbTracefAux("Received FrameState from %llu : %s", Short(sender), state.ToString().c_str());
        if (!(state.GetGuid() == m_dropData.guid)) {
            dbTracefAux("Message ignored, different guid");
            return;
        }
        auto queue = m_queues.find(sender);
        if (queue != m_queues.end()) {
            if (static_cast<int32_t>(state.GetFrameNow() - queue->second.frameNow) > 0)
                queue->second.frameNow = state.GetFrameNow();
            if (static_cast<int32_t>(state.GetFrameMax() - queue->second.frameMax) > 0)
                queue->second.frameMax = state.GetFrameMax();
        }
        m_dropData.responders.add(sender);
        m_dropData.frameStates.add(sender);
        return;
    }
    case NSMsgType::DropVerdict: {
        const auto& verdict = static_cast<const NSMsg_DropVerdict&>(message);
        dbTracefAux("Received DropVerdict from %llu: %s", Short(sender), verdict.ToString().c_str());
        // Only the verdict of the host (or of the peer that is to host, while the host is
        // accused) counts.
        if (sender != VerdictAuthority(m_dropData.accused)) {
            m_refusals.Refuse("P2PNetwork", sender, "a drop verdict from a peer whose verdict does not count");
            return;
        }
        if (!NS_PlayerDropping_IsGuidOK(verdict.GetGuid())) {
            dbTracefAux("Message ignored, different guid");
            return;
        }
        dbTracefAux("Guid OK - message accepted");
        m_dropData.verdictFrame = verdict.GetDropFrameNum();
        m_dropData.verdictList = verdict.GetDropList();
        return;
    }
    default:
        return;
    }
}

void P2PNetwork::SendFrameOrdersHistory(uint64_t player)
{
    auto history = m_history.find(player);
    if (history == m_history.end() || history->second.empty() || player == getLocalID())
        return;
    auto log = std::make_unique<NSMsg_OrdersLog>(player, history->second.begin()->number);
    for (const FOrderLogItem& item : history->second)
        log->Add(std::vector<uint8_t>(item.data.begin(), item.data.end()));
    BroadcastNetState(std::move(log));
}

void P2PNetwork::NS_PlayerDropping_NetStateTask(bool force)
{
    if (!m_dropData.verdictList.empty()) {
        dbTracefAux("Host's drop verdict arrived - using host supplied data");
        NS_PlayerDropping_ExecuteVerdict(m_dropData.verdictList, m_dropData.verdictFrame);
        ChangeNetState(NS_Normal);
        return;
    }
    if (force) {
        DecideDrop();
        return;
    }
    if (!m_dropData.backlogsSent) {
        m_dropData.backlogsSent = true;
        dbTracefAux("[ ] Sending frame order backlogs...");
        SendFrameOrdersHistory(m_dropData.initiator);
        for (uint64_t id : m_dropData.accused.ids())
            SendFrameOrdersHistory(id);
    }
    const int32_t elapsed = Net::ElapsedSince(Net::GetTime(), m_dropData.entryTime);
    if (elapsed < kFrameStateMs)
        return;
    if (!m_dropData.frameStateSent) {
        // The bundles this peer took since the first relay went into frames it ran: relayed
        // again, they carry every other peer to the frame reported now.
        SendFrameOrdersHistory(m_dropData.initiator);
        for (uint64_t id : m_dropData.accused.ids())
            SendFrameOrdersHistory(id);
        m_dropData.frameStateSent = true;
        dbTracefAux("[ ] Sending frame state...");
        UpdateLocalFrameRange();
        const uint32_t frame = m_world->GetFrame();
        BroadcastNetState(std::make_unique<NSMsg_FrameState>(m_dropData.guid, frame,
                                                             frame + static_cast<uint32_t>(m_framesAvailable)));
    }
    const uint64_t local = getLocalID();
    const uint64_t authority = VerdictAuthority(m_dropData.accused);
    if (authority == local) {
        const int32_t deadline = m_dropData.initiator == local ? kInitiatorDecisionMs : kDecisionMs;
        if (elapsed < deadline || (elapsed < kDeadLinkMs && !EveryFrameStateIn()))
            return;
        DecideDrop();
        return;
    }
    if (authority != 0 && IsPlayerInactive(authority, kDeadLinkMs)) {
        // The peer that was to decide is lost as well: the next in line accuses it too, in a
        // sequence that replaces this one and that the others join.
        PlayersList wider = m_dropData.accused;
        wider.add(authority);
        if (VerdictAuthority(wider) == local) {
            dbTracefAux("P2PNetwork: player %llu, who was to give the verdict, is lost too", Short(authority));
            AbandonDropSequence();
            InitiateDropSequence(local, wider, nullptr);
        }
        return;
    }
    if (authority == 0 || elapsed >= kLastResortMs)
        DecideDrop();
}

void P2PNetwork::DecideDrop()
{
    dbTracefAux("[ ] Moving to PlayerDropping's drop phase (%d players)",
                m_session != nullptr ? static_cast<int>(m_session->GetNumberPlayer()) : 0);
    const PlayersList dropList = NS_PlayerDropping_calcDropList();
    dbTracefAux("NS_PlayerDropping_calcDropList = %s", dropList.ToString().c_str());
    UpdateLocalFrameRange();
    const uint32_t frame = NS_PlayerDropping_CalcDropFrame(dropList);
    const NSGuid guid = m_dropData.guid;
    // Asked before the verdict runs: a removal at once may hand the host role on.
    const bool counts = VerdictAuthority(m_dropData.accused) == getLocalID();
    NS_PlayerDropping_ExecuteVerdict(dropList, frame);
    if (counts)
        BroadcastNetState(std::make_unique<NSMsg_DropVerdict>(guid, dropList, frame));
    ChangeNetState(NS_Normal);
}

void P2PNetwork::AbandonDropSequence()
{
    dbTracefAux("P2PNetwork: drop sequence %s ends without a verdict", m_dropData.guid.ToString().c_str());
    ChangeNetState(NS_Normal);
}

uint64_t P2PNetwork::VerdictAuthority(const PlayersList& accused) const
{
    if (m_session == nullptr)
        return 0;
    const uint64_t host = m_session->GetHostID();
    auto hostQueue = m_queues.find(host);
    if (!accused.contains(host) && hostQueue != m_queues.end() && hostQueue->second.TakesPart())
        return host;
    const GameSettings* settings = GameSettings::Instance();
    if (settings == nullptr)
        return 0;
    const uint32_t players = std::min(m_world->GetPlayerCount(), settings->getMaxPlayers());
    for (uint32_t i = 0; i < players; ++i) {
        const GamePlayerInfo& info = *settings->GetGPInfoFromPlayerID(i);
        if (info.slotType != GameSettings::PST_Human || info.networkID == host || accused.contains(info.networkID))
            continue;
        auto queue = m_queues.find(info.networkID);
        if (queue != m_queues.end() && queue->second.TakesPart())
            return info.networkID;
    }
    return 0;
}

bool P2PNetwork::EveryFrameStateIn() const
{
    const uint64_t local = getLocalID();
    for (const auto& entry : m_queues) {
        const uint64_t id = entry.first;
        if (id == local || m_dropData.accused.contains(id) || m_dropData.frameStates.contains(id))
            continue;
        // A peer silent for seconds may never answer; it is judged without its frame.
        if (!IsPlayerInactive(id, kDecisionMs))
            return false;
    }
    return true;
}

bool P2PNetwork::MayJoinDropSequence(uint64_t sender, const NSMsg_GoDropState& go)
{
    if (std::find(m_endedSequences.begin(), m_endedSequences.end(), go.GetGuid()) != m_endedSequences.end()) {
        m_refusals.Refuse("P2PNetwork", sender, "a drop sequence that has ended here (an old message sent again)");
        return false;
    }
    const PlayersList& accused = go.GetDroppedIDs();
    bool present = !accused.empty();
    for (uint64_t id : accused.ids())
        present = present && m_queues.count(id) != 0;
    if (!present) {
        m_refusals.Refuse("P2PNetwork", sender, "a drop sequence against players no longer here");
        return false;
    }
    if (go.GetInitiatorID() != VerdictAuthority(accused)) {
        m_refusals.Refuse("P2PNetwork", sender, "a drop sequence started by a peer whose verdict would not count");
        return false;
    }
    return true;
}

PlayersList P2PNetwork::NS_PlayerDropping_calcDropList()
{
    const PlayersList& accused = m_dropData.accused;
    const uint64_t initiator = m_dropData.initiator;
    const struct {
        const char* title;
        int32_t ms;
    } inactivityJudges[] = {{"calcDropList/Checking connection failures...", kDeadLinkMs},
                            {"calcDropList/Checking inactivity...", 5000}};
    for (const auto& judge : inactivityJudges) {
        dbTracefAux("%s", judge.title);
        size_t failed = 0;
        for (uint64_t id : accused.ids()) {
            const bool inactive = IsPlayerInactive(id, judge.ms);
            dbTracefAux("Judge pred(%llu)==%d", Short(id), inactive ? 1 : 0);
            failed += inactive ? 1 : 0;
        }
        if (failed == accused.size()) {
            dbTracefAux("Judge pred(DroppedIds)==true");
            return accused;
        }
        if (IsPlayerInactive(initiator, judge.ms)) {
            dbTracefAux("Judge pred(Initializer)==true");
            return PlayersList(initiator);
        }
        dbTracefAux("Judge Undecided: (failed %d of accused %d)", static_cast<int>(failed), static_cast<int>(accused.size()));
    }
    dbTracefAux("calcDropList/Checking frame state response...");
    size_t failed = 0;
    for (uint64_t id : accused.ids()) {
        const bool silent = !m_dropData.responders.contains(id);
        dbTracefAux("Judge pred(%llu)==%d", Short(id), silent ? 1 : 0);
        failed += silent ? 1 : 0;
    }
    if (failed == accused.size()) {
        dbTracefAux("Judge pred(DroppedIds)==true");
        return accused;
    }
    if (m_dropData.responders.contains(initiator)) {
        dbTracefAux("Judge Undecided: (failed %d of accused %d)", static_cast<int>(failed), static_cast<int>(accused.size()));
        dbTracefAux("OK, calcDropList falls back to follow drop phase suggestion...");
        return accused;
    }
    dbTracefAux("Judge pred(Initializer)==true");
    return PlayersList(initiator);
}

uint32_t P2PNetwork::NS_PlayerDropping_CalcDropFrame(const PlayersList& dropList) const
{
    dbTracefAux("Calculating drop frame...");
    if (!m_dropData.verdictList.empty()) {
        dbTracefAux("Using host supplied value = %u", m_dropData.verdictFrame);
        return m_dropData.verdictFrame;
    }
    uint32_t low = m_world->GetFrame();
    uint32_t high = low + static_cast<uint32_t>(m_framesAvailable);
    std::vector<const ReceiveQueue*> candidates;
    for (const auto& entry : m_queues) {
        const ReceiveQueue& queue = entry.second;
        dbTracefAux("FrameState for %llu = {%u, %u}", Short(entry.first), queue.frameNow, queue.frameMax);
        if (dropList.contains(entry.first)) {
            dbTracefAux(" - player to be dropped, framestate ignored");
        } else if (IsPlayerInactive(entry.first, kDeadLinkMs)) {
            dbTracefAux(" - player connfail'd, framestate ignored");
        } else {
            candidates.push_back(&queue);
            high = std::max(high, queue.frameMax);
            low = std::min(low, queue.frameNow);
        }
    }
    // The players go after the chosen frame: a peer at that frame has run their bundles of it
    // already, so every peer runs them up to it and none after.
    if (candidates.empty()) {
        dbTracefAux("No player left to reach a frame; dropping after the current one");
        return m_world->GetFrame() + 1;
    }
    uint32_t bestFrame = 0;
    size_t bestReach = 0;
    if (low <= high) {
        for (uint32_t frame = low;; ++frame) {
            if (bestReach == candidates.size()) {
                dbTracefAux("Common drop frame located - all players can reach frame %u", bestFrame);
                return bestFrame + 1;
            }
            size_t reach = 0;
            for (const ReceiveQueue* queue : candidates)
                reach += queue->frameNow <= frame && frame <= queue->frameMax ? 1 : 0;
            if (reach > bestReach) {
                bestFrame = frame;
                bestReach = reach;
            }
            if (frame == high)
                break;
        }
    }
    dbTracefAux("NS_PlayerDropping_CalcDropFrame best result = %u (%d players out of %d)", bestFrame,
                static_cast<int>(bestReach), static_cast<int>(candidates.size()));
    if (bestReach < candidates.size()) {
        dbTracefAux("[i] Could not find common frame for all players, using current frame of the most advanced player");
        uint32_t frame = m_world->GetFrame();
        for (const ReceiveQueue* queue : candidates)
            frame = std::max(frame, queue->frameNow);
        return frame + 1;
    }
    return bestFrame + 1;
}

void P2PNetwork::NS_PlayerDropping_ExecuteVerdict(const PlayersList& list, uint32_t frame)
{
    for (uint64_t id : list.ids()) {
        if (frame == m_world->GetFrame()) {
            dbTracefAux("ExVerdict: dropping player %llu now (frame %u)", Short(id), frame);
            KickPlayer(id);
        } else {
            dbTracefAux("ExVerdict: scheduling player %llu for drop on frame %u", Short(id), frame);
            DropPlayerOnFrame(id, frame);
        }
    }
}
