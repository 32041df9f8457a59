// The player-drop protocol: one peer accuses players; every peer stops sending bundles, relays the
// last bundles of the initiator and the accused, reports how far it can run and after a fixed time
// decides by the same rules as every other peer; the host's verdict, when it arrives first, wins.
#include "Source/Engine/Network/P2PNetwork.h"

#include <algorithm>

#include "Source/Engine/MD5Hash.h"
#include "Source/Engine/Orders.h"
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
    auto queue = m_queues.find(log.GetPlayerId());
    if (queue == m_queues.end())
        return;
    for (const std::vector<uint8_t>& packet : log.GetPackets())
        queue->second.OnReceive(std::string(packet.begin(), packet.end()));
    TaskFn_UpdateFramesAvail();
}

void P2PNetwork::NS_Normal_OnNSMsg(uint64_t sender, const NSMsg& message)
{
    switch (message.GetType()) {
    case NSMsgType::GoDropState: {
        const auto& go = static_cast<const NSMsg_GoDropState&>(message);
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
        dbTracefAux("[*] Cascading NSMsg_GoDropState messages - closing previous phase now");
        dbTracefAux("New drop data: Init=%llu, dropList=%s", Short(go.GetInitiatorID()), go.GetDroppedIDs().ToString().c_str());
        NS_PlayerDropping_NetStateTask(true);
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
        return;
    }
    case NSMsgType::DropVerdict: {
        const auto& verdict = static_cast<const NSMsg_DropVerdict&>(message);
        dbTracefAux("Received DropVerdict from %llu: %s", Short(sender), verdict.ToString().c_str());
        // Only the host's verdict replaces a peer's own decision.
        if (m_session == nullptr || sender != m_session->GetHostID()) {
            dbTracefAux("P2PNetwork: a drop verdict from player %llu refused: only the host gives verdicts", Short(sender));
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
    if (!force) {
        if (!m_dropData.backlogsSent) {
            m_dropData.backlogsSent = true;
            dbTracefAux("[ ] Sending frame order backlogs...");
            SendFrameOrdersHistory(m_dropData.initiator);
            for (uint64_t id : m_dropData.accused.ids())
                SendFrameOrdersHistory(id);
        }
        const int32_t elapsed = Net::ElapsedSince(Net::GetTime(), m_dropData.entryTime);
        if (elapsed < 2000)
            return;
        if (!m_dropData.frameStateSent) {
            m_dropData.frameStateSent = true;
            dbTracefAux("[ ] Sending frame state...");
            const uint32_t frame = m_world->GetFrame();
            BroadcastNetState(std::make_unique<NSMsg_FrameState>(m_dropData.guid, frame,
                                                                 frame + static_cast<uint32_t>(m_framesAvailable)));
        }
        const int32_t deadline = m_dropData.initiator == getLocalID() ? 4000 : 5000;
        if (elapsed < deadline)
            return;
    }
    dbTracefAux("[ ] Moving to PlayerDropping's drop phase (%d players)",
                m_session != nullptr ? static_cast<int>(m_session->GetNumberPlayer()) : 0);
    const PlayersList dropList = NS_PlayerDropping_calcDropList();
    dbTracefAux("NS_PlayerDropping_calcDropList = %s", dropList.ToString().c_str());
    const uint32_t frame = NS_PlayerDropping_CalcDropFrame(dropList);
    const NSGuid guid = m_dropData.guid;
    NS_PlayerDropping_ExecuteVerdict(dropList, frame);
    if (m_session != nullptr && m_session->IsHost())
        BroadcastNetState(std::make_unique<NSMsg_DropVerdict>(guid, dropList, frame));
    ChangeNetState(NS_Normal);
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
    uint32_t bestFrame = 0;
    size_t bestReach = 0;
    if (low <= high) {
        for (uint32_t frame = low;; ++frame) {
            if (bestReach == candidates.size()) {
                dbTracefAux("Common drop frame located - all players can reach frame %u", bestFrame);
                return bestFrame;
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
        return frame;
    }
    return bestFrame;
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
