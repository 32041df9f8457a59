#include "Source/Engine/CPUPlayer/CpuCommon.h"

#include "Source/Engine/CPUPlayer/CpuFleetCommand.h"
#include "Source/Engine/CPUPlayer/CpuResourceManager.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/SaveTable.h"

namespace {
constexpr int32_t kAIStream = 12;
}

int32_t CounterAdvantage(const CounterValue& a, const CounterValue& b)
{
    // Unsigned arithmetic wraps as the 32-bit sums of the rules do, without undefined overflow.
    const auto u = [](int32_t v) { return static_cast<uint32_t>(v); };
    const auto over = [&](int32_t mine, int32_t theirs) {
        const int32_t d = static_cast<int32_t>(u(mine) - u(theirs));
        return d > 0 ? d : 0;
    };
    const auto under = [&](int32_t mine, int32_t theirs) {
        const int32_t d = static_cast<int32_t>(u(mine) - u(theirs));
        return d < 0 ? d : 0;
    };
    uint32_t sum = u(a.neutral) - u(b.neutral);
    sum += u(over(a.fighter, b.antiFighter)) + u(under(a.antiFighter, b.fighter));
    sum += u(over(a.corvette, b.antiCorvette)) + u(under(a.antiCorvette, b.corvette));
    sum += u(over(a.frigate, b.antiFrigate)) + u(under(a.antiFrigate, b.frigate));
    return static_cast<int32_t>(sum);
}

int32_t CounterThreat(const CounterValue& v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(v.fighter) + static_cast<uint32_t>(v.corvette) +
                                static_cast<uint32_t>(v.frigate) + static_cast<uint32_t>(v.neutral));
}

void CounterAdd(CounterValue& sum, const CounterValue& v)
{
    const auto add = [](int32_t& to, int32_t from) {
        to = static_cast<int32_t>(static_cast<uint32_t>(to) + static_cast<uint32_t>(from));
    };
    add(sum.fighter, v.fighter);
    add(sum.corvette, v.corvette);
    add(sum.frigate, v.frigate);
    add(sum.neutral, v.neutral);
    add(sum.antiFighter, v.antiFighter);
    add(sum.antiCorvette, v.antiCorvette);
    add(sum.antiFrigate, v.antiFrigate);
}

uint32_t CpuRandom()
{
    if (randomStreams == nullptr)
        return 0;
    return randomStreams->stream(kAIStream).hashRandom();
}

int32_t CpuCommon::playerIndex() const { return player != nullptr ? player->m_playerIndex : -1; }

constexpr SaveData CpuCommon::s_rows[1] = {
    SaveRow::Custom("cpuComponents", 0, &CpuCommon::SaveComponents, &CpuCommon::LoadComponents, SDF_None),
};

bool CpuCommon::SaveComponents(void* member, SaveGameData* data, SaveType type)
{
    auto* common = static_cast<CpuCommon*>(member);
    if (common->fleetCommand == nullptr || common->resourceManager == nullptr)
        return false;
    return data->writeSaveable("fleetCommand", common->fleetCommand, type) &&
           data->writeSaveable("resourceManager", common->resourceManager, type);
}

bool CpuCommon::LoadComponents(void* member, SaveGameData* data)
{
    auto* common = static_cast<CpuCommon*>(member);
    if (common->fleetCommand == nullptr || common->resourceManager == nullptr)
        return false;
    return data->readSaveable("fleetCommand", common->fleetCommand) &&
           data->readSaveable("resourceManager", common->resourceManager);
}

bool CpuCommon::save(SaveGameData* data, SaveType type) { return SaveTable::saveOf<CpuCommon::s_rows>(data, *this, "CpuCommon", this, type); }

bool CpuCommon::restore(SaveGameData* data) { return data->readChunksOf(*this, "CpuCommon", this, s_rows); }
