/*
 * Turns a class token into a new object of that class, and lists the tokens of its fixed table by
 * index. A lookup tries the table first: the matching row's function builds the object, gives
 * null, or searches the constructors registered at run time. A token without a row goes straight
 * to that registered list, and one found in neither is reported as fatal and gives null.
 * Registration and lookup share the list without a lock, so a class has to be registered before
 * its token is first constructed.
 */
#include "Source/Engine/SaveGameObjectRegistry.h"

#include <cstring>
#include <utility>
#include <vector>

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/AttackMoveCommand.h"
#include "Source/Engine/BuildJob.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/CaptureCommand.h"
#include "Source/Engine/CaptureManager.h"
#include "Source/Engine/CloakManager.h"
#include "Source/Engine/DeSpawnCommand.h"
#include "Source/Engine/DefenseFieldManager.h"
#include "Source/Engine/DependencyData.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/DockPath.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Ent/DefenseField/DefenseField.h"
#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/Nebula/Nebula.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/Ent/Resource/ResourceController.h"
#include "Source/Engine/EventPointerManager.h"
#include "Source/Engine/FormHyperspaceGateCommand.h"
#include "Source/Engine/FormationCommands/AttackRunAttackStyle.h"
#include "Source/Engine/FormationCommands/CircleStrafeAttackStyle.h"
#include "Source/Engine/FormationCommands/FaceTargetAttackStyle.h"
#include "Source/Engine/FormationCommands/FlyRoundAttackStyle.h"
#include "Source/Engine/FormationCommands/FormationAttackCommand.h"
#include "Source/Engine/FormationCommands/FormationDockCommand.h"
#include "Source/Engine/FormationCommands/FormationLatchCommand.h"
#include "Source/Engine/FormationCommands/FormationMoveCommand.h"
#include "Source/Engine/FormationCommands/MoveToTargetAndShootAttackStyle.h"
#include "Source/Engine/FormationCommands/SmallAttackStyles.h"
#include "Source/Engine/GuardCommand.h"
#include "Source/Engine/HyperSpaceCommand.h"
#include "Source/Engine/HyperSpaceViaGateCommand.h"
#include "Source/Engine/HyperspaceInhibitorManager.h"
#include "Source/Engine/IdleCommand.h"
#include "Source/Engine/LatchManager.h"
#include "Source/Engine/LaunchCommand.h"
#include "Source/Engine/LayMinesCommand.h"
#include "Source/Engine/MoveCommand.h"
#include "Source/Engine/MoveToEntCommand.h"
#include "Source/Engine/ParadeCommand.h"
#include "Source/Engine/ParadeFormation.h"
#include "Source/Engine/Physics/PointMass.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/Physics/ZeroMassBody.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RallyParadeCommand.h"
#include "Source/Engine/RepairByLatchingCommand.h"
#include "Source/Engine/RepairManager.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/ResourceCommand.h"
#include "Source/Engine/RetireCommand.h"
#include "Source/Engine/SalvageCommand.h"
#include "Source/Engine/SalvageManager.h"
#include "Source/Engine/SensorPingManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SubtitleCounter.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationController.h"
#include "Source/Engine/Ship/MissileController.h"
#include "Source/Engine/Ship/ShipController.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/StrikeGroupFormation.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Volume.h"
#include "Source/Engine/Waypoint.h"
#include "Source/Engine/WaypointMoveCommand.h"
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
    // Each instance has the same signature whatever T is, so the table can hold it as a plain
    // function pointer. T must be a complete class derived from SaveObject, with a constructor
    // that takes the container.
    return new T(data);
}

// The abstract bases build no object.
SaveObject* ConstructNothing(SaveGameData*) { return nullptr; }

// The token being built, for the report of a class this program does not build yet.
const char* gBuilding = "";

// Declared ahead of its body, which stands after the table: NotBuiltYet needs it here, and the
// table needs NotBuiltYet through ConstructRegistered.
std::vector<std::pair<const char*, SaveGameObjectRegistry::Constructor>>& AddedClasses();

// A class of a library not built into this table yet: the constructor that library registered at
// start-up under the token (its least form), else reported.
SaveObject* NotBuiltYet(SaveGameData* data)
{
    // A row's function is given the container but not its token, so the token comes from
    // gBuilding. For "PingPoint", construct matches the row, sets gBuilding to "PingPoint" and
    // calls ConstructRegistered, which ends here searching the registered list for that name.
    for (const auto& added : AddedClasses()) {
        if (std::strcmp(added.first, gBuilding) == 0)
            return added.second(data);
    }
    // Reached when the token has a row but no library registered a constructor for it. The text is
    // the same as construct's own report for a token without a row.
    dbFatalfAux("\nUnknown object Token: %s", gBuilding);
    return nullptr;
}

// A class its library registers at start-up under the token (the pings and team colours, whose
// libraries stand above this table's): the constructor registered.
SaveObject* ConstructRegistered(SaveGameData* data) { return NotBuiltYet(data); }

// Kept inside the records of their owners (hardpoints by their manager, paths by the waypoint
// manager), or not kept at all (this edition's dock paths have no live points): the id map never
// names them, so their rows build nothing.
SaveObject* ConstructEmbedded(SaveGameData*) { return nullptr; }

}  // namespace

namespace {

// Ties one token to the function that answers for it. The token need not be the class's name:
// "Point" builds a QV2_Point. Rows hold only literals and function addresses, so the table is
// ready before any start-up code runs.
struct RegistryRow {
    const char* token;
    // Must not be null, since construct calls it unchecked. A class that is known but not built
    // gets ConstructNothing or ConstructEmbedded; without a row its token would end in the fatal
    // report instead of a quiet null.
    SaveObject* (*construct)(SaveGameData*);
};

// The legacy game's classes in the order of its saved games' registry; each class's issue gives its
// row the class's own restoring constructor.
const RegistryRow engineSaveObjectRegistry[] = {
    {"Ent", &ConstructNothing},
    {"Ship", &Construct<Ship>},
    {"Player", &Construct<Player>},
    {"Resource", &ConstructNothing},
    {"Asteroid", &Construct<Asteroid>},
    {"Salvage", &Construct<Salvage>},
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
    {"MoveCommand", &Construct<MoveCommand>},
    {"DockCommand", &Construct<DockCommand>},
    {"LaunchCommand", &Construct<LaunchCommand>},
    {"AttackCommand", &Construct<AttackCommand>},
    {"IdleCommand", &Construct<IdleCommand>},
    {"GuardCommand", &Construct<GuardCommand>},
    {"ResourceCommand", &Construct<ResourceCommand>},
    {"BuildQueue", &Construct<BuildQueue>},
    {"BuildJob", &Construct<BuildJob>},
    {"BuildJobType", &Construct<BuildJobType>},
    {"WaypointMoveCommand", &Construct<WaypointMoveCommand>},
    {"ParadeCommand", &Construct<ParadeCommand>},
    {"RallyParadeCommand", &Construct<RallyParadeCommand>},
    {"FormHyperspaceGateCommand", &Construct<FormHyperspaceGateCommand>},
    {"HyperSpaceViaGateCommand", &Construct<HyperSpaceViaGateCommand>},
    {"HyperSpaceCommand", &Construct<HyperSpaceCommand>},
    {"HyperspaceInhibitorManager", &Construct<HyperspaceInhibitorManager>},
    {"JustShootAttackStyle", &Construct<JustShootAttackStyle>},
    {"FlyRoundAttackStyle", &Construct<FlyRoundAttackStyle>},
    {"FaceTargetAttackStyle", &Construct<FaceTargetAttackStyle>},
    {"DogFightAttackStyle", &Construct<DogFightAttackStyle>},
    {"AttackRunAttackStyle", &Construct<AttackRunAttackStyle>},
    {"MoveToTargetAndShootAttackStyle", &Construct<MoveToTargetAndShootAttackStyle>},
    {"CircleStrafeAttackStyle", &Construct<CircleStrafeAttackStyle>},
    {"FormationMoveCommand", &Construct<FormationMoveCommand>},
    {"FormationAttackCommand", &Construct<FormationAttackCommand>},
    {"FormationDockCommand", &Construct<FormationDockCommand>},
    {"FormationLaunchCommand", &Construct<FormationLaunchCommand>},
    {"Waypoint", &Construct<Waypoint>},
    {"WaypointPath", &ConstructEmbedded},
    {"DockPath", &Construct<DockPath>},
    {"ShipHold", &Construct<ShipHold>},
    {"WeaponFixed", &Construct<WeaponFixed>},
    {"WeaponGimble", &Construct<WeaponGimble>},
    {"WeaponAnimatedTurret", &Construct<WeaponAnimatedTurret>},
    {"DockPathPoint", &ConstructEmbedded},
    {"Squadron", &Construct<Squadron>},
    {"Formation", &Construct<Formation>},
    {"RigidBody", &Construct<RigidBody>},
    {"ZeroMassBody", &Construct<ZeroMassBody>},
    {"PointMass", &Construct<PointMass>},
    {"ShipController", &Construct<ShipController>},
    {"MissileController", &Construct<MissileController>},
    {"ParadeFormation", &Construct<ParadeFormation>},
    {"FormationController", &Construct<FormationController>},
    {"ResourceController", &Construct<ResourceController>},
    {"BuildData", &Construct<BuildData>},
    {"ResearchData", &Construct<ResearchData>},
    {"Term", &Construct<Term>},
    {"HardPoint", &ConstructEmbedded},
    {"SubSystem", &Construct<SubSystem>},
    {"StrikeGroup", &Construct<StrikeGroup>},
    {"StrikeGroupFormationNode", &Construct<StrikeGroupFormationNode>},
    {"MoveToEntCommand", &Construct<MoveToEntCommand>},
    {"CaptureCommand", &Construct<CaptureCommand>},
    {"CaptureManager", &Construct<CaptureManager>},
    {"LatchManager", &Construct<LatchManager>},
    {"FormationLatchCommand", &Construct<FormationLatchCommand>},
    {"ENTGroup", &Construct<ENTGroup>},
    {"RepairManager", &Construct<RepairManager>},
    {"RepairByLatchingCommand", &Construct<RepairByLatchingCommand>},
    {"AttackMoveCommand", &Construct<AttackMoveCommand>},
    {"SensorPingManager", &Construct<SensorPingManager>},
    {"TeamColour", &ConstructRegistered},
    {"PingPoint", &ConstructRegistered},
    {"PingOwner", &ConstructRegistered},
    {"PingSelection", &ConstructRegistered},
    {"PingSelectionList", &ConstructRegistered},
    {"CloakManager", &Construct<CloakManager>},
    {"NebulaGroup", &Construct<NebulaGroup>},
    {"NebulaGroupBase", &ConstructNothing},
    {"Nebula", &Construct<Nebula>},
    {"RetireCommand", &Construct<RetireCommand>},
    {"DeSpawnCommand", &Construct<DeSpawnCommand>},
    {"LayMinesCommand", &Construct<LayMinesCommand>},
    {"DefenseFieldManager", &Construct<DefenseFieldManager>},
    {"WeaponFireEvent", &Construct<WeaponFireEvent>},
    {"SalvageManager", &Construct<SalvageManager>},
    {"KamikazeAttackStyle", &Construct<KamikazeAttackStyle>},
    {"EventPointerManager", &Construct<EventPointerManager>},
    {"MineController", &Construct<MineController>},
    {"DustCloudGroup", &Construct<DustCloudGroup>},
    {"SalvageCommand", &Construct<SalvageCommand>},
    {"DefenseField", &Construct<DefenseField>},
    {"SubtitleCounter", &Construct<SubtitleCounter>},
};

// Classes a program adds beside the table (the tests' own), by their owners.
std::vector<std::pair<const char*, SaveGameObjectRegistry::Constructor>>& AddedClasses()
{
    // Made on the first call, so a library that registers from its own static initialiser finds a
    // working list whatever order the source files are initialised in. A plain global vector might
    // be used before its constructor had run.
    static std::vector<std::pair<const char*, SaveGameObjectRegistry::Constructor>> added;
    return added;
}

}  // namespace

namespace SaveGameObjectRegistry {

// Adds or replaces a token's constructor. Only the pointer to the token's characters is kept, so
// they must outlive every later lookup; a string literal does. The entry is used for a token
// without a row or with a ConstructRegistered row. For "Ship" the table's own constructor answers
// and a registered one is not reached.
void registerClass(const char* token, Constructor make)
{
    for (auto& added : AddedClasses()) {
        if (std::strcmp(added.first, token) == 0) {
            // The latest registration wins, and the list holds each token at most once. Tokens are
            // compared as text, so equal strings at different addresses are one token.
            added.second = make;
            return;
        }
    }
    AddedClasses().emplace_back(token, make);
}

// Builds the object for a token, which must not be null because it goes straight to strcmp. Null
// comes back for an abstract or embedded row as well as for an unknown token, and only the unknown
// one is reported here, so null alone does not mean damage.
SaveObject* construct(const char* token, SaveGameData* data)
{
    // The match is exact and case-sensitive: "Ship" does not match "ShipHold". The first match
    // ends the search, so a duplicate row further down would never be used.
    for (const RegistryRow& row : engineSaveObjectRegistry) {
        if (std::strcmp(row.token, token) == 0) {
            // Set before the call, because NotBuiltYet reads it during the call. The row's literal
            // is kept instead of the caller's token, so the pointer stays valid even if the
            // caller's buffer is reused.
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

// Worked out from the array itself, so it follows when a row is added or removed. Classes added
// through registerClass are not counted.
int getSizeOfEngineSaveObjectRegistry()
{
    return static_cast<int>(sizeof engineSaveObjectRegistry / sizeof engineSaveObjectRegistry[0]);
}

// Gives the token at a position in the table: 0 gives "Ent" and 1 gives "Ship". A row inserted in
// the middle shifts the positions of those after it.
const char* getEngineSaveObjectToken(int index)
{
    // With N rows the valid positions are 0 to N - 1; both -1 and N give null.
    if (index < 0 || index >= getSizeOfEngineSaveObjectRegistry())
        return nullptr;
    return engineSaveObjectRegistry[index].token;
}

}  // namespace SaveGameObjectRegistry
