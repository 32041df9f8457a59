// The lock-step core: construction, the task, sending bundles, routing outgoing orders, reading
// the session, counting available frames and executing a frame.
#include "Source/Engine/Network/P2PNetwork.h"

#include <algorithm>
#include <iterator>
#include <sstream>

#include "Source/Engine/GameObj.h"
#include "Source/Engine/Network/ContentDownloadFSM.h"
#include "Source/Engine/Network/NetworkServices.h"
#include "Source/Engine/Network/StagingArea.h"
#include "Source/Engine/Network/SyncChecking.h"
#include "Source/Engine/Orders.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Engine/recorder.h"
#include "Source/Engine/Menus/GameMenus.h"
#include "Source/NetworkSession/source/NetClock.h"
#include "Source/NetworkSession/source/Session.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

constexpr Net::PacketType kData = Net::PacketType::Data;
constexpr Net::SendMode kReliable = Net::SendMode::Reliable;
constexpr Net::SendPriority kNormal = Net::SendPriority::Normal;

// Gives the bytes an order takes on the wire. The same call serves for sending an order and for
// measuring it against the room left in a bundle.
std::string Serialized(const Order& order)
{
    std::ostringstream out;
    order.Serialize(out);
    return out.str();
}

// A bundle's header (check word, frames ahead, sync word, frame) and its packet trailer.
constexpr uint32_t kBundleFrameBytes = 12 + 2;

}  // namespace

// ---- The game's world ----------------------------------------------------------------------------

uint32_t P2PNetwork::World::GetFrame() const { return universe != nullptr ? universe->m_frameCount : 0; }

void P2PNetwork::World::AdvanceFrame()
{
    if (universe != nullptr)
        ++universe->m_frameCount;
}

bool P2PNetwork::World::IsPaused() const { return universe != nullptr && universe->isPaused(); }

// Without a sync checker each word is 0, so the queue of sync words still fills and packets can
// still be sent.
uint32_t P2PNetwork::World::ComputeSyncWord() { return g_syncChecking != nullptr ? g_syncChecking->process() : 0; }

void P2PNetwork::World::ExecuteImmediate(const Order& order) { order.Execute(); }

void P2PNetwork::World::SendOrder(std::unique_ptr<Order> order) { GameObj::SendOrder(std::move(order), false); }

Task* P2PNetwork::World::GameTask() { return GameObj::Instance(); }

void P2PNetwork::World::DumpOutOfSync(uint64_t localId, const char* reason)
{
    if (g_syncChecking != nullptr)
        g_syncChecking->dumpOutOfSync(localId, reason);
}

void P2PNetwork::World::ShowError(const std::wstring& text) { UI::ErrorMessage::Show(text.c_str(), 3, nullptr, nullptr); }

void P2PNetwork::World::OnHostMigration()
{
    if (GameObj* game = GameObj::Instance())
        game->OnHostMigration();
}

// Goes from network id to slot index to player object. The index is tested for a negative value
// before the cast, since an unsigned compare alone depends on the player count being small.
Player* P2PNetwork::World::GetPlayerObject(uint64_t id)
{
    GameSettings* settings = GameSettings::Instance();
    if (settings == nullptr || universe == nullptr)
        return nullptr;
    const int32_t index = settings->GetIndexFromNetworkID(id);
    if (index < 0 || static_cast<uint32_t>(index) >= universe->getPlayerCount())
        return nullptr;
    return universe->getPlayer(index);
}

uint32_t P2PNetwork::World::GetPlayerCount() const
{
    return universe != nullptr ? static_cast<uint32_t>(universe->getPlayerCount()) : 0;
}

uint32_t P2PNetwork::World::LocalPlayerIndex() const
{
    const GameSettings* settings = GameSettings::Instance();
    const int32_t local = settings != nullptr ? settings->GetLocalPlayerIndex() : 0;
    // A missing or negative local index falls back to slot 0, so callers always get a usable
    // unsigned value.
    return static_cast<uint32_t>(local >= 0 ? local : 0);
}

// ---- Packets and receive queues ------------------------------------------------------------------

P2PNetwork::Packet::Packet(uint32_t number, uint32_t orderCount, const std::string& bundle)
    : number(number), orderCount(orderCount), data(bundle)
{
    // Only the low bytes travel: packet 300 with 2 orders before it ends in 0x2C, 0x02. The
    // receiver rebuilds the full values from what its queue expects next.
    data.push_back(static_cast<char>(number & 0xFF));
    data.push_back(static_cast<char>(orderCount & 0xFF));
}

// Rebuilds the full packet number from one byte, right as long as the packet lies within -128 to
// +127 of the expected one. Expecting 260 (low byte 4), a byte of 2 gives a difference of -2 and
// so 258; a byte of 10 gives 266.
uint32_t P2PNetwork::ReceiveQueue::WidenedNumber(const std::string& data) const
{
    if (data.size() < 2)
        return 0xFFFFFFFFu;
    const auto numberByte = static_cast<uint8_t>(data[data.size() - 2]);
    // The trailer holds the low byte; the full value is the nearest to what this queue expects.
    return nextPacketNumber + static_cast<uint32_t>(static_cast<int8_t>(static_cast<uint8_t>(numberByte - nextPacketNumber)));
}

uint32_t P2PNetwork::ReceiveQueue::OnReceive(const std::string& data)
{
    if (data.size() < 2)
        return 0xFFFFFFFFu;
    const auto countByte = static_cast<uint8_t>(data[data.size() - 1]);
    Packet packet;
    packet.number = WidenedNumber(data);
    // The order count is widened the same way, but around expectedOrderCount. It is the sender's
    // running total before this packet, not the number of orders inside it.
    packet.orderCount =
        expectedOrderCount + static_cast<uint32_t>(static_cast<int8_t>(static_cast<uint8_t>(countByte - expectedOrderCount)));
    packet.data = data;
    InsertPacket(packet);
    return packet.number;
}

void P2PNetwork::ReceiveQueue::InsertPacket(const Packet& packet)
{
    // A packet already consumed is ignored. The signed difference keeps the comparison right when
    // the 32-bit numbers wrap past zero.
    if (static_cast<int32_t>(packet.number - nextPacketNumber) < 0)
        return;
    bool replaced = false;
    // The list holds one entry per number, so a repeated packet overwrites the queued copy in
    // place. The reach and the gap filling below are then left as they were.
    for (Packet& queued : packets) {
        if (queued.number == packet.number) {
            queued = packet;
            replaced = true;
            break;
        }
    }
    if (replaced)
        return;
    packets.push_back(packet);
    // Packets may arrive out of order, and both the gap test and the conversion rely on the front
    // being the lowest number.
    packets.sort([](const Packet& a, const Packet& b) { return static_cast<int32_t>(a.number - b.number) < 0; });

    // Fillers and other empty packets have no header to read. The two frame marks only move
    // forward, so a late packet cannot pull them back: a bundle closed at frame 100 with 6 frames
    // ahead sets the reach to 106 unless it is already higher.
    if (!packet.data.empty()) {
        std::istringstream in(packet.data);
        if (std::unique_ptr<FrameOrders> header = FrameOrders::ExtractHeader(in)) {
            if (static_cast<int32_t>(header->sendFrame - frameNow) > 0)
                frameNow = header->sendFrame;
            const uint32_t reach = header->sendFrame + header->framesAhead;
            if (static_cast<int32_t>(reach - frameMax) > 0)
                frameMax = reach;
        }
    }

    // Packets on which the sender gave no orders may be missing in a relayed log: the order count
    // of the first queued packet tells whether any orders lay between.
    const Packet& first = packets.front();
    // An unchanged order count proves that the packets in between held no orders. With 5 expected
    // and 8 at the front, fillers 7, 6 and 5 are pushed to the front in that order, which leaves
    // the list ascending and without a gap.
    if (static_cast<int32_t>(first.number - nextPacketNumber) > 0 && first.orderCount == expectedOrderCount) {
        for (uint32_t number = first.number - 1;; --number) {
            Packet filler;
            filler.number = number;
            filler.orderCount = expectedOrderCount;
            packets.push_front(filler);
            if (number == nextPacketNumber)
                break;
        }
    }
}

// The caller takes the smallest answer over the queues, so kNoQueueTakesPart, the largest int32_t,
// means that this queue sets no limit.
int32_t P2PNetwork::ReceiveQueue::FramesAllowed(uint32_t frame, uint32_t now, int32_t holdLimit) const
{
    if (TakesPart())
        return GapFreeCount();
    // A leaving player whose bundles never come (a peer killed with its last packets unsent
    // anywhere) holds the game back no longer than the limit.
    if (Net::ElapsedSince(now, dropScheduledAt) >= holdLimit)
        return kNoQueueTakesPart;
    // The leaving player owes bundles for the frames before its drop frame only. At frame 110 with
    // a drop at 120, frames 111 to 119 make 9 owed; with 4 ready the game may run 4, with 9 ready
    // the queue holds nothing back.
    const auto owed = static_cast<int32_t>(dropFrame - 1 - frame);
    if (owed <= 0)
        return kNoQueueTakesPart;
    const int32_t ready = GapFreeCount();
    return ready >= owed ? kNoQueueTakesPart : ready;
}

int32_t P2PNetwork::ReceiveQueue::GapFreeCount() const
{
    // With 5 expected and 5, 6 and 8 queued the result is 2: counting stops at the first missing
    // number, as frames must run in sequence.
    int32_t count = 0;
    uint32_t expected = nextPacketNumber;
    for (const Packet& packet : packets) {
        if (packet.number != expected)
            break;
        ++count;
        ++expected;
    }
    return count;
}

void P2PNetwork::ReceiveQueue::ConvertPackets(uint32_t frame)
{
    // Nothing is converted across a gap. The front must be exactly the next expected packet,
    // otherwise the queue waits for it.
    if (packets.empty() || packets.front().number != nextPacketNumber)
        return;
    // An empty filler never replaces a bundle that still waits for Execute.
    if (!packets.front().data.empty() || currentBundle == nullptr)
        ConvertPacket(frame);
}

void P2PNetwork::ReceiveQueue::ConvertPacket(uint32_t frame)
{
    const Packet packet = packets.front();
    if (packet.data.empty()) {
        // A filler becomes an empty bundle whose special sync word keeps it out of the vote. It
        // adds no orders, so the expected count is simply the packet's own.
        currentBundle = std::make_shared<FrameOrders>(kEmptyPacketSyncWord, frame, 0);
        expectedOrderCount = packet.orderCount;
    } else {
        // The two trailer bytes are not part of the serialized bundle and are cut off first. Data
        // that cannot be decoded counts as zero orders, leaves currentBundle as it was and is
        // still consumed, so the numbering moves on.
        std::istringstream in(packet.data.substr(0, packet.data.size() - 2));
        std::unique_ptr<FrameOrders> bundle = FrameOrders::Extract(in);
        uint32_t orders = 0;
        if (bundle != nullptr) {
            orders = bundle->size();
            currentBundle = std::shared_ptr<FrameOrders>(bundle.release());
        }
        // The sender's count in the next packet is this packet's count plus its orders: tracking it
        // lets gap filling recognise runs of order-less packets after the first orders.
        expectedOrderCount = packet.orderCount + orders;
    }
    packets.pop_front();
    ++nextPacketNumber;
}

// ---- Construction -------------------------------------------------------------------------------

P2PNetwork::P2PNetwork(Net::Session* session, std::unique_ptr<World> world)
    : m_world(world != nullptr ? std::move(world) : std::make_unique<World>()), m_session(session)
{
    // The recorder is kept only in record mode, so a non-null m_recorder is all Execute has to
    // test.
    Recorder* recorder = Recorder::i();
    if (recorder != nullptr && recorder->getMode() == Recorder::Mode_Record)
        m_recorder = recorder;
    if (m_session != nullptr) {
        std::vector<uint64_t> ids;
        m_session->GetPlayerList(std::back_inserter(ids));
        for (uint64_t id : ids)
            m_queues[id] = ReceiveQueue();
    }
    // The start frame is the base from which packet numbers are turned into frames, both when a
    // bundle is checked and when a stalled peer is helped.
    m_firstFrame = m_world->GetFrame();
    const uint32_t word = m_world->ComputeSyncWord();
    // The queue starts with kSyncLag copies of the starting word, and this must come before
    // NewPendingBundle, which takes the first one. The 14 words left let 14 packets go out before
    // the first frame has run.
    for (int32_t i = 0; i < kSyncLag; ++i)
        m_syncWords.push_back(word);
    NewPendingBundle();
    startTask("P2PNetwork", UniverseUpdatePeriod, TaskNonDeterministic);
    m_netState = NS_Normal;
    m_dropData.Reset();
}

// The task is stopped before the members it works on are destroyed.
P2PNetwork::~P2PNetwork() { stopTask(); }

uint64_t P2PNetwork::getLocalID() const { return m_session != nullptr ? m_session->GetLocalPlayerID() : 0; }

// Opens the bundle that gathers local orders for the next packet. The sync word queue must not be
// empty here: the constructor fills it first, and TaskFn_SendOrders leaves early when it is.
void P2PNetwork::NewPendingBundle()
{
    m_pending = std::make_shared<FrameOrders>(m_syncWords.front(), m_world->GetFrame(), m_framesAvailable);
    m_syncWords.pop_front();
    m_pendingBytes = kBundleFrameBytes;
    // Held orders move over from the oldest on, and the loop stops at the first that does not fit.
    // Skipping it for a smaller one behind it would change the order in which the player's orders
    // run.
    while (!m_heldOrders.empty()) {
        const auto bytes = static_cast<uint32_t>(Serialized(*m_heldOrders.front()).size());
        if (m_pendingBytes + bytes > Net::Session::kMaxMessageBytes)
            break;
        m_pendingBytes += bytes;
        m_pending->AddOrder(std::move(m_heldOrders.front()));
        m_heldOrders.pop_front();
    }
}

// ---- The task -------------------------------------------------------------------------------------

int P2PNetwork::taskFunction(float elapsed)
{
    switch (m_netState) {
    case NS_Normal:
        NS_Normal_taskFunction();
        break;
    case NS_PlayerDropping:
        ProcessNetworkMessages();
        // A message just read may have ended the sequence, so the state is tested again before the
        // drop step runs.
        if (m_netState == NS_PlayerDropping)
            NS_PlayerDropping_NetStateTask(false);
        break;
    case NS_OldStyle:
        taskFunction_OldStyle(elapsed);
        break;
    }
    return 0;
}

// The order matters: the local packet is queued and the session is read before the frames are
// counted, so both count in this tick, and the speed controller then works with the fresh number.
// Messages can start a drop sequence, hence the repeated state tests.
void P2PNetwork::NS_Normal_taskFunction()
{
    TaskFn_SendOrders();
    ProcessNetworkMessages();
    TaskFn_UpdateFramesAvail();
    TaskFn_UpdateSpeedCtrl();
    if (m_netState == NS_Normal)
        ResendToStalledPeers();
    if (m_netState == NS_Normal) {
        int32_t alive = 0;
        DeadPlayerStep(TaskFn_UnlinkDeadPlayers(&alive));
    }
    TaskFn_Telemetry();
}

void P2PNetwork::TaskFn_SendOrders()
{
    // An empty sync word queue means this peer has sent as far ahead of its own frames as the lag
    // allows. Waiting here bounds that lead and also keeps NewPendingBundle from reading an empty
    // queue.
    if (m_session == nullptr || m_session->GetFreeBroadcastPktSlots(nullptr) < 15 || m_syncWords.empty() ||
        m_world->IsPaused())
        return;
    std::ostringstream out;
    m_pending->Serialize(out);
    const std::string bundle = out.str();
    const Packet packet(m_packetsSent, m_ordersSent, bundle);
    // On failure nothing has been counted or replaced yet, so the same pending bundle, with any
    // orders added meanwhile, goes out on a later tick under the same number.
    if (!m_session->Broadcast(packet.data.data(), static_cast<uint32_t>(packet.data.size()), kData, kReliable, kNormal))
        return;
    ++m_packetsSent;
    m_ordersSent += m_pending->size();
    const uint64_t local = getLocalID();
    // The local bundle goes through a receive queue just like those of the other players, so
    // counting and executing frames need no special case for the local player.
    m_queues[local].InsertPacket(packet);
    AddFrameOrdersToHistory(local, FOrderLogItem{m_packetsSent - 1, bundle});
    m_sentPackets.push_back(packet);
    // The oldest packet goes once more than kHistorySize are kept; a peer that stalls can be
    // helped only from what is still here.
    if (m_sentPackets.size() > kHistorySize)
        m_sentPackets.pop_front();
    NewPendingBundle();
}

void P2PNetwork::ProcessNetworkMessages()
{
    if (m_session == nullptr)
        return;
    Net::Message message;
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
        case Net::Message::PlayerDisconnected:
            OnPlayerDisconnected(message);
            break;
        default:
            break;
        }
    }
}

void P2PNetwork::OnGameMessage(const Net::Message& message)
{
    // Messages from ids without a queue are dropped, and the empty test comes first because the
    // first byte is read below.
    if (message.data.empty() || m_queues.count(message.playerId) == 0)
        return;
    const uint64_t sender = message.playerId;
    // The type sits above the lowest bit of the first byte: 0x0C gives 6. The byte is taken as
    // signed, so one with the top bit set, as bundles have, gives a negative type.
    const OrderType type = static_cast<OrderType>(static_cast<int8_t>(message.data[0]) >> 1);
    const std::string data(message.data.begin(), message.data.end());
    // These types act on arrival instead of waiting for a frame, so each is decoded and checked
    // here before it runs.
    if (type == OrderType::Chat || type == OrderType::DropPlayer || type == OrderType::PlayerKick ||
        type == OrderType::QueuePlayerDrop || type == OrderType::P2PNetStateMsg) {
        std::istringstream in(data);
        std::unique_ptr<Order> order = ExtractOrder(in);
        if (order == nullptr) {
            m_refusals.Refuse("P2PNetwork", sender, "an order that cannot be read");
            return;
        }
        if (type == OrderType::Chat) {
            // Peers send lines to one player, the allies or everyone; copies and notices stay local.
            const ChatMsgType kind = static_cast<const ChatOrder*>(order.get())->chat.kind;
            if (kind != CMT_Player && kind != CMT_Team && kind != CMT_All) {
                m_refusals.Refuse("P2PNetwork", sender, "a chat line of a kind peers do not send");
                return;
            }
        }
        // State messages feed the drop protocol directly and skip both AcceptImmediate and the
        // world.
        if (type == OrderType::P2PNetStateMsg) {
            const auto* netState = static_cast<const P2PNetStateMsgOrder*>(order.get());
            if (netState->getMessage() != nullptr)
                OnNetStateMsg(sender, *netState->getMessage());
            return;
        }
        if (!AcceptImmediate(sender, *order))
            return;
        m_world->ExecuteImmediate(*order);
        return;
    }
    const auto first = static_cast<uint8_t>(message.data[0]);
    // These two message families belong to other parts of the game; the lowest bit is masked out,
    // so both values of it match.
    if ((first & 0xFE) == StagingArea::kFamily || (first & 0xFE) == ContentDownloadFSM::kFamily)
        return;
    // The top bit marks a bundle. It enters the history only after TakeBundle has accepted it, so
    // a refused packet is not stored there for relaying.
    if (message.data.size() >= 2 && (first & 0x80) != 0) {
        uint32_t number = 0;
        if (TakeBundle(sender, sender, data, &number))
            AddFrameOrdersToHistory(sender, FOrderLogItem{number, data});
    }
}

bool P2PNetwork::BundleFitsNumber(uint32_t number, const std::string& data) const
{
    std::istringstream in(data);
    const std::unique_ptr<FrameOrders> header = FrameOrders::ExtractHeader(in);
    // Data too short for a header is consumed without a bundle, as any undecodable bundle is.
    if (header == nullptr)
        return true;
    // With a start frame of 100, packet 20 is expected near frame 120, and frames 90 to 150 pass.
    // A copy whose number byte has come round again is 256 packets old, so its frame lies far
    // outside that window.
    const uint32_t expected = m_firstFrame + number;
    return std::abs(static_cast<int32_t>(header->sendFrame - expected)) <= 2 * kSyncLag;
}

// The player selects the queue, while the sender, who may be relaying for someone else, is the one
// named in a refusal. Every check runs before OnReceive, so a refused bundle leaves the queue
// untouched.
bool P2PNetwork::TakeBundle(uint64_t sender, uint64_t player, const std::string& data, uint32_t* number)
{
    auto queue = m_queues.find(player);
    if (queue == m_queues.end())
        return false;
    const uint32_t widened = queue->second.WidenedNumber(data);
    if (widened == 0xFFFFFFFFu) {
        m_refusals.Refuse("P2PNetwork", sender, "a bundle shorter than its trailer");
        return false;
    }
    if (!BundleFitsNumber(widened, data)) {
        m_refusals.Refuse("P2PNetwork", sender, "a bundle whose frame does not fit its number (an old packet sent again)");
        return false;
    }
    *number = queue->second.OnReceive(data);
    return true;
}

// The slowest queue decides: answers of 5, 3 and kNoQueueTakesPart give 3. When no queue sets a
// limit, the starting value stays.
void P2PNetwork::TaskFn_UpdateFramesAvail()
{
    m_framesAvailable = kNoQueueTakesPart;
    const uint32_t frame = m_world->GetFrame();
    const uint32_t now = Net::GetTime();
    for (const auto& entry : m_queues) {
        const int32_t allowed = entry.second.FramesAllowed(frame, now, kDeadLinkMs);
        if (allowed == kNoQueueTakesPart)
            continue;
        m_framesAvailable = std::min(m_framesAvailable, allowed);
        // Reached only after a queue has set a real limit, so the local reach is not computed here
        // from the huge starting value.
        UpdateLocalFrameRange();
    }
}

void P2PNetwork::UpdateLocalFrameRange()
{
    auto local = m_queues.find(getLocalID());
    if (local == m_queues.end())
        return;
    const uint32_t frame = m_world->GetFrame();
    // The local queue gets its marks from the frame count instead of from packet headers: at frame
    // 200 with 3 frames available its reach is 203.
    local->second.frameNow = frame;
    local->second.frameMax = frame + static_cast<uint32_t>(m_framesAvailable);
}

void P2PNetwork::TaskFn_UpdateSpeedCtrl()
{
    // While paused, or with no queue setting a limit, the frame count says nothing about the
    // connection and would mislead the speed controller.
    if (m_world->IsPaused() || m_framesAvailable == kNoQueueTakesPart)
        return;
    if (Task* game = m_world->GameTask())
        m_speedController.Update(m_framesAvailable, GetHighestPing(), *game);
    else
        m_speedController.CalculateTargetQueueSize(m_framesAvailable);
}

void P2PNetwork::ResendToStalledPeers()
{
    if (m_session == nullptr || m_sentPackets.empty())
        return;
    const uint64_t local = getLocalID();
    const uint32_t now = Net::GetTime();
    for (auto& [id, queue] : m_queues) {
        if (id == local || !queue.TakesPart())
            continue;
        // A stallSince of 0 means the player is not being watched yet, which is why stored times
        // go through NonZeroTime. Any movement of the reach starts the wait afresh.
        if (queue.stallSince == 0 || queue.frameMax != queue.stallFrameMax) {
            queue.stallFrameMax = queue.frameMax;
            queue.stallSince = Net::NonZeroTime(now);
            continue;
        }
        if (Net::ElapsedSince(now, queue.stallSince) < kStallMs)
            continue;
        // The clock restarts before the checks below, so a player that stays stalled is looked at
        // once per kStallMs and not on every tick.
        queue.stallSince = Net::NonZeroTime(now);
        // The player runs packet k as frame m_firstFrame + k + 1: at its reach it lacks packet
        // (reach - m_firstFrame) of some player, perhaps this one's.
        const uint32_t lacking = queue.frameMax - m_firstFrame;
        // With a start frame of 100 and a reach of 112, packet 11 was the last one run and packet
        // 12 is lacking. If this peer has sent only packets 0 to 11, it has nothing to offer and
        // the player waits for someone else.
        if (static_cast<int32_t>(lacking - m_packetsSent) >= 0)
            continue;
        uint32_t resent = 0;
        for (const Packet& packet : m_sentPackets) {
            // Sent packets are kept in ascending order, so this skips those the player already has
            // and passes on the next kStallResends at most, lowest number first.
            if (static_cast<int32_t>(packet.number - lacking) < 0 || resent >= kStallResends)
                continue;
            m_session->SendTo(id, packet.data.data(), static_cast<uint32_t>(packet.data.size()), kData, kReliable, kNormal);
            ++resent;
        }
        if (resent != 0)
            dbTracefAux("P2PNetwork: player %llu has stood at frame %u; bundles from %u sent again",
                        static_cast<unsigned long long>(id % 1000000), queue.frameMax, lacking);
    }
}

void P2PNetwork::AddFrameOrdersToHistory(uint64_t player, const FOrderLogItem& item)
{
    // Items compare by number alone, so a second item with a known number is ignored whatever its
    // data. The set is sorted, which makes its first element the lowest number and the one given
    // up when it is full.
    std::set<FOrderLogItem>& items = m_history[player];
    if (items.count(item) != 0)
        return;
    if (items.size() >= kHistorySize)
        items.erase(items.begin());
    items.insert(item);
}

// ---- The game-session task's calls ----------------------------------------------------------------

int32_t P2PNetwork::GetSimLoopCount()
{
    // Answers 0 or 1 frame per call. Converting fills each queue's currentBundle, which
    // PeekNextFrameOrders shows and Execute consumes, so this call has to come before them.
    if (m_framesAvailable == 0 || FramesHeld())
        return 0;
    const uint32_t frame = m_world->GetFrame();
    for (auto& entry : m_queues)
        entry.second.ConvertPackets(frame);
    return 1;
}

const FrameOrders* P2PNetwork::PeekNextFrameOrders() const
{
    if (m_framesAvailable == 0 || FramesHeld())
        return nullptr;
    // The result still belongs to the local queue; the pointer is good only until Execute takes
    // the bundle or a later packet replaces it.
    auto local = m_queues.find(getLocalID());
    return local != m_queues.end() ? local->second.currentBundle.get() : nullptr;
}

// Takes the order over. Some types leave at once as messages of their own, while the rest join the
// pending bundle and run in the lock step on every peer, this one included.
void P2PNetwork::SendOrder(std::unique_ptr<Order> order, uint64_t target)
{
    if (order == nullptr)
        return;
    switch (order->getType()) {
    case OrderType::Pause:
    // Pause and unpause orders end here and are neither sent nor executed.
    case OrderType::Unpause:
        return;
    case OrderType::Chat:
        SendChatOrder(std::unique_ptr<ChatOrder>(static_cast<ChatOrder*>(order.release())));
        return;
    case OrderType::DropPlayer:
    case OrderType::PlayerKick:
    case OrderType::QueuePlayerDrop:
    case OrderType::P2PNetStateMsg:
        SendImmediate(*order, target);
        return;
    default: {
        // A bundle longer than one message carries would never arrive, and every peer would stand
        // waiting for it: an order that fills a bundle waits for the next, one that cannot fit
        // any is not sent.
        const auto bytes = static_cast<uint32_t>(Serialized(*order).size());
        if (kBundleFrameBytes + bytes > Net::Session::kMaxMessageBytes) {
            dbTracefAux("P2PNetwork: an order of type %d is not sent: its %u bytes are more than one bundle carries",
                        static_cast<int>(order->getType()), bytes);
            return;
        }
        // Once one order is held, all later ones queue behind it, even a small one that would
        // still fit, so the player's orders keep the sequence in which they were given.
        if (!m_heldOrders.empty() || m_pendingBytes + bytes > Net::Session::kMaxMessageBytes) {
            m_heldOrders.push_back(std::move(order));
            return;
        }
        m_pendingBytes += bytes;
        m_pending->AddOrder(std::move(order));
        return;
    }
    }
}

void P2PNetwork::SendImmediate(const Order& order, uint64_t target)
{
    if (m_session == nullptr)
        return;
    const std::string bytes = Serialized(order);
    // A target of 0 stands for every peer.
    if (target != 0)
        m_session->SendTo(target, bytes.data(), static_cast<uint32_t>(bytes.size()), kData, kReliable, kNormal);
    else
        m_session->Broadcast(bytes.data(), static_cast<uint32_t>(bytes.size()), kData, kReliable, kNormal);
}

void P2PNetwork::SendChatOrder(std::unique_ptr<ChatOrder> order)
{
    GameSettings* settings = GameSettings::Instance();
    if (m_session != nullptr && settings != nullptr) {
        const std::string bytes = Serialized(*order);
        const auto send = [&](uint64_t to) {
            m_session->SendTo(to, bytes.data(), static_cast<uint32_t>(bytes.size()), kData, kReliable, kNormal);
        };
        const uint64_t local = getLocalID();
        switch (order->chat.kind) {
        case CMT_Player:
            // The slot number is checked against the player limit before it is used for any
            // lookup, and only human slots have a peer to send to.
            if (order->chat.to < settings->getMaxPlayers() && settings->getPlayerType(order->chat.to) == GameSettings::PST_Human)
                send(settings->GetGPInfoFromPlayerID(order->chat.to)->networkID);
            break;
        case CMT_Team: {
            const int32_t localIndex = settings->GetLocalPlayerIndex();
            // Without a valid local slot the team is -1. The loop below skips the local player,
            // who sees the line through the Execute at the end.
            const int32_t team = localIndex >= 0 && static_cast<uint32_t>(localIndex) < settings->getMaxPlayers()
                                     ? settings->GetGPInfoFromPlayerID(static_cast<uint32_t>(localIndex))->team
                                     : -1;
            for (uint32_t i = 0; i < settings->getMaxPlayers(); ++i) {
                const GamePlayerInfo& info = *settings->GetGPInfoFromPlayerID(i);
                if (info.slotType == GameSettings::PST_Human && info.team == team && info.networkID != 0 &&
                    info.networkID != local)
                    send(info.networkID);
            }
            break;
        }
        case CMT_All:
            m_session->Broadcast(bytes.data(), static_cast<uint32_t>(bytes.size()), kData, kReliable, kNormal);
            break;
        default:
            break;
        }
    }
    // The bytes for the peers were made before this call, so whatever it changes stays on this
    // machine. The line is executed here even when there is no session to send it over.
    order->MakePrivateCopy();
    order->Execute();
}

// Shows a notice to the local player only: the order is built on the stack, executed directly and
// never sent.
void P2PNetwork::AddLocalChatOrder(const std::wstring& text)
{
    GameMsg_Chat chat;
    chat.from = 0;
    chat.to = static_cast<uint8_t>(m_world->LocalPlayerIndex());
    chat.kind = CMT_LocalNotice;
    chat.text = text;
    ChatOrder order(chat);
    order.player = 0;
    order.Execute();
}

bool P2PNetwork::Execute()
{
    if (m_framesAvailable == 0)
        return false;
    // The vote reads the sync words in the current bundles, so it must come before they are moved
    // out below. When it fails, the frame count stays put and no order runs.
    if (!PerformSyncChecking())
        return false;
    if (m_recorder != nullptr) {
        // Orders are recorded before any of them runs, in the same ascending id order in which
        // they are executed below.
        for (const auto& entry : m_queues) {
            if (entry.second.currentBundle == nullptr)
                continue;
            for (const auto& order : entry.second.currentBundle->orders)
                m_recorder->savePacket(order.get());
        }
    }
    // The frame count moves first, so players due at this frame are handled, and the orders run,
    // under the new frame number.
    m_world->AdvanceFrame();
    UpdateLocalFrameRange();
    CheckForPlayersToKill();
    const uint32_t frame = m_world->GetFrame();
    for (auto& entry : m_queues) {
        // The bundle is moved out before it runs, so a queue that gets no new packet cannot run
        // the same orders again in the next frame.
        std::shared_ptr<FrameOrders> bundle = std::move(entry.second.currentBundle);
        entry.second.currentBundle.reset();
        // A player past its drop frame (kept because its player object was no longer alive) has
        // left the lock step: its bundles run nowhere any more.
        const bool left = !entry.second.TakesPart() && entry.second.dropFrame <= frame;
        if (bundle != nullptr && !left)
            ExecuteBundle(entry.first, *bundle);
    }
    --m_framesAvailable;
    UpdateLocalFrameRange();
    // The word is computed after the frame's orders have run. Each frame adds one word and each
    // new bundle takes one, which keeps the lag constant and lets one more packet go out.
    m_syncWords.push_back(m_world->ComputeSyncWord());
    return true;
}

// ---- Who may act for whom ---------------------------------------------------------------------------

bool P2PNetwork::MayActFor(uint64_t sender, const Order& order) const
{
    const GameSettings* settings = GameSettings::Instance();
    if (settings == nullptr || order.getPlayer() >= settings->getMaxPlayers())
        return true;
    // Human slots' ids never change during a game, so every peer decides alike. Computer and closed
    // slots are run by whoever hosts, which moves at no fixed frame: they stay unchecked.
    const GamePlayerInfo& info = *settings->GetGPInfoFromPlayerID(order.getPlayer());
    // Only human slots are bound to a sender: an order for one passes when the slot's network id
    // is the sender's.
    return info.slotType != GameSettings::PST_Human || info.networkID == sender;
}

void P2PNetwork::ExecuteBundle(uint64_t sender, const FrameOrders& bundle)
{
    // Orders are judged one by one, so a refused order does not stop the others in its bundle.
    for (const auto& order : bundle.orders) {
        if (MayActFor(sender, *order)) {
            order->Execute();
        } else {
            // Not run on any peer; said once per sender.
            m_refusals.Refuse("P2PNetwork", sender, "an order in a bundle for a slot the sender does not hold");
        }
    }
}

bool P2PNetwork::AcceptImmediate(uint64_t sender, const Order& order) const
{
    const uint64_t host = m_session != nullptr ? m_session->GetHostID() : 0;
    bool accepted = MayActFor(sender, order);
    switch (order.getType()) {
    case OrderType::DropPlayer:
    case OrderType::PlayerKick:
        // Dropping or kicking a player takes the host as sender, on top of the slot check above.
        accepted = accepted && sender == host;
        break;
    case OrderType::QueuePlayerDrop: {
        const auto& drop = static_cast<const QueuePlayerDropOrder&>(order);
        // A queued drop may come from the host for anyone, or from a player for itself when it
        // leaves.
        accepted = accepted && (sender == host || drop.playerId == sender);
        // A drop is always sent for a frame no peer has run yet (the sender's frame + 15, and no
        // peer runs 15 frames ahead of another): one for a frame already run here is an old
        // message sent again.
        if (accepted && static_cast<int32_t>(drop.frame - m_world->GetFrame()) <= 0) {
            m_refusals.Refuse("P2PNetwork", sender, "a queued drop for a frame already run (an old message sent again)");
            return false;
        }
        break;
    }
    default:
        break;
    }
    if (!accepted)
        m_refusals.Refuse("P2PNetwork", sender,
                          ("an order of type " + std::to_string(static_cast<int>(order.getType())) + " the sender may not give").c_str());
    return accepted;
}
