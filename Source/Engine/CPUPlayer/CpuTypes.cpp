/*
 * Resolves type and research ids after checking them against the lists from Qv2Identify, so that a
 * wrong id ends in null or an empty name before a record or name is asked for. ShipStaticOf and
 * BuildKey build on StaticOf, which falls back from the id to the name. The lists are fetched
 * afresh for each check.
 */
#include "Source/Engine/CPUPlayer/CpuTypes.h"

#include <algorithm>
#include <vector>

#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"

namespace CpuTypes {

namespace {

bool KnownType(uint32_t id)
{
    if (id == 0)
        return false;
    std::vector<uint32_t> ids;
    Qv2Identify::GetEntStaticIds(ids);
    // The binary search needs the ids in ascending order; the research list is searched linearly
    // and needs no order.
    return std::binary_search(ids.begin(), ids.end(), id);
}

bool KnownResearch(uint32_t id)
{
    if (id == 0)
        return false;
    std::vector<uint32_t> ids;
    Qv2Identify::GetResearchIds(ids);
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

EntStatic* StaticOf(uint32_t id)
{
    if (!KnownType(id))
        return nullptr;
    if (EntStatic* data = Qv2Identify::GetStatic(id))
        return data;
    // A type known by name whose record was made without the registry: found by its name.
    return StaticByName(Qv2Identify::GetEntStaticName(id));
}

EntStatic* ShipStaticOf(uint32_t id)
{
    EntStatic* data = StaticOf(id);
    return data != nullptr && data->type == EntType::Ship ? data : nullptr;
}

uint32_t BuildKey(uint32_t id)
{
    if (const auto* subSystem = dynamic_cast<const SubSystemStatic*>(StaticOf(id)))
        return subSystem->typeStringId;
    return id;
}

const char* TypeName(uint32_t id) { return KnownType(id) ? Qv2Identify::GetEntStaticName(id) : ""; }

const char* ResearchName(uint32_t id) { return KnownResearch(id) ? Qv2Identify::GetResearchName(id) : ""; }

}  // namespace CpuTypes
