/*
 * Carries out player actions and queries for mission scripts and registers them with a Lua state.
 * A typical call turns the script's index and names into engine objects through FindTraced,
 * FindGroup or FindShapedVolume, leaves early when one is missing, then reads the player's ship
 * selections or squadron lists. The functions that gather squadrons collect the matches in a
 * vector and pass it to FillGroup, so the search is finished before the group changes. The orders
 * that may alter an engine list walk a copy of it. Both Register methods bind functions first and
 * then publish one shared set of constants.
 */
#include "Source/Saga/LuaPlayer.h"

#include <cmath>
#include <string>
#include <vector>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Stats/StatLogging.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Saga/GameQuery.h"
#include "Source/Saga/GroupLibrarySupport.h"
#include "Source/Saga/Saga.h"
#include "Source/Saga/TeamColourHooks.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// Goes with the idle, launch and parade orders of Player_InstantDockAndParade, which marks them as
// given by a script.
constexpr Command::CommandOrigin kPlayerOrigin = Command::CO_Script;

// The names scripts can use in place of bare numbers. The tactics values are what
// Player_SetDefaultShipTactic casts to SquadronTactics, so they must agree with that enum; the
// race values start at 1, which keeps them apart from the 0 that Player_GetRace gives for a
// missing player.
const struct {
    const char* name;
    double value;
} kPlayerConstants[] = {
    {"AggressiveTactics", 0},
    {"DefensiveTactics", 1},
    {"PassiveTactics", 2},
    {"Race_Aldessan", luaplayer::kRaceAldessan},
    {"Race_Morth", luaplayer::kRaceMorth},
};

// Shared by both libraries, so a script sees the same constants whichever of the two it was given.
void SetPlayerConstants(LuaConfig& state)
{
    for (const auto& constant : kPlayerConstants)
        state.SetNumber(constant.name, constant.value);
}

}  // namespace

namespace PlayerLibrary {

// Lies outside the unnamed namespace because the research functions use it too. The format must
// hold exactly one %d, since the index is the sole argument. The cast makes 4294967295 print as
// -1, the way a script would have written it. Callers must test the result for null.
Player* FindTraced(unsigned int index, const char* format)
{
    Player* player = Find(index);
    if (player == nullptr)
        sagaTracef(format, static_cast<int32_t>(index));
    return player;
}

}  // namespace PlayerLibrary

namespace luaplayer {

using PlayerLibrary::FindTraced;
using PlayerLibrary::Text;

namespace {

// For traces that print an index with %d.
int32_t Signed(unsigned int index) { return static_cast<int32_t>(index); }

// Element 0 of the squadron's ships, null when it has none.
Ship* LeadShip(const Squadron* squadron)
{
    const Selection& ships = squadron->getShipSelection();
    // Later elements are not tried: a squadron whose element 0 is null has no lead here even if
    // element 1 is a ship. The count is tested first because an empty selection has no element 0
    // to read.
    return ships.count() > 0 && ships[0] != nullptr ? ships[0]->getShipPtr() : nullptr;
}

// A copy of a squadron list, for walks whose orders may change it.
std::vector<Squadron*> Copy(const SquadronList& list) { return std::vector<Squadron*>(list.begin(), list.end()); }

// The caller's name opens the trace line, so one message text serves all the group functions. Null
// means the miss has already been traced and the caller just returns.
ENTGroup* FindGroup(const char* caller, const char* name)
{
    ENTGroup* group = GroupLibrary::FindQuiet(name);
    if (group == nullptr)
        sagaTracef("%s: could not find entgroup (%s)", caller, Text(name));
    return group;
}

// A volume with a shape of that name: a point counts as missing.
const Volume* FindShapedVolume(const char* name)
{
    const Volume* volume = GameQuery::FindVolumeByName(Text(name), GameQuery::kAnyVolumeKind);
    return volume != nullptr && volume->getVolumeType() != QV2_VT_Point ? volume : nullptr;
}

// The player's awake squadrons whose lead ship's type name is `type` in any case.
std::vector<Squadron*> SquadronsOfType(const Player& player, const char* type)
{
    std::vector<Squadron*> out;
    // The lead ship is tested before the type name is asked for, so a squadron without ships never
    // matches, whatever the type.
    for (Squadron* squadron : player.m_ownedSquadrons)
        if (LeadShip(squadron) != nullptr && GroupLibrary::SameText(GroupLibrary::TypeName(squadron), Text(type)))
            out.push_back(squadron);
    return out;
}

// Adds without emptying. A caller that reuses a named group has to clear it first, or the old
// members stay beside the new ones.
void FillGroup(ENTGroup& group, const std::vector<Squadron*>& squadrons)
{
    for (Squadron* squadron : squadrons)
        group.addSquadronToENTGroup(squadron);
}

// One ship is enough: a squadron of five with four ships outside and one inside counts, and
// Player_FillEntGroupInVolume then adds the whole squadron. Null elements are passed over.
bool AnyShipInside(const Squadron& squadron, const Volume& volume)
{
    const Selection& ships = squadron.getShipSelection();
    for (uint32_t i = 0; i < ships.count(); ++i)
        if (ships[i] != nullptr && volume.Inside(ships[i]->getPosition()))
            return true;
    return false;
}

// The hold takes the squadron's dock family: it has a dock path for it.
bool HoldTakesFamily(const ShipHold& hold, const Squadron* squadron)
{
    // A negative path index means there is no dock path for this squadron. The static record is
    // tested first, and a hold without one takes nothing.
    return hold.getShipHoldStatic() != nullptr && hold.getPathIndexFor(squadron, PathType_Dock, false) >= 0;
}

}  // namespace

// Looks through the parts of the player's awake ships and stops at the first match; sleeping ships
// are not searched. The type name is resolved to an id once, so the loops compare numbers instead
// of text.
bool Player_HasSubsystem(unsigned int index, const char* subsystemType)
{
    const Player* player = FindTraced(index, "Player_HasSubsystem: unable to find player %d");
    if (player == nullptr)
        return false;
    const uint32_t id = Qv2Identify::GetEntStaticId(Text(subsystemType));
    // An id of 0 means the type is unknown. The answer is then false, without a trace.
    if (id == 0)
        return false;
    const Selection& ships = player->getAwakeShips();
    for (uint32_t i = 0; i < ships.count(); ++i) {
        const Ship* ship = ships[i] != nullptr ? ships[i]->getShipPtr() : nullptr;
        if (ship == nullptr)
            continue;
        for (const SubSystem* part : ship->getSubSystems())
            if (part != nullptr && part->getStaticInfoId() == id)
                return true;
    }
    return false;
}

void Player_SetRU(unsigned int index, float amount)
{
    Player* player = FindTraced(index, "Player_SetRU: could not find player (%d)");
    if (player == nullptr)
        return;
    // The account is value x 1024 in 32 bits: a larger amount would wrap into a wrong balance.
    constexpr float kLargest = 2097151.0f;
    // The clamp gives at most 2097151, and 2097151 x 1024 = 2147482624 still fits in a signed
    // 32-bit number, while one unit more would not. NaN needs its own test because fmin and fmax
    // ignore a NaN operand, so it would come out as the largest balance. The cast drops the
    // fraction towards zero: 12.9 becomes 12 and -12.9 becomes -12.
    const float whole = std::isnan(amount) ? 0.0f : std::fmax(-kLargest, std::fmin(kLargest, amount));
    player->setNumResourceUnits(QV2_Fixed<10>(static_cast<int32_t>(whole)));
}

void Player_SetDefaultShipTactic(unsigned int index, int tactics)
{
    Player* player = FindTraced(index, "Player_SetDefaultShipTactic: unable to find player %d");
    if (player == nullptr)
        return;
    // Sleeping squadrons are included, so they already have the new tactic when they wake.
    // Squadrons the player gains after this call are not touched.
    for (const SquadronList* list : {&player->m_ownedSquadrons, &player->m_sleepingSquadrons})
        for (Squadron* squadron : Copy(*list))
            squadron->setTactics(static_cast<SquadronTactics>(tactics));
}

void Player_FillShipsByType(const char* groupName, unsigned int index, const char* type)
{
    ENTGroup* group = FindGroup("Player_FillShipsByType", groupName);
    if (group == nullptr)
        return;
    // Emptied before the player is looked up, so a bad index leaves an empty group and not the
    // result of an earlier call.
    group->getSquadrons().clear();
    if (const Player* player = FindTraced(index, "Player_FillShipsByType: unable to find player %d"))
        FillGroup(*group, SquadronsOfType(*player, type));
}

// Each successful call creates another run-time group, even when no squadron matches; the script
// then gets the name of an empty group. An empty string comes back only when the player, the
// universe or the new group is missing.
const char* Player_GetShipsByType(unsigned int index, const char* type)
{
    const Player* player = FindTraced(index, "Player_GetShipsByType: unable to find player %d");
    if (player == nullptr || universe == nullptr)
        return "";
    ENTGroup* group = universe->getENTGroupManager().createRunTimeENTGroup();
    if (group == nullptr)
        return "";
    FillGroup(*group, SquadronsOfType(*player, type));
    // The group's own name, which lives as long as the group; the binding copies it at once.
    return group->getName().c_str();
}

bool Player_IsShipInVolume(unsigned int index, const char* volumeName)
{
    // The volume is looked up before the player, so when both are missing only the volume is
    // traced.
    const Volume* volume = FindShapedVolume(volumeName);
    if (volume == nullptr) {
        sagaTracef("Player_IsShipInVolume: could not find volume (%s)", Text(volumeName));
        return false;
    }
    const Player* player = FindTraced(index, "Player_IsShipInVolume: could not find player (%d)");
    if (player == nullptr)
        return false;
    // Tests single ships from the awake selection, not squadrons, and stops at the first one
    // inside.
    const Selection& ships = player->getAwakeShips();
    for (uint32_t i = 0; i < ships.count(); ++i)
        if (ships[i] != nullptr && volume->Inside(ships[i]->getPosition()))
            return true;
    return false;
}

// Returns true when at least one squadron was put in the group. Distance is taken from the centre
// group's position to each squadron's lead ship, so a squadron whose lead is out of reach is left
// out even if its other ships are close.
bool Player_FillProximityEntGroup(const char* groupName, unsigned int index, const char* centreName, float radius)
{
    ENTGroup* group = FindGroup("Player_FillProximityEntGroup", groupName);
    if (group == nullptr)
        return false;
    // Clearing comes before the centre is read. If a script names one group for both, the centre
    // is therefore empty and the answer is false.
    group->getSquadrons().clear();
    const ENTGroup* centre = FindGroup("Player_FillProximityEntGroup", centreName);
    if (centre == nullptr || centre->getSquadrons().empty())
        return false;
    const Player* player = FindTraced(index, "Player_FillProximityEntGroup: could not find player (%d)");
    if (player == nullptr)
        return false;
    const vector3 middle = centre->getPosition();
    // Squared once so that the loop compares squared lengths and needs no square root. With a
    // radius of 300 the limit is 90000: a lead ship offset by (200, 200, 0) gives 80000 and is in,
    // one offset by (300, 100, 0) gives 100000 and is out.
    const float reach = radius * radius;
    std::vector<Squadron*> near;
    for (Squadron* squadron : player->m_ownedSquadrons)
        if (const Ship* lead = LeadShip(squadron); lead != nullptr && (lead->getPosition() - middle).lengthSquared() <= reach)
            near.push_back(squadron);
    FillGroup(*group, near);
    return !near.empty();
}

// The hook takes the player's present theme handle and returns the one to use from now on, so its
// result has to be stored back in the player.
void Player_SetTeamColours(unsigned int index, vector3 base, vector3 stripe)
{
    Player* player = FindTraced(index, "Player_SetTeamColours: unable to find player %d");
    const TeamColourHooks::Table& hooks = TeamColourHooks::get();
    // The registry is the view's: without one (a server without drawing) nothing changes.
    if (player == nullptr || hooks.setTheme == nullptr)
        return;
    // This edition's view keeps the entry's badge when given none (SagaViewHooks.cpp).
    player->m_teamColourHandle = hooks.setTheme(player->m_teamColourHandle, base, stripe, nullptr, nullptr);
}

void Player_FillEntGroupInVolume(const char* groupName, unsigned int index, const char* volumeName)
{
    ENTGroup* group = FindGroup("Player_FillEntGroupInVolume", groupName);
    if (group == nullptr)
        return;
    // As in the other fill functions, a missing volume or player leaves the group empty, not with
    // its old members.
    group->getSquadrons().clear();
    const Volume* volume = FindShapedVolume(volumeName);
    if (volume == nullptr) {
        sagaTracef("Player_FillEntGroupInVolume: could not find volume (%s)", Text(volumeName));
        return;
    }
    const Player* player = FindTraced(index, "Player_FillEntGroupInVolume: unable to find player %d");
    if (player == nullptr)
        return;
    // Uses AnyShipInside, so unlike the proximity search it looks at all ships of a squadron and
    // not just the lead.
    std::vector<Squadron*> inside;
    for (Squadron* squadron : player->m_ownedSquadrons)
        if (AnyShipInside(*squadron, *volume))
            inside.push_back(squadron);
    FillGroup(*group, inside);
}

void Player_ShareVision(unsigned int index, unsigned int other, bool share)
{
    // Without a universe the count is 0 and both indexes fail the test below. The neutral player's
    // -1 arrives as 4294967295 and fails it too.
    const uint32_t count = universe != nullptr ? universe->getPlayerCount() : 0;
    if (index >= count || other >= count) {
        // Names the first index that is out of range: with four players, 2 and 7 trace 7, while 9
        // and 7 trace 9.
        sagaTracef("Player_ShareVision: no player with index %d", Signed(index >= count ? index : other));
        return;
    }
    Alliance::instance()->processOrder(share ? AOA_ShareVisionOn : AOA_ShareVisionOff, index, other, 0, nullptr);
}

void Player_InstantDockAndParade(unsigned int index, const char* groupName, bool parade)
{
    Player* player = FindTraced(index, "Player_InstantDockAndParade: could not get player %d");
    if (player == nullptr)
        return;
    const ENTGroup* group = FindGroup("Player_InstantDockAndParade", groupName);
    if (group == nullptr)
        return;
    if (group->getSquadrons().empty()) {
        sagaTracef("Player_InstantDockAndParade: ent group was empty (%s)", Text(groupName));
        return;
    }
    // The first squadron in group order that has a lead ship becomes the carrier, so the order of
    // the group decides when it holds several.
    Squadron* carrierSquadron = nullptr;
    for (Squadron* squadron : group->getSquadrons())
        if (LeadShip(squadron) != nullptr) {
            carrierSquadron = squadron;
            break;
        }
    if (carrierSquadron == nullptr) {
        sagaTracef("Player_InstantDockAndParade: could not find any ships in (%s)", Text(groupName));
        return;
    }
    Ship* carrier = LeadShip(carrierSquadron);
    carrierSquadron->orderIdleCommand(index, kPlayerOrigin);
    ShipHold* hold = carrier->getShipHold();
    if (hold != nullptr) {
        // Set before the docking loop below, so that the squadrons docked there stay in the hold.
        hold->setAutoLaunch(ShipHoldStayDockedAlways);
        // Launching may take squadrons out of the hold's own list, hence the copy. Sleeping
        // squadrons get no launch order.
        for (Squadron* inside : Copy(hold->m_squadsInHold))
            if (!inside->isAsleep())
                inside->orderLaunchCommand(carrier->getEntID(), index, kPlayerOrigin);
    }
    // Docking and new orders may change the player's list during the walk, so this is a copy as
    // well.
    for (Squadron* squadron : Copy(player->m_ownedSquadrons)) {
        Ship* ship = LeadShip(squadron);
        if (squadron == carrierSquadron || ship == nullptr)
            continue;
        // Old orders are dropped first, so that nothing given earlier competes with the docking or
        // the parade.
        squadron->killAllCommands();
        // The null test has to come first because HoldTakesFamily needs a real hold. A squadron
        // docks when the hold has a path for it and the carrier can receive its lead ship; if
        // either fails, or the carrier has no hold, it parades instead.
        if (hold != nullptr && HoldTakesFamily(*hold, squadron) && DockCommand::canReceiveShip(carrier, ship, 1))
            hold->instantlyAndDestructivelyDockSquadron(squadron, true);
        else
            squadron->orderParadeCommand(carrier->getEntID(), index, kPlayerOrigin, parade ? 1 : 2);
    }
}

void Player_InstantlyGatherAllResources(unsigned int index)
{
    Player* player = FindTraced(index, "Player_InstantlyGatherAllResources: could not get player %d");
    if (player == nullptr)
        return;
    // Pairs each entity type with the kind number that goes to increaseResourceUnits along with
    // the value.
    const std::pair<EntType, int32_t> kinds[] = {{EntType::Asteroid, 2}, {EntType::Salvage, 4}};
    // Nothing is taken from the resources themselves, so a second call credits the same amounts
    // again. Sleeping entities are not counted.
    for (const auto& [type, kind] : kinds)
        for (Ent* ent : universe->getAwakeEntsOfType(type))
            if (const auto* resource = dynamic_cast<const Resource*>(ent))
                player->increaseResourceUnits(resource->getResourceValue(), kind);
}

int Player_GetRace(unsigned int index)
{
    const Player* player = FindTraced(index, "Player_GetRace: could not get player %d");
    return player != nullptr ? player->getRace() : 0;
}

// Acts on the awake ships at the moment of the call and only switches the override on. Ships that
// are asleep or built later need another call.
void Player_AllowDockFromUIOverride(unsigned int index, const char* type)
{
    const Player* player = FindTraced(index, "Player_AllowDockFromUIOverride: unable to find player %d");
    if (player == nullptr)
        return;
    const uint32_t id = Qv2Identify::GetEntStaticId(Text(type));
    const Selection& ships = player->getAwakeShips();
    for (uint32_t i = 0; i < ships.count(); ++i) {
        Ship* ship = ships[i] != nullptr ? ships[i]->getShipPtr() : nullptr;
        if (ship != nullptr && ship->getStatic() != nullptr && Qv2Identify::GetEntStaticId(ship->getStatic()->name) == id)
            ship->setOverrideDock(true);
    }
}

// Counts squadrons, not ships: three squadrons of five ships each give 3.
unsigned int Player_GetNumberOfSquadronsOfTypeAwakeOrSleeping(unsigned int index, const char* type)
{
    const Player* player =
        FindTraced(index, "Player_GetNumberOfSquadronsOfTypeAwakeOrSleeping: could not get player %d");
    if (player == nullptr)
        return 0;
    const uint32_t id = Qv2Identify::GetEntStaticId(Text(type));
    unsigned int count = 0;
    // The two lists are only read here, so they are walked directly without a copy.
    for (const SquadronList* list : {&player->m_ownedSquadrons, &player->m_sleepingSquadrons})
        for (const Squadron* squadron : *list)
            if (squadron->getShipTypeId() == id)
                ++count;
    return count;
}

}  // namespace luaplayer

// Binds the full library, including the research and build functions defined in
// LuaPlayerResearch.cpp. A new script function needs its declaration in LuaPlayer.h and a line
// here.
bool LuaPlayerLib::Register(LuaConfig& state)
{
    using namespace luaplayer;
    using LuaBinding::Bind;
    state.AddTag("wchar_t", nullptr, nullptr);
// #fn turns the function's identifier into its script name, so renaming a C++ function also
// renames it for scripts and breaks those that call the old name. The usage text is separate and
// has to be kept in step by hand.
#define QV_BIND(fn, usage) StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
    QV_BIND(Player_Research, "Player_Research(player, research)");
    QV_BIND(Player_CancelResearch, "Player_CancelResearch(player, research)");
    QV_BIND(Player_CanResearch, "Player_CanResearch(player, research)");
    QV_BIND(Player_HasResearch, "Player_HasResearch(player, research)");
    QV_BIND(Player_IsResearching, "Player_IsResearching(player)");
    QV_BIND(Player_HasSubsystem, "Player_HasSubsystem(player, subsystemType)");
    QV_BIND(Player_RestrictResearchOption, "Player_RestrictResearchOption(player, research)");
    QV_BIND(Player_UnrestrictResearchOption, "Player_UnrestrictResearchOption(player, research)");
    QV_BIND(Player_GrantResearchOption, "Player_GrantResearchOption(player, research)");
    QV_BIND(Player_RestrictBuildOption, "Player_RestrictBuildOption(player, type)");
    QV_BIND(Player_UnrestrictBuildOption, "Player_UnrestrictBuildOption(player, type)");
    QV_BIND(Player_GetRU, "Player_GetRU(player)");
    QV_BIND(Player_GatheredRUs, "Player_GatheredRUs(player)");
    QV_BIND(Player_SetRU, "Player_SetRU(player, amount)");
    QV_BIND(Player_SetBounty, "Player_SetBounty(player, value)");
    QV_BIND(Player_IsAlive, "Player_IsAlive(player)");
    QV_BIND(Player_Kill, "Player_Kill(player)");
    QV_BIND(Player_HasShipWithBuildQueue, "Player_HasShipWithBuildQueue(player)");
    QV_BIND(Player_SetDefaultShipTactic, "Player_SetDefaultShipTactic(player, tactics)");
    QV_BIND(Player_FillShipsByType, "Player_FillShipsByType(group, player, type)");
    QV_BIND(Player_GetShipsByType, "Player_GetShipsByType(player, type)");
    QV_BIND(Player_IsShipInVolume, "Player_IsShipInVolume(player, volume)");
    QV_BIND(Player_FillProximityEntGroup, "Player_FillProximityEntGroup(group, player, centreGroup, radius)");
    QV_BIND(Player_SetTeamColours, "Player_SetTeamColours(player, base, stripe)");
    QV_BIND(Player_SetBadgeTexture, "Player_SetBadgeTexture(player, texture)");
    QV_BIND(Player_FillEntGroupInVolume, "Player_FillEntGroupInVolume(group, player, volume)");
    QV_BIND(Player_SetPlayerName, "Player_SetPlayerName(player, nameId)");
    QV_BIND(Player_ShareVision, "Player_ShareVision(playerA, playerB, share)");
    QV_BIND(Player_InstantDockAndParade, "Player_InstantDockAndParade(player, group, parade)");
    QV_BIND(Player_NumberOfAwakeShips, "Player_NumberOfAwakeShips(player)");
    QV_BIND(Player_InstantlyGatherAllResources, "Player_InstantlyGatherAllResources(player)");
    QV_BIND(Player_GrantAllResearch, "Player_GrantAllResearch(player)");
    QV_BIND(Player_HasQueuedResearch, "Player_HasQueuedResearch(player, research)");
    QV_BIND(Player_HasQueuedBuild, "Player_HasQueuedBuild(player, type)");
    QV_BIND(Player_GetRace, "Player_GetRace(player)");
    QV_BIND(Player_GetName, "Player_GetName(player)");
    QV_BIND(Player_AllowDockFromUIOverride, "Player_AllowDockFromUIOverride(player, type)");
    QV_BIND(Player_GetNumberOfSquadronsOfTypeAwakeOrSleeping,
            "Player_GetNumberOfSquadronsOfTypeAwakeOrSleeping(player, type)");
#undef QV_BIND
    SetPlayerConstants(state);
    return true;
}

// Offers scripts a single query, the player's resource units, plus the shared constants; nothing
// here lets them change a player.
bool LuaPlayerConsoleLib::Register(LuaConfig& state)
{
    StoreLuaBindingObj(state, LuaBinding::Bind(&state, "Player_GetRU", "Player_GetRU(player)", luaplayer::Player_GetRU));
    SetPlayerConstants(state);
    return true;
}
