// The legacy objects spawned when a ship dies: salvage and dust clouds, each call one record (two
// calls of one name, two records). Where the current edition takes four amounts for salvage the
// legacy takes one percentage.
#include "Source/Engine/StaticObjFunctions.h"

#include <string>

#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/StaticObjLoader.h"

namespace {

// Argument `index` read by `kind` (r a real, a an angle, u an unsigned) with the message prefix and
// the argument's label.
float ReadNumber(char kind, int index, const std::string& prefix, const char* label)
{
    const std::string message = prefix + label;
    switch (kind) {
    case 'a':
        return sctSafeGetAngle(index, message.c_str());
    case 'u':
        return static_cast<float>(sctSafeGetUdword(index, message.c_str()));
    default:
        return sctSafeGetReal32(index, message.c_str());
    }
}

}  // namespace

int solSpawnSalvageOnDeath(lua_State* L)
{
    static const std::string kPrefix = "solSpawnSalvageOnDeath: Invalid type for the ";
    auto* ship = solRecordArgAs<ShipStatic>(L, 1, "solSpawnSalvageOnDeath: Invalid type for class pointer");
    ShipStatic::SalvageSpawn spawn;
    spawn.name = sctSafeGetString(2, (kPrefix + "salvage Name").c_str());
    spawn.count = sctSafeGetUdword(3, (kPrefix + "salvage number").c_str());
    spawn.percentage = ReadNumber('r', 4, kPrefix, "percentage number");
    spawn.position.x = ReadNumber('r', 5, kPrefix, "position X");
    spawn.position.y = ReadNumber('r', 6, kPrefix, "position Y");
    spawn.position.z = ReadNumber('r', 7, kPrefix, "position Z");
    spawn.positionRandom = ReadNumber('r', 8, kPrefix, "position Random");
    spawn.rotation.x = ReadNumber('a', 9, kPrefix, "rotation X");
    spawn.rotation.y = ReadNumber('a', 10, kPrefix, "rotation Y");
    spawn.rotation.z = ReadNumber('a', 11, kPrefix, "rotation Z");
    spawn.rotationRandom = ReadNumber('a', 12, kPrefix, "rotation Random");
    spawn.addedVelocity.x = ReadNumber('r', 13, kPrefix, "addedVelocity X");
    spawn.addedVelocity.y = ReadNumber('r', 14, kPrefix, "addedVelocity Y");
    spawn.addedVelocity.z = ReadNumber('r', 15, kPrefix, "addedVelocity Z");
    spawn.addedVelocityRandom = ReadNumber('r', 16, kPrefix, "addedVelocity Random");
    spawn.addedAngularVelocity.x = ReadNumber('a', 17, kPrefix, "addedAngularVelocity X");
    spawn.addedAngularVelocity.y = ReadNumber('a', 18, kPrefix, "addedAngularVelocity Y");
    spawn.addedAngularVelocity.z = ReadNumber('a', 19, kPrefix, "addedAngularVelocity Z");
    spawn.addedAngularVelocityRandom = ReadNumber('a', 20, kPrefix, "addedAngularVelocity Random");
    ship->addSalvageToSpawnWhenDying(spawn);
    return 0;
}

int solSpawnDustCloudOnDeath(lua_State* L)
{
    static const std::string kPrefix = "solSpawnDustCloudOnDeath: Invalid type for the ";
    auto* ship = solRecordArgAs<ShipStatic>(L, 1, "solSpawnDustCloudOnDeath: Invalid type for class pointer");
    ShipStatic::DustCloudSpawn spawn;
    spawn.name = sctSafeGetString(2, (kPrefix + "salvage Name").c_str());
    spawn.count = ReadNumber('r', 3, kPrefix, "salvage number");
    spawn.percentage = ReadNumber('r', 4, kPrefix, "percentage number");
    spawn.position.x = ReadNumber('r', 5, kPrefix, "position X");
    spawn.position.y = ReadNumber('r', 6, kPrefix, "position Y");
    spawn.position.z = ReadNumber('r', 7, kPrefix, "position Z");
    spawn.positionRandom = ReadNumber('r', 8, kPrefix, "position Random");
    spawn.rotation = ReadNumber('a', 9, kPrefix, "rotation X");
    spawn.rotationRandom = ReadNumber('a', 10, kPrefix, "rotation Random");
    spawn.addedVelocity.x = ReadNumber('r', 11, kPrefix, "addedVelocity X");
    spawn.addedVelocity.y = ReadNumber('r', 12, kPrefix, "addedVelocity Y");
    spawn.addedVelocity.z = ReadNumber('r', 13, kPrefix, "addedVelocity Z");
    spawn.addedVelocityRandom = ReadNumber('r', 14, kPrefix, "addedVelocity Random");
    spawn.colour[0] = ReadNumber('r', 15, kPrefix, "color r");
    spawn.colour[1] = ReadNumber('r', 16, kPrefix, "color g");
    spawn.colour[2] = ReadNumber('r', 17, kPrefix, "color b");
    spawn.colour[3] = ReadNumber('r', 18, kPrefix, "color a");
    spawn.size = ReadNumber('r', 19, kPrefix, "size");
    spawn.sizeRandom = ReadNumber('r', 20, kPrefix, "sizeRandom");
    ship->addDustCloudToSpawnWhenDying(spawn);
    return 0;
}
