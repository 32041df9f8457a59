/*
 * Lets mission scripts read and change players: resources, squadron orders, group contents, shared
 * vision, team colours and local chat. Most functions take the same path: resolve the player and
 * any group or volume, return a neutral result if one is missing, then walk the player's squadrons
 * or ships. Walks whose orders may alter a squadron list run over a copy of it. LuaPlayerLib binds
 * the functions here along with the research and race bindings, while the console library binds
 * one reading function; both set the same constants.
 */
#include "Source/Saga/LuaPlayer.h"

#include <cctype>
#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

#include "Source/Engine/Alliance.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipBatch.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/SimHooks/Session.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Stats/StatLogging.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Saga/GameQuery.h"
#include "Source/Saga/GroupLibrarySupport.h"
#include "Source/Saga/Saga.h"
#include "Source/Saga/TeamColourHooks.h"
#include "Source/Util/StringUtil.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

constexpr const char* kPlayerChannel = "Player";
constexpr Command::CommandOrigin kPlayerOrigin = Command::CO_Script;
// The wide buffers of names and chat lines.
constexpr uint32_t kPlayerWideMax = 4096;

// The constants both libraries set, in their order.
const struct {
    const char* name;
    double value;
} kPlayerConstants[] = {
    {"AggressiveTactics", 0}, {"OffensiveROE", 0}, {"DefensiveTactics", 1}, {"DefensiveROE", 1},
    {"PassiveTactics", 2},    {"PassiveROE", 2},   {"DamageStance", 0},     {"AggressiveStance", 0},
    {"EvasiveStance", 1},     {"NeutralStance", 2},
};

// Both Register functions call this, so the two libraries agree on the names. Several names share
// a number: PassiveTactics and PassiveROE are both 2.
void SetPlayerConstants(LuaConfig& state)
{
    for (const auto& constant : kPlayerConstants)
        state.SetNumber(constant.name, constant.value);
}

// The traces print with "%d", so an index that arrived as 4294967295 is shown as -1.
int32_t Signed(unsigned int index) { return static_cast<int32_t>(index); }

Ship* PlayerShipOf(const Squadron* squadron) { return GroupLibrary::ShipOf(squadron); }

// A copy of a squadron list, for walks whose orders may change it.
std::vector<Squadron*> PlayerSquadrons(const SquadronList& list)
{
    return std::vector<Squadron*>(list.begin(), list.end());
}

ENTGroup* PlayerGroup(const char* caller, const char* name)
{
    return GroupLibrary::Find(kPlayerChannel, caller, name);
}

// The player's awake squadrons (those with a ship when `withShip`) that `keep` picks, added to the
// group after emptying it; the group's count.
template <typename Keep>
int FillFromAwake(ENTGroup& group, Player& player, Keep keep)
{
    // The group is emptied before the walk, so anything a caller needs from its old contents must
    // be read before this call.
    group.getSquadrons().clear();
    // Only the owned list is walked; squadrons in m_sleepingSquadrons are not offered to `keep`.
    for (Squadron* squadron : PlayerSquadrons(player.m_ownedSquadrons))
        if (keep(squadron))
            group.addSquadronToENTGroup(squadron);
    // Counts what the group holds afterwards, not how often `keep` said yes.
    return static_cast<int>(group.getSquadrons().size());
}

// The volume of that name of any kind; a point counts as missing.
Volume* PlayerVolume(const char* name)
{
    Volume* volume = GameQuery::FindVolumeByName(PlayerLibrary::Text(name), QV2_VT_Any);
    return volume != nullptr && volume->getVolumeType() != QV2_VT_Point ? volume : nullptr;
}

// Shared body of the include and exclude bindings. A squadron is taken when its filter result
// equals `include`, so passing false takes exactly the squadrons that fail the filter.
int ShipsByFilter(unsigned int index, const char* groupName, const char* filterName, const char* value, bool include)
{
    ENTGroup* group = PlayerGroup("Player_GetShipsByFilter", groupName);
    if (group == nullptr)
        return 0;
    // Emptied before the player and the filter are checked, so a script that ignores the returned
    // 0 finds no ships left from an earlier call.
    group->getSquadrons().clear();
    Player* player = PlayerLibrary::FindTraced(index, "Player_GetShipsByFilter: unable to find player %d");
    if (player == nullptr)
        return 0;
    const SquadronFilterType filter = squadronFilterTypeFromString(filterName);
    if (filter == SFT_Invalid) {
        sagaTracef(kPlayerChannel, "Player_GetShipsByFilter: bad filter type (%s)", PlayerLibrary::Text(filterName));
        return 0;
    }
    return FillFromAwake(*group, *player, [&](const Squadron* squadron) {
        return squadron->passesFilter(filter, PlayerLibrary::Text(value), nullptr) == include;
    });
}

// `caller` is not just a name: it goes to FindTraced as the format and needs one "%d". Each pair
// joins an entity type to sweep with the number under which its units are credited.
void GatherResources(unsigned int index, const char* caller, const std::vector<std::pair<EntType, int32_t>>& kinds)
{
    Player* player = PlayerLibrary::FindTraced(index, caller);
    if (player == nullptr)
        return;
    for (const auto& kind : kinds) {
        Selection& resources = universe->getAwakeEntsOfType(kind.first);
        // Entities that are not Resource objects are skipped. The value is only read and nothing
        // here removes the entity, so a second call credits the same resources again.
        for (uint32_t i = 0; i < resources.count(); ++i)
            if (const auto* resource = dynamic_cast<const Resource*>(resources[i]))
                player->increaseResourceUnits(resource->getResourceValue(), kind.second);
    }
}

// Reaches sleeping squadrons as well as awake ones, so a global setting also holds for ships that
// wake later. `act` is a plain function pointer and its lambdas cannot capture, hence the separate
// value.
void ForEachSquadronOf(Player& player, void (*act)(Squadron&, int32_t), int32_t value)
{
    for (Squadron* squadron : PlayerSquadrons(player.m_ownedSquadrons))
        act(*squadron, value);
    // This copy is made after the awake walk, so it includes any change that walk made to the
    // sleeping list.
    for (Squadron* squadron : PlayerSquadrons(player.m_sleepingSquadrons))
        act(*squadron, value);
}

}  // namespace

namespace PlayerLibrary {

// `format` must hold exactly one integer conversion, because the index is the only argument.
// Callers still have to test the result for null.
Player* FindTraced(unsigned int index, const char* format)
{
    Player* player = Find(index);
    if (player == nullptr) {
        // Gives the trace this helper's own file and line, so the text of `format` has to tell
        // which script function failed.
        sagaTraceFrom(__FILE__, __LINE__);
        sagaTracefAux(kPlayerChannel, format, Signed(index));
    }
    return player;
}

}  // namespace PlayerLibrary

namespace luaplayer {

using PlayerLibrary::FindTraced;
using PlayerLibrary::Text;

void Player_SetRU(unsigned int index, float amount)
{
    Player* player = FindTraced(index, "Player_SetRU: could not find player (%d)");
    if (player == nullptr)
        return;
    // amount x 1024 must fit the signed 32-bit account, or the player would get a wrapped value.
    const float largest = static_cast<float>(kLargestResourceUnits);
    // Stays 0 for a NaN amount: NaN fails both range comparisons and then the isnan test, and
    // converting it to an integer would be undefined.
    int32_t stored = 0;
    // The range test has to come before the cast below, since converting a float that does not fit
    // an integer is undefined. Infinities land here too and become the limit of their sign.
    if (amount > largest || amount < -largest) {
        stored = amount > 0.0f ? kLargestResourceUnits : -kLargestResourceUnits;
        sagaTracef(kPlayerChannel, "Player_SetRU: %.0f resource units do not fit, set to %d", static_cast<double>(amount),
                   stored);
    } else if (!std::isnan(amount)) {
        // The cast drops the fraction towards zero: 150.75 is stored as 150 and -2.5 as -2.
        stored = static_cast<int32_t>(amount);
    }
    player->setNumResourceUnits(QV2_Fixed<10>(stored));
}

// The script's number is cast straight to SquadronTactics, so the Tactics and ROE constants 0 to 2
// must match that enum's values.
void Player_SetGlobalROE(unsigned int index, int tactics)
{
    if (Player* player = FindTraced(index, "Player_SetGlobalROE: unable to find player %d"))
        ForEachSquadronOf(
            *player, [](Squadron& squadron, int32_t value) { squadron.setTactics(static_cast<SquadronTactics>(value)); },
            tactics);
}

// Same walk as for tactics, with the Stance constants: EvasiveStance arrives as 1 and is cast to
// SquadronStance, so these numbers must match that enum.
void Player_SetGlobalStance(unsigned int index, int stance)
{
    if (Player* player = FindTraced(index, "Player_SetGlobalStance: unable to find player %d"))
        ForEachSquadronOf(
            *player, [](Squadron& squadron, int32_t value) { squadron.setStance(static_cast<SquadronStance>(value)); },
            stance);
}

// Counts batches where squadrons belong to one, and single squadrons otherwise. Five squadrons of
// the type, three of them in one batch and two without any batch or loss mark, give 3.
unsigned int Player_GetNumberOfSquadronsOfTypeAwakeOrSleeping(unsigned int index, const char* type)
{
    Player* player = FindTraced(index, "Player_GetNumberOfSquadronsOfTypeAwakeOrSleeping: could not get player %d");
    if (player == nullptr)
        return 0;
    const uint32_t typeId = Qv2Identify::GetEntStaticId(Text(type));
    // The token is stamped on each batch as it is counted, so no separate set of visited batches
    // is needed. This relies on the token being a value that no batch carries yet.
    const uint32_t token = universe->getUniqueToken(true);
    unsigned int count = 0;
    const auto walk = [&](const SquadronList& list) {
        for (Squadron* squadron : list) {
            if (squadron->getShipTypeId() != typeId)
                continue;
            // A batch that already bears this call's token was counted through another of its
            // squadrons.
            if (ShipBatch* batch = squadron->m_batch) {
                if (batch->m_supplyToken == token)
                    continue;
                batch->m_supplyToken = token;
                ++count;
            } else if (!squadron->m_batchLost) {
                // Without a batch the squadron counts for itself, unless m_batchLost is set.
                ++count;
            }
        }
    };
    // Both walks share one token, so a batch with some squadrons awake and others asleep is still
    // counted once.
    walk(player->m_ownedSquadrons);
    walk(player->m_sleepingSquadrons);
    return count;
}

// Takes the group before the player, while the filter functions take the player first.
int Player_FillShipsByType(const char* groupName, unsigned int index, const char* type)
{
    ENTGroup* group = PlayerGroup("Player_FillShipsByType", groupName);
    if (group == nullptr)
        return 0;
    group->getSquadrons().clear();
    Player* player = FindTraced(index, "Player_FillShipsByType: unable to find player %d");
    if (player == nullptr)
        return 0;
    return FillFromAwake(*group, *player, [&](const Squadron* squadron) {
        // Compares type names as text through SameText, where the awake-or-sleeping count compares
        // type ids. A squadron without a ship never matches.
        return PlayerShipOf(squadron) != nullptr && GroupLibrary::SameText(GroupLibrary::TypeName(squadron), Text(type));
    });
}

// Makes its own run-time group instead of filling one the script names. An unknown player or a
// type without matches still gives that group's name; the empty text is returned only when no
// group could be had.
const char* Player_GetShipsByType(unsigned int index, const char* type)
{
    ENTGroup* group = universe != nullptr ? universe->getENTGroupManager().createRunTimeENTGroup() : nullptr;
    if (group == nullptr)
        return "";
    // The name is the group's and lives as long as it; the binding copies it at once.
    Player_GetShipsByFilterInclude(index, group->getName().c_str(), "ShipType", type);
    return group->getName().c_str();
}

int Player_GetShipsByFilterInclude(unsigned int index, const char* group, const char* filter, const char* value)
{
    return ShipsByFilter(index, group, filter, value, true);
}

int Player_GetShipsByFilterExclude(unsigned int index, const char* group, const char* filter, const char* value)
{
    return ShipsByFilter(index, group, filter, value, false);
}

void Player_FillEntGroupInVolume(const char* groupName, unsigned int index, const char* volumeName)
{
    ENTGroup* group = PlayerGroup("Player_FillEntGroupInVolume", groupName);
    if (group == nullptr)
        return;
    // Emptied before the volume and the player are looked up, so either failure leaves an empty
    // group.
    group->getSquadrons().clear();
    const Volume* volume = PlayerVolume(volumeName);
    if (volume == nullptr) {
        sagaTracef(kPlayerChannel, "Player_FillEntGroupInVolume: could not find volume (%s)", Text(volumeName));
        return;
    }
    Player* player = FindTraced(index, "Player_FillEntGroupInVolume: unable to find player %d");
    if (player == nullptr)
        return;
    std::vector<Squadron*> inside;
    // A squadron is inside or outside as a whole, judged by the position of the one ship that
    // PlayerShipOf gives.
    for (Squadron* squadron : player->m_ownedSquadrons)
        if (const Ship* ship = PlayerShipOf(squadron); ship != nullptr && volume->Inside(ship->getPosition()))
            inside.push_back(squadron);
    for (Squadron* squadron : inside)
        group->addSquadronToENTGroup(squadron);
}

bool Player_IsShipInVolume(unsigned int index, const char* volumeName)
{
    const Volume* volume = PlayerVolume(volumeName);
    if (volume == nullptr) {
        sagaTracef(kPlayerChannel, "Player_IsShipInVolume: could not find volume (%s)", Text(volumeName));
        return false;
    }
    const Player* player = FindTraced(index, "Player_IsShipInVolume: could not find player (%d)");
    if (player == nullptr)
        return false;
    // Tests every awake ship, not one per squadron. A single ship inside is enough, so this can be
    // true while Player_FillEntGroupInVolume leaves its squadron out.
    const Selection& ships = player->getAwakeShips();
    for (uint32_t i = 0; i < ships.count(); ++i)
        if (volume->Inside(ships[i]->getPosition()))
            return true;
    return false;
}

bool Player_FillProximityEntGroup(const char* groupName, unsigned int index, const char* centreName, float distance)
{
    ENTGroup* group = PlayerGroup("Player_FillProximityEntGroup", groupName);
    if (group == nullptr)
        return false;
    const ENTGroup* centre = PlayerGroup("Player_FillProximityEntGroup", centreName);
    // Returns before the target group is touched, as does the player check below. On these
    // failures the target keeps its old contents, unlike in the other fill functions.
    if (centre == nullptr || centre->getSquadrons().empty())
        return false;
    Player* player = FindTraced(index, "Player_FillProximityEntGroup: could not find player (%d)");
    if (player == nullptr)
        return false;
    // Read before FillFromAwake empties the target, so the centre group may also be the group
    // being filled.
    const vector3 middle = centre->getPosition();
    // Squared lengths save a square root and keep the rim inside: with distance 100, a ship 60
    // away on one axis and 80 on another gives 10000 <= 10000 and is taken. Squaring also makes a
    // negative distance act like its positive value.
    const float reach = distance * distance;
    return FillFromAwake(*group, *player, [&](const Squadron* squadron) {
               const Ship* ship = PlayerShipOf(squadron);
               return ship != nullptr && (ship->getPosition() - middle).lengthSquared() <= reach;
           }) > 0;
}

// The first ship of the group acts as carrier. It is set idle, its hold is told to launch what it
// contains, and then every other owned squadron with a ship either docks at once or gets a parade
// order.
void Player_InstantDockAndParade(unsigned int index, const char* groupName, bool parade)
{
    Player* player = FindTraced(index, "Player_InstantDockAndParade: could not get player %d");
    if (player == nullptr)
        return;
    const ENTGroup* group = PlayerGroup("Player_InstantDockAndParade", groupName);
    if (group == nullptr)
        return;
    // Only a trace; an empty group yields no carrier and ends at the next check, with a second
    // trace.
    if (group->getSquadrons().empty())
        sagaTracef(kPlayerChannel, "Player_InstantDockAndParade: ent group was empty (%s)", Text(groupName));
    Ship* carrier = GroupLibrary::FirstShip(group);
    if (carrier == nullptr) {
        sagaTracef(kPlayerChannel, "Player_InstantDockAndParade: could not find any ships in (%s)", Text(groupName));
        return;
    }
    Squadron* carrierSquadron = carrier->getSquadron();
    carrierSquadron->orderIdleCommand(Signed(index), kPlayerOrigin);
    ShipHold* hold = carrier->getShipHold();
    if (hold != nullptr) {
        // Set before the docking walk below, so the mode already applies to the squadrons that
        // walk puts into the hold.
        hold->setAutoLaunch(ShipHoldStayDockedAlways);
        // Walks a copy because a launch may take squadrons out of the hold's list. Sleeping
        // squadrons get no launch order.
        for (Squadron* inside : PlayerSquadrons(hold->m_squadsInHold))
            if (!inside->m_sleeping)
                inside->orderLaunchCommand(carrier->getEntID(), Signed(index), kPlayerOrigin, false, 0.0f);
    }
    // A copy again, since docking may change the player's list during the walk.
    for (Squadron* squadron : PlayerSquadrons(player->m_ownedSquadrons)) {
        Ship* ship = PlayerShipOf(squadron);
        if (squadron == carrierSquadron || ship == nullptr)
            continue;
        // Earlier commands are dropped first, so none of them is left to run against the docking
        // or the parade order.
        squadron->killAllCommands();
        // A squadron parades when the carrier has no hold or cannot receive its ship. `parade`
        // does not turn parading off; it only picks the last argument, 1 for true and 2 for false.
        if (hold != nullptr && DockCommand::canReceiveShip(carrier, ship, 1, false))
            hold->instantlyAndDestructivelyDockSquadron(squadron, true);
        else
            squadron->orderParadeCommand(carrier->getEntID(), Signed(index), kPlayerOrigin, parade ? 1 : 2);
    }
}

// Sets the dock override on the player's awake ships of one type. Nothing here clears it, and
// ships that appear later are not marked by this call.
void Player_AllowDockFromUIOverride(unsigned int index, const char* type)
{
    Player* player = FindTraced(index, "Player_AllowDockFromUIOverride: unable to find player %d");
    if (player == nullptr)
        return;
    std::string name = Text(type);
    const int32_t mask = static_cast<int32_t>(player->m_subFlags);
    if (mask >= 1) {
        EntSubstitutionDefinition substitute;
        const EntSubstitutionList* substitutions = EntSubstitutionList::instance();
        std::string upper = name;
        // The substitution lookup is given the name in upper case. The inner cast is needed
        // because toupper is undefined for negative char values other than EOF.
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // The row must be 0 to 31 before it is used as a shift count. Row 3, for example, needs
        // the bit worth 8 in the mask; if that bit is clear, the script's own name is kept.
        if (substitutions != nullptr && substitutions->getSubstitution(upper, substitute) && substitute.row >= 0 &&
            substitute.row < 32 && (mask & (1 << substitute.row)) != 0)
            name = substitute.name;
    }
    // Taken after the substitution, so ships are matched against the substitute type when there is
    // one.
    const uint32_t typeId = Qv2Identify::GetEntStaticId(name);
    const Selection& ships = player->getAwakeShips();
    for (uint32_t i = 0; i < ships.count(); ++i) {
        auto* ship = dynamic_cast<Ship*>(ships[i]);
        if (ship != nullptr && ship->getStatic() != nullptr && Qv2Identify::GetEntStaticId(ship->getStatic()->name) == typeId)
            ship->setOverrideDock(true);
    }
}

// Sweeps asteroids and salvage only; the AllTypes function adds dust clouds and nebulae.
void Player_InstantlyGatherAllResources(unsigned int index)
{
    GatherResources(index, "Player_InstantlyGatherAllResources: could not get player %d",
                    {{EntType::Asteroid, PRT_Harvest}, {EntType::Salvage, PRT_Salvage}});
}

void Player_InstantlyGatherAllResourcesAllTypes(unsigned int index)
{
    GatherResources(index, "Player_InstantlyGatherAllResourcesAllTypes: could not get player %d",
                    {{EntType::Asteroid, PRT_Harvest},
                     {EntType::DustCloud, PRT_DustCloud},
                     {EntType::Salvage, PRT_Salvage},
                     {EntType::Nebula, PRT_Nebula}});
}

void Player_ShareVision(unsigned int index, unsigned int other, bool share)
{
    // Without a universe the count is 0, so every index is refused with a trace. Both indices are
    // checked before the alliance order is given.
    const uint32_t count = universe != nullptr ? universe->getPlayerCount() : 0;
    if (index >= count) {
        sagaTracef(kPlayerChannel, "Player_ShareVision: no player with index %d", Signed(index));
        return;
    }
    if (other >= count) {
        sagaTracef(kPlayerChannel, "Player_ShareVision: no player with index %d", Signed(other));
        return;
    }
    Alliance::instance()->processOrder(share ? AOA_ShareVisionOn : AOA_ShareVisionOff, index, other, 0, nullptr);
}

void Player_SetTeamColours(unsigned int index, vector3 base, vector3 stripe)
{
    // Empty texts stand for the badge and the trail. `base` is passed a second time only to fill
    // the colour that the theme function ignores.
    Player_SetTeamColourTheme(index, base, stripe, "", base, "");
}

// The third colour has no name because it is not read; it stays in the list so that trailTexture
// keeps its place in script calls.
void Player_SetTeamColourTheme(unsigned int index, vector3 base, vector3 stripe, const char* badge, vector3,
                               const char* trailTexture)
{
    Player* player = FindTraced(index, "Player_SetTeamColours: unable to find player %d");
    const TeamColourHooks::Table& hooks = TeamColourHooks::get();
    // A missing player is traced, but a missing setTheme hook ends the call silently.
    if (player == nullptr || hooks.setTheme == nullptr)
        return;
    // The hook is given the old handle and returns the one to use from now on, which must be
    // stored on the player.
    const uint32_t handle = hooks.setTheme(player->m_teamColourHandle, base, stripe, Text(badge), Text(trailTexture));
    player->m_teamColourHandle = handle;
    for (Squadron* squadron : player->m_ownedSquadrons) {
        Ship* ship = PlayerShipOf(squadron);
        // Only ships whose original colour handle is the returned one are redrawn with fresh
        // shaders; ships with another original handle are left alone.
        if (ship != nullptr && ship->getOriginalTeamColourHandle() == handle)
            ship->markShadersDirty();
    }
}

unsigned int Player_GetRace(unsigned int index)
{
    const Player* player = FindTraced(index, "Player_GetRace: could not get player %d");
    return player != nullptr ? player->m_raceID : 0;
}

unsigned int Player_GetLocalPlayerID()
{
    const GameSettings* settings = GameSettings::Instance();
    // Without game settings this gives 0, which is also a valid player index.
    return settings != nullptr ? static_cast<unsigned int>(settings->GetLocalPlayerIndex()) : 0;
}

// Gives 0 for a human, the difficulty plus one for a computer and -1 for anything else. The added
// one keeps a computer of difficulty 0, reported as 1, apart from a human.
int Player_GetLevelOfDifficulty(unsigned int index)
{
    const GameSettings* settings = GameSettings::Instance();
    // The index is tested against the player limit before the slot lookup uses it.
    if (settings == nullptr || index >= settings->getMaxPlayers())
        return -1;
    const GamePlayerInfo* slot = settings->GetGPInfoFromPlayerID(index);
    if (slot == nullptr)
        return -1;
    if (slot->slotType == GameSettings::PST_Human)
        return 0;
    if (slot->slotType == GameSettings::PST_Computer)
        return slot->difficulty + 1;
    return -1;
}

// Builds one line from the format and the optional wide text, then hands it to the session's chat
// hook. Without a hook or a format, or when the conversion fails, nothing is shown.
void Player_AddLocalChatMessage(const char* format, const wchar_t* text)
{
    const auto chat = SimHooks::session().localChatLine;
    if (format == nullptr || chat == nullptr)
        return;
    std::vector<wchar_t> pattern(kPlayerWideMax, L'\0');
    // A "$" reference is looked up; any other text is copied as it is.
    if (format[0] == '$' ? !Localizer::ConvertLocIDToLocalized(format, pattern.data(), kPlayerWideMax)
                         : !UTF8ConvertToUnicode(format, pattern.data(), kPlayerWideMax))
        return;
    // Guarantees an end for the loop below, which runs until it meets a zero, even if the
    // conversion filled the whole buffer.
    pattern.back() = L'\0';
    std::vector<wchar_t> line(kPlayerWideMax, L'\0');
    // The script's format is data: only "%s"/"%ls" take the one wide argument; every other
    // conversion is written as it stands, so a stray "%d" can read nothing it was not given.
    std::wstring out;
    // Looking ahead stays within the text: at[1] is read only after a non-zero at[0], and at[2]
    // only after at[1] was an "l". A lone "%" at the end is therefore copied as it is.
    for (const wchar_t* at = pattern.data(); *at != L'\0'; ++at) {
        // Each branch skips all but one character of its conversion and the loop's own step takes
        // the last. With the text "Bob", the format "100%% %s" becomes "100% Bob".
        if (at[0] == L'%' && at[1] == L'%') {
            out += L'%';
            ++at;
        } else if (at[0] == L'%' && (at[1] == L's' || at[1] == L'S')) {
            out += text != nullptr ? text : L"";
            ++at;
        } else if (at[0] == L'%' && at[1] == L'l' && at[2] == L's') {
            out += text != nullptr ? text : L"";
            at += 2;
        } else {
            out += *at;
        }
        // Tested after every step, because the inserted text can overshoot by any length at once.
        // The line is cut to 4095 characters, which with the terminator makes 4096.
        if (out.size() >= kPlayerWideMax - 1) {
            out.resize(kPlayerWideMax - 1);
            break;
        }
    }
    chat(out.c_str());
}

void BindResources(LuaConfig& state, LuaLibrary& library)
{
    using LuaBinding::Bind;
// The script name is the C++ function's own name through #fn, so renaming a function also renames
// it for scripts. The usage text is separate and has to be kept in step by hand.
#define QV_BIND(fn, usage) library.StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
    QV_BIND(Player_GetRU, "Player_GetRU(player)");
    QV_BIND(Player_GatheredRUs, "Player_GatheredRUs(player)");
    QV_BIND(Player_SetRU, "Player_SetRU(player, amount)");
    QV_BIND(Player_SetBounty, "Player_SetBounty(player, factor)");
    QV_BIND(Player_Kill, "Player_Kill(player)");
    QV_BIND(Player_IsAlive, "Player_IsAlive(player)");
    QV_BIND(Player_SetGlobalROE, "Player_SetGlobalROE(player, tactics)");
    QV_BIND(Player_SetGlobalStance, "Player_SetGlobalStance(player, stance)");
    QV_BIND(Player_NumberOfAwakeShips, "Player_NumberOfAwakeShips(player)");
    QV_BIND(Player_GetNumberOfSquadronsOfTypeAwakeOrSleeping,
            "Player_GetNumberOfSquadronsOfTypeAwakeOrSleeping(player, type)");
    QV_BIND(Player_FillShipsByType, "Player_FillShipsByType(group, player, type)");
    QV_BIND(Player_GetShipsByType, "Player_GetShipsByType(player, type)");
    QV_BIND(Player_GetShipsByFilterInclude, "Player_GetShipsByFilterInclude(player, group, filter, value)");
    QV_BIND(Player_GetShipsByFilterExclude, "Player_GetShipsByFilterExclude(player, group, filter, value)");
    QV_BIND(Player_FillEntGroupInVolume, "Player_FillEntGroupInVolume(group, player, volume)");
    QV_BIND(Player_IsShipInVolume, "Player_IsShipInVolume(player, volume)");
    QV_BIND(Player_FillProximityEntGroup, "Player_FillProximityEntGroup(group, player, centreGroup, distance)");
    QV_BIND(Player_InstantDockAndParade, "Player_InstantDockAndParade(player, carrierGroup, parade)");
    QV_BIND(Player_AllowDockFromUIOverride, "Player_AllowDockFromUIOverride(player, type)");
    QV_BIND(Player_InstantlyGatherAllResources, "Player_InstantlyGatherAllResources(player)");
    QV_BIND(Player_InstantlyGatherAllResourcesAllTypes, "Player_InstantlyGatherAllResourcesAllTypes(player)");
    QV_BIND(Player_ShareVision, "Player_ShareVision(player, otherPlayer, share)");
    QV_BIND(Player_SetTeamColours, "Player_SetTeamColours(player, base, stripe)");
    QV_BIND(Player_SetTeamColourTheme,
            "Player_SetTeamColourTheme(player, base, stripe, badgeTexture, unused, trailTexture)");
    QV_BIND(Player_SetBadgeTexture, "Player_SetBadgeTexture(player, badgeTexture)");
    QV_BIND(Player_SetPlayerName, "Player_SetPlayerName(player, name)");
    QV_BIND(Player_GetName, "Player_GetName(player)");
    QV_BIND(Player_GetRace, "Player_GetRace(player)");
    QV_BIND(Player_GetLocalPlayerID, "Player_GetLocalPlayerID()");
    QV_BIND(Player_GetLevelOfDifficulty, "Player_GetLevelOfDifficulty(player)");
    QV_BIND(Player_AddLocalChatMessage, "Player_AddLocalChatMessage(format, wideText)");
#undef QV_BIND
}

}  // namespace luaplayer

bool LuaPlayerLib::Register(LuaConfig& state)
{
    // The tag is added ahead of the bindings because some of them, such as
    // Player_AddLocalChatMessage, take wide text.
    state.AddTag("wchar_t", nullptr, nullptr);
    luaplayer::BindResources(state, *this);
    luaplayer::BindResearch(state, *this);
    luaplayer::BindRaces(state, *this);
    SetPlayerConstants(state);
    return true;
}

// A reduced library: of the player functions only Player_GetRU is bound, so through it the console
// can read a player's account but not change it.
bool LuaPlayerConsoleLib::Register(LuaConfig& state)
{
    state.AddTag("wchar_t", nullptr, nullptr);
    StoreLuaBindingObj(state, LuaBinding::Bind(&state, "Player_GetRU", "Player_GetRU(player)", luaplayer::Player_GetRU));
    SetPlayerConstants(state);
    return true;
}
