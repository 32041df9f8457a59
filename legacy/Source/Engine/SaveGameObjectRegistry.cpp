#include "Source/Engine/SaveGameObjectRegistry.h"

#include <cstring>
#include <utility>
#include <vector>

#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/CaptureManager.h"
#include "Source/Engine/CloakManager.h"
#include "Source/Engine/DefenseFieldManager.h"
#include "Source/Engine/Ent/DefenseField/DefenseField.h"
#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/Nebula/Nebula.h"
#include "Source/Engine/EventPointerManager.h"
#include "Source/Engine/HyperspaceInhibitorManager.h"
#include "Source/Engine/LatchManager.h"
#include "Source/Engine/Physics/PointMass.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/Physics/ZeroMassBody.h"
#include "Source/Engine/RepairManager.h"
#include "Source/Engine/SalvageManager.h"
#include "Source/Engine/SensorPingManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/Ship/MissileController.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Volume.h"
#include "Source/Engine/Waypoint.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Engine/WeaponFire/WeaponFireKinds.h"
#include "src/Shared/Cross/Debug/Debug.h"

class SaveGameData;
class SaveObject;

namespace {

// A class built here, through its restoring constructor. A pooled class whose pool has no room
// yields no object (the pool reports it).
template <class T>
SaveObject* Construct(SaveGameData* data)
{
    return new T(data);
}

// The abstract bases build no object.
SaveObject* ConstructNothing(SaveGameData*) { return nullptr; }

// The token being built, for the report of a class this program does not build yet.
const char* gBuilding = "";

std::vector<std::pair<const char*, SaveGameObjectRegistry::Constructor>>& AddedClasses();

// A class of a library not built into this table yet: the constructor that library registered at
// start-up under the token (its least form), else reported.
SaveObject* NotBuiltYet(SaveGameData* data)
{
    for (const auto& added : AddedClasses()) {
        if (std::strcmp(added.first, gBuilding) == 0)
            return added.second(data);
    }
    dbFatalfAux("\nUnknown object Token: %s", gBuilding);
    return nullptr;
}

// stand-in: qv_sim_prevel
SaveObject* ConstructSimClass(SaveGameData* data) { return NotBuiltYet(data); }

// A class its library registers at start-up under the token (the pings, whose library stands above
// this table's): the constructor registered.
SaveObject* ConstructRegistered(SaveGameData* data) { return NotBuiltYet(data); }

// stand-in: qv_ships_prevel
SaveObject* ConstructShipsClass(SaveGameData* data) { return NotBuiltYet(data); }

// stand-in: qv_players_prevel
SaveObject* ConstructPlayersClass(SaveGameData* data) { return NotBuiltYet(data); }

// stand-in: qv_orders_prevel
SaveObject* ConstructOrdersClass(SaveGameData* data) { return NotBuiltYet(data); }

// stand-in: qv_formations_prevel
SaveObject* ConstructFormationsClass(SaveGameData* data) { return NotBuiltYet(data); }

}  // namespace

// A strike group's formation node, through the restoring constructor its library registers.
SaveObject* saveGameConstructStrikeGroupFormationNode(SaveGameData* data) { return NotBuiltYet(data); }

namespace {

struct RegistryRow {
    const char* token;
    SaveObject* (*construct)(SaveGameData*);
};

// The legacy game's classes in the order of its saved games' registry; each class's issue gives its
// row the class's own restoring constructor.
const RegistryRow engineSaveObjectRegistry[] = {
    {"Ent", &ConstructNothing},
    {"Ship", &Construct<Ship>},
    {"Player", &ConstructPlayersClass},
    {"Resource", &ConstructSimClass},
    {"Asteroid", &ConstructSimClass},
    {"Salvage", &ConstructSimClass},
    {"DustCloud", &Construct<DustCloud>},
    {"Volume", &ConstructNothing},
    {"Point", &Construct<QV2_Point>},
    {"Sphere", &Construct<Sphere>},
    {"AxisAlignBox", &Construct<AxisAlignBox>},
    {"WeaponFire", &ConstructNothing},
    {"Bullet", &Construct<Bullet>},
    {"InstantHit", &Construct<InstantHit>},
    {"SphereBurst", &Construct<SphereBurst>},
    {"Missile", &Construct<Missile>},
    {"MoveCommand", &ConstructOrdersClass},
    {"DockCommand", &ConstructOrdersClass},
    {"LaunchCommand", &ConstructOrdersClass},
    {"AttackCommand", &ConstructOrdersClass},
    {"IdleCommand", &ConstructOrdersClass},
    {"GuardCommand", &ConstructOrdersClass},
    {"ResourceCommand", &ConstructOrdersClass},
    {"BuildQueue", &Construct<BuildQueue>},
    {"BuildJob", &ConstructPlayersClass},
    {"BuildJobType", &ConstructPlayersClass},
    {"WaypointMoveCommand", &ConstructOrdersClass},
    {"ParadeCommand", &ConstructOrdersClass},
    {"RallyParadeCommand", &ConstructOrdersClass},
    {"FormHyperspaceGateCommand", &ConstructOrdersClass},
    {"HyperSpaceViaGateCommand", &ConstructOrdersClass},
    {"HyperSpaceCommand", &ConstructOrdersClass},
    {"HyperspaceInhibitorManager", &Construct<HyperspaceInhibitorManager>},
    {"JustShootAttackStyle", &ConstructFormationsClass},
    {"FlyRoundAttackStyle", &ConstructFormationsClass},
    {"FaceTargetAttackStyle", &ConstructFormationsClass},
    {"DogFightAttackStyle", &ConstructFormationsClass},
    {"AttackRunAttackStyle", &ConstructFormationsClass},
    {"MoveToTargetAndShootAttackStyle", &ConstructFormationsClass},
    {"CircleStrafeAttackStyle", &ConstructFormationsClass},
    {"FormationMoveCommand", &ConstructFormationsClass},
    {"FormationAttackCommand", &ConstructFormationsClass},
    {"FormationDockCommand", &ConstructFormationsClass},
    {"FormationLaunchCommand", &ConstructFormationsClass},
    {"Waypoint", &Construct<Waypoint>},
    {"WaypointPath", &ConstructOrdersClass},
    {"DockPath", &ConstructShipsClass},
    {"ShipHold", &Construct<ShipHold>},
    {"WeaponFixed", &Construct<WeaponFixed>},
    {"WeaponGimble", &Construct<WeaponGimble>},
    {"WeaponAnimatedTurret", &Construct<WeaponAnimatedTurret>},
    {"DockPathPoint", &ConstructShipsClass},
    {"Squadron", &ConstructPlayersClass},
    {"Formation", &ConstructFormationsClass},
    {"RigidBody", &Construct<RigidBody>},
    {"ZeroMassBody", &Construct<ZeroMassBody>},
    {"PointMass", &Construct<PointMass>},
    {"ShipController", &Construct<ShipController>},
    {"MissileController", &Construct<MissileController>},
    {"ParadeFormation", &ConstructFormationsClass},
    {"FormationController", &ConstructFormationsClass},
    {"ResourceController", &ConstructShipsClass},
    {"BuildData", &ConstructPlayersClass},
    {"ResearchData", &ConstructPlayersClass},
    {"Term", &ConstructPlayersClass},
    {"HardPoint", &ConstructShipsClass},
    {"SubSystem", &Construct<SubSystem>},
    {"StrikeGroup", &ConstructFormationsClass},
    {"StrikeGroupFormationNode", &saveGameConstructStrikeGroupFormationNode},
    {"MoveToEntCommand", &ConstructOrdersClass},
    {"CaptureCommand", &ConstructOrdersClass},
    {"CaptureManager", &Construct<CaptureManager>},
    {"LatchManager", &Construct<LatchManager>},
    {"FormationLatchCommand", &ConstructFormationsClass},
    {"ENTGroup", &ConstructSimClass},
    {"RepairManager", &Construct<RepairManager>},
    {"RepairByLatchingCommand", &ConstructOrdersClass},
    {"AttackMoveCommand", &ConstructOrdersClass},
    {"SensorPingManager", &Construct<SensorPingManager>},
    {"TeamColour", &ConstructSimClass},
    {"PingPoint", &ConstructRegistered},
    {"PingOwner", &ConstructRegistered},
    {"PingSelection", &ConstructRegistered},
    {"PingSelectionList", &ConstructRegistered},
    {"CloakManager", &Construct<CloakManager>},
    {"NebulaGroup", &Construct<NebulaGroup>},
    {"NebulaGroupBase", &ConstructNothing},
    {"Nebula", &Construct<Nebula>},
    {"RetireCommand", &ConstructOrdersClass},
    {"DeSpawnCommand", &ConstructOrdersClass},
    {"LayMinesCommand", &ConstructOrdersClass},
    {"DefenseFieldManager", &Construct<DefenseFieldManager>},
    {"WeaponFireEvent", &Construct<WeaponFireEvent>},
    {"SalvageManager", &Construct<SalvageManager>},
    {"KamikazeAttackStyle", &ConstructFormationsClass},
    {"EventPointerManager", &Construct<EventPointerManager>},
    {"MineController", &Construct<MineController>},
    {"DustCloudGroup", &Construct<DustCloudGroup>},
    {"SalvageCommand", &ConstructOrdersClass},
    {"DefenseField", &Construct<DefenseField>},
    {"SubtitleCounter", &ConstructSimClass},
};

// Classes a program adds beside the table (the tests' own), by their owners.
std::vector<std::pair<const char*, SaveGameObjectRegistry::Constructor>>& AddedClasses()
{
    static std::vector<std::pair<const char*, SaveGameObjectRegistry::Constructor>> added;
    return added;
}

}  // namespace

namespace SaveGameObjectRegistry {

void registerClass(const char* token, Constructor make)
{
    for (auto& added : AddedClasses()) {
        if (std::strcmp(added.first, token) == 0) {
            added.second = make;
            return;
        }
    }
    AddedClasses().emplace_back(token, make);
}

SaveObject* construct(const char* token, SaveGameData* data)
{
    for (const RegistryRow& row : engineSaveObjectRegistry) {
        if (std::strcmp(row.token, token) == 0) {
            gBuilding = row.token;
            return row.construct(data);
        }
    }
    for (const auto& added : AddedClasses()) {
        if (std::strcmp(added.first, token) == 0)
            return added.second(data);
    }
    dbFatalfAux("\nUnknown object Token: %s", token);
    return nullptr;
}

int getSizeOfEngineSaveObjectRegistry()
{
    return static_cast<int>(sizeof engineSaveObjectRegistry / sizeof engineSaveObjectRegistry[0]);
}

const char* getEngineSaveObjectToken(int index)
{
    if (index < 0 || index >= getSizeOfEngineSaveObjectRegistry())
        return nullptr;
    return engineSaveObjectRegistry[index].token;
}

}  // namespace SaveGameObjectRegistry
