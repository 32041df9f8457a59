// The computer player. Stand-in of what the game-session task drives (set-up, thinking, saving and
// the view of its player); each call is reported with the player's index. The computer-player
// issue completes it.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/SaveGameData.h"

class Order;
class Player;

// A read-only view of one player for the computer player's rules.
// stand-in: qv_cpuplayer
class SimProxy {
public:
    explicit SimProxy(Player* player);
    ~SimProxy();
    void OrderReceived(const Order* order);
    Player* getPlayer() const { return m_player; }

private:
    Player* m_player;
};

// The Lua library of the sim proxy.
// stand-in: qv_cpuplayer
class LuaSimProxyLib {
public:
    LuaSimProxyLib();
    ~LuaSimProxyLib();
};

// stand-in: qv_cpuplayer
class QV2CpuPlayer {
public:
    QV2CpuPlayer();
    virtual ~QV2CpuPlayer();

    virtual void Init(int32_t player, const char* script);
    virtual void Shutdown();
    virtual void Enable(bool enable);
    virtual bool IsEnabled() const { return m_enabled; }
    virtual void Think(float dt);
    virtual int32_t GetPlayerID() const { return m_player; }
    virtual bool Save(SaveGameData* data, SaveType type);
    virtual bool Restore(SaveGameData* data);
    void setLevelOfDifficulty(int32_t level);
    int32_t getLevelOfDifficulty() const { return m_difficulty; }
    SimProxy* getSimProxy() const { return m_simProxy; }
    const std::string& getScript() const { return m_script; }

private:
    int32_t m_player = -1;
    bool m_enabled = true;
    int32_t m_difficulty = 0;
    std::string m_script;
    SimProxy* m_simProxy = nullptr;
};
