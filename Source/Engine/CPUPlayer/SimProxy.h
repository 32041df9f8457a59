// The computer player's view of its own player, and the one channel of its build, cancel-build,
// research and cancel-research orders. An order runs frames after it is sent; until the game
// session reports it received, the proxy folds it into the counts it gives, so that the AI script
// never orders the same thing twice while it waits.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Source/Engine/GameEventSys.h"
#include "src/Shared/Cross/LuaConfig/LuaBindingObj.h"

class LuaConfig;
class Order;
class Player;

// A computer player's squadrons of a ship type in play, and those queued for building (never below
// 0): the statistics' counts while they record the player (every game the session runs), else
// counted from the universe as it stands (a world run without the statistics).
uint32_t CpuSquadronsActive(int32_t player, uint32_t type);
uint32_t CpuSquadronsQueued(int32_t player, uint32_t type);
// The universe's player of that index, null when there is none; its squadrons of a ship type as
// the universe holds them (awake and asleep).
const Player* CpuCountedPlayer(int32_t index);
uint32_t CpuSquadronsInPlay(const Player& player, uint32_t type);

class SimProxy : public GameEventSys::Listener {
public:
    explicit SimProxy(Player* player);
    ~SimProxy() override;
    SimProxy(const SimProxy&) = delete;
    SimProxy& operator=(const SimProxy&) = delete;

    // Records the order as in flight, then sends its like through the order-sending functions.
    // Orders of other kinds are neither recorded nor sent; the caller keeps the order object.
    void SendOrder(std::unique_ptr<Order> order);
    // The game session: an order of this player is about to execute.
    void OrderReceived(const Order* order);
    void OnEvent(const GameEventSys::Event&) override {}

    Player* getPlayer() const { return m_player; }

    uint32_t GetRU() const;
    bool IsResearchBusy() const;
    bool IsResearchAvailable(uint32_t id) const;
    bool IsResearchDone(uint32_t id) const;
    bool CanResearch(uint32_t id) const;
    uint32_t NumSquadrons(uint32_t type) const;
    uint32_t NumSquadronsQ(uint32_t type) const;
    uint32_t NumSquadronsFamily(uint32_t) const { return 0; }
    uint32_t NumSquadronsFamilyQ(uint32_t) const { return 0; }
    uint32_t NumSubSystems(uint32_t genericType) const;
    uint32_t NumSubSystemsQ(uint32_t genericType) const;
    // Builds in flight of that key less cancels in flight, never below 0.
    uint32_t NumSquadronsProxy(uint32_t key) const;
    // How many more of the type the unit caps allow: UINT32_MAX when it counts against no cap.
    uint32_t GetUCLeftForShip(uint32_t type) const;

    // The orders in flight (for the tests and the trace).
    struct BuildRecord {
        uint32_t key;
        bool build;
    };
    const std::vector<BuildRecord>& buildsInFlight() const { return m_builds; }
    const std::vector<uint32_t>& researchInFlight() const { return m_research; }
    const std::vector<uint32_t>& cancelsInFlight() const { return m_cancels; }

private:
    void OnOrder(const Order* order, bool sent);
    // The key of a build or cancel-build order: false when the cancelled job is gone.
    bool BuildKey(const Order* order, uint32_t& key) const;
    // Sends a build or cancel-build order's like (per edition: the orders carry their items
    // differently).
    static void SendBuild(const Order* order, uint32_t player);

    std::vector<BuildRecord> m_builds;
    std::vector<uint32_t> m_research;
    std::vector<uint32_t> m_cancels;
    Player* m_player;
};

// The proxy's queries in a computer player's Lua state.
class LuaSimProxyLib {
public:
    LuaSimProxyLib() = default;
    ~LuaSimProxyLib();
    LuaSimProxyLib(const LuaSimProxyLib&) = delete;
    LuaSimProxyLib& operator=(const LuaSimProxyLib&) = delete;
    void Bind(LuaConfig& state, SimProxy* proxy);
    // Releases the bindings, the last bound first.
    void UnBind(LuaConfig& state);

private:
    std::vector<LuaBinding::Obj> m_bindings;
};
