// The legacy lock-step network over a session. Every peer runs the same simulation; once per
// network period each peer broadcasts its bundle of orders for the next frame, and a frame runs
// only when every player's bundle for it has arrived. A bundle's check word carries the peer's
// folded sync word of 15 frames before; the peers vote on the words before each frame and drop
// the players that differ from the majority. A speed controller stretches or shortens the game
// task's period so that the frames waiting to run stay near a target.
//
// Packet bytes: the bundle (check word, orders), then the low byte of the packet's sequence and
// the low byte of the orders sent before it. Chat and drop-player orders travel as messages of
// their own and run at once. Each receive queue is keyed by the session's sender id, so a peer
// can only ever fill its own queue.
//
// Ownership: the session belongs to the game-session task; the network only uses it. Game thread
// only; the session's transport threads fill the session's queue, read here through GetMessageA.
#pragma once

#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/FrameOrders.h"
#include "Source/Engine/Network/INetwork.h"
#include "Source/Engine/Network/SimSpeedController.h"
#include "Source/Engine/Task.h"
#include "Source/NetworkSession/source/RefusalLog.h"

class ChatOrder;
class Recorder;
namespace Net {
class Session;
struct Message;
}  // namespace Net

class P2PNetwork : public INetwork, public Task {
public:
    // The check word of a bundle that stands for an empty packet; it never votes.
    static constexpr uint16_t kEmptyCheckWord = 0x69E9;
    // Sync words queued ahead at the start: the bundle of sequence k carries the word computed
    // after frame k - 15.
    static constexpr uint32_t kSyncWordsAhead = 15;
    // A player this many packets behind another is falling behind; the meter's ceiling and the
    // level above which it lags.
    static constexpr int32_t kLagPackets = 11;
    static constexpr int32_t kLagMeterMax = 20;
    static constexpr int32_t kLagMeterShown = 9;
    static constexpr int32_t kNoQueues = 0x7FFFFFFF;
    static constexpr uint32_t kMinPacketBytes = 4;

    // What the network reads and changes outside itself: the universe's frame and pause, the sync
    // checker, the game task, the players, the error box and the host migration. The game's own by
    // default; tests give each network a world of its own.
    class World {
    public:
        virtual ~World() = default;
        virtual void AdvanceFrame();
        virtual bool IsPaused() const;
        virtual uint32_t ComputeSyncWord();
        virtual void DumpOutOfSync();
        // The task whose period the speed controller sets, or null.
        virtual Task* GameTask();
        // Kills the player of the session id if it is alive; false when the id names no player.
        virtual bool KillPlayer(uint32_t networkId);
        virtual void ShowError(const std::wstring& text);
        virtual void OnHostMigration();
        // The game settings' slot of the session id, or -1.
        virtual int32_t SlotOf(uint32_t networkId) const;
        // Slots for the chat scopes: the number of slots, a slot's type (0 human), team and id.
        virtual uint32_t MaxPlayers() const;
        virtual int32_t SlotKind(uint32_t slot) const;
        virtual int32_t SlotTeam(uint32_t slot) const;
        virtual uint32_t SlotNetworkId(uint32_t slot) const;
    };

    struct Packet {
        uint32_t sequence = 0;
        uint32_t orderCount = 0;
        std::string bytes;
    };

    class ReceiveQueue {
    public:
        // Widens the two trailing bytes against the queue's own numbers and inserts the packet
        // (bytes kept whole); the widened sequence.
        uint32_t OnReceive(const std::string& bytes);
        void InsertPacket(const Packet& packet);
        // Converts the front packet when it is the expected one and the queue has no current
        // bundle (a bundle converted and not yet run is never overwritten); false when the packet
        // held orders that could not be read (those before them stay).
        bool ConvertPackets();
        bool ConvertPacket();
        // The packets that follow on without a gap from the expected sequence.
        int32_t GapFreeCount() const;

        uint32_t expected = 0;
        // Widens the trailer's count byte; the transport being guaranteed, gaps are never filled
        // from it, so it does not advance.
        uint32_t orderCount = 0;
        std::list<Packet> packets;
        std::shared_ptr<FrameOrders> current;
        int32_t lagMeter = 0;
        // The peer left the session: its bundles already received still run, then it goes.
        bool departed = false;
    };

    // Over the game's session, which it uses without owning; the game's world.
    explicit P2PNetwork(Net::Session* session);
    // A world of the caller's, which must outlive the network; the task is started only when
    // `startTask` is set.
    P2PNetwork(Net::Session* session, World& world, bool startTask);
    ~P2PNetwork() override;

    // INetwork
    bool Execute() override;
    int32_t GetSimLoopCount() override;
    const FrameOrders* PeekNextFrameOrders() const override;
    void SendOrder(std::unique_ptr<Order> order) override;
    bool IsPlayerLagging(uint32_t id) override;
    // Task: the network tick.
    int taskFunction(float) override;

    void SendChatOrder(std::unique_ptr<ChatOrder> order);
    // True when the local player stays in the game.
    bool PerformSyncChecking();
    void DropPlayer(uint32_t id);
    uint32_t GetHighestPing() const;
    void ProcessNetworkMessages();
    void OnGameMessage(const Net::Message& message);
    void OnPlayerDestroyed(const Net::Message& message);
    void OnHostMigration(const Net::Message& message);

    // The majority of the tallied check words, the host's word first (strictly larger tallies
    // win, words in ascending order).
    static uint16_t Majority(const std::map<uint16_t, int32_t>& tally, bool hostVotes, uint16_t hostWord);

    Net::Session* getSession() const { return m_session; }
    const std::map<uint32_t, ReceiveQueue>& queues() const { return m_queues; }
    std::map<uint32_t, ReceiveQueue>& queues() { return m_queues; }
    int32_t framesReady() const { return m_framesReady; }
    const std::deque<uint32_t>& syncWords() const { return m_syncWords; }
    const SimSpeedController& speedController() const { return m_speed; }
    uint32_t nextSequence() const { return m_nextSequence; }
    uint32_t ordersSent() const { return m_ordersSent; }
    const FrameOrders& outgoing() const { return *m_outgoing; }
    bool droppedLocal() const { return m_localDropped; }
    const Net::RefusalLog& refusals() const { return m_refusals; }

private:
    void Send();
    void CountFramesReady();
    void RunImmediate(const Net::Message& message, OrderType expected);

    Net::Session* m_session;
    World& m_world;
    Recorder* m_recorder;
    std::shared_ptr<FrameOrders> m_outgoing;
    std::map<uint32_t, ReceiveQueue> m_queues;
    int32_t m_framesReady = 0;
    std::deque<uint32_t> m_syncWords;
    SimSpeedController m_speed;
    uint32_t m_nextSequence = 0;
    uint32_t m_ordersSent = 0;
    bool m_localDropped = false;
    Net::RefusalLog m_refusals;
};
