// The computer player: one per computer-controlled player slot run on this machine. It owns a Lua
// state in which the player's AI script runs, the managers that watch the world and act for the
// player, and the simulation proxy through which its production orders leave. It is no part of
// the lock-step simulation: it draws from a non-deterministic random stream, and what it decides
// reaches the other peers only as orders. Every two seconds of game time it thinks: it rebuilds
// its blobs, collects its data, runs the script's rules and lets the managers act.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/CPUPlayer/CpuCommon.h"
#include "Source/Engine/CPUPlayer/SimProxy.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Saveable.h"
#include "src/Shared/Cross/LuaConfig/LuaBindingObj.h"

class LuaRuleSystem;
class Order;
class Player;
class Squadron;

// How the game session holds a computer player.
class CpuPlayer {
public:
    virtual ~CpuPlayer() = default;
    virtual bool Init(int32_t player, const char* script) = 0;
    virtual bool Shutdown() = 0;
    virtual void Enable(bool enable) = 0;
    virtual bool IsEnabled() const = 0;
    virtual void Think(float dt) = 0;
    virtual int32_t GetPlayerID() const = 0;
    virtual bool Save(SaveGameData* data, SaveType type) = 0;
    virtual bool Restore(SaveGameData* data) = 0;
};

class QV2CpuPlayer : public CpuPlayer, public GameEventSys::Listener, public Saveable {
public:
    static constexpr const char* kDefaultScript = "Data:AI/Default/default.lua";
    static constexpr float kThinkThreshold = 1.9999f;

    QV2CpuPlayer();
    ~QV2CpuPlayer() override;
    QV2CpuPlayer(const QV2CpuPlayer&) = delete;
    QV2CpuPlayer& operator=(const QV2CpuPlayer&) = delete;

    // Builds everything and runs the script's oninit. A script that cannot be loaded, or has no
    // oninit that runs, is reported (naming the script) and leaves the player disabled for good
    // (false); the game goes on.
    bool Init(int32_t player, const char* script) override;
    // Set before Init for a player that a restore builds: Init then leaves the AI random stream as
    // the restored game holds it instead of seeding it.
    void keepRandomStream(bool keep) { m_keepRandomStream = keep; }
    bool Shutdown() override;
    void Enable(bool enable) override;
    bool IsEnabled() const override { return m_enabled; }
    void Think(float dt) override;
    int32_t GetPlayerID() const override { return m_player; }
    bool Save(SaveGameData* data, SaveType type) override { return save(data, type); }
    bool Restore(SaveGameData* data) override { return restore(data); }

    void OnEvent(const GameEventSys::Event& event) override;

    // The token "QV2CPUPLAYER", the chunk "QV2CpuPlayer": the Lua globals as source text, the
    // switches and the shared state's components. A deterministic save holds none of it. A
    // restore that fails (a truncated chunk, a text Lua refuses) is reported with the save's name
    // and keeps the freshly initialised player.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override {}
    const char* saveToken() const override { return "QV2CPUPLAYER"; }
    bool isDeterministic() const override { return false; }

    void AddSquadron(Squadron* squadron);
    void RemoveSquadron(Squadron* squadron);

    int32_t getLevelOfDifficulty() const { return m_common.levelOfDifficulty; }
    // Only 0, 1 and 2: stores the level and sets the script's g_LOD; another value changes nothing.
    void setLevelOfDifficulty(int32_t level);
    LuaConfig* getLuaConfig() const { return m_common.lua; }
    SimProxy* getSimProxy() const { return m_common.simProxy; }
    CpuFleetCommand* getFleetCommand() const { return m_common.fleetCommand; }
    CpuCommon& common() { return m_common; }
    const std::string& getScript() const { return m_script; }
    float thinkTime() const { return m_thinkTime; }

    void setDebug(bool on) { m_common.traceLevel = on ? 1 : 0; }
    void setDebugPlayer(int32_t player) { m_debugPlayer = player; }
    void setDebugMode(int32_t mode);
    int32_t getDebugMode() const { return m_debugMode; }
    int32_t getDebugFlag() const { return m_debugFlags; }
    void setDebugFlag(int32_t flags) { m_debugFlags = flags; }
    bool isDebugFlagSet(int32_t mask) const { return (m_debugFlags & mask) == mask; }

    // Lua functions of the player.
    void aitrace(const char* text) { m_common.aitrace(text); }
    float gameTime() const;
    float RandomRange(float low, float high);
    uint32_t Rand(int32_t n);
    // Frees production: one research, subsystem or build job, whichever comes first.
    void RemoveLeastNeededItem();
    // The first class-20 subsystem (without the local flag 0x800000) of a builder: retired.
    bool RetireSubSystems();

    bool cp_processResource = true;
    bool cp_processMilitary = true;
    bool cp_processPassiveAbilities = true;

private:
    void BindEnvironment();
    bool Fail(const char* message);

    // The owned record: debug values, rules and bindings.
    int32_t m_debugPlayer = -1;
    int32_t m_debugMode = 0;
    int32_t m_debugFlags = 0;
    std::unique_ptr<LuaRuleSystem> m_rules;
    LuaSimProxyLib m_simProxyLib;
    std::vector<LuaBinding::Obj> m_bindings;

    CpuCommon m_common;
    float m_thinkTime = 0.0f;
    bool m_enabled = true;
    // A script that failed keeps the player off whatever the session asks.
    bool m_broken = false;
    bool m_registered = false;
    bool m_keepRandomStream = false;
    int32_t m_player = -1;
    std::string m_script;
};
