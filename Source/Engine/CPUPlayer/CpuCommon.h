// The state every manager of one computer player shares: its player, proxy, Lua state, managers,
// level of difficulty and trace level; and the counter-value arithmetic the managers weigh
// strength with.
#pragma once

#include <cstdint>

#include "Source/Engine/CPUPlayer/CpuCounterValue.h"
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
class Player;
class ResourceBlobManager;
class SimProxy;

// The counter advantage of a over b: positive when a outmatches b (32-bit arithmetic, wrapping).
int32_t CounterAdvantage(const CounterValue& a, const CounterValue& b);
// Fighter + corvette + frigate + neutral value.
int32_t CounterThreat(const CounterValue& value);
void CounterAdd(CounterValue& sum, const CounterValue& value);

// One draw of the computer players' random stream (the first of the non-deterministic streams).
uint32_t CpuRandom();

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
