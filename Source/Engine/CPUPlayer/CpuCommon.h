// The state every manager of one computer player shares: its player, proxy, Lua state, managers,
// level of difficulty and trace level; and the counter-value arithmetic the managers weigh
// strength with.
#pragma once

#include <cstdint>
#include <string>

#include "Source/Engine/CPUPlayer/CpuCounterValue.h"
#include "Source/Engine/GameEventSys.h"
#include "Source/Engine/SaveGameData.h"
#include "Source/Engine/Saveable.h"

class CpuBlobManager;
class CpuBuildManager;
class CpuClassifier;
class CpuFleetCommand;
class CpuPlayerQuery;
class CpuResearchManager;
class CpuResourceManager;
class LuaConfig;
class LuaRuleSystem;
class Player;
class ResourceBlobManager;
class SimProxy;
class Squadron;

// The counter advantage of a over b: positive when a outmatches b (32-bit arithmetic, wrapping).
int32_t CounterAdvantage(const CounterValue& a, const CounterValue& b);
// Fighter + corvette + frigate + neutral value.
int32_t CounterThreat(const CounterValue& value);
void CounterAdd(CounterValue& sum, const CounterValue& value);

// One draw of the computer players' random stream (the first of the non-deterministic streams).
uint32_t CpuRandom();

class CpuCommon;

// A computer player's chunk "QV2CpuPlayer": the script's globals as source text, the switches and
// the shared state's components, read into a copy first so that a failing restore changes nothing.
struct CpuPlayerChunk {
    std::string lua;
    bool enabled = true;
    bool processResource = true;
    bool processMilitary = true;
    bool processPassiveAbilities = true;
    CpuCommon* common = nullptr;
    static const SaveData rows[6];

    bool write(SaveGameData* data, SaveType type) { return data->saveChunks("QV2CpuPlayer", this, rows, type); }
    // Reads the chunk and runs its script text on the common's state; a damaged chunk or a text
    // that does not run is reported naming the player and the save, and refuses the load (false).
    bool read(SaveGameData* data, int32_t player);
};

class CpuCommon : public Saveable {
public:
    Player* player = nullptr;
    SimProxy* simProxy = nullptr;
    LuaConfig* lua = nullptr;
    CpuClassifier* classifier = nullptr;
    CpuResourceManager* resourceManager = nullptr;
    CpuResearchManager* researchManager = nullptr;
    CpuBuildManager* buildManager = nullptr;
    CpuFleetCommand* fleetCommand = nullptr;
    CpuPlayerQuery* playerQuery = nullptr;
    CpuBlobManager* blobManager = nullptr;
    ResourceBlobManager* resourceBlobManager = nullptr;
    int32_t levelOfDifficulty = 0;
    int32_t traceLevel = 0;

    // The trace: nothing below level 1; at level 2 and above "frame[player]: message" to the
    // diagnostics trace (the message cut at 1023 characters). The legacy program has no AI trace.
    void aiprintf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The text as it stands: a percent sign in it is no directive.
    void aitrace(const char* text) { aiprintf("%s", text); }
    int32_t playerIndex() const;

    // The managers, made once the Lua state and proxy exist (each binds its script functions) and
    // deleted with the proxy.
    void CreateManagers();
    void DeleteManagers();
    // After oninit: the player's squadrons and its enemies' squadrons join the managers, then the
    // resource manager's post-init and the fleet's initialisation run.
    void RegisterSquadrons();
    // One think: the blob update, the fleet's data collection, the resource house-keeping, the
    // script's rules over the gathered time, then each native phase its flag lets through (the flags
    // read after the rules, which may have switched them).
    void Think(LuaRuleSystem& rules, float thinkTime, const bool& resource, const bool& military,
               const bool& passive);
    // Squadrons joining and leaving this player or its enemies, and hyperspace jumps.
    void OnEvent(const GameEventSys::Event& event);
    // Cancels the first research in progress unless it is an ability at least 70 % paid with under
    // 301 left to pay; true when one was cancelled.
    bool CancelUnwantedResearch();
    void AddSquadron(Squadron* squadron);
    void RemoveSquadron(Squadron* squadron);

    // The script's globals as Lua source, in name order, without the identifier constants that
    // every start binds afresh; running it on a fresh state gives the globals back.
    std::string ScriptStateText() const;
    // A save row's text member (a std::string): its length, then its bytes.
    static bool SaveText(void* member, SaveGameData* data, SaveType type);
    static bool LoadText(void* member, SaveGameData* data);

    // "cpuComponents": the fleet command, then the resource manager, as nested saveables.
    bool save(SaveGameData* data, SaveType type) override;
    bool restore(SaveGameData* data) override;
    void postRestore(PostRestoreArg) override {}
    const char* saveToken() const override { return "CpuCommon"; }
    bool isDeterministic() const override { return false; }

private:
    static bool SaveComponents(void* member, SaveGameData* data, SaveType type);
    static bool LoadComponents(void* member, SaveGameData* data);
    static const SaveData s_rows[1];
};
