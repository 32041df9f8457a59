/*
 * Gives a level script its functions for building the starting world, and places squadrons and
 * resource objects itself. Register binds the functions into a Lua state, the script then calls
 * them in its own order, and DeRegister takes them out again. The order matters for
 * setObjectAttributes: its two values stay in namespace globals and apply to the resource objects
 * and resource slots made after it. Squadrons go from addSquadron to PlaceSquadrons, either
 * directly or by way of command-line options that replace what the level asked for.
 */
#include "Source/Engine/LuaLoadLevelLib.h"

#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Source/Camera/FocusPoint.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Ent/Cloud/Cloud.h"
#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/Nebula/Nebula.h"
#include "Source/Engine/Ent/Pebble/Pebble.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/EntFactory.h"
#include "Source/Engine/LuaLoadLevelFunctions.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/PathList.h"
#include "Source/Engine/Waypoint.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ReactiveFleet.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/SimHooks/Camera.h"
#include "Source/Engine/SimHooks/Drawing.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "Source/Engine/SimHooks/Sound.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Platform/CmdLine.h"
#include "Source/Saga/GameQuery.h"
#include "Source/SoundManager/PatchID.h"
#include "src/Foreign/Lua/lua.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace DtmLoad {
uint32_t s_attributes = 0;
// Only the reactive-fleet resource slots receive this second value; MarkResource uses s_attributes
// alone.
uint32_t s_attributesParam = 0;
}  // namespace DtmLoad

namespace {

using LevelScript::Orientation;
using LevelScript::ReadVector;
using LevelScript::StartsWithNoCase;

// Resource objects made by a level take the current attributes.
void MarkResource(Ent* ent)
{
    // The spawn results are passed straight in, so a null one has to be accepted here. With
    // attributes at 0 no flag call is made at all.
    if (ent != nullptr && DtmLoad::s_attributes != 0)
        ent->setScriptFlag(DtmLoad::s_attributes, true);
}

// Squadrons ---------------------------------------------------------------------------------------

void PlaceSquadrons(const char* name, const char* type, const vector3& position, int player, const vector3& rotation,
                    int count, bool despawn)
{
    if (universe == nullptr)
        return;
    SquadronList made;
    // A negative count becomes 0 before the cast; without that, -1 would turn into 4294967295
    // squadrons.
    EntFactory::instance()->createBatchSquadron(name, type, player, static_cast<uint32_t>(count < 0 ? 0 : count), made);
    const matrix3 orientation = Orientation(rotation);
    for (size_t i = 0; i < made.size(); ++i) {
        Squadron* squadron = made[i];
        vector3 offset = vector3::zero;
        // A squadron in a strike group stands at its station, not on the given position. The
        // offset is turned by the station leader's axes, or by the squadron's own leader if the
        // station has none; with neither it is used unturned. Squadrons without a strike group
        // keep a zero offset.
        if (squadron->m_strikeGroup != nullptr) {
            Squadron* station = squadron;
            StrikeGroup::getSquadronStation(squadron, station, offset);
            const Ship* lead = station != nullptr && station->getLeadShip() != nullptr ? station->getLeadShip()
                                                                                      : squadron->getLeadShip();
            if (lead != nullptr)
                offset = offset * lead->getCoordSys();
        }
        // Goes before the home location and bounds steps below, because both read the position
        // that the lead ship gets from its formation here.
        if (Formation* formation = squadron->m_formation) {
            formation->setPositionAndOrientation(position + offset, orientation);
            formation->setShipsToInitialPositions();
        }
        if (Ship* lead = squadron->getLeadShip()) {
            // Home is the place just taken up, with the third row of the ship's axes as its
            // direction.
            squadron->setLastHomeLoc(lead->getPosition(), lead->getCoordSys().GetRow(2));
            // Beyond the outer bounds it is scenery, out of the player's reach.
            if (universe->isOutsideWorldBoundsOuter(lead->getPosition()))
                lead->setLocalFlag(Ent::LF_NotSelectable, true);
        }
        // Placed awake: the squadron and its ship leave the owner's sleeping lists too.
        squadron->rouseSquadronOnly();
        // The owner's list is dealt with first, then the universe, and the latter only if the ship
        // still reports itself asleep.
        if (Ship* ship = squadron->getLeadShip()) {
            if (Player* owner = ship->getPlayerOwner())
                owner->rouseSingleShip(ship);
            if (ship->isSleeping())
                universe->rouseEnt(ship);
        }
        // Given last, once the squadron is placed and awake. The order is issued in the name of
        // the lead ship's owner; if there is no ship or no owner, the player number from the call
        // is used.
        if (despawn) {
            const Ship* lead = squadron->getLeadShip();
            const Player* owner = lead != nullptr ? lead->getPlayerOwner() : nullptr;
            squadron->orderDespawnCommand(owner != nullptr ? owner->m_playerIndex : player, Command::CO_Internal);
        }
    }
}

// Squadrons named on the command line ("Spawn_Ship_0" ...) in place of the level's.
void CommandLineSquadrons(vector3 position, int player, vector3 rotation, int count, bool despawn)
{
    char option[64];
    // Numbers run up from 0 and the loop ends at the first one without a Spawn_Ship option. With
    // Spawn_Ship_0 and Spawn_Ship_2 but no Spawn_Ship_1, only the first is placed.
    for (int n = 0;; ++n) {
        std::snprintf(option, sizeof option, "Spawn_Ship_%d", n);
        std::string type;
        if (!CmdLine::Exist(option) || !CmdLine::Get(option, type))
            break;
        std::snprintf(option, sizeof option, "Spawn_Squad_%d", n);
        std::string name;
        // The squadron name is optional and defaults to the ship type.
        if (!CmdLine::Get(option, name))
            name = type;
        std::snprintf(option, sizeof option, "Spawn_Team_%d", n);
        int team = player;
        // Set again on failure, so the level's player is used whatever the failed read may have
        // left in team.
        if (!CmdLine::Get(option, team))
            team = player;
        std::snprintf(option, sizeof option, "Spawn_Pos_%d", n);
        // Position and rotation start from the level's own values, and ReadVector leaves them
        // alone unless the option holds three numbers. Each numbered ship starts afresh from them,
        // not from where the previous one ended.
        vector3 at = position;
        ReadVector(option, at);
        std::snprintf(option, sizeof option, "Spawn_Rot_%d", n);
        vector3 turn = rotation;
        ReadVector(option, turn);
        int repeat = 1;
        vector3 step = vector3::zero;
        std::snprintf(option, sizeof option, "Spawn_Path_%d", n);
        std::string path;
        if (CmdLine::Get(option, path)) {
            int times;
            float x, y, z;
            // The form is "times,x,y,z" and all four numbers are needed; with fewer, the ship is
            // placed once with no step.
            if (std::sscanf(path.c_str(), "%d,%f,%f,%f", &times, &x, &y, &z) == 4) {
                repeat = times;
                step = vector3(x, y, z);
            }
        }
        // A count of zero or less skips this ship but not the ones numbered after it.
        if (repeat < 1)
            continue;
        for (int i = 0; i < repeat; ++i) {
            // The step is added before placing, so the first squadron already stands one step away
            // from the start. From 0,0,0 with a path of "3,100,0,0" the squadrons appear at x =
            // 100, 200 and 300. Without a path the step is zero and the position is unchanged.
            at = at + step;
            PlaceSquadrons(name.c_str(), type.c_str(), at, team, turn, count, despawn);
        }
    }
}

void addSquadron(const char* name, const char* type, vector3 position, int player, vector3 rotation, int count,
                 bool despawn)
{
    if (StartsWithNoCase(name, "FROM_CMD_")) {
        // The prefix is nine characters long, so name + 9 is the text after it, at worst an empty
        // string. Only "X" brings in the command-line squadrons; a name such as "FROM_CMD_2"
        // places nothing, since the return below covers the whole prefix.
        if (strcasecmp(name + 9, "X") == 0)
            CommandLineSquadrons(position, player, rotation, count, despawn);
        return;
    }
    PlaceSquadrons(name, type, position, player, rotation, count, despawn);
}

void setObjectAttributes(unsigned int attributes, unsigned int parameter)
{
    // Both values are replaced, not merged with the old ones. Objects already made keep their
    // flags, and passing 0 stops the marking of later ones.
    DtmLoad::s_attributes = attributes;
    DtmLoad::s_attributesParam = parameter;
}

// Resources ---------------------------------------------------------------------------------------

float ResourcesSetting()
{
    // Without running game settings the amounts are left unscaled. Text that is not a number makes
    // atof return 0, which would leave the asteroids with no resources.
    if (!GameSettings::Started())
        return 1.0f;
    return static_cast<float>(std::atof(GameSettings::Instance()->getSetting("resources", "1").c_str()));
}

void addAsteroid(const char* type, vector3 position, float amount, float rx, float ry, float rz, int flag)
{
    // Asteroids are the only resources here scaled by the game setting. The product is cut towards
    // zero: an amount of 100.5 with a setting of 1.5 gives 150.75, stored as 150.
    const int32_t units = static_cast<int32_t>(amount * ResourcesSetting());
    MarkResource(SpawnAsteroidRandomRotationSpeed(type, position, vector3::zero, Orientation(vector3(rx, ry, rz)), units,
                                                  true, flag != 0));
}

void addSalvage(const char* type, vector3 position, float amount, float rx, float ry, float rz, int flag)
{
    // The amount is used as the level gives it, without the resources setting, and loses its
    // fraction in the cast. Dust clouds and nebulae with resources treat theirs the same way.
    MarkResource(SpawnSalvageRandomRotationSpeed(type, position, vector3::zero, Orientation(vector3(rx, ry, rz)),
                                                 static_cast<int32_t>(amount), flag != 0));
}

void addDustCloud(const char* name, const char* type, vector3 position, vector4 colour, float a, float b)
{
    // The same spawn call as the version with resources, with an amount of 0 and the flag off.
    MarkResource(DustCloud::Spawn(name, type, position, vector3::zero, colour, a, b, 0, true, false));
}

void addDustCloudWithResources(const char* name, const char* type, vector3 position, float amount, vector4 colour,
                               float a, float b, int flag)
{
    MarkResource(DustCloud::Spawn(name, type, position, vector3::zero, colour, a, b, static_cast<int32_t>(amount), true,
                                  flag != 0));
}

void addNebula(const char* name, const char* type, vector3 position, vector4 colour, float a, float b)
{
    MarkResource(Nebula::Spawn(name, type, position, colour, a, b, 0, false));
}

void addNebulaWithResources(const char* name, const char* type, vector3 position, float amount, vector4 colour,
                            float a, float b, int flag)
{
    MarkResource(Nebula::Spawn(name, type, position, colour, a, b, static_cast<int32_t>(amount), flag != 0));
}

int addTendrils(lua_State* L)
{
    // Links existing nebulae into a chain, one per position table, so the nebulae must have been
    // added before this is called. The last one found gets no new link here.
    Nebula* previous = nullptr;
    const int count = lua_gettop(L);
    // Takes any number of position tables and stops at the first argument that is not a table,
    // ignoring those after it.
    for (int i = 1; i <= count && lua_istable(L, i); ++i) {
        float xyz[3];
        for (int k = 0; k < 3; ++k) {
            // Lua counts from 1, hence k + 1. Each value is popped once read, so the stack does
            // not grow with the number of points. An entry that is missing or not a number reads
            // as 0.
            lua_rawgeti(L, i, k + 1);
            xyz[k] = static_cast<float>(lua_tonumber(L, -1));
            lua_pop(L, 1);
        }
        float distance = 0.0f;
        Nebula* nearest = NebulaGroupManager::instance()->findNearest(vector3(xyz[0], xyz[1], xyz[2]), distance);
        // Written as a negated "less than" so that a NaN distance is refused too. A refused point
        // leaves previous as it was, so the chain bridges the gap: if the second of three points
        // finds nothing, the first nebula is linked to the third.
        if (nearest == nullptr || !(distance < 100.0f))
            continue;
        if (previous != nullptr)
            previous->setTendrilNext(nearest);
        previous = nearest;
    }
    return 0;
}

void addSensorsPlane(float first, float second, vector4 colour)
{
    SimHooks::interface().addSensorsPlane(first, second, colour);
}

void addReactiveFleetResourceSlot(const char* type, vector3 position, float a, float b, float c)
{
    // The current attributes go in as arguments, since no object comes back that MarkResource
    // could flag. Asteroid and salvage slots have no name of their own and pass a radius of 0.
    ReactiveFleet::addReactiveFleetResourceSlot(EntType::Asteroid, "", type, position, a, b, c, DtmLoad::s_attributes,
                                                DtmLoad::s_attributesParam, 0.0f);
}

// The two numbers before the radius have no effect.
void addReactiveFleetResourceSlotDustCloud(const char* name, const char* type, vector3 position, float, float,
                                           float radius)
{
    ReactiveFleet::addReactiveFleetResourceSlot(EntType::DustCloud, name, type, position, 0.0f, 0.0f, 0.0f,
                                                DtmLoad::s_attributes, DtmLoad::s_attributesParam, radius);
}

void addReactiveFleetResourceSlotSalvage(const char* type, vector3 position, float a, float b, float c)
{
    ReactiveFleet::addReactiveFleetResourceSlot(EntType::Salvage, "", type, position, a, b, c, DtmLoad::s_attributes,
                                                DtmLoad::s_attributesParam, 0.0f);
}

}  // namespace

bool LuaLoadLevelLib::Register(LuaConfig& state)
{
    using namespace DtmLoad;
    using namespace NonDtmLoad;
    using LuaBinding::Bind;
// #fn makes the script name from the C++ name, so renaming a function here also renames it for
// level scripts. The usage text is written by hand and must be kept in step with the parameters.
#define QV_BIND(fn, usage) StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
    QV_BIND(addSquadron, "addSquadron(name, type, position, player, rotation, count, despawn)");
    QV_BIND(addMissile, "addMissile(type, position, player, rotation)");
    QV_BIND(createENTGroup, "createENTGroup(name)");
    QV_BIND(addToENTGroup, "addToENTGroup(squadronName, groupName)");
    QV_BIND(addResourcePatch, "addResourcePatch(name, position, a, b, c, d)");
    QV_BIND(setObjectAttributes, "setObjectAttributes(attributes, parameter)");
    QV_BIND(addAsteroid, "addAsteroid(type, position, amount, rx, ry, rz, flag)");
    QV_BIND(addSalvage, "addSalvage(type, position, amount, rx, ry, rz, flag)");
    QV_BIND(addDustCloud, "addDustCloud(name, type, position, colour, a, b)");
    QV_BIND(addDustCloudWithResources, "addDustCloudWithResources(name, type, position, amount, colour, a, b, flag)");
    QV_BIND(addNebula, "addNebula(name, type, position, colour, a, b)");
    QV_BIND(addNebulaWithResources, "addNebulaWithResources(name, type, position, amount, colour, a, b, flag)");
    QV_BIND(addPoint, "addPoint(name, position, rotation)");
    QV_BIND(addSphere, "addSphere(name, position, radius)");
    QV_BIND(addAxisAlignBox, "addAxisAlignBox(name, centre, size)");
    QV_BIND(addCamera, "addCamera(name, target, eye)");
    QV_BIND(loadBackground, "loadBackground(name)");
    QV_BIND(setMaxCameraDistance, "setMaxCameraDistance(distance)");
    QV_BIND(setSensorsThreshold, "setSensorsThreshold(a, b, c)");
    QV_BIND(setSensorsManagerCameraDistances, "setSensorsManagerCameraDistances(minimum, maximum)");
    QV_BIND(addSensorsPlane, "addSensorsPlane(a, b, colour)");
    QV_BIND(setWorldBoundsInner, "setWorldBoundsInner(centre, extent)");
    QV_BIND(setWorldBoundsOuter, "setWorldBoundsOuter(centre, extent)");
    QV_BIND(addPebble, "addPebble(type, position, a, b, c)");
    QV_BIND(addCloud, "addCloud(name, type, position, colour, a, b)");
    QV_BIND(addAmbientSound, "addAmbientSound(name, position)");
    QV_BIND(addReactiveFleetSlot, "addReactiveFleetSlot(name, a, b, position, c, d, e, text)");
    QV_BIND(addReactiveFleetResourceSlot, "addReactiveFleetResourceSlot(type, position, a, b, c)");
    QV_BIND(addReactiveFleetResourceSlotDustCloud, "addReactiveFleetResourceSlotDustCloud(name, type, position, a, b, c)");
    QV_BIND(addReactiveFleetResourceSlotSalvage, "addReactiveFleetResourceSlotSalvage(type, position, a, b, c)");
    QV_BIND(setDustCloudAmbient, "setDustCloudAmbient(colour)");
    QV_BIND(setNebulaAmbient, "setNebulaAmbient(colour)");
    QV_BIND(setFXWind, "setFXWind(wind)");
#undef QV_BIND
    // These two read their arguments from the Lua stack themselves, so they are registered as
    // plain C functions and bypass Bind and its stored objects.
    state.RegisterCFunc("addPath", addPath);
    state.RegisterCFunc("addTendrils", addTendrils);
    return true;
}

void LuaLoadLevelLib::DeRegister(LuaConfig& state)
{
    // Clears only what was stored through StoreLuaBindingObj. Plain C functions have to be removed
    // by name, so each RegisterCFunc in Register needs its ClearFunction here.
    ClearLuaBindingObj(state);
    state.ClearFunction("addPath");
    state.ClearFunction("addTendrils");
}
