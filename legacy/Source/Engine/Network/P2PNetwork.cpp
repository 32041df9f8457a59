// The legacy lock step: the task sends the local bundle and reads the session into per-player
// receive queues; a frame runs when every queue holds its next packet, after the sync vote.
#include "Source/Engine/Network/P2PNetwork.h"

#include <algorithm>
#include <sstream>

#include "Source/Engine/GameObj.h"
#include "Source/Engine/Network/SyncChecking.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/recorder.h"
#include "Source/NetworkSession/source/Session.h"
#include "src/Shared/Cross/Localizer/Localizer.h"

namespace {

constexpr const char* kLockStepWho = "P2PNetwork";

// Serializes one order without a packet trailer, the form in which chat and drop-player orders
// travel.
std::string Serialized(const Order& order)
{
    std::ostringstream out;
    order.Serialize(out);
    return out.str();
}

// Gives the bundle's bytes alone; Send appends the two trailer bytes.
std::string Serialized(const FrameOrders& bundle)
{
    std::ostringstream out;
    bundle.Serialize(out);
    return out.str();
}

// The first byte's order type, as a signed byte shifted: what classifies a game message.
int32_t FamilyOf(uint8_t first) { return static_cast<int8_t>(first) >> 1; }

// Built on first use and kept until the program ends, so it outlives a network that holds a
// reference to it.
P2PNetwork::World& GameWorld()
{
    static P2PNetwork::World world;
    return world;
}

}  // namespace

// ---- The game's world ----------------------------------------------------------------------------

void P2PNetwork::World::AdvanceFrame()
{
    if (universe != nullptr)
        ++universe->m_frameCount;
}

bool P2PNetwork::World::IsPaused() const { return universe != nullptr && universe->isPaused(); }

uint32_t P2PNetwork::World::ComputeSyncWord() { return g_syncChecking != nullptr ? g_syncChecking->process() : 0; }

void P2PNetwork::World::DumpOutOfSync()
{
    if (g_syncChecking != nullptr)
        g_syncChecking->dumpOutOfSync();
}

Task* P2PNetwork::World::GameTask() { return GameObj::Instance(); }

// True means that the id names a player, even one already dead, so a second call for the same
// player changes nothing.
bool P2PNetwork::World::KillPlayer(uint32_t networkId)
{
    const int32_t slot = SlotOf(networkId);
    // The sign is tested before the cast, since -1 as an unsigned number would be a huge slot.
    if (slot < 0 || universe == nullptr || static_cast<uint32_t>(slot) >= universe->getPlayerCount())
        return false;
    Player* player = universe->getPlayer(slot);
    if (player != nullptr && player->isAlive())
        player->KillPlayer();
    return player != nullptr;
}

void P2PNetwork::World::ShowError(const std::wstring& text) { GameObj::ShowError(text); }

void P2PNetwork::World::OnHostMigration()
{
    if (GameObj* game = GameObj::Instance())
        game->OnHostMigration();
}

int32_t P2PNetwork::World::SlotOf(uint32_t networkId) const
{
    const GameSettings* settings = GameSettings::Instance();
    return settings != nullptr ? settings->GetIndexFromNetworkID(networkId) : -1;
}

uint32_t P2PNetwork::World::MaxPlayers() const
{
    const GameSettings* settings = GameSettings::Instance();
    return settings != nullptr ? settings->getMaxPlayers() : 0;
}

// The settings' kinds are 0 open, 1 computer, 2 human; the chat scopes ask for humans as 0.
int32_t P2PNetwork::World::SlotKind(uint32_t slot) const
{
    // Without settings a slot reads as not human, so SendChatOrder sends it no private line.
    const GameSettings* settings = GameSettings::Instance();
    return settings != nullptr && settings->slot(slot).type == GameSettings::PST_Human ? 0 : 1;
}

int32_t P2PNetwork::World::SlotTeam(uint32_t slot) const
{
    const GameSettings* settings = GameSettings::Instance();
    return settings != nullptr ? settings->slot(slot).team : -1;
}

uint32_t P2PNetwork::World::SlotNetworkId(uint32_t slot) const
{
    // 0 stands for a slot with nobody to send to; the team chat loop skips it.
    const GameSettings* settings = GameSettings::Instance();
    return settings != nullptr && settings->slot(slot).type == GameSettings::PST_Human ? settings->slot(slot).hostId
                                                                                      : 0;
}

// ---- Receive queues ------------------------------------------------------------------------------

uint32_t P2PNetwork::ReceiveQueue::OnReceive(const std::string& bytes)
{
    // The caller must pass at least two bytes, since the trailer is read from the end;
    // OnGameMessage refuses packets under four.
    Packet packet;
    const size_t n = bytes.size();
    const auto sequenceByte = static_cast<uint8_t>(bytes[n - 2]);
    const auto countByte = static_cast<uint8_t>(bytes[n - 1]);
    // The signed 8-bit distance from the expected number picks the nearest match, from 128 below
    // to 127 above. With 254 expected, byte 1 is a distance of 3 and gives 257; byte 252 is a
    // distance of -2 and gives 252, which InsertPacket then drops as already run.
    packet.sequence = expected + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(sequenceByte - (expected & 0xFF))));
    packet.orderCount = orderCount + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(countByte - (orderCount & 0xFF))));
    packet.bytes = bytes;
    InsertPacket(packet);
    return packet.sequence;
}

void P2PNetwork::ReceiveQueue::InsertPacket(const Packet& packet)
{
    // Below expected (compared as a signed distance, so a wrap of the 32-bit count reads right).
    if (static_cast<int32_t>(packet.sequence - expected) < 0)
        return;
    // A second packet with the same sequence replaces the first instead of adding an entry,
    // because GapFreeCount would stop counting at a repeated number.
    for (Packet& queued : packets) {
        if (queued.sequence == packet.sequence) {
            queued.orderCount = packet.orderCount;
            queued.bytes = packet.bytes;
            return;
        }
    }
    packets.push_back(packet);
    // Packets are sent unordered, so the list is sorted again after each insertion; ConvertPackets
    // and GapFreeCount rely on the lowest sequence being in front.
    packets.sort([](const Packet& a, const Packet& b) { return a.sequence < b.sequence; });
}

bool P2PNetwork::ReceiveQueue::ConvertPackets()
{
    // Having nothing to convert is not an error. A bundle still waiting in current also stops
    // here, so asking twice for the same frame does not use up a second packet.
    if (packets.empty() || packets.front().sequence != expected || current != nullptr)
        return true;
    return ConvertPacket();
}

bool P2PNetwork::ReceiveQueue::ConvertPacket()
{
    // The list must not be empty; ConvertPackets checks that and the sequence first.
    Packet& front = packets.front();
    std::shared_ptr<FrameOrders> bundle;
    bool readable = true;
    if (front.bytes.size() > 2) {
        // The two trailer bytes are cut off so that the bundle has to end exactly at the end of
        // the stream; bytes left over make the packet unreadable.
        std::istringstream in(front.bytes.substr(0, front.bytes.size() - 2));
        bundle = FrameOrders::Extract(in);
        readable = bundle != nullptr && in && in.peek() == std::char_traits<char>::eof();
    }
    // An empty packet, or one too short for a check word: an empty bundle that does not vote.
    if (bundle == nullptr) {
        bundle = std::make_shared<FrameOrders>(0);
        bundle->checkWord = kEmptyCheckWord;
    }
    current = std::move(bundle);
    packets.pop_front();
    // The packet is used up even when it was unreadable. Keeping it would hold the queue at this
    // sequence and stop the game for everyone.
    ++expected;
    return readable;
}

int32_t P2PNetwork::ReceiveQueue::GapFreeCount() const
{
    // With 5 expected and packets 5, 6 and 8 queued the count is 2, as 8 has to wait for 7.
    int32_t count = 0;
    uint32_t next = expected;
    for (const Packet& packet : packets) {
        if (packet.sequence != next)
            break;
        ++count;
        ++next;
    }
    return count;
}

// ---- Construction and the task -------------------------------------------------------------------

P2PNetwork::P2PNetwork(Net::Session* session) : P2PNetwork(session, GameWorld(), true) {}

// Creates a queue for each player in the session and prepares the first outgoing bundle. Later
// code looks players up in these queues, so a sender who has none is ignored.
P2PNetwork::P2PNetwork(Net::Session* session, World& world, bool startTask)
    : m_session(session),
      m_world(world),
      m_recorder(Recorder::i()->getMode() == Recorder::Mode_Record ? Recorder::i() : nullptr)
{
    std::vector<uint32_t> ids;
    if (m_session != nullptr)
        m_session->GetPlayerList(ids);
    // The index operator creates the empty queue; an empty queue holds the frame count at 0 until
    // that player's first packet arrives.
    for (uint32_t id : ids)
        m_queues[id];
    const uint32_t word = m_world.ComputeSyncWord();
    // The first bundle takes one of the 15 words and 14 stay queued. Send needs a queued word each
    // time, so sequences 0 to 13 can go out before any frame has run; after that each frame run
    // allows one more. This limits how far a peer can send ahead.
    m_syncWords.assign(kSyncWordsAhead, word);
    m_outgoing = std::make_shared<FrameOrders>(m_syncWords.front());
    m_syncWords.pop_front();
    if (startTask)
        Task::startTask(kLockStepWho, UniverseUpdatePeriod, TaskNonDeterministic);
}

// The tick uses the queues and the session, so the task is stopped before the members are
// destroyed.
P2PNetwork::~P2PNetwork() { stopTask(); }

// One network tick: send, read, count, then adjust the game speed. Counting comes after both
// sending and reading so that it includes the packets of this very tick.
int P2PNetwork::taskFunction(float)
{
    // A paused game sends no bundles but still reads messages, so chat and departures keep
    // working. Send takes a word from the front of the queue and must not run when it is empty.
    if (!m_syncWords.empty() && !m_world.IsPaused())
        Send();
    ProcessNetworkMessages();
    CountFramesReady();
    if (!m_world.IsPaused()) {
        if (Task* game = m_world.GameTask())
            m_speed.Update(m_framesReady, static_cast<int32_t>(GetHighestPing()), *game);
        else
            m_speed.CalculateTargetQueueSize(m_framesReady);
    }
    return 0;
}

// Broadcasts the collected orders under the next sequence, puts the same packet into the local
// queue and opens a new bundle. The local player's orders therefore wait in a queue like everyone
// else's.
void P2PNetwork::Send()
{
    std::string bytes = Serialized(*m_outgoing);
    // The order of these two bytes is fixed: OnReceive reads the sequence from the last byte but
    // one and the order count from the last.
    bytes.push_back(static_cast<char>(m_nextSequence & 0xFF));
    bytes.push_back(static_cast<char>(m_ordersSent & 0xFF));
    // A failed broadcast leaves the bundle, its check word and the sequence as they were, so the
    // next tick tries again with the same number and no gap appears. Orders given in the meantime
    // join the same bundle.
    if (m_session == nullptr ||
        !m_session->Broadcast(bytes.data(), static_cast<uint32_t>(bytes.size()), Net::SendMode::ReliableUnordered,
                              Net::SendPriority::Normal))
        return;
    Packet packet;
    packet.sequence = m_nextSequence;
    packet.orderCount = m_ordersSent;
    packet.bytes = bytes;
    ++m_nextSequence;
    // Added only after the packet took its count, since the trailer holds the number of orders
    // sent before this bundle.
    m_ordersSent += m_outgoing->size();
    m_queues[m_session->GetLocalPlayerID()].InsertPacket(packet);
    // The check word is fixed when the bundle is opened, not when it is sent.
    m_outgoing = std::make_shared<FrameOrders>(m_syncWords.front());
    m_syncWords.pop_front();
}

void P2PNetwork::CountFramesReady()
{
    // The slowest queue decides: with 3 and 1 packets ready, one frame can run. If no queue
    // counts, the start value remains and nobody is waited for.
    int32_t ready = kNoQueues;
    for (const auto& [id, queue] : m_queues) {
        // A peer that left holds nobody up once its last bundle has run.
        if (queue.departed && queue.current == nullptr && queue.GapFreeCount() == 0)
            continue;
        ready = std::min(ready, queue.GapFreeCount());
    }
    m_framesReady = ready;
}

void P2PNetwork::ProcessNetworkMessages()
{
    if (m_session == nullptr)
        return;
    Net::Message message;
    // Reads until the session has no more messages, in the order it hands them out; other kinds
    // are dropped.
    while (m_session->GetMessageA(message)) {
        switch (message.kind) {
        case Net::Message::Data:
            OnGameMessage(message);
            break;
        case Net::Message::PlayerDestroyed:
            OnPlayerDestroyed(message);
            break;
        case Net::Message::HostMigrated:
            OnHostMigration(message);
            break;
        default:
            break;
        }
    }
}

void P2PNetwork::OnGameMessage(const Net::Message& message)
{
    // The sender's queue has to exist already. Indexing the map for an unknown id would create an
    // empty queue, and the game would wait for packets from somebody who is not playing. This also
    // drops late messages from a player whose queue was erased.
    if (message.data.empty() || m_queues.count(message.playerId) == 0)
        return;
    const uint8_t first = message.data[0];
    const int32_t family = FamilyOf(first);
    // Chat and drop-player orders are recognised before the bundle test, so a first byte of either
    // family is never queued as a bundle.
    if (family == static_cast<int32_t>(OrderType::Chat)) {
        RunImmediate(message, OrderType::Chat);
    } else if (family == static_cast<int32_t>(OrderType::DropPlayer)) {
        RunImmediate(message, OrderType::DropPlayer);
    } else if (first >= 0x80) {
        if (message.data.size() < kMinPacketBytes) {
            m_refusals.Refuse(kLockStepWho, message.playerId, "a packet shorter than 4 bytes");
            return;
        }
        m_queues[message.playerId].OnReceive(std::string(message.data.begin(), message.data.end()));
    }
}

// Reads one order from the message and runs it straight away, outside the lock step, after
// checking that this sender may give it.
void P2PNetwork::RunImmediate(const Net::Message& message, OrderType expected)
{
    std::istringstream in(std::string(message.data.begin(), message.data.end()));
    std::unique_ptr<Order> order = ExtractOrder(in);
    // The type is checked again on the order actually read, since the cast to ChatOrder below
    // depends on it.
    if (order == nullptr || order->getType() != expected) {
        m_refusals.Refuse(kLockStepWho, message.playerId, "an unreadable chat or drop-player order");
        return;
    }
    const int32_t slot = m_world.SlotOf(message.playerId);
    if (expected == OrderType::Chat) {
        // The sender is who the session says sent it, whatever the order claims.
        if (slot < 0) {
            m_refusals.Refuse(kLockStepWho, message.playerId, "a chat line from a player without a slot");
            return;
        }
        auto* chat = static_cast<ChatOrder*>(order.get());
        // Peers send lines to one player, the allies or everyone; echoes and notices stay local.
        const ChatMsgType kind = chat->chat.kind;
        if (kind != CMT_Player && kind != CMT_Team && kind != CMT_All) {
            m_refusals.Refuse(kLockStepWho, message.playerId, "a chat line of a kind peers do not send");
            return;
        }
        // Both sender fields are overwritten with the slot found from the session's id, so a line
        // cannot appear under another player's name.
        chat->player = static_cast<uint8_t>(slot);
        chat->chat.from = static_cast<uint8_t>(slot);
    } else if (m_session == nullptr || message.playerId != m_session->GetHostID()) {
        m_refusals.Refuse(kLockStepWho, message.playerId, "a drop-player order not from the host");
        return;
    }
    order->Execute();
}

// ---- Orders --------------------------------------------------------------------------------------

void P2PNetwork::SendOrder(std::unique_ptr<Order> order)
{
    if (order == nullptr)
        return;
    switch (order->getType()) {
    case OrderType::Pause:
    case OrderType::Unpause:
        return;
    case OrderType::DropPlayer: {
        // The order is only broadcast here, not executed.
        const std::string bytes = Serialized(*order);
        if (m_session != nullptr)
            m_session->Broadcast(bytes.data(), static_cast<uint32_t>(bytes.size()), Net::SendMode::Reliable,
                                 Net::SendPriority::High);
        return;
    }
    case OrderType::Chat:
        // The type was just tested, so the cast holds; release passes ownership on and the order
        // is deleted once.
        SendChatOrder(std::unique_ptr<ChatOrder>(static_cast<ChatOrder*>(order.release())));
        return;
    default:
        // An order added here takes effect when its bundle's frame runs, not now, so that all
        // peers apply it on the same frame.
        m_outgoing->AddOrder(std::move(order));
        return;
    }
}

void P2PNetwork::SendChatOrder(std::unique_ptr<ChatOrder> order)
{
    if (order == nullptr)
        return;
    // The bytes are made before MakePrivateCopy and Execute touch the order, so peers receive it
    // as it was given.
    const std::string bytes = Serialized(*order);
    const auto send = [&](uint32_t to) {
        if (m_session != nullptr)
            m_session->SendTo(to, bytes.data(), static_cast<uint32_t>(bytes.size()), Net::SendMode::Reliable,
                              Net::SendPriority::Low);
    };
    const uint32_t local = m_session != nullptr ? m_session->GetLocalPlayerID() : 0;
    switch (order->chat.kind) {
    case CMT_Player:
        // Only a human slot has somebody to send to; for other slots the line is just shown
        // locally.
        if (m_world.SlotKind(order->chat.to) == 0)
            send(m_world.SlotNetworkId(order->chat.to));
        break;
    case CMT_Team: {
        const int32_t localSlot = m_world.SlotOf(local);
        const int32_t team = localSlot >= 0 ? m_world.SlotTeam(static_cast<uint32_t>(localSlot)) : -1;
        for (uint32_t slot = 0; slot < m_world.MaxPlayers(); ++slot) {
            const uint32_t id = m_world.SlotNetworkId(slot);
            // An id of 0 marks a slot without a human, and the local player is left out because
            // the line is executed here below.
            if (m_world.SlotTeam(slot) == team && id != 0 && id != local)
                send(id);
        }
        break;
    }
    case CMT_All:
        if (m_session != nullptr)
            m_session->Broadcast(bytes.data(), static_cast<uint32_t>(bytes.size()), Net::SendMode::Reliable,
                                 Net::SendPriority::Low);
        break;
    default:
        break;
    }
    // Reached for every kind, so the sender's own machine handles the line even when nothing was
    // sent.
    order->MakePrivateCopy();
    order->Execute();
}

// ---- Frames --------------------------------------------------------------------------------------

int32_t P2PNetwork::GetSimLoopCount()
{
    if (m_framesReady <= 0)
        return 0;
    for (auto& [id, queue] : m_queues) {
        // A refused bundle still takes part with whatever orders could be read.
        if (!queue.ConvertPackets())
            m_refusals.Refuse(kLockStepWho, id, "a bundle with unreadable orders");
        if (queue.current == nullptr)
            continue;
        // A peer's bundle acts for its own slot only: what it says for another is dropped alike
        // on every peer.
        const int32_t slot = m_world.SlotOf(id);
        auto& orders = queue.current->orders;
        // The remaining orders keep their relative order, which matters because they run in
        // sequence.
        const auto foreign = std::remove_if(orders.begin(), orders.end(), [&](const std::unique_ptr<Order>& order) {
            return order == nullptr || static_cast<int32_t>(order->getPlayer()) != slot;
        });
        if (foreign != orders.end()) {
            m_refusals.Refuse(kLockStepWho, id, "orders for another player's slot");
            orders.erase(foreign, orders.end());
        }
    }
    return 1;
}

// Shows the local player's converted bundle without giving it away. The pointer comes from the
// queue's current bundle, which Execute releases, so it must not be kept past the frame.
const FrameOrders* P2PNetwork::PeekNextFrameOrders() const
{
    if (m_framesReady <= 0 || m_session == nullptr)
        return nullptr;
    const auto local = m_queues.find(m_session->GetLocalPlayerID());
    return local != m_queues.end() ? local->second.current.get() : nullptr;
}

// Runs one frame: vote, record, remove leavers, advance the frame count, run the bundles, compute
// the new sync word. Peers stay alike only if each follows these steps in the same order.
bool P2PNetwork::Execute()
{
    // A false result leaves the frame count and the bundles' orders untouched.
    if (m_framesReady <= 0 || !PerformSyncChecking())
        return false;
    if (m_recorder != nullptr) {
        // Recording comes before the bundles run, because running them takes them out of the
        // queues.
        for (const auto& [id, queue] : m_queues) {
            if (queue.current == nullptr)
                continue;
            for (uint32_t i = 0; i < queue.current->size(); ++i)
                m_recorder->savePacket((*queue.current)[i]);
        }
    }
    // A peer that left goes, and its player with it, on the frame after its last bundle: the
    // transport being guaranteed, every peer holds the same bundles of it, whenever it learns of
    // the leave, so every peer kills the player on the same frame.
    for (auto it = m_queues.begin(); it != m_queues.end();) {
        const uint32_t id = it->first;
        if (it->second.departed && it->second.current == nullptr && it->second.GapFreeCount() == 0) {
            // Erasing returns the next iterator, so the loop goes on without using the removed
            // entry.
            it = m_queues.erase(it);
            m_world.KillPlayer(id);
        } else {
            ++it;
        }
    }
    m_world.AdvanceFrame();
    // The map is sorted by session id, so every peer runs the bundles in the same sequence,
    // whatever order the packets arrived in.
    for (auto& [id, queue] : m_queues) {
        // The bundle is taken out before it runs, which leaves the queue free to convert its next
        // packet.
        std::shared_ptr<FrameOrders> bundle = std::move(queue.current);
        queue.current.reset();
        if (bundle != nullptr)
            bundle->Execute();
    }
    --m_framesReady;
    // Computed after all orders of the frame have run. The word goes to the back of the queue and
    // travels 15 sequences later: the one made after frame 0 is carried by sequence 15.
    m_syncWords.push_back(m_world.ComputeSyncWord());
    return true;
}

// Starts from the host's word with one vote, so another word needs at least two to replace it. If
// the host sent 7 and a single peer sent 3, then 1 is not greater than 1 and 7 stays; if two peers
// sent 3, then 3 wins. When the host does not vote, the start is 0 votes and any tallied word
// beats it.
uint16_t P2PNetwork::Majority(const std::map<uint16_t, int32_t>& tally, bool hostVotes, uint16_t hostWord)
{
    uint16_t majority = hostWord;
    int32_t count = hostVotes ? 1 : 0;
    for (const auto& [word, votes] : tally) {
        if (votes > count) {
            majority = word;
            count = votes;
        }
    }
    return majority;
}

// Each peer counts the same words from the same bundles, so all reach the same verdict on the same
// frame without further messages.
bool P2PNetwork::PerformSyncChecking()
{
    // Once the local player has been voted out, no further frame runs here.
    if (m_localDropped)
        return false;
    std::map<uint16_t, int32_t> tally;
    for (const auto& [id, queue] : m_queues) {
        if (queue.current != nullptr && queue.current->checkWord != kEmptyCheckWord)
            ++tally[queue.current->checkWord];
    }
    const uint32_t hostId = m_session != nullptr ? m_session->GetHostID() : 0;
    const auto host = m_queues.find(hostId);
    const FrameOrders* hostBundle = host != m_queues.end() ? host->second.current.get() : nullptr;
    const bool hostVotes = hostBundle != nullptr && hostBundle->checkWord != kEmptyCheckWord;
    const uint16_t majority = Majority(tally, hostVotes, hostBundle != nullptr ? hostBundle->checkWord : 0);
    // The ids are collected first because DropPlayer erases queues, which would break a loop still
    // walking the map.
    std::vector<uint32_t> outOfSync;
    for (const auto& [id, queue] : m_queues) {
        if (queue.current != nullptr && queue.current->checkWord != kEmptyCheckWord && queue.current->checkWord != majority)
            outOfSync.push_back(id);
    }
    if (outOfSync.empty())
        return true;
    // Dumped before the drops, while the players concerned have not yet been killed by them.
    m_world.DumpOutOfSync();
    const uint32_t local = m_session != nullptr ? m_session->GetLocalPlayerID() : 0;
    for (uint32_t id : outOfSync) {
        DropPlayer(id);
        if (id == local)
            m_localDropped = true;
    }
    // When only others were dropped the frame still runs, without their erased bundles.
    return !m_localDropped;
}

// ---- Players -------------------------------------------------------------------------------------

bool P2PNetwork::IsPlayerLagging(uint32_t id)
{
    const auto found = m_queues.find(id);
    if (found == m_queues.end())
        return false;
    const uint32_t local = m_session != nullptr ? m_session->GetLocalPlayerID() : 0;
    const auto mine = static_cast<int32_t>(found->second.packets.size());
    int32_t behind = 0;
    for (const auto& [other, queue] : m_queues) {
        // The local queue is left out because Send fills it directly, without any network delay.
        if (other == id || other == local)
            continue;
        behind = std::max(behind, static_cast<int32_t>(queue.packets.size()) - mine);
    }
    int32_t& meter = found->second.lagMeter;
    // A lead of 12 packets or more raises the meter. From 0, the tenth such call in a row reaches
    // 10 and reports lag; from the ceiling of 20, eleven better calls bring it down to 9 and end
    // the report. Short hiccups therefore do not show.
    if (behind > kLagPackets) {
        if (meter < kLagMeterMax)
            ++meter;
    } else if (meter > 0) {
        --meter;
    }
    return meter > kLagMeterShown;
}

void P2PNetwork::DropPlayer(uint32_t id)
{
    m_world.KillPlayer(id);
    // The local player gets the error box and keeps its queue; for others the queue goes, so that
    // frames no longer wait for their packets.
    if (m_session != nullptr && id == m_session->GetLocalPlayerID()) {
        m_world.ShowError(Localizer::GetString(1206));
        return;
    }
    m_queues.erase(id);
}

uint32_t P2PNetwork::GetHighestPing() const
{
    if (m_session == nullptr)
        return 0;
    uint32_t highest = 0;
    for (const auto& [id, queue] : m_queues) {
        if (id == m_session->GetLocalPlayerID())
            continue;
        DPN_CONNECTION_INFO info{};
        // A player whose connection info cannot be read is left out; with no remote player the
        // result is 0.
        if (m_session->GetConnectionInfo(id, info))
            highest = std::max<uint32_t>(highest, info.dwRoundTripLatencyMS);
    }
    return highest;
}

void P2PNetwork::OnPlayerDestroyed(const Net::Message& message)
{
    // Killed at once, a leaver would die on whatever frame each peer stood at when it heard, and
    // a peer that had not yet run the leaver's last bundles would drop them: the peers would part.
    const auto found = m_queues.find(message.playerId);
    if (found != m_queues.end() && message.playerId != (m_session != nullptr ? m_session->GetLocalPlayerID() : 0)) {
        // The queue stays and its remaining bundles run; Execute then erases it and kills the
        // player.
        found->second.departed = true;
        return;
    }
    // Reached for the local player or an id without a queue, where no remote bundles are left to
    // wait for; erasing an unknown id does nothing.
    m_queues.erase(message.playerId);
    m_world.KillPlayer(message.playerId);
}

void P2PNetwork::OnHostMigration(const Net::Message&)
{
    // Every peer may get this message, but only the one that is now the host acts on it.
    if (m_session != nullptr && m_session->IsHost())
        m_world.OnHostMigration();
}
