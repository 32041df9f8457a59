// Several lock-step networks in one process: each peer has its own session (over the in-memory
// hub), its own world (frame count, sync word, dumps, the game task's period) and its own log of
// executed orders. One period of the match runs every peer's network task, delivers what is due and
// moves the virtual clock on by the simulation period; each peer then runs every frame it may.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/Network/P2PNetwork.h"
#include "Source/Engine/Order.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/gameSettings.h"
#include "tests/Support/Net/LocalSession.h"

namespace NetKit {

class PeerWorld;

struct Peer {
    uint64_t id = 0;
    QvNet::LocalSession* session = nullptr;
    std::unique_ptr<QvNet::LocalSession> ownedSession;
    PeerWorld* world = nullptr;
    std::unique_ptr<P2PNetwork> net;
    // "frame:sender-slot:type" per executed order, in execution order.
    std::vector<std::string> executed;
    std::vector<uint32_t> syncWords;
    bool ended = false;
};

class PlainTask : public Task {
public:
    int taskFunction(float) override { return 0; }
};

class PeerWorld : public P2PNetwork::World {
public:
    uint32_t GetFrame() const override { return frame; }
    void AdvanceFrame() override { ++frame; }
    bool IsPaused() const override { return paused; }
    uint32_t ComputeSyncWord() override { return syncWord ? syncWord(frame) : 0x00010001u; }
    void SendOrder(std::unique_ptr<Order> order) override;
    // The session orders act on this peer's network (the game would reach it through GameObj).
    void ExecuteImmediate(const Order& order) override;
    Task* GameTask() override { return &task; }
    void DumpOutOfSync(uint64_t, const char* reason) override { dumps.push_back(reason); }
    void ShowError(const std::wstring& text) override { errors.push_back(text); }
    void OnHostMigration() override { ++hostMigrations; }
    // Each peer's own player objects, alive until killed.
    Player* GetPlayerObject(uint64_t id) override;
    uint32_t GetPlayerCount() const override { return playerCount; }
    uint32_t LocalPlayerIndex() const override;

    Peer* peer = nullptr;
    uint32_t frame = 0;
    bool paused = false;
    uint32_t playerCount = 0;
    std::function<uint32_t(uint32_t frame)> syncWord;
    PlainTask task;
    std::vector<std::string> dumps;
    std::vector<std::wstring> errors;
    int hostMigrations = 0;
    std::map<uint64_t, std::unique_ptr<Player>> players;
};

// Game settings whose slots hold the peers' ids in the order given (slot i: ids[i], human).
void MakeSettings(const std::vector<uint64_t>& ids);

class Match {
public:
    // The peers join in the order given; the first hosts. Networks are made at once.
    explicit Match(const std::vector<uint64_t>& ids, uint32_t seed = 1);
    ~Match();

    Peer& peer(uint64_t id);
    QvNet::Hub& hub() { return m_hub; }
    // One simulation period: every live peer's task, delivery, the clock, then the frames.
    void Period();
    void Periods(int count)
    {
        for (int i = 0; i < count; ++i)
            Period();
    }
    // The peer stops: no task, no frames, its datagrams vanish.
    void Kill(uint64_t id);
    bool alive(uint64_t id) const { return m_dead.count(id) == 0; }
    std::vector<uint64_t> ids() const { return m_ids; }

private:
    void RunFrames(Peer& peer);

    QvNet::VirtualClock m_clock;
    QvNet::Hub m_hub;
    std::vector<uint64_t> m_ids;
    std::map<uint64_t, Peer> m_peers;
    std::map<uint64_t, bool> m_dead;
    void (*m_previousHook)(const Order& order) = nullptr;
    bool m_ownSettings = false;
};

}  // namespace NetKit
