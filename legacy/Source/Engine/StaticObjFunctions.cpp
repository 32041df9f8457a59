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
    // The text is held in a named local so that the pointer from c_str() stays valid through
    // whichever reader is called below. With the salvage prefix and the label "rotation X" it
    // reads "solSpawnSalvageOnDeath: Invalid type for the rotation X".
    const std::string message = prefix + label;
    // Any letter other than a or u, r included, lands in default and is read as a real.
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
    // Built once, on the first call, and reused by later calls; the trailing space matters because
    // labels are appended directly.
    static const std::string kPrefix = "solSpawnSalvageOnDeath: Invalid type for the ";
    // Argument 1 is the ship record, so the spawn's own values start at argument 2. Indexes are
    // fixed positions: inserting a script argument means renumbering the reads after it.
    auto* ship = solRecordArgAs<ShipStatic>(L, 1, "solSpawnSalvageOnDeath: Invalid type for class pointer");
    ShipStatic::spawnSalvage spawn;
    spawn.name = sctSafeGetString(2, (kPrefix + "salvage Name").c_str());
    // Read directly as an unsigned, so the count never passes through the float that ReadNumber
    // returns.
    spawn.count = sctSafeGetUdword(3, (kPrefix + "salvage number").c_str());
    spawn.percentage = ReadNumber('r', 4, kPrefix, "percentage number");
    spawn.posX = ReadNumber('r', 5, kPrefix, "position X");
    spawn.posY = ReadNumber('r', 6, kPrefix, "position Y");
    spawn.posZ = ReadNumber('r', 7, kPrefix, "position Z");
    spawn.posRandom = ReadNumber('r', 8, kPrefix, "position Random");
    // Rotations and angular velocities use kind a, which sends them through the angle reader;
    // positions and linear velocities use r.
    spawn.rotX = ReadNumber('a', 9, kPrefix, "rotation X");
    spawn.rotY = ReadNumber('a', 10, kPrefix, "rotation Y");
    spawn.rotZ = ReadNumber('a', 11, kPrefix, "rotation Z");
    spawn.rotRandom = ReadNumber('a', 12, kPrefix, "rotation Random");
    spawn.velX = ReadNumber('r', 13, kPrefix, "addedVelocity X");
    spawn.velY = ReadNumber('r', 14, kPrefix, "addedVelocity Y");
    spawn.velZ = ReadNumber('r', 15, kPrefix, "addedVelocity Z");
    spawn.velRandom = ReadNumber('r', 16, kPrefix, "addedVelocity Random");
    spawn.angVelX = ReadNumber('a', 17, kPrefix, "addedAngularVelocity X");
    spawn.angVelY = ReadNumber('a', 18, kPrefix, "addedAngularVelocity Y");
    spawn.angVelZ = ReadNumber('a', 19, kPrefix, "addedAngularVelocity Z");
    spawn.angVelRandom = ReadNumber('a', 20, kPrefix, "addedAngularVelocity Random");
    // The record is handed over only once its fields are filled, and one call adds one record.
    ship->addSalvageToSpawnWhenDying(spawn);
    // Zero tells Lua that the function leaves no results for the script.
    return 0;
}

int solSpawnDustCloudOnDeath(lua_State* L)
{
    static const std::string kPrefix = "solSpawnDustCloudOnDeath: Invalid type for the ";
    auto* ship = solRecordArgAs<ShipStatic>(L, 1, "solSpawnDustCloudOnDeath: Invalid type for class pointer");
    ShipStatic::spawnDustCloud spawn;
    spawn.name = sctSafeGetString(2, (kPrefix + "salvage Name").c_str());
    // The count arrives as a real here, and the cast drops any fraction: 2.7 becomes 2. Going
    // through int64_t gives small negatives a defined result, since converting a negative float
    // straight to unsigned is undefined; -1 wraps to 4294967295.
    spawn.count = static_cast<uint32_t>(static_cast<int64_t>(ReadNumber('r', 3, kPrefix, "salvage number")));
    spawn.percentage = ReadNumber('r', 4, kPrefix, "percentage number");
    spawn.posX = ReadNumber('r', 5, kPrefix, "position X");
    spawn.posY = ReadNumber('r', 6, kPrefix, "position Y");
    spawn.posZ = ReadNumber('r', 7, kPrefix, "position Z");
    spawn.posRandom = ReadNumber('r', 8, kPrefix, "position Random");
    // A cloud has a single rotation angle where salvage has three, so later positions differ from
    // the salvage call: velocity X is argument 11 here and 13 there.
    spawn.rot = ReadNumber('a', 9, kPrefix, "rotation X");
    spawn.rotRandom = ReadNumber('a', 10, kPrefix, "rotation Random");
    spawn.velX = ReadNumber('r', 11, kPrefix, "addedVelocity X");
    spawn.velY = ReadNumber('r', 12, kPrefix, "addedVelocity Y");
    spawn.velZ = ReadNumber('r', 13, kPrefix, "addedVelocity Z");
    spawn.velRandom = ReadNumber('r', 14, kPrefix, "addedVelocity Random");
    // Colour and size take the places, up to argument 20, that salvage uses for angular velocity
    // and the end of its linear velocity. They are plain reals, stored as read with no clamping
    // here.
    spawn.r = ReadNumber('r', 15, kPrefix, "color r");
    spawn.g = ReadNumber('r', 16, kPrefix, "color g");
    spawn.b = ReadNumber('r', 17, kPrefix, "color b");
    spawn.a = ReadNumber('r', 18, kPrefix, "color a");
    spawn.size = ReadNumber('r', 19, kPrefix, "size");
    spawn.sizeRandom = ReadNumber('r', 20, kPrefix, "sizeRandom");
    ship->addDustCloudToSpawnWhenDying(spawn);
    return 0;
}
