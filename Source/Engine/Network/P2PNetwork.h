// The lock-step network of multiplayer games. Every peer runs the same simulation; for every frame
// each player still in the game delivers one bundle of orders, and a frame runs only when every
// taking-part player's bundle for it is there. A frame's bundles run in ascending order of the
// players' 64-bit network ids, so every peer applies the same orders in the same order.
//
// The network is both the INetwork the game-session task calls and a task of its own (period
// UniverseUpdatePeriod): the task sends the local bundle, reads the session into per-player
// receive queues, counts the frames that can run, feeds the speed controller and watches for dead
// players. Before each frame the sync vote compares the sync words the bundles carry; players whose
// connection died are removed by the drop protocol, which every peer runs alike; removals happen
// at a drop frame that every peer has scheduled.
//
// Ownership: the session belongs to the game-session task; the network only uses it. Game thread
// only; the session's receive thread fills the session's queue, read here through GetMessageA.
#pragma once

#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Source/Engine/Network/INetwork.h"
#include "Source/Engine/Network/P2PNetStates/NSGuid.h"
#include "Source/Engine/Network/P2PNetStates/NSMsg.h"
#include "Source/Engine/Network/P2PNetStates/PlayersList.h"
#include "Source/Engine/Network/SimSpeedController.h"
#include "Source/Engine/Task.h"
#include "Source/NetworkSession/source/RefusalLog.h"

class ChatOrder;
class Player;
class Recorder;
namespace Net {
class Session;
struct Message;
}  // namespace Net

class P2PNetwork : public INetwork, public Task {
public:
    enum NetState : int32_t { NS_OldStyle = 0, NS_Normal = 1, NS_PlayerDropping = 2 };

    // The sync word of an empty (filler) packet's bundle; never counts in the vote.
    static constexpr uint32_t kEmptyPacketSyncWord = 0x69E9;
    static constexpr uint32_t kNoDropFrame = 0xFFFFFFFFu;
    static constexpr int32_t kNoQueueTakesPart = 2147483647;
    // Sync words queued ahead: the vote at frame n compares the words of frame n - 15.
    static constexpr int32_t kSyncLag = 15;
    // A player whose reach has stood this long short of the packets this peer sent gets the next
    // few of them again (kStallResends at most).
    static constexpr int32_t kStallMs = 1000;
    static constexpr uint32_t kStallResends = 4;
    // Packets kept per player for relaying in a drop sequence. A player runs at most 14 packets
    // ahead of its frames, so the peer that holds most of a lost player's bundles holds at most 28
    // more than the one that holds fewest: the relay of the last 40 carries every peer to the frame
    // of the most advanced one.
    static constexpr size_t kHistorySize = 40;
    static constexpr int32_t kDeadLinkMs = 20000;
    // A drop sequence: each peer reports its frame this long after entering it, and holds at that
    // frame until the verdict; ...
    static constexpr int32_t kFrameStateMs = 2000;
    // ... the peer that gives the verdict decides this long after entering (4 s when it started
    // the sequence, 5 s otherwise), once every other peer's frame is in, or at kDeadLinkMs with
    // what it has.
    static constexpr int32_t kInitiatorDecisionMs = 4000;
    static constexpr int32_t kDecisionMs = 5000;
    // A peer still without a verdict this long after entering decides alone: the one that was to
    // give it cannot be reached, and no one is left to take its place.
    static constexpr int32_t kLastResortMs = 60000;
    // A packet is closed no more than kSyncLag frames before the frame it runs as (the queued sync
    // words bound how far a peer's packets run ahead of its frames); twice the lag is well past it.
    static constexpr uint32_t kLeaveMargin = 2 * kSyncLag;

    // What the network reads and changes outside itself: the universe's frame count and pause, the
    // sync checker, the way orders reach the game, the game-session task's period and the players.
    // The game's own by default; tests run several networks in one process, each in a world of its
    // own.
    class World {
    public:
        virtual ~World() = default;
        virtual uint32_t GetFrame() const;
        virtual void AdvanceFrame();
        virtual bool IsPaused() const;
        virtual uint32_t ComputeSyncWord();
        // Runs an order that arrived outside the lock step (chat, drops, kicks).
        virtual void ExecuteImmediate(const Order& order);
        // Hands an order to the game (GameObj::SendOrder), which gives it back to this network.
        virtual void SendOrder(std::unique_ptr<Order> order);
        // The task whose period the speed controller sets, or null.
        virtual Task* GameTask();
        virtual void DumpOutOfSync(uint64_t localId, const char* reason);
        virtual void ShowError(const std::wstring& text);
        virtual void OnHostMigration();
        // The universe's player of the id (through the game settings), or null.
        virtual Player* GetPlayerObject(uint64_t id);
        virtual uint32_t GetPlayerCount() const;
        // The local player's slot, which the network's own orders act for.
        virtual uint32_t LocalPlayerIndex() const;
    };

    struct Packet {
        Packet() = default;
        // A packet for sending: the bundle, then the low bytes of the number and the order count.
        Packet(uint32_t number, uint32_t orderCount, const std::string& bundle);

        uint32_t number = 0;
        uint32_t orderCount = 0;
        std::string data;
    };
    struct PacketSortPredicate {
        bool operator()(const Packet& a, const Packet& b) const { return a.number < b.number; }
    };

    struct FOrderLogItem {
        uint32_t number = 0;
        std::string data;
        bool operator<(const FOrderLogItem& other) const { return number < other.number; }
    };

    class ReceiveQueue {
    public:
        // Widens the trailer and inserts; the widened packet number. Data shorter than the
        // trailer is ignored (0xFFFFFFFF).
        uint32_t OnReceive(const std::string& data);
        void InsertPacket(const Packet& packet);
        void ConvertPackets(uint32_t frame);
        void ConvertPacket(uint32_t frame);
        // Packets at the front of the list that follow on without a gap from the next number.
        int32_t GapFreeCount() const;
        bool TakesPart() const { return dropFrame == kNoDropFrame; }
        // How many frames this queue lets run from `frame` on: its gap-free packets while it takes
        // part; while its player leaves, as many as it still owes before the drop frame (every
        // peer runs the same bundles of a leaving player: those of the frames before its drop),
        // until `holdLimit` has passed since the drop was scheduled; kNoQueueTakesPart when it
        // holds nothing back.
        int32_t FramesAllowed(uint32_t frame, uint32_t now, int32_t holdLimit) const;
        // The packet number the trailer of `data` widens to (0xFFFFFFFF for data shorter than it).
        uint32_t WidenedNumber(const std::string& data) const;

        uint32_t nextPacketNumber = 0;
        uint32_t expectedOrderCount = 0;
        std::list<Packet> packets;
        std::shared_ptr<FrameOrders> currentBundle;
        int32_t lagCounter = 0;
        uint32_t dropFrame = kNoDropFrame;
        // The session clock when the drop frame was set.
        uint32_t dropScheduledAt = 0;
        // The frame max last seen by ResendToStalledPeers, and since when it has stood.
        uint32_t stallFrameMax = 0;
        uint32_t stallSince = 0;
        uint32_t frameNow = 0;
        uint32_t frameMax = 0;
    };

    struct PD_Data {
        void Reset();

        NSGuid guid = NSGuid::Empty;
        bool frameStateSent = false;
        bool backlogsSent = false;
        uint32_t entryTime = 0;
        PlayersList responders;
        uint64_t initiator = 0;
        PlayersList accused;
        uint32_t verdictFrame = kNoDropFrame;
        PlayersList verdictList;
        // The players whose frame state of this sequence arrived.
        PlayersList frameStates;
    };

    // A network over the session (not owned), in the game's world or in the one given (owned).
    explicit P2PNetwork(Net::Session* session, std::unique_ptr<World> world = nullptr);
    ~P2PNetwork() override;

    // INetwork.
    bool Execute() override;
    int32_t GetSimLoopCount() override;
    const FrameOrders* PeekNextFrameOrders() const override;
    void SendOrder(std::unique_ptr<Order> order, uint64_t target) override;
    bool IsPlayerLagging(uint64_t player) override;
    void DropPlayer(uint64_t player) override;
    void KickPlayer(uint64_t player) override;
    void DropPlayerOnFrame(uint64_t player, uint32_t frame) override;
    void AddLocalChatOrder(const std::wstring& text) override;
    bool HoldGameSim() const override { return m_netState == NS_PlayerDropping; }
    // In a drop sequence, from the moment this peer reported its frame until the verdict: no frame
    // runs, so the frame reported stays the one this peer is at.
    bool FramesHeld() const { return m_netState == NS_PlayerDropping && m_dropData.frameStateSent; }

    // Task.
    int taskFunction(float) override;

    // Lock step.
    void TaskFn_SendOrders();
    void ProcessNetworkMessages();
    void OnGameMessage(const Net::Message& message);
    void TaskFn_UpdateFramesAvail();
    void UpdateLocalFrameRange();
    void TaskFn_UpdateSpeedCtrl();
    void AddFrameOrdersToHistory(uint64_t player, const FOrderLogItem& item);
    // Sends a player again the local bundles it lacks when its reach (frame max) has not moved
    // for kStallMs although this peer sent the bundle it waits for: the link took that packet as
    // delivered, yet it never reached the lock step (a copy of an old packet whose number had come
    // round stood in for it). The copies are the same bytes; a queue takes a number once.
    void ResendToStalledPeers();
    void SendChatOrder(std::unique_ptr<ChatOrder> order);

    // Sync vote: false when the local player is out of sync.
    bool PerformSyncChecking();

    // Drop protocol.
    void InitiateDropSequence(uint64_t initiator, const PlayersList& accused, const NSGuid* guid);
    void InitiateHostDropSequence(uint64_t initiator, const PlayersList& accused);
    static NSGuid CreateDropGuid(int32_t count, uint64_t initiator, const PlayersList& accused);
    void ChangeNetState(NetState state);
    void NS_PlayerDropping_OnEntry();
    void NS_PlayerDropping_NetStateTask(bool force);
    PlayersList NS_PlayerDropping_calcDropList();
    uint32_t NS_PlayerDropping_CalcDropFrame(const PlayersList& dropList) const;
    void NS_PlayerDropping_ExecuteVerdict(const PlayersList& list, uint32_t frame);
    bool NS_PlayerDropping_IsGuidOK(const NSGuid& guid) const;
    void SendFrameOrdersHistory(uint64_t player);
    void OnNetStateMsg(uint64_t sender, const NSMsg& message);
    void OnNSMsg_OrdersLog(uint64_t sender, const NSMsg_OrdersLog& log);
    // The peer whose verdict counts in a sequence accusing these players: the host while it is
    // not accused and not leaving; else the one every peer makes host next (FindNewHost's order,
    // the accused left out). 0 when there is none. Every peer computes the same from the same
    // sequence.
    uint64_t VerdictAuthority(const PlayersList& accused) const;

    // Player management.
    void CheckForPlayersToKill();
    uint64_t FindNewHost() const;
    void OnPlayerDestroyed(const Net::Message& message);
    void OnHostMigration(const Net::Message& message);
    void OnPlayerDisconnected(const Net::Message& message);
    std::vector<uint64_t> TaskFn_UnlinkDeadPlayers(int32_t* aliveCount);
    bool IsPlayerInactive(uint64_t player, int32_t milliseconds) const;
    // Whether a match agreed to end after `lastFrame` may be left now without any peer playing a
    // frame up to it differently: this peer has played it, and every other player still taking
    // part has left the session or has sent a bundle from kLeaveMargin frames past it. Such a
    // player has played lastFrame; and it got that far only on this peer's bundles for those
    // frames, closed past lastFrame, so it knows the same of this peer. Whichever leaves first,
    // the other schedules its drop after lastFrame.
    bool MayLeaveAfter(uint32_t lastFrame) const;
    int32_t GetHighestPing() const;
    void TaskFn_Telemetry();
    int taskFunction_OldStyle(float);

    // Inspection.
    NetState getNetState() const { return m_netState; }
    int32_t getDropSequenceCount() const { return m_dropSequenceCount; }
    const PD_Data& getDropData() const { return m_dropData; }
    PD_Data& dropData() { return m_dropData; }
    int32_t getFramesAvailable() const { return m_framesAvailable; }
    const std::map<uint64_t, ReceiveQueue>& getQueues() const { return m_queues; }
    std::map<uint64_t, ReceiveQueue>& queues() { return m_queues; }
    const std::map<uint64_t, std::set<FOrderLogItem>>& getHistory() const { return m_history; }
    const std::deque<uint32_t>& getSyncWords() const { return m_syncWords; }
    // The local orders gathered for the next packet.
    const FrameOrders& getPendingBundle() const { return *m_pending; }
    const SimSpeedController& getSpeedController() const { return m_speedController; }
    uint32_t getPacketsSent() const { return m_packetsSent; }
    uint32_t getOrdersSent() const { return m_ordersSent; }
    Net::Session* getSession() const { return m_session; }
    uint64_t getLocalID() const;
    const Net::RefusalLog& getRefusals() const { return m_refusals; }
    World& world() { return *m_world; }
    void setNetState(NetState state) { m_netState = state; }
    void setFramesAvailable(int32_t frames) { m_framesAvailable = frames; }

private:
    void NS_Normal_taskFunction();
    void NS_Normal_OnNSMsg(uint64_t sender, const NSMsg& message);
    void NS_PlayerDropping_OnNSMsg(uint64_t sender, const NSMsg& message);
    void DeadPlayerStep(const std::vector<uint64_t>& dead);
    // The drop phase: this peer's own drop list and frame, applied (and sent when its verdict
    // counts).
    void DecideDrop();
    // Leaves the current sequence without a verdict (a sequence that replaces it follows).
    void AbandonDropSequence();
    // Whether every peer that can answer has reported its frame in this sequence.
    bool EveryFrameStateIn() const;
    // Whether a drop sequence announced by another peer may be joined: not one already ended, its
    // accused still in the game, started by the peer whose verdict will count.
    bool MayJoinDropSequence(uint64_t sender, const NSMsg_GoDropState& go);
    // Whether a bundle belongs at the number its trailer widens to: the sender closes packet k at
    // a frame from 14 before to k frames past the start, so a bundle from far off that is a copy
    // of an old packet whose 8-bit number wrapped round to this one.
    bool BundleFitsNumber(uint32_t number, const std::string& data) const;
    // Widens, checks and queues a bundle packet from or relayed for `player`; false when refused.
    bool TakeBundle(uint64_t sender, uint64_t player, const std::string& data, uint32_t* number);
    void NewPendingBundle();
    void BroadcastNetState(std::unique_ptr<NSMsg> message);
    void SendImmediate(const Order& order, uint64_t target);
    // Whether an order in a bundle or sent outside the lock step by `sender` may run: an order for
    // a human slot runs only when the sender holds that slot.
    bool MayActFor(uint64_t sender, const Order& order) const;
    bool AcceptImmediate(uint64_t sender, const Order& order) const;
    void ExecuteBundle(uint64_t sender, const FrameOrders& bundle);
    void RemovePlayer(uint64_t id, bool kicked);
    void MigrateHostFrom(uint64_t id);
    void PostRemovalNotice(uint64_t id);
    bool IsRelayedPlayer(uint64_t id) const;

    std::unique_ptr<World> m_world;
    NetState m_netState = NS_Normal;
    int32_t m_dropSequenceCount = 0;
    PD_Data m_dropData;
    // The players of the sequence that ended last, whose logs may still arrive.
    PlayersList m_lastSequencePlayers;
    // The sequences that ended here: one announced again is a copy of an old message.
    std::vector<NSGuid> m_endedSequences;
    // The universe's frame when the network started: packet k of every player runs as frame
    // m_firstFrame + k + 1.
    uint32_t m_firstFrame = 0;
    // Refusals are told once per peer and reason, from const checks too.
    mutable Net::RefusalLog m_refusals;
    std::map<uint64_t, std::set<FOrderLogItem>> m_history;
    Net::Session* m_session;
    Recorder* m_recorder = nullptr;
    std::shared_ptr<FrameOrders> m_pending;
    // The pending bundle's bytes as it goes out (header and trailer included); orders that would
    // make it longer than one message carries wait, in their order, for the bundles after it.
    uint32_t m_pendingBytes = 0;
    std::deque<std::unique_ptr<Order>> m_heldOrders;
    std::map<uint64_t, ReceiveQueue> m_queues;
    // Players the sync vote has already found out of sync: one dump tells their story, however
    // many frames they still run before their drop.
    std::set<uint64_t> m_dumpedOutOfSync;
    int32_t m_framesAvailable = 0;
    std::deque<uint32_t> m_syncWords;
    SimSpeedController m_speedController;
    uint32_t m_packetsSent = 0;
    uint32_t m_ordersSent = 0;
    // The last local packets sent (with their trailers), for ResendToStalledPeers.
    std::deque<Packet> m_sentPackets;
};
