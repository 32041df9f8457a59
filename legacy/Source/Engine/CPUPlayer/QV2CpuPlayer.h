// A computer player of a legacy game: made for a player slot with its script, thinking once a step.
// It owns a Lua state running the fixed AI script (the named file, else "Data:AI/default.lua"),
// whose rules decide what to build and research and whether the native resource, military and
// passive phases run, and the managers that watch the world and give the player's orders. It is no part of the lock-step simulation: it draws from the first
// non-deterministic random stream, and what it decides reaches the peers only as orders. Game
// thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/CPUPlayer/CpuCommon.h"
#include "Source/Engine/CPUPlayer/SimProxy.h"
#include "Source/Engine/GameEventSys.h"
#include "src/Shared/Cross/LuaConfig/LuaBindingObj.h"

class LuaConfig;
class LuaRuleSystem;
class CpuFleetCommand;
class Player;
class Squadron;

class QV2CpuPlayer : public GameEventSys::Listener {
public:
    static constexpr const char* kDefaultScript = "Data:AI/default.lua";
    // Thinking waits until more than this much game time has gathered (20 steps of 0.1 s).
    static constexpr float kThinkThreshold = 1.9999f;
    // The first non-deterministic random stream: the computer players' own.
    static constexpr int32_t kAIStream = 12;

    QV2CpuPlayer();
    ~QV2CpuPlayer() override;
    QV2CpuPlayer(const QV2CpuPlayer&) = delete;
    QV2CpuPlayer& operator=(const QV2CpuPlayer&) = delete;

    // Seeds the AI stream from the timer, loads the script and runs its oninit. A script that does
    // not load, or has no oninit, is a fatal report naming the script; the player then stays
    // inactive for good (false) and the game goes on.
    bool Init(uint32_t playerIndex, const std::string& scriptPath);
    // Set before Init for a player that a restore builds: Init then leaves the AI stream as the
    // restored game holds it instead of seeding it.
    void keepRandomStream(bool keep) { m_keepRandomStream = keep; }
    // The chunk "QV2CpuPlayer": the script's globals as source text, the switches and the managers'
    // components. A deterministic save holds none of it. A restore that fails (a damaged chunk, a
    // text Lua refuses) is reported naming the save and refuses the load.
    bool save(SaveGameData* data, SaveType type);
    bool restore(SaveGameData* data);
    void Think(float dt);
    uint32_t getPlayerIndex() const { return m_playerIndex; }
    // The script the slot names ("" for none) and the one loaded (the default one when the named
    // file is missing).
    const std::string& getScriptPath() const { return m_scriptName; }
    const std::string& getLoadedScript() const { return m_scriptPath; }
    // A disabled computer player thinks without acting (a campaign's first slot handed back). A
    // broken one stays off.
    void Enable(bool enabled) { m_enabled = enabled && !m_broken; }
    bool IsEnabled() const { return m_enabled; }
    bool isBroken() const { return m_broken; }

    LuaConfig* getLuaConfig() const { return m_lua.get(); }
    // The one channel of the player's build and research orders; null before Init.
    SimProxy* getSimProxy() const { return m_common.simProxy; }
    CpuFleetCommand* getFleetCommand() const { return m_common.fleetCommand; }
    CpuCommon& common() { return m_common; }

    // Squadrons joining and leaving this player or its enemies reach the managers.
    void OnEvent(const GameEventSys::Event& event) override;
    void AddSquadron(Squadron* squadron);
    void RemoveSquadron(Squadron* squadron);

    // The level scripts' debug switches: kept for them to read back; the legacy program draws and
    // traces nothing of its computer players.
    void setDebug(bool on) { m_debug = on; }
    void setDebugPlayer(int32_t player) { m_debugPlayer = player; }
    void setDebugMode(int32_t mode) { m_debugMode = mode; }
    int32_t getDebugMode() const { return m_debugMode; }
    int32_t getDebugFlag() const { return m_debugFlags; }
    void setDebugFlag(int32_t flags) { m_debugFlags = flags; }
    bool isDebugFlagSet(int32_t mask) const { return (m_debugFlags & mask) == mask; }
    LuaRuleSystem* getRules() const { return m_rules.get(); }
    float thinkTime() const { return m_thinkTime; }
    // How often the accumulated time passed the threshold and the rules ran.
    uint32_t thinkCount() const { return m_thinkCount; }
    // How often each native phase was let through by its flag.
    uint32_t resourcePhases() const { return m_resourcePhases; }
    uint32_t militaryPhases() const { return m_militaryPhases; }
    uint32_t passivePhases() const { return m_passivePhases; }

    // The script's functions.
    void aitrace(const char*) {}
    int32_t getRace() const;
    int32_t getLevelOfDifficulty() const { return m_levelOfDifficulty; }
    // Only 0, 1 and 2: stores the level and sets the script's g_LOD; another value changes nothing.
    void setLevelOfDifficulty(int32_t level);
    float gameTime() const;
    float RandomRange(float low, float high);
    uint32_t Rand(int32_t n);
    // Frees production; the native managers decide what is least needed.
    void RemoveLeastNeededItem();

    bool cp_processResource = true;
    bool cp_processMilitary = true;
    bool cp_processPassiveAbilities = true;

private:
    // The given file when named and present, else the default script; libraries, then the file.
    bool Init_LuaSystem(const std::string& scriptPath);
    void Init_LuaLibs();
    bool Fail(const char* message);

    uint32_t m_playerIndex = 0;
    Player* m_player = nullptr;
    CpuCommon m_common;
    std::string m_scriptName;
    std::string m_scriptPath;
    std::unique_ptr<LuaConfig> m_lua;
    std::unique_ptr<LuaRuleSystem> m_rules;
    LuaSimProxyLib m_simProxyLib;
    std::vector<LuaBinding::Obj> m_bindings;
    int32_t m_levelOfDifficulty = 0;
    uint32_t m_scriptLevel = 0;
    float m_thinkTime = 0.0f;
    uint32_t m_thinkCount = 0;
    uint32_t m_resourcePhases = 0;
    uint32_t m_militaryPhases = 0;
    uint32_t m_passivePhases = 0;
    bool m_enabled = true;
    bool m_broken = false;
    bool m_registered = false;
    bool m_keepRandomStream = false;
    bool m_debug = false;
    int32_t m_debugPlayer = -1;
    int32_t m_debugMode = 0;
    int32_t m_debugFlags = 0;
};
