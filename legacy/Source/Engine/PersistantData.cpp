/*
 * Writes a player's fleet to a Lua table file at the end of one mission and rebuilds it from such
 * a file in the next. Saving walks the universe's strike groups, then its squadrons, and each
 * squadron record carries its ships' subsystems, held squadrons, build jobs and colour. Loading
 * builds the squadrons group by group, splices the newborns into the world, places them round a
 * start volume, and then restores research, build jobs and resource units. Records name a ship by
 * its position in its squadron, so writer and reader must count ships alike. The file-level
 * variables hold the state of one read or one write at a time, so two must not overlap.
 */
#include "Source/Engine/PersistantData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <list>
#include <string>
#include <vector>

#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Engine/AbilityType.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Graphics/TeamColourRegistry.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/PersistantDataFields.h"
#include "Source/Engine/PersistantDataReading.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/FileIO/FilePath.h"
#include "Source/Mathlib/QV2_Fixed.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Saga/GameQuery.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// The root table of the file: Save puts everything under it, and PreProcess and Process do nothing
// when it is absent.
constexpr const char* kTable = "PersistantData";
// The volume Load looks for in the mission; without it no fleet is read.
constexpr const char* kStartPoint = "PlayerStartPoint";
constexpr uint32_t kWarnFleet = 0x50455253u;  // 'PERS'
// Stands in both for a record with no tactic and for a number outside 0 to 2.
constexpr long kDefaultTactic = 1;
// Resource units within what the fixed-point store holds.
constexpr double kMostUnits = 2097151.0;
// Fixed-point resource units: 1024 to the unit.
constexpr double kFixedOne = 1024.0;
// The largest `number` and `size` a record may ask; the squadron cap cuts the fleet long before.
constexpr double kMostCopies = 1e6;

// The file being read, for the warnings.
std::string gReading;
// How many squadrons the file has made so far, and whether its cut was reported.
uint32_t gMade = 0;
bool gCapWarned = false;

// Null for a null world or an index past the last player; callers take that as a failed save or
// read.
Player* PlayerOf(Universe* world, unsigned long index)
{
    return world != nullptr && index < world->getPlayerCount() ? world->getPlayer(static_cast<int32_t>(index))
                                                               : nullptr;
}

// Tables are keyed by number in text form. Squadrons, subsystems, research, strike groups and held
// squadrons count from 1, while builders and their jobs count from 0.
std::string Key(int number) { return std::to_string(number); }

using PersistantFields::Amount;
using PersistantFields::EachTableEntry;
using PersistantFields::HotKeyBits;
using PersistantFields::IsTable;
using PersistantFields::kFirstGroupBit;
using PersistantFields::kHotKeyGroups;
using PersistantFields::ShipType;
using PersistantFields::Text;
using PersistantFields::Whole;

// Gives an empty string, not null, when there is no ship or type, so the result can go straight
// into a "%s" or a string. The pointer belongs to the ship type's own name and must not outlive
// it.
const char* TypeName(const Ship* ship)
{
    return ship != nullptr && ship->getShipStatic() != nullptr ? ship->getShipStatic()->name.c_str() : "";
}

// The squadron's ships join the groups of the mask: through the interface's selector when there is
// one (its lists and marks), else on the ships' own marks.
void SetHotKeys(Squadron* squadron, uint32_t bits)
{
    MainUI* ui = MainUI::i();
    for (int group = 1; group <= kHotKeyGroups; ++group) {
        // Group 1 is the bit at 1 + kFirstGroupBit, group 2 the next one up. A clear bit is
        // skipped, so the mask adds ships to groups and never takes them out.
        if ((bits & (1u << (group + kFirstGroupBit))) == 0)
            continue;
        for (Ship* ship : squadron->getShips()) {
            if (ui != nullptr)
                ui->selector().addToHotKeyGroup(group, ship);
            else
                ship->setInGroup(group, true);
        }
    }
}

// The range is tested on the long, before the cast to the enum. Readers ask for -1 to 16, which is
// wider than the three tactics, so this is the test that decides: 2 stays 2, while -1 or 5 becomes
// 1.
void SetTactics(Squadron* squadron, long tactic)
{
    // Tactics 0 to 2 (aggressive, defensive, passive); anything else keeps the default.
    squadron->setTactics(static_cast<SquadronTactics>(tactic >= 0 && tactic <= 2 ? tactic : kDefaultTactic));
}

// A saved team-colour handle the registry can take: a whole number below the invalid handle.
bool ColourHandle(LuaConfig& state, uint32_t& handle)
{
    double value = 0.0;
    // NaN compares false with everything, so it needs the finite test of its own, and the upper
    // bound keeps the cast below within 32 bits. A refusal leaves the caller's handle as it was. A
    // fraction is cut, so 2.7 gives 2.
    if (!state.GetNumber("teamColourHandle", value) || !std::isfinite(value) || value < 0.0 ||
        value >= static_cast<double>(TeamColourRegistry::INVALID_HANDLE))
        return false;
    handle = static_cast<uint32_t>(value);
    return true;
}

// ---- Writing -------------------------------------------------------------------------------------

void SaveTeamColour(LuaConfig& state, const Squadron* squadron)
{
    // The lead ship's colour stands for the squadron, and on reading it is given to all its ships.
    // With no lead the invalid handle is written, which ColourHandle refuses, so such a squadron
    // gets no colour from the file.
    const Ship* lead = squadron->getLeadShip();
    state.SetNumber("teamColourHandle",
                    static_cast<double>(lead != nullptr ? lead->getTeamColourHandle() : TeamColourRegistry::INVALID_HANDLE));
}

// One flat list for the whole squadron, in which `entry` numbers the subsystems and `index` the
// ships. With two subsystems on the first ship and one on the second, entries 1 and 2 carry index
// 0 and entry 3 carries index 1.
void SaveSubSystems(LuaConfig& state, const Squadron* squadron)
{
    state.AddTable("subsystems");
    int entry = 0;
    int index = 0;
    for (const Ship* ship : squadron->getShips()) {
        for (const SubSystem* part : ship->getSubSystems()) {
            const SubSystemStatic* type = part != nullptr ? part->getSubSystemStatic() : nullptr;
            if (type == nullptr)
                continue;
            state.AddTable(Key(++entry).c_str());
            state.SetNumber("index", index);
            state.SetString("name", type->name.c_str());
            state.PopTable();
        }
        // Counts ships without subsystems too, since ReadSubSystems uses the number as a position
        // in the squadron's ship list.
        ++index;
    }
    state.PopTable();
}

// Builders are numbered from 0 over the ships that have a build queue, not over all ships. If the
// first of three ships has no queue, the second is "0" and the third "1". ReadBuildJobs counts the
// same way, so a change here needs the same change there.
void SaveBuildJobs(LuaConfig& state, const Squadron* squadron)
{
    state.AddTable("buildjobs");
    int builder = 0;
    for (const Ship* ship : squadron->getShips()) {
        const BuildQueue* queue = ship->getBuildQueue();
        if (queue == nullptr)
            continue;
        // The table is made even for an empty queue, so the builder's number is used up and the
        // following builders keep theirs.
        state.AddTable(Key(builder++).c_str());
        int job = 0;
        for (const BuildJob* queued : queue->getJobs()) {
            const BuildJobType* kind = queued != nullptr ? queued->m_jobTypeOwner : nullptr;
            if (kind == nullptr || kind->entNameToBuild.empty())
                continue;
            state.AddTable(Key(job++).c_str());
            // The cost left is raw fixed point, so the original cost is scaled to match before
            // subtracting. A cost of 500 with 204800 raw left gives (512000 - 204800) / 1024 = 300
            // units spent.
            const double spent =
                (static_cast<double>(kind->originalCost) * kFixedOne - static_cast<double>(queued->m_costLeft.Raw())) /
                kFixedOne;
            // More cost left than the original cost would give a negative sum, which is written as
            // 0.
            state.SetNumber("rusSpent", spent > 0.0 ? spent : 0.0);
            state.SetString("name", kind->entNameToBuild.c_str());
            state.PopTable();
        }
        state.PopTable();
    }
    state.PopTable();
}

// "name (type), ..." of the squadrons, for the log's account of a fleet written or read.
std::string FleetList(const std::vector<const Squadron*>& squadrons)
{
    std::string text;
    for (const Squadron* squadron : squadrons) {
        if (!text.empty())
            text += ", ";
        text += squadron->getName() + " (" + TypeName(squadron->getLeadShip()) + ")";
    }
    return text;
}

// The squadrons SaveSquadron has written, in order, for the log line in Save. Squadrons inside a
// hold are not among them. These are bare pointers, so Save empties the list before and after use.
std::vector<const Squadron*> gWritten;

// ---- Reading -------------------------------------------------------------------------------------

// The subsystem types a fleet file's name stands for: the type of that identifier, else every
// subsystem type whose generic type has that identifier, else the subsystem type of that name.
std::vector<const EntStatic*> SubSystemTypes(const std::string& name)
{
    std::vector<const EntStatic*> out;
    if (name.empty())
        return out;
    const uint32_t id = Qv2Identify::GetEntStaticId(name);
    // The identifier may belong to something other than a subsystem, hence the test of the type.
    // An exact match ends the search with that one type.
    if (const EntStatic* own = Qv2Identify::GetStatic(id); own != nullptr && own->type == EntType::SubSystem) {
        out.push_back(own);
        return out;
    }
    // No exact match, so the name may be a generic type's identifier, which several loaded
    // subsystem types can share. All of them are returned, and ReadSubSystems builds each one.
    std::vector<const EntStatic*> loaded;
    staticLoadedRecords(loaded);
    for (const EntStatic* record : loaded)
        if (record != nullptr && record->type == EntType::SubSystem &&
            static_cast<const SubSystemStatic*>(record)->typeStringId == id)
            out.push_back(record);
    // The last resort, reached when neither identifier search found a type. The list can still be
    // empty afterwards, which the caller reports.
    if (out.empty())
        if (const EntStatic* named = staticGet(EntType::SubSystem, name, false))
            out.push_back(named);
    return out;
}

// The squadron's ship at `index` (from 0), or null.
Ship* ShipAt(const std::vector<Ship*>& ships, long index)
{
    return index >= 0 && static_cast<size_t>(index) < ships.size() ? ships[static_cast<size_t>(index)] : nullptr;
}

void ReadSubSystems(LuaConfig& state, const std::vector<Ship*>& ships)
{
    EachTableEntry(state, "subsystems", [&] {
        const std::string name = Text(state, "name");
        // A record without an index gets -1, for which ShipAt gives null, so the entry is passed
        // over without a message.
        Ship* ship = ShipAt(ships, Whole(state, "index", -1, -1.0, kMostCopies));
        if (ship == nullptr)
            return;
        const std::vector<const EntStatic*> types = SubSystemTypes(name);
        if (types.empty())
            dbTracefAux("ERROR IN PERSISTANT DATA, bad subsystem name %s", name.c_str());
        // The identifier is taken from the type found, not from the file's name, because that name
        // may have been a generic one. An unknown name leaves the list empty, so nothing is built
        // and the other entries go on.
        for (const EntStatic* type : types)
            ship->getHardPointManager().buildSubSystem(Qv2Identify::GetEntStaticId(type->name));
    });
}

void ReadShipHolds(LuaConfig& state, const std::vector<Ship*>& ships)
{
    // An entry is skipped when its index names no ship or a ship without a hold. A bad ship type
    // is reported and skips that one entry, not the rest of the list.
    EachTableEntry(state, "shiphold", [&] {
        Ship* holder = ShipAt(ships, Whole(state, "index", -1, -1.0, kMostCopies));
        ShipHold* hold = holder != nullptr ? holder->getShipHold() : nullptr;
        if (hold == nullptr)
            return;
        const std::string typeName = Text(state, "type");
        if (ShipType(typeName) == nullptr) {
            dbWarningfAux(kWarnFleet, "Error: Universe::ReadShipHolds: could not find ship type (%s)", typeName.c_str());
            return;
        }
        const long size = Whole(state, "size", 0, 0.0, kMostCopies);
        // The squadron is made inside the hold. It does not count towards the squadron cap and
        // does not join the list that PlaceFleet places.
        Squadron* held = hold->createSquadron(typeName.c_str(), static_cast<uint32_t>(size));
        if (held == nullptr)
            return;
        uint32_t handle = 0;
        if (ColourHandle(state, handle))
            PersistantData::AssignTeamColour(handle, held);
        // The upper bound is the largest 32-bit unsigned value, so every bit of the mask gets
        // through and the cast cannot overflow.
        SetHotKeys(held, static_cast<uint32_t>(Whole(state, "hotkey", 0, 0.0, 4294967295.0)));
        SetTactics(held, Whole(state, "tactic", kDefaultTactic, -1.0, 16.0));
    });
}

void ReadBuildJobs(LuaConfig& state, const std::vector<Ship*>& ships)
{
    // Tested before the push, so the push and the pop at the end stay paired.
    if (!IsTable(state, "buildjobs"))
        return;
    state.PushTable("buildjobs");
    int builder = 0;
    for (Ship* ship : ships) {
        if (ship->getBuildQueue() == nullptr)
            continue;
        // The number moves on for each ship with a queue, whether or not the file has jobs under
        // it, to stay in step with SaveBuildJobs.
        EachTableEntry(state, Key(builder++).c_str(), [&] {
            const std::string name = Text(state, "name");
            const double spent = Amount(state, "rusSpent");
            // Nothing is queued on the ship yet. The job waits in the pending list under the
            // ship's entity ID until Process calls CommitBuildJobs. The amount spent is capped at
            // 2097151, which a float holds exactly.
            if (!name.empty())
                PersistantJobs::Pending().push_back({ship->getEntID(),
                                                     static_cast<float>(spent > kMostUnits ? kMostUnits : spent),
                                                     Qv2Identify::GetEntStaticId(name)});
        });
    }
    state.PopTable();
}

void ReadResearch(LuaConfig& state, Player* player)
{
    if (!IsTable(state, "Research"))
        return;
    ResearchManager& research = player->m_ResearchManager;
    state.PushTable("Research");
    double paused = 0.0;
    // The manager offers a toggle, so it is called just when the file and the manager disagree; an
    // unconditional call would undo a pause that was already right.
    if (state.GetNumber("paused", paused) && (paused != 0.0) != research.isPaused())
        research.togglePaused();
    // The walk below opens "Research" by name from the root table, so the table must be closed
    // again first.
    state.PopTable();
    EachTableEntry(state, "Research", [&] {
        const std::string name = Text(state, "name");
        if (name.empty())
            return;
        const uint32_t id = Qv2Identify::GetResearchId(name);
        const double progress = Amount(state, "progress");
        // SaveResearch writes 1.0 for completed items, which are granted outright. Anything less
        // is started with that share done, such as 0.25 for 200 spent out of 800.
        if (progress >= 1.0)
            research.GrantResearch(id);
        else
            research.StartResearch(id, static_cast<float>(progress), false);
    });
}

// ---- Placement -----------------------------------------------------------------------------------

void SetFormations(Squadron* squadron, const vector3& position, const matrix3& orientation)
{
    for (Formation* formation : squadron->getFormations()) {
        if (formation == nullptr)
            continue;
        formation->setTransform(position, orientation);
        formation->setShipsToInitialPositions();
    }
}

// The widest of the squadron's formations, or 0 when it has none. ReadSquadronList takes half of
// it as a radius: a width of 300 asks for a free sphere of 150.
float FormationWidth(const Squadron* squadron)
{
    float width = 0.0f;
    for (const Formation* formation : squadron->getFormations())
        if (formation != nullptr)
            width = std::max(width, formation->getFormationWidth());
    return width;
}

// Moves the formations to the arrival point, then sends the squadron in by hyperspace to the same
// point. Squadrons that PlaceFleet docks or parades do not pass through here.
void Place(Squadron* squadron, const vector3& position, const matrix3& orientation, unsigned long playerIndex)
{
    SetFormations(squadron, position, orientation);
    PersistantData::makeSquadHyperspaceIn(position, squadron, playerIndex);
    // The log tells where each squadron of an arriving fleet comes out of hyperspace.
    dbTracefAux("PersistantData: %s (%s) comes in by hyperspace at (%.0f, %.0f, %.0f) for player %lu",
                squadron->getName().c_str(), TypeName(squadron->getLeadShip()), static_cast<double>(position.x),
                static_cast<double>(position.y), static_cast<double>(position.z), playerIndex);
}

// The squadron another member of its strike group keeps station on (null: none, or itself), and
// whether the group gives the body-space offset of its slot.
Squadron* StationOf(const Squadron* squadron, vector3& offset, bool& hasOffset)
{
    // Both outputs are set before any return, so the caller can read them even when there is no
    // group.
    offset = vector3::zero;
    hasOffset = false;
    const StrikeGroup* group = squadron->getStrikeGroup();
    if (group == nullptr)
        return nullptr;
    Squadron* station = nullptr;
    hasOffset = group->getSquadronStation(squadron, station, offset);
    // A group's centre may be given itself as station, which becomes null here. For a squadron in
    // a strike group, PlaceFleet takes a null station as the sign that it is the centre.
    return station != squadron ? station : nullptr;
}

// PlaceFleet calls this for the anchor, the ship the leftover squadrons may be docked into. A
// squadron whose lead has no hold is left alone.
void ResetHold(Squadron* squadron)
{
    if (const Ship* lead = squadron->getLeadShip(); lead != nullptr && lead->getShipHold() != nullptr)
        squadron->setAutoLaunch(ShipHoldLaunch);
}

// Works in three passes: the anchor of the wanted type, then the centres of strike groups, then
// everybody else. The order matters, because the last pass measures from squadrons the first two
// have put in place. The list must hold no null squadrons.
void PlaceFleet(const std::vector<Squadron*>& list, const Volume& start, unsigned long anchorType,
                unsigned long playerIndex)
{
    const vector3 point = start.getPosition();
    const matrix3 orientation = start.getCoordSys();
    std::vector<bool> placed(list.size(), false);
    Squadron* anchor = nullptr;
    // Stops at the first squadron of the anchor type that has a lead ship. It takes the start
    // point itself, and a second squadron of that type is treated like any other.
    for (size_t i = 0; i < list.size() && anchor == nullptr; ++i) {
        if (list[i]->getShipTypeId() != anchorType || list[i]->getLeadShip() == nullptr)
            continue;
        anchor = list[i];
        ResetHold(anchor);
        Place(anchor, point, orientation, playerIndex);
        placed[i] = true;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        Squadron* squadron = list[i];
        const Ship* lead = squadron->getLeadShip();
        // With no squadron of the anchor type, the first one in the list whose lead ship has a
        // build queue takes the role and the start point.
        if (anchor == nullptr && lead != nullptr && lead->getBuildQueue() != nullptr) {
            anchor = squadron;
            ResetHold(anchor);
            if (!placed[i]) {
                Place(anchor, point, orientation, playerIndex);
                placed[i] = true;
            }
        }
        vector3 offset;
        bool hasOffset = false;
        // Left for the last pass are squadrons outside a strike group and those that keep station
        // on another. What goes on from here is a group's centre not yet placed.
        if (placed[i] || squadron->getStrikeGroup() == nullptr || StationOf(squadron, offset, hasOffset) != nullptr)
            continue;
        // A strike group's centre comes in round the point, with room for its group.
        vector3 spot = point;
        // The search starts from the start point, with a sphere of the group's slot radius. `spot`
        // begins as that point, so it stands if the search does not change it.
        universe->FindEmptySpace(
            Collision::Sphere(point, squadron->getStrikeGroup()->getCurrentFormationSlotRadius()), spot);
        Place(squadron, spot, orientation, playerIndex);
        placed[i] = true;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        if (placed[i])
            continue;
        Squadron* squadron = list[i];
        vector3 offset;
        bool hasOffset = false;
        Squadron* station = StationOf(squadron, offset, hasOffset);
        const Ship* stationLead = station != nullptr ? station->getLeadShip() : nullptr;
        // Needs both a station with a lead ship and an offset from the group; lacking either, the
        // squadron goes to the anchor instead.
        if (stationLead != nullptr && hasOffset) {
            // The offset is in the station ship's own axes, so it is turned by that ship's
            // orientation before being added. With an unturned ship at (1000, 0, 0), an offset of
            // (0, 200, 0) gives (1000, 200, 0). The follower also takes the station's facing.
            Place(squadron, stationLead->getPosition() + offset * stationLead->getCoordSys(), stationLead->getCoordSys(),
                  playerIndex);
            continue;
        }
        // Docks the squadron with the anchor or parades it there. Without an anchor this does
        // nothing, and the squadron stays where ReadSquadronList set it down.
        PersistantData::doNormalParadeFor(squadron, anchor, 0);
    }
}

// A missing file gives a quiet false, since having no saved fleet is an ordinary case. A file that
// exists but fails to load is reported as fatal.
bool LoadFleetFile(LuaConfig& state, const std::string& file)
{
    if (state.LoadFile(file.c_str()))
        return true;
    // A file that is there and does not run stops the fleet: nothing of it is built.
    if (FilePath::FileExists(file.c_str()))
        dbFatalfAux("PersistantData: Error could not load persist file (%s)", file.c_str());
    return false;
}

}  // namespace

// `loaded` is set on success and keeps its old value on failure.
bool PersistantReading::Open(LuaConfig& state, const std::string& file, std::string& loaded)
{
    if (!LoadFleetFile(state, file))
        return false;
    loaded = file;
    return true;
}

// Sets the file name used in the cap warning and the log, for callers that hand Process a state
// they opened themselves. The text is copied; the pointer must not be null.
void PersistantReading::Name(const char* file) { gReading = file; }

// Mission 5 gives "campaign:persist5.lua". Even the longest int leaves the name well inside the 64
// bytes.
std::string PersistantData::FileName(int mission)
{
    char name[64];
    std::snprintf(name, sizeof name, "%s%s%d.lua", "campaign:", "persist", mission);
    return name;
}

// With "persist" on the command line, mission 5 is read from "bin:persist/persist5.lua" instead.
// Save does not look at the switch and goes on writing to the campaign name.
std::string PersistantData::ReadFileName(int mission)
{
    if (!CmdLine::Exist("persist"))
        return FileName(mission);
    char name[64];
    std::snprintf(name, sizeof name, "bin:persist/%s%d.lua", "persist", mission);
    return name;
}

// Saves player 0 and no other. The whole table is built in memory first, so the file is not opened
// until the fleet has been gathered.
bool PersistantData::Save(Universe* world, int mission)
{
    Player* player = PlayerOf(world, 0);
    if (player == nullptr)
        return false;
    LuaConfig state("");
    state.AddTable(kTable);
    state.SetNumber("RUs", player->getNumResourceUnits());
    if (TeamColourRegistry* colours = TeamColourRegistry::Instance())
        colours->SavePersistentData(state);
    SaveResearch(state, player);
    gWritten.clear();
    // Carries the IDs of squadrons written under strike groups over to SaveSquadrons, so the
    // groups must be saved first or their members would be written twice.
    std::vector<uint32_t> inGroups;
    SaveStrikeGroups(state, player, inGroups);
    SaveSquadrons(state, player, inGroups);
    state.PopTable();

    const std::string file = FileName(mission);
    if (!state.StartSave(file.c_str())) {
        dbFatalfAux("PersistantData: Error could not write persist file, check readonly flag! (%s)", file.c_str());
        return false;
    }
    // Sorted keys: the same fleet always gives the same file.
    const bool saved = state.SaveVar(kTable, 0, true, true) && state.EndSave();
    if (saved)
        dbTracefAux("PersistantData: mission %d's fleet written to %s: %zu squadrons: %s", mission, file.c_str(),
                    gWritten.size(), FleetList(gWritten).c_str());
    // The pointers were needed for the log line alone and are not kept past this call.
    gWritten.clear();
    return saved;
}

// Completed and unfinished items share one list and one running number: after three completed
// items, the first unfinished one is entry 4.
void PersistantData::SaveResearch(LuaConfig& state, Player* player)
{
    const ResearchManager& research = player->m_ResearchManager;
    state.AddTable("Research");
    state.SetNumber("paused", research.isPaused() ? 1.0 : 0.0);
    int entry = 0;
    for (const ResearchData* item : research.getCompletedResearch()) {
        state.AddTable(Key(++entry).c_str());
        state.SetString("name", item->m_Name.c_str());
        state.SetNumber("progress", 1.0);
        state.PopTable();
    }
    // Items in progress wherever the manager keeps them (a started item may still be pending).
    for (const ResearchData* item : research.getResearch()) {
        if (item == nullptr || item->m_State != ResearchData::Researching)
            continue;
        state.AddTable(Key(++entry).c_str());
        state.SetString("name", item->m_Name.c_str());
        // Progress is the whole units spent over the cost, so 200 of 800 gives 0.25. An item that
        // costs nothing is written as 0, which avoids dividing by zero.
        state.SetNumber("progress", item->m_nCost > 0 ? static_cast<double>(item->m_nMoneySpent.Whole()) /
                                                            static_cast<double>(item->m_nCost)
                                                      : 0.0);
        state.PopTable();
    }
    state.PopTable();
}

// Goes through the strike groups of the whole universe and writes the members this player owns. A
// group with none of them still gets an entry with an empty list, from which Process forms no
// group.
void PersistantData::SaveStrikeGroups(LuaConfig& state, Player* player, std::vector<uint32_t>& written)
{
    state.AddTable("StrikeGroups");
    int entry = 0;
    for (const auto& [id, group] : universe->getStrikeGroupIDMap()) {
        (void)id;
        if (group == nullptr)
            continue;
        state.AddTable(Key(++entry).c_str());
        state.SetString("name", group->getFormationName().c_str());
        state.AddTable("Squadrons");
        // Starts again for each group, because each has a "Squadrons" table of its own.
        int counter = 1;
        for (Squadron* squadron : group->getSquadrons()) {
            if (squadron == nullptr || squadron->getPlayerOwner() != player)
                continue;
            // The ID is noted only if the squadron was really written, so one refused here is
            // looked at again by SaveSquadrons.
            if (SaveSquadron(state, squadron, counter))
                written.push_back(squadron->getID());
        }
        state.PopTable();
        state.PopTable();
    }
    state.PopTable();
}

void PersistantData::SaveSquadrons(LuaConfig& state, Player* player, std::vector<uint32_t>& written)
{
    state.AddTable("Squadrons");
    int counter = 1;
    for (const auto& [id, squadron] : universe->getSquadronIDMap()) {
        if (squadron == nullptr || squadron->getPlayerOwner() != player)
            continue;
        // Asleep means in a hold: written there, unless on its way in or out.
        if (squadron->isAsleep() && !squadron->isInHyperspace() && squadron->tryToGetCommand(COMMAND_Dock) == nullptr)
            continue;
        // `written` holds getID() values and `id` is the map's key, so the two must agree. A match
        // was already saved with its group; it is dropped from the list, which shortens later
        // searches.
        const auto known = std::find(written.begin(), written.end(), id);
        if (known != written.end()) {
            written.erase(known);
            continue;
        }
        SaveSquadron(state, squadron, counter);
    }
    state.PopTable();
}

// Gives false for a squadron that does not travel on, before anything is written and before
// `counter` moves, so the keys have no gaps.
bool PersistantData::SaveSquadron(LuaConfig& state, Squadron* squadron, int& counter)
{
    const Ship* lead = squadron->getLeadShip();
    const ShipStatic* type = lead != nullptr ? lead->getShipStatic() : nullptr;
    if (type == nullptr)
        return false;
    const BaseCommandStaticInfo* move = type->getCommandData(COMMAND_Move);
    // A squadron whose lead ship type has no move command, or one for which exclusive() holds, is
    // not carried over.
    if (move == nullptr || MoveCommandStaticInfo::exclusive(move))
        return false;
    // A squadron docked with a ship of the same owner gets no record of its own here. One docked
    // with another owner's ship, or whose carrier can't be found, is still written.
    if (const auto* dock = dynamic_cast<const DockCommand*>(squadron->tryToGetCommand(COMMAND_Dock));
        dock != nullptr && dock->isDocked()) {
        const auto* carrier = dynamic_cast<const Ship*>(dock->getDockWithID().getEntPtr());
        if (carrier != nullptr && carrier->getPlayerOwner() == squadron->getPlayerOwner())
            return false;
    }
    state.AddTable(Key(counter++).c_str());
    state.SetString("name", squadron->getName().c_str());
    state.SetString("type", type->name.c_str());
    state.SetNumber("size", static_cast<double>(squadron->count()));
    state.SetNumber("tactic", static_cast<double>(squadron->getTactics()));
    // The groups of the lead ship stand for the squadron; on reading, SetHotKeys puts every ship
    // of it into them.
    state.SetNumber("hotkey", static_cast<double>(HotKeyBits(lead)));
    SaveSubSystems(state, squadron);
    SaveShipHolds(state, squadron);
    SaveBuildJobs(state, squadron);
    SaveTeamColour(state, squadron);
    state.PopTable();
    gWritten.push_back(squadron);
    return true;
}

// One flat list over all ships, like the subsystems. If the second ship holds two squadrons,
// entries 1 and 2 both carry index 1. Held squadrons are saved one level deep: their own holds,
// build jobs, subsystems and names are not written.
void PersistantData::SaveShipHolds(LuaConfig& state, Squadron* squadron)
{
    state.AddTable("shiphold");
    int entry = 0;
    int index = 0;
    for (const Ship* ship : squadron->getShips()) {
        if (const ShipHold* hold = ship->getShipHold()) {
            for (const Squadron* held : hold->m_squadsInHold) {
                const Ship* heldLead = held != nullptr ? held->getLeadShip() : nullptr;
                if (heldLead == nullptr)
                    continue;
                state.AddTable(Key(++entry).c_str());
                state.SetNumber("index", index);
                state.SetString("type", TypeName(heldLead));
                state.SetNumber("hotkey", static_cast<double>(HotKeyBits(heldLead)));
                state.SetNumber("tactic", static_cast<double>(held->getTactics()));
                state.SetNumber("size", static_cast<double>(held->count()));
                SaveTeamColour(state, held);
                state.PopTable();
            }
        }
        ++index;
    }
    state.PopTable();
}

// Runs the fleet file only to ask for the types it names; no squadron is made. False means there
// was no file to run.
bool PersistantData::PreLoad(int mission)
{
    LuaConfig state("");
    if (!LoadFleetFile(state, ReadFileName(mission)))
        return false;
    PreProcess(state);
    return true;
}

// Follows the same tables as Process, so a new record that names a type needs a step here too. The
// lookups are made for their effect and their results are dropped.
void PersistantData::PreProcess(LuaConfig& state)
{
    if (!IsTable(state, kTable))
        return;
    // Used twice, because the "Squadrons" table has the same form inside a strike group as at the
    // root.
    const auto preRead = [&state]() {
        EachTableEntry(state, "Squadrons", [&state] {
            ShipType(Text(state, "type"));
            EachTableEntry(state, "subsystems", [&state] {
                const std::string name = Text(state, "name");
                if (!name.empty())
                    staticGet(EntType::SubSystem, name, false);
            });
            EachTableEntry(state, "shiphold", [&state] { ShipType(Text(state, "type")); });
        });
    };
    state.PushTable(kTable);
    EachTableEntry(state, "StrikeGroups", preRead);
    preRead();
    state.PopTable();
}

// False means that the mission has no start volume. A missing fleet file still gives true, as
// there is simply nothing to bring in, and the result of Process is not passed on.
bool PersistantData::Load(Universe* world, int mission, unsigned long anchorType)
{
    if (GameQuery::FindVolumeByName(kStartPoint, 3) == nullptr)
        return false;
    LuaConfig state("");
    const std::string file = ReadFileName(mission);
    if (!LoadFleetFile(state, file))
        return true;
    gReading = file;
    Process(0, world, state, anchorType, kStartPoint);
    gReading.clear();
    return true;
}

// False means an unknown player or no root table, and then nothing has changed. A missing start
// volume is no failure: no squadrons are made, but research and resource units are still read.
bool PersistantData::Process(unsigned long playerIndex, Universe* world, LuaConfig& state, unsigned long anchorType,
                             const char* startPoint)
{
    Player* player = PlayerOf(world, playerIndex);
    if (player == nullptr || !IsTable(state, kTable))
        return false;
    state.PushTable(kTable);
    double units = 0.0;
    if (!state.GetNumber("RUs", units) || !std::isfinite(units))
        units = 0.0;
    // Must come before any squadron is read, because AssignTeamColour asks the registry to
    // translate the file's handles.
    if (TeamColourRegistry* colours = TeamColourRegistry::Instance())
        colours->LoadPersistentData(state);

    // The cap is counted afresh for each file, over grouped and single squadrons together.
    gMade = 0;
    gCapWarned = false;
    std::vector<Squadron*> all;
    EachTableEntry(state, "StrikeGroups", [&] {
        const std::string name = Text(state, "name");
        std::vector<Squadron*> members;
        // Reads the "Squadrons" table of the group now open; the later call, made at the root,
        // reads the squadrons that belong to no group.
        ReadSquadronList(state, player, members, startPoint);
        all.insert(all.end(), members.begin(), members.end());
        std::list<Squadron*> group(members.begin(), members.end());
        if (!group.empty())
            StrikeGroup::formStrikeGroupFrom(group, name);
    });
    ReadSquadronList(state, player, all, startPoint);
    // Comes after the last squadron is made and before PlaceFleet starts to move them.
    world->spliceNewbornList();
    if (const Volume* start = startPoint != nullptr ? GameQuery::FindVolumeByName(startPoint, 3) : nullptr)
        PlaceFleet(all, *start, anchorType, playerIndex);
    std::vector<const Squadron*> read(all.begin(), all.end());
    dbTracefAux("PersistantData: player %lu's fleet read from %s: %zu squadrons: %s", playerIndex, gReading.c_str(),
                all.size(), FleetList(read).c_str());

    ReadResearch(state, player);
    CommitBuildJobs(player);
    state.PopTable();
    // Whole units, within what the fixed-point store holds.
    const double whole = units < -kMostUnits - 1.0 ? -kMostUnits - 1.0 : units > kMostUnits ? kMostUnits : units;
    // The file's units are added to what the player has: 1000 in hand and 500 in the file make
    // 1500. Fractions are cut, and the bounds turn 3000000 into 2097151 and -5000000 into
    // -2097152, which at 1024 steps to the unit is exactly -2^31.
    player->setNumResourceUnits(player->getNumResourceUnitsFixedPoint() + QV2_Fixed<10>(static_cast<int32_t>(whole)));
    return true;
}

// Reads the "Squadrons" table of whatever table is open and appends to `list`. Without a start
// volume or a player it adds nothing.
void PersistantData::ReadSquadronList(LuaConfig& state, Player* player, std::vector<Squadron*>& list,
                                      const char* startPoint)
{
    const Volume* start = startPoint != nullptr ? GameQuery::FindVolumeByName(startPoint, 3) : nullptr;
    if (start == nullptr || player == nullptr)
        return;
    const vector3 point = start->getPosition();
    const matrix3 orientation = start->getCoordSys();
    EachTableEntry(state, "Squadrons", [&] {
        const std::string name = Text(state, "name");
        const std::string typeName = Text(state, "type");
        if (ShipType(typeName) == nullptr) {
            dbWarningfAux(kWarnFleet, "Error: Universe::ReadSquadronList: could not find ship type (%s)",
                          typeName.c_str());
            return;
        }
        const long size = Whole(state, "size", 0, 0.0, kMostCopies);
        // SaveSquadron writes no "number", so a saved record makes one squadron; a file that gives
        // one gets that many alike, and 0 makes none.
        uint32_t copies = static_cast<uint32_t>(Whole(state, "number", 1, 0.0, kMostCopies));
        // gMade never passes the cap, which keeps this unsigned subtraction from wrapping round.
        // With a cap of 100, 98 made and 5 asked for, the record is cut to 2. Later records are
        // then cut to 0, and the warning comes once for the file.
        if (copies > kMaxSquadrons - gMade) {
            if (!gCapWarned)
                dbWarningfAux(kWarnFleet,
                              "PersistantData: %s asks for more than %u squadrons; the fleet is cut there (at %s)",
                              gReading.c_str(), kMaxSquadrons, typeName.c_str());
            gCapWarned = true;
            copies = kMaxSquadrons - gMade;
        }
        const long tactic = Whole(state, "tactic", kDefaultTactic, -1.0, 16.0);
        const uint32_t bits = static_cast<uint32_t>(Whole(state, "hotkey", 0, 0.0, 4294967295.0));
        uint32_t handle = 0;
        const bool coloured = ColourHandle(state, handle);
        for (uint32_t copy = 0; copy < copies; ++copy) {
            Squadron* squadron = EntFactory::instance()->createSquadron(name.c_str(), typeName.c_str(),
                                                                        player->getPlayerIndex(),
                                                                        static_cast<uint32_t>(size));
            // Gives up the remaining copies of this record; the records after it are still read.
            if (squadron == nullptr)
                break;
            ++gMade;
            vector3 spot = point;
            // Each copy looks for free room of its own round the start point. This is a first
            // position, which PlaceFleet may change once the whole fleet is there.
            universe->FindEmptySpace(Collision::Sphere(point, 0.5f * FormationWidth(squadron)), spot);
            SetFormations(squadron, spot, orientation);
            if (coloured)
                AssignTeamColour(handle, squadron);
            // A copy of the ship list, so the positions that the records use as indexes stay fixed
            // while the three readers add subsystems and held squadrons.
            const std::vector<Ship*> ships = squadron->getShips();
            ReadSubSystems(state, ships);
            ReadShipHolds(state, ships);
            ReadBuildJobs(state, ships);
            SetTactics(squadron, tactic);
            SetHotKeys(squadron, bits);
            squadron->rouse();
            list.push_back(squadron);
        }
    });
}

// The handle is the one from the file, not one of this session; AdjustPersistentHandle moves it to
// the present registry before the test against its count.
void PersistantData::AssignTeamColour(uint32_t handle, Squadron* squadron)
{
    const TeamColourRegistry* registry = TeamColourRegistry::Instance();
    if (registry == nullptr || squadron == nullptr)
        return;
    const uint32_t moved = registry->AdjustPersistentHandle(handle);
    // A handle the file did not bring names no colour: the ships keep their own.
    if (moved >= registry->count())
        return;
    for (Ship* ship : squadron->getShips())
        ship->setTeamColourHandle(moved);
}

void PersistantData::doNormalParadeFor(Squadron* squadron, Squadron* anchor, int)
{
    Ship* carrier = anchor != nullptr ? anchor->getLeadShip() : nullptr;
    if (carrier == nullptr || squadron == nullptr)
        return;
    Ship* first = squadron->getFirstShip();
    // The first ship answers for the whole squadron. One that can't dock is logged and gets
    // neither dock nor parade order, so it stays where it is.
    if (first == nullptr || !first->isCurrentlyAble(AB_Dock)) {
        dbTracefAux("persistant data loading: trying to put a non dock capable ship in parade (%s), has the NIS put "
                    "crap in the player's fleet again?",
                    TypeName(first));
        return;
    }
    ShipHold* hold = carrier->getShipHold();
    // Docking comes first: the carrier needs a hold and must be able to receive the first ship.
    // Otherwise the squadron falls through to the parade order below.
    if (hold != nullptr && DockCommand::canReceiveShip(carrier, first, 0)) {
        // Docked to stay: the hold keeps the fleet until the player launches it.
        hold->instantlyAndDestructivelyDockSquadron(squadron, true);
        return;
    }
    const Player* owner = carrier->getPlayerOwner();
    // The order names the carrier by entity ID and carries its owner's index, or 0 when the
    // carrier has no owner.
    squadron->orderParadeCommand(carrier->getEntID(), owner != nullptr ? static_cast<uint32_t>(owner->getPlayerIndex()) : 0u,
                                 Command::CO_Internal, 1);
}
