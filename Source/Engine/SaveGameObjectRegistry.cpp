/*
 * Resolves class tokens to newly allocated objects from two sources: a constant table compiled in
 * here and a list that other code extends while the program runs. A lookup compares the token with
 * the table first and with the list second, and ends in a fatal report when neither has it. A
 * class outside the table must therefore be registered before the first lookup that names it. The
 * index functions at the end read the table alone, so registered classes appear neither in the
 * size nor among the tokens they give.
 */
#include "Source/Engine/SaveGameObjectRegistry.h"

#include <cstring>
#include <utility>
#include <vector>

#include "Source/Engine/AttackCommand.h"
#include "Source/Engine/AttackMoveCommand.h"
#include "Source/Engine/BuildQueue.h"
#include "Source/Engine/CaptureCommand.h"
#include "Source/Engine/CloakManager.h"
#include "Source/Engine/CustomCommand.h"
#include "Source/Engine/DeSpawnCommand.h"
#include "Source/Engine/DefenseFieldManager.h"
#include "Source/Engine/DockCommand.h"
#include "Source/Engine/DockPath.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/ENTGroup.h"
#include "Source/Engine/Ent/DefenseField/DefenseField.h"
#include "Source/Engine/Ent/MagneticField/MagneticField.h"
#include "Source/Engine/EventPointerManager.h"
#include "Source/Engine/FormHyperspaceGateCommand.h"
#include "Source/Engine/GuardCommand.h"
#include "Source/Engine/HyperSpaceCommand.h"
#include "Source/Engine/HyperSpaceViaGateCommand.h"
#include "Source/Engine/IdleCommand.h"
#include "Source/Engine/LatchManager.h"
#include "Source/Engine/LaunchCommand.h"
#include "Source/Engine/LayMinesCommand.h"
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
#include "Source/Engine/MoveCommand.h"
#include "Source/Engine/MoveToEntCommand.h"
#include "Source/Engine/ParadeCommand.h"
#include "Source/Engine/Physics/PointMass.h"
#include "Source/Engine/Physics/RigidBody.h"
#include "Source/Engine/Physics/ZeroMassBody.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/ParadeFormation.h"
#include "Source/Engine/RallyParadeCommand.h"
#include "Source/Engine/RepairByLatchingCommand.h"
#include "Source/Engine/ResearchData.h"
#include "Source/Engine/ResourceCommand.h"
#include "Source/Engine/RetireCommand.h"
#include "Source/Engine/RotateCommand.h"
#include "Source/Engine/SalCapCommand.h"
#include "Source/Engine/SalvageCommand.h"
#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/Nebula/Nebula.h"
#include "Source/Engine/SensorPingManager.h"
#include "Source/Engine/CustomCodeManager.h"
#include "Source/Engine/CustomCommandManager.h"
#include "Source/Engine/NULLPoint.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/Ship/Formation.h"
#include "Source/Engine/Ship/FormationController.h"
#include "Source/Engine/Ship/MissileController.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/SubtitleCounter.h"
#include "Source/Engine/Volume.h"
#include "Source/Engine/Waypoint.h"
#include "Source/Engine/WaypointMoveCommand.h"
#include "Source/Engine/WeaponFire/WeaponFire.h"
#include "Source/Engine/WeaponFire/WeaponFireKinds.h"
#include "Source/Engine/Missile.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// C++ gives no address for a constructor, so each instantiation wraps one in a plain function
// whose signature fits the table's function pointer. T must convert implicitly to SaveObject* and
// accept a SaveGameData*; a row for a class lacking either does not compile.
template <class T>
SaveObject* Construct(SaveGameData* data)
{
    // Ownership passes to the caller, since nothing here keeps the pointer. A class's own operator
    // new is used where it has one; if that is a non-throwing one and returns null, the
    // constructor is skipped and null is returned.
    return new T(data);
}

// Keeps a base class's token known to the registry. The lookup finds its row and returns null
// quietly, whereas a token with no row at all would raise the fatal report.
SaveObject* ConstructNothing(SaveGameData*) { return nullptr; }

struct Row {
    // Matched with strcmp, so upper and lower case differ. It is the name a save carries, not
    // necessarily the C++ name: "SG" builds a StrikeGroup and "Point" a QV2_Point. Renaming a
    // class leaves existing saves loadable as long as this text stays the same.
    const char* token;
    // Called without a null test, so a row that builds nothing must point to ConstructNothing
    // instead of holding null.
    SaveObject* (*construct)(SaveGameData*);
};

// In table order; abstract bases build no object. A pooled class whose pool has no room yields no
// object (the pool reports it).
const Row engineSaveObjectRegistry[] = {
    {"Ent", &ConstructNothing},
    {"Ship", &Construct<Ship>},
    {"Player", &Construct<Player>},
    {"ENTGroup", &Construct<ENTGroup>},
    {"Resource", &ConstructNothing},
    {"Asteroid", &Construct<Asteroid>},
    {"Salvage", &Construct<Salvage>},
    {"DustCloud", &Construct<DustCloud>},
    {"Nebula", &Construct<Nebula>},
    {"NebulaGroupBase", &ConstructNothing},
    {"DustCloudGroup", &Construct<DustCloudGroup>},
    {"NebulaGroup", &Construct<NebulaGroup>},
    {"WeaponFire", &ConstructNothing},
    {"Bullet", &Construct<Bullet>},
    {"InstantHit", &Construct<InstantHit>},
    {"SphereBurst", &Construct<SphereBurst>},
    {"Missile", &Construct<Missile>},
    {"Squadron", &Construct<Squadron>},
    {"Formation", &Construct<Formation>},
    {"SG", &Construct<StrikeGroup>},
    {"WeaponFireEvent", &Construct<WeaponFireEvent>},
    {"EventPointerManager", &Construct<EventPointerManager>},
    {"SubtitleCounter", &Construct<SubtitleCounter>},
    {"EntRigidBody", &ConstructNothing},
    {"EntWithMesh", &ConstructNothing},
    {"EntZeroMassBody", &ConstructNothing},
    {"EntUnmoveable", &ConstructNothing},
    {"Volume", &ConstructNothing},
    {"Sphere", &Construct<Sphere>},
    {"AxisAlignBox", &Construct<AxisAlignBox>},
    {"Point", &Construct<QV2_Point>},
    {"NULLPoint", &Construct<NULLPoint>},
    {"PhysicsObject", &ConstructNothing},
    {"RigidBody", &Construct<RigidBody>},
    {"ZeroMassBody", &Construct<ZeroMassBody>},
    {"PointMass", &Construct<PointMass>},
    {"RigidBodyController", &ConstructNothing},
    {"AdvRigidBodyController", &ConstructNothing},
    {"ShipController", &Construct<ShipController>},
    {"FormationController", &Construct<FormationController>},
    {"MissileController", &Construct<MissileController>},
    {"MineController", &Construct<MineController>},
    {"ResourceController", &Construct<ResourceController>},
    {"LatchManager", &Construct<LatchManager>},
    {"Term", &Construct<Term>},
    {"DependencyData", &ConstructNothing},
    {"ResearchData", &Construct<ResearchData>},
    {"BuildData", &Construct<BuildData>},
    {"BuildJobType", &Construct<BuildJobType>},
    {"BuildJob", &Construct<BuildJob>},
    {"BuildQueue", &Construct<BuildQueue>},
    {"SubSystem", &Construct<SubSystem>},
    {"SensorPingManager", &Construct<SensorPingManager>},
    {"CustomCodeManager", &Construct<CustomCodeManager>},
    {"CustomCommandManager", &Construct<CustomCommandManager>},
    {"CloakManager", &Construct<CloakManager>},
    {"DefenseFieldManager", &Construct<DefenseFieldManager>},
    {"DefenseField", &Construct<DefenseField>},
    // Under a token of its own: a magnetic field comes back as one.
    {"MagneticField", &Construct<MagneticField>},
    {"ShipHold", &Construct<ShipHold>},
    {"DockPath", &Construct<DockPath>},
    {"DockPathPoint", &Construct<DockPathPoint>},
    // The squadrons' commands; their base builds none.
    {"Command", &ConstructNothing},
    {"IdleCommand", &Construct<IdleCommand>},
    {"MoveCommand", &Construct<MoveCommand>},
    {"AttackMoveCommand", &Construct<AttackMoveCommand>},
    {"AttackCommand", &Construct<AttackCommand>},
    {"DockCommand", &Construct<DockCommand>},
    {"ResourceCommand", &Construct<ResourceCommand>},
    {"LaunchCommand", &Construct<LaunchCommand>},
    {"WaypointMoveCommand", &Construct<WaypointMoveCommand>},
    {"Waypoint", &Construct<Waypoint>},
    {"ParadeCommand", &Construct<ParadeCommand>},
    {"GuardCommand", &Construct<GuardCommand>},
    {"CaptureCommand", &Construct<CaptureCommand>},
    {"HyperSpaceCommand", &Construct<HyperSpaceCommand>},
    {"MoveToEntCommand", &Construct<MoveToEntCommand>},
    {"FormHyperspaceGateCommand", &Construct<FormHyperspaceGateCommand>},
    {"HyperSpaceViaGateCommand", &Construct<HyperSpaceViaGateCommand>},
    {"RepairByLatchingCommand", &Construct<RepairByLatchingCommand>},
    {"RetireCommand", &Construct<RetireCommand>},
    {"DeSpawnCommand", &Construct<DeSpawnCommand>},
    {"LayMinesCommand", &Construct<LayMinesCommand>},
    {"SalvageCommand", &Construct<SalvageCommand>},
    {"RallyParadeCommand", &Construct<RallyParadeCommand>},
    {"ParadeFormation", &Construct<ParadeFormation>},
    {"SalCapCommand", &Construct<SalCapCommand>},
    {"RotateCommand", &Construct<RotateCommand>},
    {"CustomCommand", &Construct<CustomCommand>},
    // The formations' commands; their base builds none.
    {"FormationCommand", &ConstructNothing},
    {"FormationMoveCommand", &Construct<FormationMoveCommand>},
    {"FormationAttackCommand", &Construct<FormationAttackCommand>},
    {"FormationDockCommand", &Construct<FormationDockCommand>},
    {"FormationLaunchCommand", &Construct<FormationLaunchCommand>},
    {"FormationLatchCommand", &Construct<FormationLatchCommand>},
    {"AttackStyle", &ConstructNothing},
    {"CircleStrafeBase", &ConstructNothing},
    {"JustShootAttackStyle", &Construct<JustShootAttackStyle>},
    {"MoveToTargetAndShootAttackStyle", &Construct<MoveToTargetAndShootAttackStyle>},
    {"DogFightAttackStyle", &Construct<DogFightAttackStyle>},
    {"CircleStrafeAttackStyle", &Construct<CircleStrafeAttackStyle>},
    {"FlyRoundAttackStyle", &Construct<FlyRoundAttackStyle>},
    {"FaceTargetAttackStyle", &Construct<FaceTargetAttackStyle>},
    {"KamikazeAttackStyle", &Construct<KamikazeAttackStyle>},
    {"AttackRunAttackStyle", &Construct<AttackRunAttackStyle>},
};

}  // namespace

namespace SaveGameObjectRegistry {

namespace {

// The classes of floors above the save container, registered by their owners.
std::vector<std::pair<const char*, Constructor>>& Extras()
{
    // Being local to the function, the list is created on the first call. Registration thus works
    // even from another source file's static initializer, whatever order those run in.
    static std::vector<std::pair<const char*, Constructor>> extras;
    return extras;
}

}  // namespace

// Only the token's pointer is stored, not its text, so the string must outlive the registry, as a
// literal does. The table is not consulted: registering "Ship" here would succeed, yet lookups
// would still build the table's Ship.
void registerClass(const char* token, Constructor make)
{
    for (auto& extra : Extras()) {
        if (std::strcmp(extra.first, token) == 0) {
            // Writes into the stored pair through the reference. The first call's token pointer
            // stays as the key, so that earlier string must remain valid even after its maker is
            // replaced.
            extra.second = make;
            return;
        }
    }
    // Reached only when no entry has this token, which keeps each token in the list once.
    Extras().emplace_back(token, make);
}

// Null has three possible causes: a row that builds nothing, a maker that returned null, or an
// unknown token. Only the last is reported here, so callers must test the result. The token itself
// must not be null, because strcmp reads it.
SaveObject* construct(const char* token, SaveGameData* data)
{
    for (const Row& row : engineSaveObjectRegistry) {
        // The first match ends the search even when it yields null: "Resource" returns null from
        // here, without trying the registered classes and without a report.
        if (std::strcmp(row.token, token) == 0)
            return row.construct(data);
    }
    for (const auto& extra : Extras()) {
        if (std::strcmp(extra.first, token) == 0)
            return extra.second(data);
    }
    // Null alone would look the same as a base class's row. The report is what sets an unknown
    // token apart, and the container's stopped() turns a fatal report into a refused load.
    dbFatalfAux("\nUnknown object Token: %s", token);
    return nullptr;
}

int getSizeOfEngineSaveObjectRegistry()
{
    // Dividing the array's bytes by one row's bytes keeps the count right as rows are added: three
    // 16-byte rows would give 48 / 16 = 3. This needs the array itself, since a pointer to it
    // would lose the length.
    return static_cast<int>(sizeof engineSaveObjectRegistry / sizeof engineSaveObjectRegistry[0]);
}

// Index 0 gives "Ent" and 1 gives "Ship". The result points to a string literal, so it stays valid
// for the whole run and must not be freed.
const char* getEngineSaveObjectToken(int index)
{
    // The index is signed, so both ends need a test. An index equal to the size is already
    // outside, which lets a caller count up from 0 until null comes back.
    if (index < 0 || index >= getSizeOfEngineSaveObjectRegistry())
        return nullptr;
    return engineSaveObjectRegistry[index].token;
}

}  // namespace SaveGameObjectRegistry
