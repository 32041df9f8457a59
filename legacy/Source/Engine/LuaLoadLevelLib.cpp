/*
 * Gives a level file the functions that build its world, and implements those that place
 * squadrons, asteroids, salvage, clouds and resource slots. These turn the script's plain numbers
 * into orientations and whole percentages and hand them to the entity factory, LevelEnvironment or
 * the reactive fleet. addSquadron does the most: it may take its data from the command line, then
 * makes, places, wakes and perhaps despawns the ships in an order that matters. Register puts
 * these functions and those of the two load namespaces into a Lua state, and DeRegister takes them
 * out again.
 */
#include "Source/Engine/LuaLoadLevelLib.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Source/Engine/EntFactory.h"
#include "Source/Engine/LuaLoadLevelEnvironment.h"
#include "Source/Engine/LuaLoadLevelFunctions.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ReactiveFleet.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/gameSettings.h"
#include "Source/Platform/CmdLine.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace DtmLoad {
// The legacy levels set no script attributes; kept for the shared header's readers.
uint32_t s_attributes = 0;
uint32_t s_attributesParam = 0;
}  // namespace DtmLoad

namespace {

// A squadron name with this prefix, in any case, sends addSquadron to the command line; the rest
// of the name becomes the end of the option names it reads.
const char kFromCommandLine[] = "FROM_CMD_";
constexpr size_t kOptionValueMax = 128;

using LevelScript::kDegreesToRadians;
using LevelScript::Orientation;
using LevelScript::StartsWithNoCase;

// An option's "x,y,z", at most 128 characters read; false unless all three numbers are there.
bool OptionTriple(const std::string& option, vector3& out)
{
    char value[kOptionValueMax + 1] = {};
    if (!CmdLine::Get(option.c_str(), value, sizeof value))
        return false;
    float x, y, z;
    // "1,2" yields only two numbers and is refused. `out` is written after this test, so on
    // failure the caller's own value stands.
    if (std::sscanf(value, "%f,%f,%f", &x, &y, &z) != 3)
        return false;
    out = vector3(x, y, z);
    return true;
}

// Beyond the outer bounds' slab (y) or their ellipse (x, z) about the bounds' centre.
bool OutsideOuterBounds(const vector3& p)
{
    // Needs a universe; addSquadron has already returned without one by the time it asks.
    const vector3& c = universe->getWorldBoundsCentre();
    const vector3& o = universe->getWorldBoundsOuter();
    // Each offset is divided by the bound on its axis, so the edge lies at 1. With the centre at 0
    // and bounds of 100 in x and z, a point at x 80 and z 80 gives 0.64 + 0.64 = 1.28 and is
    // outside, although each coordinate alone is within its bound.
    const float y = (p.y - c.y) / o.y;
    const float x = (p.x - c.x) / o.x;
    const float z = (p.z - c.z) / o.z;
    return y > 1.0f || y < -1.0f || x * x + z * z > 1.0f;
}

void addSquadron(const char* name, const char* shipType, vector3 position, int player, vector3 rotation,
                 unsigned int count, bool despawn)
{
    // Converted before the options are read, so that a rotation from the command line replaces the
    // result and is not scaled a second time.
    vector3 radians(rotation.x * kDegreesToRadians, rotation.y * kDegreesToRadians, rotation.z * kDegreesToRadians);
    std::string squadronName = name != nullptr ? name : "";
    std::string type = shipType != nullptr ? shipType : "";
    if (StartsWithNoCase(squadronName.c_str(), kFromCommandLine)) {
        // sizeof counts the closing null, hence the minus 1: "FROM_CMD_A" leaves "A", and the
        // options read are Spawn_Squad_A, Spawn_Ship_A, Spawn_Pos_A and Spawn_Rot_A.
        const std::string suffix = squadronName.substr(sizeof kFromCommandLine - 1);
        std::string value;
        // Without this option the squadron is left out altogether and the level script simply goes
        // on.
        if (!CmdLine::Get(("Spawn_Squad_" + suffix).c_str(), value))
            return;
        squadronName = value;
        // With no ship option the level's own type stands, unless the name just read again begins
        // with the prefix; then no squadron is made.
        if (CmdLine::Get(("Spawn_Ship_" + suffix).c_str(), value))
            type = value;
        else if (StartsWithNoCase(squadronName.c_str(), kFromCommandLine))
            return;
        // Both results are ignored on purpose of the defaults: a missing or incomplete triple
        // keeps the level's position or rotation.
        OptionTriple("Spawn_Pos_" + suffix, position);
        // Given on the command line in radians already.
        OptionTriple("Spawn_Rot_" + suffix, radians);
    }
    if (universe == nullptr)
        return;
    Squadron* squadron = EntFactory::instance()->createSquadron(squadronName.c_str(), type.c_str(), player, count);
    if (squadron == nullptr)
        return;
    matrix3 orientation;
    orientation.MakeRotateXYZ(-radians.x, -radians.y, -radians.z);
    // The formation needs its transform before it sends the ships to their places, and the ships
    // must stand there before the bounds test below reads their positions.
    if (!squadron->getFormations().empty()) {
        Formation* formation = squadron->getFormations().front();
        formation->setTransform(position, orientation);
        formation->setShipsToInitialPositions();
    }
    // Ships placed beyond the outer bounds are scenery, out of the player's reach.
    for (Ship* ship : squadron->getShips()) {
        if (OutsideOuterBounds(ship->getPosition()))
            ship->setLocalFlag(Ent::LF_NotSelectable, true);
    }
    squadron->rouse();
    if (despawn) {
        const Ship* lead = squadron->getShips().empty() ? nullptr : squadron->getShips().front();
        const Player* owner = lead != nullptr ? lead->getPlayerOwner() : nullptr;
        // The order goes out for the owner of the first ship; a squadron without ships or without
        // an owner falls back to the player number the level gave.
        squadron->orderDespawnCommand(static_cast<uint32_t>(owner != nullptr ? owner->getPlayerIndex() : player),
                                      Command::CO_Internal);
    }
}

// The game setting "resources" scales every level asteroid's amount.
float ResourcesMultiplier()
{
    const std::string* setting =
        GameSettings::Started() ? GameSettings::Instance()->getGameSetting("resources") : nullptr;
    // Stays 1 when the setting's text does not begin with a number, because sscanf then writes
    // nothing; a missing setting is read as "1".
    float multiplier = 1.0f;
    std::sscanf(setting != nullptr ? setting->c_str() : "1", "%f", &multiplier);
    return multiplier;
}

void addAsteroid(const char* type, vector3 position, float amount, float rx, float ry, float rz, int boostable)
{
    // The cast drops the fraction: a multiplier of 1.5 and an amount of 75 give 112.5, passed on
    // as 112.
    const int percent = static_cast<int>(ResourcesMultiplier() * amount);
    LevelEnvironment::asteroid(type, position, Orientation(vector3(rx, ry, rz)), percent, boostable != 0);
}

// Unlike an asteroid's, this amount is not scaled by the "resources" setting; it is only cut to a
// whole number.
void addSalvage(const char* type, vector3 position, float amount, float rx, float ry, float rz, int boostable)
{
    LevelEnvironment::salvage(type, position, Orientation(vector3(rx, ry, rz)), static_cast<int>(amount),
                              boostable != 0);
}

// The first argument names the cloud's group, the second its type, as the current levels read it:
// one level file builds the same clouds in both editions.
void addDustCloud(const char* name, const char* type, vector3 position, vector4 colour, float a, float b)
{
    LevelEnvironment::dustCloud(name, type, position, colour, a, b);
}

void addNebula(const char* name, const char* type, vector3 position, vector4 colour, float a, float b)
{
    LevelEnvironment::nebula(name, type, position, colour, a, b);
}

void addReactiveFleetResourceSlot(const char* type, vector3 position, float rx, float ry, float rz)
{
    // The three angles go on as the script gave them, without the Orientation step that asteroids
    // and salvage take.
    ReactiveFleet::addReactiveFleetResourceSlot(type, position, rx, ry, rz);
}

}  // namespace

bool LuaLoadLevelLib::Register(LuaConfig& state)
{
    using namespace DtmLoad;
    using namespace NonDtmLoad;
    using LuaBinding::Bind;
    state.SetNumber("Race_Aldessan", 1);
    state.SetNumber("Race_Morth", 2);
// The name becomes the Lua name and is also looked up as a C++ function; the using directives
// above let it be found in either load namespace as well as in this file.
#define QV_BIND(fn, usage) StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
    QV_BIND(addSquadron, "addSquadron(name, type, position, player, rotation, count, despawn)");
    QV_BIND(addMissile, "addMissile(type, position, player, rotation)");
    QV_BIND(createENTGroup, "createENTGroup(name)");
    QV_BIND(addToENTGroup, "addToENTGroup(squadronName, groupName)");
    QV_BIND(addResourcePatch, "addResourcePatch(name, position, a, b, c, d)");
    QV_BIND(addAsteroid, "addAsteroid(type, position, amount, rx, ry, rz, boostable)");
    QV_BIND(addCamera, "addCamera(name, target, eye)");
    QV_BIND(addSalvage, "addSalvage(type, position, amount, rx, ry, rz, boostable)");
    QV_BIND(addDustCloud, "addDustCloud(name, type, position, colour, a, b)");
    QV_BIND(addNebula, "addNebula(name, type, position, colour, a, b)");
    QV_BIND(addPoint, "addPoint(name, position, rotation)");
    QV_BIND(addSphere, "addSphere(name, position, radius)");
    QV_BIND(addAxisAlignBox, "addAxisAlignBox(name, centre, size)");
    // Registered as a raw C function, not through Bind, so addPath takes its arguments from the
    // Lua stack itself.
    state.RegisterCFunc("addPath", addPath);
    QV_BIND(loadBackground, "loadBackground(name)");
    QV_BIND(setMaxCameraDistance, "setMaxCameraDistance(distance)");
    QV_BIND(setSensorsThreshold, "setSensorsThreshold(a, b, c)");
    QV_BIND(setSensorsManagerCameraDistances, "setSensorsManagerCameraDistances(minimum, maximum)");
    QV_BIND(setWorldBoundsInner, "setWorldBoundsInner(centre, extent)");
    QV_BIND(setWorldBoundsOuter, "setWorldBoundsOuter(centre, extent)");
    QV_BIND(addPebble, "addPebble(type, position, a, b, c)");
    QV_BIND(addCloud, "addCloud(name, type, position, colour, a, b)");
    QV_BIND(addAmbientSound, "addAmbientSound(name, position)");
    QV_BIND(addReactiveFleetSlot, "addReactiveFleetSlot(name, player, despawn, position, rx, ry, rz, types)");
    QV_BIND(addReactiveFleetResourceSlot, "addReactiveFleetResourceSlot(type, position, rx, ry, rz)");
    QV_BIND(setDustCloudAmbient, "setDustCloudAmbient(colour)");
    QV_BIND(setNebulaAmbient, "setNebulaAmbient(colour)");
    QV_BIND(setFXWind, "setFXWind(wind)");
#undef QV_BIND
    return true;
}

void LuaLoadLevelLib::DeRegister(LuaConfig& state)
{
    // Covers the names stored as binding objects. addPath was registered another way and has to be
    // cleared by its name.
    ClearLuaBindingObj(state);
    state.ClearFunction("addPath");
}
