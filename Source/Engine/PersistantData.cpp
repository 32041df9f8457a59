#include "Source/Engine/PersistantData.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Source/Engine/Campaign.h"
#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/Universe.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Mathlib/QV2_Fixed.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Saga/GameQuery.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

constexpr const char* kTable = "PersistantData";
constexpr const char* kStartPoint = "PlayerStartPoint";

Player* PlayerOf(Universe* world, unsigned long index)
{
    return world != nullptr && index < world->getPlayerCount() ? world->getPlayer(static_cast<uint32_t>(index))
                                                               : nullptr;
}

// The campaign's own copy of a mission's file, shipped with the program.
std::string DefaultFileName(int index)
{
    char name[400];
    std::snprintf(name, sizeof name, "bin:persist/%s/%s%d.lua", Campaign::Instance()->m_campaignName.c_str(),
                  "persist", index);
    return name;
}

}  // namespace

std::string PersistantData::FileName(int index)
{
    char name[64];
    std::snprintf(name, sizeof name, "%s%s%d.lua", "campaign:", "persist", index);
    return name;
}

bool PersistantData::Save(Universe* universe, int index)
{
    Player* player = PlayerOf(universe, 0);
    if (player == nullptr)
        return false;
    LuaConfig state("");
    state.AddTable(kTable);
    state.SetNumber("RUs", player->getNumResourceUnits());
    if (TeamColourRegistry* colours = TeamColourRegistry::Instance())
        colours->SavePersistentData(state);
    // The research, the squadrons with their holds, subsystems and build jobs come with the
    // campaigns issue.
    StandIn::record("PersistantData::Save squadrons");
    state.PopTable();

    const std::string file = FileName(index);
    if (!state.StartSave(file.c_str())) {
        dbFatalfAux("PersistantData: Error could not write persist file, check readonly flag! (%s)", file.c_str());
        return false;
    }
    const bool written = state.SaveVar(kTable, 0, true, false);
    return state.EndSave() && written;
}

bool PersistantData::Load(Universe* universe, int index, unsigned long anchorType, const char* usePersist,
                          bool useDefaultPersist)
{
    if (GameQuery::FindVolumeByName(kStartPoint, 3) == nullptr)
        return false;
    LuaConfig state("");
    // The command line's "persist" takes the campaign's own copies in place of the saved ones.
    const std::string file = CmdLine::Exist("persist") ? DefaultFileName(index) : FileName(index);
    bool loaded = state.LoadFile(file.c_str());
    if (!loaded && usePersist != nullptr && usePersist[0] != '\0')
        loaded = state.LoadFile(usePersist);
    if (!loaded) {
        const std::string start = Campaign::Instance()->GetLevelDirectory() + "\\StartingPlayerFleet.lua";
        loaded = state.LoadFile(start.c_str());
    }
    if (!loaded && useDefaultPersist)
        loaded = state.LoadFile(DefaultFileName(index).c_str());
    if (!loaded)
        return false;
    Process(0, universe, state, anchorType, kStartPoint);
    return true;
}

bool PersistantData::Process(unsigned long playerIndex, Universe* universe, LuaConfig& state, unsigned long,
                             const char*)
{
    Player* player = PlayerOf(universe, playerIndex);
    if (player == nullptr || state.GetType(kTable) != LuaConfig::LT_Table)
        return false;
    state.PushTable(kTable);
    double units = 0.0;
    if (!state.GetNumber("RUs", units) || !std::isfinite(units))
        units = 0.0;
    if (TeamColourRegistry* colours = TeamColourRegistry::Instance())
        colours->LoadPersistentData(state);
    // The squadrons (placed at the start point, brought in by hyperspace, docked or paraded with
    // the anchor), the research and the build jobs come with the campaigns issue.
    StandIn::record("PersistantData::Process squadrons");
    state.PopTable();
    // Whole units, within what the fixed-point store holds.
    const double whole = units < -2097152.0 ? -2097152.0 : units > 2097151.0 ? 2097151.0 : units;
    player->setNumResourceUnits(player->getNumResourceUnitsFixedPoint() + QV2_Fixed<10>(static_cast<int32_t>(whole)));
    return true;
}

void PersistantData::Reset()
{
    static const char kPattern[] = "campaign:persist*.lua";
    std::vector<std::string> files;
    FilePath::FindState find;
    char found[512];
    char path[600];
    for (bool more = FilePath::FindFirst(kPattern, found, &find); more; more = FilePath::FindNext(found, &find)) {
        std::snprintf(path, sizeof path, "campaign:%s", found);
        files.emplace_back(path);
    }
    for (const std::string& file : files)
        FilePath::RemoveFile(file.c_str());
}

bool PersistantData::PreLoad(int index)
{
    LuaConfig state("");
    const std::string file = CmdLine::Exist("persist") ? DefaultFileName(index) : FileName(index);
    return state.LoadFile(file.c_str());
}

bool PersistantData::LoadStartFleet(int32_t player, int32_t startPosition, Universe*, const char* file, int32_t)
{
    StandIn::record((std::string("PersistantData::LoadStartFleet ") + file).c_str(),
                    static_cast<uint32_t>(player) << 8 | static_cast<uint32_t>(startPosition));
    return true;
}
