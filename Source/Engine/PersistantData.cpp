/*
 * Carries a fleet from one mission to the next through a Lua table. Saving walks player 0's
 * squadrons and writes resource units, team colours, research and one entry for each batch;
 * loading takes the first candidate file that opens, creates squadrons from its entries, places
 * them round a start volume and then applies research, build jobs and resource units. Both
 * directions work on LuaConfig's current table, so every table added or pushed must be popped
 * before its sibling is reached. The squadron count and the file name used in warnings are shared
 * by the whole file, so two reads must not overlap.
 */
#include "Source/Engine/PersistantData.h"

#include <cmath>
#include <cstdio>
#include <list>
#include <string>
#include <vector>

#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Engine/AbilityType.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/Campaign.h"
#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/PersistantDataFields.h"
#include "Source/Engine/PersistantDataReading.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ResearchManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/ShipBatch.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StandIn.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/StrikeGroupFormation.h"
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

constexpr const char* kTable = "PersistantData";
constexpr const char* kStartPoint = "PlayerStartPoint";
constexpr uint32_t kWarnFleet = 0x50455253u;  // 'PERS'
// Hot-key group k is bit k + 2 of the bits a squadron entry carries; groups 1 to 19 travel.
constexpr int kFirstGroupBit = 2;
constexpr int kHotKeyGroups = 19;
// Tactics a file may give (aggressive, defensive, passive); anything else keeps the default.
constexpr int kDefaultTactic = 1;
constexpr int kLastTactic = 2;
// Resource units within what the fixed-point store holds.
constexpr double kMostUnits = 2097151.0;
// Fixed-point resource units: 1024 to the unit.
constexpr double kFixedOne = 1024.0;

Player* PlayerOf(Universe* world, unsigned long index)
{
    // A null world or an index at or past the player count gives null, which Save and Process take
    // as a reason to stop before touching anything.
    return world != nullptr && index < world->getPlayerCount() ? world->getPlayer(static_cast<int32_t>(index))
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

using PersistantFields::Amount;
using PersistantFields::EachTableEntry;
using PersistantFields::HotKeyBits;
using PersistantFields::IsTable;
using PersistantFields::ShipType;
using PersistantFields::Text;
using PersistantFields::Whole;

int Tactic(LuaConfig& state)
{
    // Tactics 0, 1 and 2 pass through; a 3 or a -1 becomes 1, so the later cast to SquadronTactics
    // sees only those three values.
    const long tactic = Whole(state, "tactic", kDefaultTactic, -1.0, 16.0);
    return tactic >= 0 && tactic <= kLastTactic ? static_cast<int>(tactic) : kDefaultTactic;
}

// Squadrons made per batch: the type's batch size, or the file's `size` when that is not 0 and
// smaller.
uint32_t BatchSize(const ShipStatic& type, long size)
{
    // With a batch of 5, a size of 3 gives 3, while 0 or 9 gives 5. A type with no batch size
    // counts as 1, so the result is never 0; ReadSquadronList divides by it.
    const uint32_t batch = type.buildBatch > 0 ? static_cast<uint32_t>(type.buildBatch) : 1u;
    return size > 0 && static_cast<uint32_t>(size) < batch ? static_cast<uint32_t>(size) : batch;
}

// Puts the lead ship into the groups the bits name, through the interface's selector when there is
// one (its group lists and marks), else on the ship's own marks.
void SetHotKeys(Squadron* squadron, uint32_t bits)
{
    Ship* lead = squadron->getLeadShip();
    if (lead == nullptr)
        return;
    MainUI* ui = MainUI::i();
    for (int group = 1; group <= kHotKeyGroups; ++group) {
        // Group 1 is tested at bit 3 (value 8) and group 19 at bit 21. Bits outside that span are
        // ignored.
        if ((bits & (1u << (group + kFirstGroupBit))) == 0)
            continue;
        if (ui != nullptr)
            ui->selector().addToHotKeyGroup(group, lead);
        else
            lead->setInGroup(group, true);
    }
}

// The file's handle moved past the colours the registry held before the file's were added; none
// for the invalid handle or one the file did not bring.
void SetTeamColour(Squadron* squadron, LuaConfig& state)
{
    Ship* lead = squadron->getLeadShip();
    TeamColourRegistry* registry = TeamColourRegistry::Instance();
    double handle = 0.0;
    // The range is checked while the handle is still a double, because converting a negative, huge
    // or non-finite double to an unsigned integer is undefined.
    if (lead == nullptr || registry == nullptr || !state.GetNumber("teamColourHandle", handle) ||
        !std::isfinite(handle) || handle < 0.0 || handle >= static_cast<double>(TeamColourRegistry::INVALID_HANDLE))
        return;
    // With 8 colours loaded earlier and 12 in the registry now, handle 2 of the file becomes 10.
    // Handle 4 would become 12, which is past the end, so the ship keeps the colour it has.
    const uint32_t moved = registry->loadedCount() + static_cast<uint32_t>(handle);
    if (moved < registry->count())
        lead->setOriginalTeamColourHandle(moved);
}

// ---- Writing -------------------------------------------------------------------------------------

void WriteResearch(LuaConfig& state, const ResearchManager& research)
{
    state.AddTable("Research");
    state.SetNumber("paused", research.isPaused() ? 1.0 : 0.0);
    // One counter runs through both loops, so queued items take the numbers after the completed
    // ones: with three completed, the first queued item is entry 4. Restarting it would make the
    // two lists share keys.
    int entry = 0;
    for (const ResearchData* item : research.getCompletedResearch()) {
        state.AddTable(std::to_string(++entry).c_str());
        state.SetString("name", item->m_Name.c_str());
        // ReadResearch grants an item outright at a progress of 1 or more and starts it at
        // anything less, so this value is what marks it as completed.
        state.SetNumber("progress", 1.0);
        state.PopTable();
    }
    for (const ResearchData* item : research.getResearchQueue()) {
        state.AddTable(std::to_string(++entry).c_str());
        state.SetString("name", item->m_Name.c_str());
        // The share of the cost already paid: 500 spent of 2000 is written as 0.25. An item
        // without a cost is written as 0, which avoids dividing by zero.
        state.SetNumber("progress", item->m_nCost > 0 ? static_cast<double>(item->m_nMoneySpent.Whole()) /
                                                            static_cast<double>(item->m_nCost)
                                                      : 0.0);
        state.PopTable();
    }
    state.PopTable();
    state.AddTable("PendingResearch");
    entry = 0;
    for (const ResearchData* item : research.getPendingResearch()) {
        state.AddTable(std::to_string(++entry).c_str());
        state.SetString("name", item->m_Name.c_str());
        state.PopTable();
    }
    state.PopTable();
}

const char* TypeName(const Ship* ship)
{
    return ship != nullptr && ship->getStatic() != nullptr ? ship->getStatic()->name.c_str() : "";
}

uint32_t TeamColourHandle(const Ship* lead)
{
    // The invalid handle written for a missing lead ship is one that SetTeamColour refuses when
    // the file is read.
    return lead != nullptr ? lead->getOriginalTeamColourHandle() : TeamColourRegistry::INVALID_HANDLE;
}

// A batch is written once per walk: the first of its squadrons written marks it with the walk's
// token. True when the squadron may be written (and its batch is marked).
bool TakeBatch(Squadron* squadron, uint32_t token)
{
    if (squadron->m_batch == nullptr)
        return !squadron->m_batchLost;
    // The token is shared by the top-level walk and the holds, so a batch split between a
    // carrier's hold and open space is still written just once, wherever it is met first. A
    // squadron without a batch has nothing to mark and is judged by m_batchLost alone.
    if (squadron->m_batch->m_supplyToken == token)
        return false;
    squadron->m_batch->m_supplyToken = token;
    return true;
}

// Whether a top-level squadron goes into the file: player 0's, awake (or asleep but in hyperspace
// or docking), with a lead ship whose type may move by order, and not docked at one of its own
// player's ships (those go with their carrier's hold).
bool Carried(const Squadron* squadron, const Player* player)
{
    if (squadron->getPlayerOwner() != player)
        return false;
    const DockCommand* dock = dynamic_cast<const DockCommand*>(squadron->tryToGetCommand(COMMAND_Dock));
    if (squadron->m_sleeping && !squadron->isInHyperspace() && dock == nullptr)
        return false;
    const Ship* lead = squadron->getLeadShip();
    const ShipStatic* type = lead != nullptr ? lead->getShipStatic() : nullptr;
    if (type == nullptr)
        return false;
    const BaseCommandStaticInfo* move = type->getCommandData(COMMAND_Move);
    if (move == nullptr || MoveCommandStaticInfo::exclusive(move))
        return false;
    // Only a finished docking at one of the player's own ships keeps a squadron out of the top
    // level. One that is still on its way in, or docked at another player's ship, is written as an
    // entry of its own.
    if (dock != nullptr && dock->m_dockState == DOCKSTATE_Docked) {
        const Ship* carrier = dynamic_cast<const Ship*>(dock->getTargetEnt());
        if (carrier != nullptr && carrier->getPlayerOwner() == player)
            return false;
    }
    return true;
}

void WriteTactics(LuaConfig& state, const Squadron* squadron)
{
    state.SetNumber("tactic", static_cast<double>(squadron->getTactics()));
    state.SetNumber("stance", static_cast<double>(squadron->getStance()));
    state.SetNumber("hotkey", static_cast<double>(HotKeyBits(squadron->getLeadShip())));
}

void WriteHold(LuaConfig& state, const Ship* lead, uint32_t token)
{
    state.AddTable("shiphold");
    ShipHold* hold = lead->getShipHold();
    int entry = 0;
    // The hold is tested in the loop condition, so a ship without one still gets an empty shiphold
    // table.
    for (size_t i = 0; hold != nullptr && i < hold->m_squadsInHold.size(); ++i) {
        Squadron* docked = hold->m_squadsInHold[i];
        if (docked == nullptr || !TakeBatch(docked, token))
            continue;
        const Ship* dockedLead = docked->getLeadShip();
        state.AddTable(std::to_string(++entry).c_str());
        state.SetNumber("index", 0.0);
        if (dockedLead != nullptr)
            state.SetString("type", TypeName(dockedLead));
        WriteTactics(state, docked);
        // Size 0 makes BatchSize fall back to the type's full batch on reading. One entry
        // therefore stands for the whole batch, whatever number of squadrons it had when it was
        // written.
        state.SetNumber("size", 0.0);
        state.SetNumber("teamColourHandle", static_cast<double>(TeamColourHandle(dockedLead)));
        state.PopTable();
    }
    state.PopTable();
}

void WriteSquadron(LuaConfig& state, int entry, Squadron* squadron, uint32_t token)
{
    // The lead ship is used below without a test, so the caller must have checked it; Save does so
    // through Carried. No size or number is written, and ReadSquadronList then takes one full
    // batch.
    const Ship* lead = squadron->getLeadShip();
    state.AddTable(std::to_string(entry).c_str());
    state.SetString("name", squadron->m_name.c_str());
    state.SetString("type", TypeName(lead));
    WriteTactics(state, squadron);
    state.AddTable("subsystems");
    int part = 0;
    for (const SubSystem* subsystem : lead->getSubSystems()) {
        if (subsystem == nullptr || subsystem->getStatic() == nullptr)
            continue;
        state.AddTable(std::to_string(++part).c_str());
        state.SetNumber("index", 0.0);
        state.SetString("name", subsystem->getStatic()->name.c_str());
        state.PopTable();
    }
    state.PopTable();
    WriteHold(state, lead, token);
    state.AddTable("buildjobs");
    // The jobs sit one level deeper than the other lists, in a table named "0" inside buildjobs.
    // ReadBuildJobs walks exactly that nesting, so the two must change together. Job keys start at
    // 0, where the other lists start at 1.
    state.AddTable("0");
    int job = 0;
    if (const BuildQueue* queue = lead->getBuildQueue()) {
        for (const BuildJob* queued : queue->getJobs()) {
            const BuildJobType* kind = queued != nullptr ? queued->m_jobTypeOwner : nullptr;
            if (kind == nullptr || kind->buildData == nullptr)
                continue;
            state.AddTable(std::to_string(job++).c_str());
            // The raw remainder is in 1/1024 units, so the cost is scaled up to match before
            // subtracting. A cost of 500 with 307200 raw left (300 units) gives (512000 - 307200)
            // / 1024, which is 200 spent.
            const double spent =
                (static_cast<double>(kind->originalCost) * kFixedOne - static_cast<double>(queued->m_costLeft.Raw())) /
                kFixedOne;
            // A job with more left to pay than its original cost would come out negative; it is
            // written as nothing spent.
            state.SetNumber("rusSpent", spent > 0.0 ? spent : 0.0);
            state.SetString("name", kind->buildData->m_ThingToBuild.c_str());
            state.PopTable();
        }
    }
    state.PopTable();
    state.PopTable();
    state.SetNumber("teamColourHandle", static_cast<double>(TeamColourHandle(lead)));
    state.PopTable();
}

// ---- Reading -------------------------------------------------------------------------------------

// The subsystem types a fleet file's name stands for: the type of that id, else every subsystem
// type whose generic type has that id, else the subsystem type of that name.
std::list<EntStatic*> SubSystemTypes(const std::string& name)
{
    class SameGenericType : public StaticFinder {
    public:
        explicit SameGenericType(uint32_t id) : m_id(id) {}
        bool operator()(const EntStatic* record) const override
        {
            // The kind is tested before the cast, since a record of another kind is not a
            // SubSystemStatic and must not be read as one.
            return record != nullptr && record->type == EntType::SubSystem &&
                   static_cast<const SubSystemStatic*>(record)->typeStringId == m_id;
        }

    private:
        uint32_t m_id;
    };
    std::list<EntStatic*> out;
    if (name.empty())
        return out;
    const uint32_t id = Qv2Identify::GetEntStaticId(name);
    EntStatic* own = Qv2Identify::GetStatic(id);
    // An exact match ends the search, so a name that is both a type's own and a generic one yields
    // only that single type.
    if (own != nullptr && own->type == EntType::SubSystem) {
        out.push_back(own);
        return out;
    }
    // One generic name can match several types, and ReadSubSystems then builds every one of them
    // on the ship.
    staticGetMatchingStatics(SameGenericType(id), out);
    if (out.empty()) {
        if (EntStatic* named = staticGet(EntType::SubSystem, name, false))
            out.push_back(named);
    }
    return out;
}

void ReadSubSystems(LuaConfig& state, Ship* lead)
{
    EachTableEntry(state, "subsystems", [&] {
        const std::string name = Text(state, "name");
        const std::list<EntStatic*> types = SubSystemTypes(name);
        // An unknown name is only logged. The list is empty, so nothing is built for this entry
        // and the walk goes on to the next one.
        if (types.empty())
            dbTracefAux("ERROR IN PERSISTANT DATA, bad subsystem name %s", name.c_str());
        for (const EntStatic* type : types)
            lead->buildSubSystem(Qv2Identify::GetEntStaticId(type->name));
    });
}

// Gathers the squadrons made together into one batch (so that the next fleet file carries them
// as one entry again) and into one strike group flying the type's batch formation when it has
// one; false without.
bool FormBatch(const ShipStatic& type, std::vector<Squadron*>& squadrons)
{
    if (squadrons.size() < 2)
        return false;
    // Only the first squadron is asked whether it already has a batch; if it has, the batches are
    // left as they are and just the strike group is formed. A first squadron without a lead ship
    // also skips this step, as the batch is created from that ship.
    if (squadrons[0]->m_batch == nullptr && squadrons[0]->getLeadShip() != nullptr) {
        ShipBatch* batch = ShipBatch::createBatch(BatchSize(type, 0), squadrons[0]->getLeadShip());
        // The top bit is cleared so that the token stays non-negative as a signed number:
        // 0x80000005 becomes 5.
        batch->m_token = static_cast<int32_t>(universe->getUniqueToken(true) & 0x7FFFFFFFu);
        squadrons[0]->assignBatch(batch, false);
        // Joining stops once the batch holds kMaxShips. Squadrons beyond that get no batch here
        // but are still put in the strike group's list below.
        for (size_t i = 1; i < squadrons.size() && batch->m_count < ShipBatch::kMaxShips; ++i)
            squadrons[i]->assignBatch(batch, true);
    }
    // A negative index means that the type has no batch formation. The batch made above stays in
    // place even though the result is false.
    if (type.batchFormation < 0)
        return false;
    const SGFormation* formation =
        StrikeGroupFormationManager::getInstance()->getSGFormation(static_cast<uint32_t>(type.batchFormation));
    if (formation == nullptr)
        return false;
    SquadronList list(SquadronList::SL_Transient);
    for (Squadron* squadron : squadrons)
        list.push_back(squadron);
    return StrikeGroup::formStrikeGroupBatch(list, formation->getName());
}

void ReadShipHolds(LuaConfig& state, Ship* lead)
{
    ShipHold* hold = lead->getShipHold();
    // A ship without a hold, or an entry without a shiphold table, is left as it is.
    if (hold == nullptr || !IsTable(state, "shiphold"))
        return;
    Player* owner = lead->getPlayerOwner();
    EachTableEntry(state, "shiphold", [&] {
        const std::string typeName = Text(state, "type");
        const ShipStatic* type = ShipType(typeName);
        if (type == nullptr) {
            dbWarningfAux(kWarnFleet, "Error: Universe::ReadShipHolds: could not find ship type (%s)", typeName.c_str());
            return;
        }
        // A missing size reads as 0 and asks for the type's full batch, which is how WriteHold's
        // entries come back. These squadrons do not add to gMade, so the fleet's cap does not
        // count them.
        const uint32_t count = BatchSize(*type, Whole(state, "size", 0, 0.0, 1e6));
        std::vector<Squadron*> made;
        for (uint32_t i = 0; i < count; ++i)
            if (Squadron* squadron = hold->createSquadron(typeName.c_str(), 0, count > 1, owner))
                made.push_back(squadron);
        // Squadrons made as a batch are grouped first and then docked one by one with the ship.
        // One for which the hold finds no launch path is not docked here, but it still gets its
        // colour, groups and tactics below.
        if (count > 1) {
            FormBatch(*type, made);
            for (Squadron* squadron : made)
                if (hold->getPathFor(squadron, PathType_Launch, true) != nullptr)
                    squadron->instantDockWith(lead->getEntID(), false, false, false, true);
        }
        const uint32_t bits = static_cast<uint32_t>(Whole(state, "hotkey", 0, 0.0, 4294967295.0));
        const int tactic = Tactic(state);
        for (Squadron* squadron : made) {
            SetTeamColour(squadron, state);
            SetHotKeys(squadron, bits);
            squadron->setTactics(static_cast<SquadronTactics>(tactic));
        }
    });
}

void ReadBuildJobs(LuaConfig& state, Ship* lead)
{
    if (lead->getBuildQueue() == nullptr || !IsTable(state, "buildjobs"))
        return;
    // The walk below looks for "0" in the current table, so buildjobs has to be entered first and
    // left again afterwards.
    state.PushTable("buildjobs");
    EachTableEntry(state, "0", [&] {
        const std::string name = Text(state, "name");
        const double spent = Amount(state, "rusSpent");
        // Jobs are only noted here, with ids for the ship and the item. Process commits them after
        // the whole fleet has been created and the research applied. The cap of 2097151 still fits
        // a float exactly.
        if (!name.empty())
            PersistantJobs::Pending().push_back({lead->getEntID(), static_cast<float>(spent > kMostUnits ? kMostUnits : spent),
                                  Qv2Identify::GetEntStaticId(name)});
    });
    state.PopTable();
}

// Makes the squadron's formation stand at a free spot of the start point, facing its way.
void PlaceAtStart(Squadron* squadron, const Volume& start)
{
    Formation* formation = squadron->m_formation;
    if (formation == nullptr)
        return;
    // The start point is both the centre searched from and the first value of the result. A
    // formation 600 wide asks for a free sphere of radius 300.
    vector3 spot = start.getPosition();
    universe->FindEmptySpace(Collision::Sphere(spot, 0.5f * formation->getFormationWidth()), spot);
    // The formation has to be moved first, because the ships are then set to their initial
    // positions in it. PlaceFleet may move the squadron again once the whole fleet is known.
    formation->setPositionAndOrientation(spot, start.getCoordSys());
    formation->setShipsToInitialPositions();
}

// ---- Placement -----------------------------------------------------------------------------------

void Place(Squadron* squadron, const vector3& position, const matrix3& orientation)
{
    if (Formation* formation = squadron->m_formation) {
        formation->setPositionAndOrientation(position, orientation);
        formation->setShipsToInitialPositions();
    }
    // The home location is taken after the ships have moved, so that it records the new place and
    // not the old one. Without a formation it records where the lead ship already stands.
    if (const Ship* lead = squadron->getLeadShip())
        squadron->setLastHomeLoc(lead->getPosition(), lead->getCoordSys().GetRow(2));
}

bool HasStation(Squadron* squadron, Squadron*& station, vector3& offset)
{
    // Both outputs are cleared first, so a squadron outside any strike group leaves no values from
    // an earlier call. The result is false for a squadron that is its own station, which is how
    // PlaceFleet tells a group's leader from its followers.
    station = nullptr;
    offset = vector3::zero;
    return squadron->m_strikeGroup != nullptr && StrikeGroup::getParentSquadron(squadron, station, offset) &&
           station != nullptr && station != squadron;
}

// The room a strike group takes round its centre: half the diagonal of the box its members cover at
// their stations, else half its squadron's formation width.
float GroupRadius(const Squadron* squadron)
{
    vector3 low, high;
    // Members covering a box of 600 by 800 by 0 have a diagonal of 1000, so the group asks for a
    // radius of 500. With neither extents nor a formation the radius is 0.
    if (squadron->m_strikeGroup != nullptr && squadron->m_strikeGroup->getIdealExtents(low, high))
        return 0.5f * (high - low).length();
    return squadron->m_formation != nullptr ? 0.5f * squadron->m_formation->getFormationWidth() : 0.0f;
}

void PlaceFleet(std::vector<Squadron*>& list, const Volume& start, unsigned long anchorType, unsigned long playerIndex)
{
    const vector3 point = start.getPosition();
    const matrix3 orientation = start.getCoordSys();
    // Records which squadrons already have their place, so that each later pass handles only those
    // left over. The anchor comes first, then strike-group leaders, then the rest, because
    // followers and docking ships are placed relative to the ones before them.
    std::vector<bool> placed(list.size(), false);
    Squadron* anchor = nullptr;
    size_t anchorAt = 0;
    // The anchor is the first squadron of the wanted type that has a lead ship. It takes the start
    // point itself and becomes the carrier for squadrons that dock or parade.
    for (size_t i = 0; i < list.size() && anchor == nullptr; ++i) {
        if (list[i]->getShipTypeId() == anchorType && list[i]->getLeadShip() != nullptr) {
            anchor = list[i];
            anchorAt = i;
        }
    }
    if (anchor != nullptr) {
        anchor->setAutoLaunch(ShipHoldLaunch);
        Place(anchor, point, orientation);
        placed[anchorAt] = true;
        PersistantData::makeSquadHyperspaceIn(point, anchor, playerIndex);
    } else {
        // With no ship of the wanted type, the first squadron whose lead ship has a build queue
        // stands in. If there is none either, the anchor stays null and doNormalParadeFor leaves
        // squadrons where PlaceAtStart put them.
        for (size_t i = 0; i < list.size() && anchor == nullptr; ++i) {
            const Ship* lead = list[i]->getLeadShip();
            if (lead == nullptr || lead->getBuildQueue() == nullptr)
                continue;
            anchor = list[i];
            anchor->setAutoLaunch(ShipHoldLaunch);
            Place(anchor, point, orientation);
            placed[i] = true;
            PersistantData::makeSquadHyperspaceIn(point, anchor, playerIndex);
        }
    }
    // Strike-group leaders come in round the point, with room for their groups.
    for (size_t i = 0; i < list.size(); ++i) {
        Squadron* squadron = list[i];
        Squadron* station = nullptr;
        vector3 offset;
        // Followers are passed over here, since their place depends on a leader that may come
        // later in the list.
        if (placed[i] || squadron->m_strikeGroup == nullptr || HasStation(squadron, station, offset))
            continue;
        vector3 spot = point;
        universe->FindEmptySpace(Collision::Sphere(point, GroupRadius(squadron)), spot);
        Place(squadron, spot, orientation);
        placed[i] = true;
        PersistantData::makeSquadHyperspaceIn(spot, squadron, playerIndex);
    }
    for (size_t i = 0; i < list.size(); ++i) {
        if (placed[i])
            continue;
        Squadron* squadron = list[i];
        Squadron* station = nullptr;
        vector3 offset;
        if (HasStation(squadron, station, offset)) {
            const Ship* lead = squadron->getLeadShip();
            // A follower that carries a batch token and can dock skips its station and goes to the
            // anchor's hold or parade instead.
            const bool docks = lead != nullptr && squadron->m_batchToken >= 0 && lead->isCurrentlyAble(AB_Dock);
            const Ship* stationLead = station->getLeadShip();
            if (!docks && stationLead != nullptr) {
                // The offset is in the station ship's own axes, and multiplying by its coordinate
                // system turns it into world space. An offset of (0, 0, -200) lands 200 units back
                // along the ship's third axis, whichever way the ship is turned.
                Place(squadron, stationLead->getPosition() + offset * stationLead->getCoordSys(),
                      stationLead->getCoordSys());
                PersistantData::makeSquadHyperspaceIn(lead != nullptr ? lead->getPosition() : point, squadron,
                                                      playerIndex);
                continue;
            }
        }
        PersistantData::doNormalParadeFor(squadron, anchor);
    }
}

void ReadResearch(LuaConfig& state, Player* player)
{
    ResearchManager& research = player->m_ResearchManager;
    if (IsTable(state, "Research")) {
        state.PushTable("Research");
        double paused = 0.0;
        // The state is flipped only when it differs from the file's; an unconditional toggle would
        // unpause a player who was rightly paused. The table is popped before the walk below,
        // which opens Research by name from the same level.
        if (state.GetNumber("paused", paused) && (paused != 0.0) != research.isPaused())
            research.togglePaused();
        state.PopTable();
    }
    EachTableEntry(state, "Research", [&] {
        const std::string name = Text(state, "name");
        if (name.empty())
            return;
        const uint32_t id = Qv2Identify::GetResearchId(name);
        // The restriction is lifted before the item is granted or started, so that one the new
        // mission restricts can still be carried over.
        if (research.ResearchItemIsRestricted(id))
            research.UnrestrictResearch(id);
        const double progress = Amount(state, "progress");
        if (progress >= 1.0)
            research.GrantResearch(id);
        else
            research.StartResearch(id, static_cast<float>(progress), false);
    });
    EachTableEntry(state, "PendingResearch", [&] {
        const std::string name = Text(state, "name");
        const uint32_t id = name.empty() ? 0 : Qv2Identify::GetResearchId(name);
        // Pending items are only made available again; nothing is started or granted for them. An
        // empty name gives id 0, which is skipped.
        if (id != 0 && research.ResearchItemIsRestricted(id))
            research.UnrestrictResearch(id);
    });
}

// The warnings of a file name the file.
const char* gReading = "";

bool LoadFleetFile(LuaConfig& state, const std::string& file, std::string& loaded)
{
    if (file.empty() || !state.LoadFile(file.c_str()))
        return false;
    // The name is stored only on success, so Load can try several files with the same string and
    // end up with the one that opened.
    loaded = file;
    return true;
}

// "name (type), ..." of the squadrons, for the log's account of a fleet written or read.
std::string FleetList(const std::vector<const Squadron*>& squadrons)
{
    std::string text;
    for (const Squadron* squadron : squadrons) {
        if (!text.empty())
            text += ", ";
        text += squadron->m_name + " (" + TypeName(squadron->getLeadShip()) + ")";
    }
    return text;
}

// How many squadrons the file has made so far; its cap is kMaxSquadrons.
uint32_t gMade = 0;
// Limits the cap warning to one for each run of Process, which clears it at the start.
bool gCapWarned = false;

}  // namespace

bool PersistantReading::Open(LuaConfig& state, const std::string& file, std::string& loaded)
{
    return LoadFleetFile(state, file, loaded);
}

// Only the pointer is kept, so the text must stay alive for as long as warnings may name the file.
void PersistantReading::Name(const char* file) { gReading = file; }

std::string PersistantData::FileName(int index)
{
    // Mission 4 gives "campaign:persist4.lua". The longest int still fits well within the buffer.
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
    WriteResearch(state, player->m_ResearchManager);
    state.AddTable("Squadrons");
    // One token serves the whole walk, holds included; it is what lets TakeBatch recognise a batch
    // already written in this save.
    const uint32_t token = universe->getUniqueToken(true);
    int entry = 0;
    std::vector<const Squadron*> written;
    for (const auto& [id, squadron] : universe->getSquadronIDMap()) {
        (void)id;
        // Carried has to be asked before TakeBatch, because TakeBatch marks the batch as written.
        // In the other order a squadron that stays behind could use up the mark, and the rest of
        // its batch would be missing from the file.
        if (squadron == nullptr || !Carried(squadron, player) || !TakeBatch(squadron, token))
            continue;
        WriteSquadron(state, ++entry, squadron, token);
        written.push_back(squadron);
    }
    state.PopTable();
    state.PopTable();

    const std::string file = FileName(index);
    if (!state.StartSave(file.c_str())) {
        dbFatalfAux("PersistantData: Error could not write persist file, check readonly flag! (%s)", file.c_str());
        return false;
    }
    const bool saved = state.SaveVar(kTable, 0, true, false) && state.EndSave();
    if (saved)
        dbTracefAux("PersistantData: mission %d's fleet written to %s: %zu squadrons: %s", index, file.c_str(),
                    written.size(), FleetList(written).c_str());
    return saved;
}

bool PersistantData::Load(Universe* universe, int index, unsigned long anchorType, const char* usePersist,
                          bool useDefaultPersist)
{
    // Without the start volume there is nowhere to put a fleet, so no file is opened at all.
    if (GameQuery::FindVolumeByName(kStartPoint, 3) == nullptr)
        return false;
    LuaConfig state("");
    std::string loaded;
    // The command line's "persist" takes the campaign's own copies in place of the saved ones.
    bool found = LoadFleetFile(state, CmdLine::Exist("persist") ? DefaultFileName(index) : FileName(index), loaded);
    // The candidates run from the mission's own file to the named one, the level's starting fleet
    // and, if allowed, the campaign's default. The first that loads wins and the later ones are
    // not opened.
    if (!found && usePersist != nullptr)
        found = LoadFleetFile(state, usePersist, loaded);
    if (!found)
        found = LoadFleetFile(state, Campaign::Instance()->GetLevelDirectory() + "\\StartingPlayerFleet.lua", loaded);
    if (!found && useDefaultPersist)
        found = LoadFleetFile(state, DefaultFileName(index), loaded);
    if (!found)
        return false;
    gReading = loaded.c_str();
    Process(0, universe, state, anchorType, kStartPoint);
    // The name points into a local string, so it is reset before that string goes out of scope.
    gReading = "";
    return true;
}

bool PersistantData::Process(unsigned long playerIndex, Universe* universe, LuaConfig& state, unsigned long anchorType,
                             const char* startPoint)
{
    Player* player = PlayerOf(universe, playerIndex);
    if (player == nullptr || !IsTable(state, kTable))
        return false;
    state.PushTable(kTable);
    double units = 0.0;
    if (!state.GetNumber("RUs", units) || !std::isfinite(units))
        units = 0.0;
    // The file's colours must be in the registry before any squadron is made, since SetTeamColour
    // checks each handle against the registry's count.
    if (TeamColourRegistry* colours = TeamColourRegistry::Instance())
        colours->LoadPersistentData(state);

    gMade = 0;
    gCapWarned = false;
    Volume* start = startPoint != nullptr ? GameQuery::FindVolumeByName(startPoint, 3) : nullptr;
    std::vector<Squadron*> list;
    // Squadrons listed inside strike groups and those at the top level go into one list and count
    // against the same cap. Without a start volume both reads return at once, and only colours,
    // research, jobs and resource units are applied.
    EachTableEntry(state, "StrikeGroups", [&] { ReadSquadronList(state, player, list, start, gReading); });
    ReadSquadronList(state, player, list, start, gReading);
    universe->spliceNewbornsForLevelStart();
    if (start != nullptr)
        PlaceFleet(list, *start, anchorType, playerIndex);
    dbTracefAux("PersistantData: player %lu's fleet read from %s: %zu squadrons: %s", playerIndex, gReading, list.size(),
                FleetList(std::vector<const Squadron*>(list.begin(), list.end())).c_str());

    ReadResearch(state, player);
    CommitBuildJobs(universe);
    state.PopTable();
    // Whole units, within what the fixed-point store holds.
    const double whole = units < -kMostUnits - 1.0 ? -kMostUnits - 1.0 : units > kMostUnits ? kMostUnits : units;
    // The file's units are added to what the player already holds. The cast drops the fraction, so
    // 1500.9 adds 1500, and the limits applied first keep the value within what the cast can
    // represent.
    player->setNumResourceUnits(player->getNumResourceUnitsFixedPoint() + QV2_Fixed<10>(static_cast<int32_t>(whole)));
    return true;
}

void PersistantData::ReadSquadronList(LuaConfig& state, Player* player, std::vector<Squadron*>& list,
                                      Volume* startPoint, const char* file)
{
    if (startPoint == nullptr || player == nullptr)
        return;
    EachTableEntry(state, "Squadrons", [&] {
        const std::string name = Text(state, "name");
        const std::string typeName = Text(state, "type");
        const ShipStatic* type = ShipType(typeName);
        if (type == nullptr) {
            dbWarningfAux(kWarnFleet, "Error: Universe::ReadSquadronList: could not find ship type (%s)",
                          typeName.c_str());
            return;
        }
        const uint32_t perBatch = BatchSize(*type, Whole(state, "size", 0, 0.0, 1e6));
        uint32_t batches = static_cast<uint32_t>(Whole(state, "number", 1, 0.0, 1e6));
        const uint32_t room = kMaxSquadrons - gMade;
        // The product is taken in 64 bits because a number of up to a million times the batch size
        // might not fit in 32.
        if (static_cast<uint64_t>(batches) * perBatch > room) {
            if (!gCapWarned)
                dbWarningfAux(kWarnFleet,
                              "PersistantData: %s asks for more than %u squadrons; the fleet is cut there (at %s)",
                              file != nullptr ? file : "", kMaxSquadrons, typeName.c_str());
            gCapWarned = true;
            // Only whole batches are made: with room for 7 squadrons and batches of 5, one batch
            // is created and 2 places stay free for later entries of smaller batches.
            batches = room / perBatch;
        }
        const uint32_t bits = static_cast<uint32_t>(Whole(state, "hotkey", 0, 0.0, 4294967295.0));
        const int tactic = Tactic(state);
        for (uint32_t b = 0; b < batches; ++b) {
            std::vector<Squadron*> batch;
            for (uint32_t i = 0; i < perBatch; ++i) {
                Squadron* squadron = EntFactory::instance()->createSquadron(name.c_str(), typeName.c_str(),
                                                                            player->m_playerIndex, 0);
                // A failed creation ends this batch early; the squadrons already made are kept and
                // go through the steps below.
                if (squadron == nullptr)
                    break;
                ++gMade;
                batch.push_back(squadron);
                PlaceAtStart(squadron, *startPoint);
                SetTeamColour(squadron, state);
                if (Ship* lead = squadron->getLeadShip()) {
                    ReadSubSystems(state, lead);
                    ReadShipHolds(state, lead);
                    ReadBuildJobs(state, lead);
                }
                squadron->setTactics(static_cast<SquadronTactics>(tactic));
                SetHotKeys(squadron, bits);
            }
            // A type without a batch formation still gets every squadron of the batch, each placed
            // on its own.
            FormBatch(*type, batch);
            for (Squadron* squadron : batch) {
                // Squadrons are roused only after their batch and strike group have been formed,
                // and only then join the list that PlaceFleet works on.
                squadron->rouse();
                list.push_back(squadron);
            }
        }
    });
}

void PersistantData::doNormalParadeFor(Squadron* squadron, Squadron* anchor)
{
    Ship* carrier = anchor != nullptr ? anchor->getLeadShip() : nullptr;
    // With no carrier to go to, the squadron stays where it was first placed.
    if (carrier == nullptr)
        return;
    Ship* lead = squadron->getLeadShip();
    if (lead == nullptr || !lead->isCurrentlyAble(AB_Dock)) {
        dbTracefAux("persistant data loading: trying to put a non dock capable ship in parade (%s), has the NIS put "
                    "crap in the player's fleet again?",
                    squadron->m_name.c_str());
        return;
    }
    ShipHold* hold = carrier->getShipHold();
    // The hold is tried first. Only when there is none, or it cannot take the ship, does the
    // squadron get a parade order beside the carrier.
    if (hold != nullptr && DockCommand::canReceiveShip(carrier, lead, DQO_Inside, false)) {
        Place(squadron, carrier->getPosition(), carrier->getCoordSys());
        // Docked to stay: the hold keeps the fleet until the player launches it.
        hold->instantlyAndDestructivelyDockSquadron(squadron, true);
        return;
    }
    const Player* owner = carrier->getPlayerOwner();
    squadron->orderParadeCommand(carrier->getEntID(), owner != nullptr ? owner->m_playerIndex : 0,
                                 Command::CO_Internal, 1);
}

bool PersistantData::PreLoad(int index)
{
    LuaConfig state("");
    // Only the first of Load's candidates is looked at, chosen by the same command-line switch.
    // When it does not open, nothing is looked up ahead.
    const std::string file = CmdLine::Exist("persist") ? DefaultFileName(index) : FileName(index);
    if (!state.LoadFile(file.c_str()))
        return false;
    PreProcess(state);
    return true;
}

void PersistantData::PreProcess(LuaConfig& state)
{
    if (!IsTable(state, kTable))
        return;
    // The same walk serves each strike group and the top level, as both keep their squadrons in a
    // table of the same name. The lookups are made for their effect alone, and their results are
    // dropped.
    const auto squadrons = [&state]() {
        EachTableEntry(state, "Squadrons", [&state] {
            const std::string type = Text(state, "type");
            if (!type.empty())
                ShipType(type);
            // The parts and holds are the same for every batch: loaded once when any is made.
            if (Whole(state, "number", 1, 0.0, 1e6) <= 0)
                return;
            // An entry with a number of 0 does not get this far: its ship type has been looked up,
            // but its parts and hold are left out because no squadron will be made from it.
            EachTableEntry(state, "subsystems", [&state] {
                const std::string name = Text(state, "name");
                if (!name.empty())
                    staticGet(EntType::SubSystem, name, false);
            });
            EachTableEntry(state, "shiphold", [&state] {
                const std::string name = Text(state, "type");
                if (!name.empty())
                    ShipType(name);
            });
        });
    };
    state.PushTable(kTable);
    EachTableEntry(state, "StrikeGroups", squadrons);
    squadrons();
    state.PopTable();
}
