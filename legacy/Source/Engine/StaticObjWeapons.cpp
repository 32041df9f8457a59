// The legacy weapon mounts: each mount's frame from its model's joints, its slaves found by name
// ("<joint>Slave", "<joint>Slave1", ... up to the first missing), each driven by and firing at an
// offset from the mount before it; the hardpoint frames; and the weapon definition's functions: its
// values, its hit and miss results, accuracy per attack family, penetration, angles, recoil and
// fire-time offset.
#include "Source/Engine/StaticObjFunctions.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <strings.h>

#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ScriptGlobals.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/StaticObjLoader.h"
#include "Source/Engine/StaticObjLoader_kinds.h"
#include "Source/Engine/StaticObjVocabulary.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponResult.h"
#include "Source/Engine/WeaponStatic.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// A fatal report of a frame step: inside a definition it ends the run (after the report naming
// the file and line); elsewhere it is reported and the step gives up.
bool FrameFatal(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool FrameFatal(const char* format, ...)
{
    // The text is formatted before either path is chosen, since both report the same words.
    // vsnprintf cuts it at 1023 characters and always ends it, so a long joint or owner name
    // shortens the report but cannot overrun the buffer.
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // lua_error does not return, so the plain report below is reached only with no Lua state or
    // when sctDefinitionReport says that no definition is running. The callers' "return
    // FrameFatal(...)" therefore yields false only outside a definition.
    if (gpLuaState != nullptr && sctDefinitionReport(gpLuaState, text))
        lua_error(gpLuaState, text);
    dbFatalfAux("%s", text);
    return false;
}

// A null hierarchy gives the same answer as a joint that is not there. An owner without one thus
// takes the missing-joint path of each caller instead of needing a test of its own.
const HierarchyJoint* Joint(const HierarchyStatic* h, const std::string& name)
{
    return h != nullptr ? h->getJoint(name.c_str()) : nullptr;
}

// The joint must not be null: callers test the result of Joint first.
vector3 ConcatOf(const HierarchyJoint* joint)
{
    vector3 out;
    joint->getConcatTranslation(&out);
    return out;
}

// Keeps a zero vector from being normalised, which would divide by zero. Only an exact zero length
// takes the fallback, and the fallback is returned as given, so callers pass one that is already
// of unit length.
vector3 UnitOr(const vector3& v, const vector3& fallback)
{
    if (v.lengthSquared() == 0.0f)
        return fallback;
    vector3 out = v;
    return out.normalize();
}

// From p towards the named joint, normalised; `missing` without the joint, (0, 0, 1) on p.
vector3 Towards(const HierarchyStatic* h, const std::string& name, const vector3& p, const vector3& missing)
{
    const HierarchyJoint* joint = Joint(h, name);
    if (joint == nullptr)
        return missing;
    // A joint at (0, 0, 5) seen from p = (0, 0, 2) gives (0, 0, 3), normalised to (0, 0, 1). The
    // caller's `missing` plays no part once the joint exists, even if it lies exactly on p.
    return UnitOr(ConcatOf(joint) - p, vector3(0.0f, 0.0f, 1.0f));
}

// Ties a joint to the mount last appended, so it has to run after that mount is pushed and before
// the next one is. With three mounts in the list the binding gets index 2.
void AddBinding(WeaponStaticInfo& weapons, const HierarchyJoint* joint, uint8_t kind, float value)
{
    GunBinding binding;
    binding.joint = joint;
    binding.value = value;
    // The empty test keeps size() - 1 from wrapping round on an unsigned zero. The index is held
    // in eight bits, which covers mounts 0 to 255.
    binding.weaponIndex = static_cast<uint8_t>(weapons.weapons.empty() ? 0 : weapons.weapons.size() - 1);
    binding.kind = kind;
    weapons.gunBindings.push_back(binding);
}

// Appends a mount, computes its frame and binds it: a turret always, another weapon with its
// recoil when `recoilOtherwise`.
WeaponClassSpecificInfo* Mount(WeaponStaticInfo& weapons, HierarchyStatic* h, WeaponStatic* weapon,
                               const std::string& weaponName, const std::string& jointName,
                               const std::string& fireEvent, const char* ownerName, bool recoilOtherwise)
{
    auto info = std::make_unique<WeaponClassSpecificInfo>();
    info->weaponName = weaponName;
    info->jointName = jointName;
    info->fireEventName = fireEvent;
    // The plain pointer is taken before the move, after which `info` is empty. The list owns the
    // mount from then on. The pointer outlives growth of the list, because growth moves the owning
    // pointers and not the mounts they point to.
    WeaponClassSpecificInfo* added = info.get();
    // Appended before its frame is computed, because the bindings find their mount as the last in
    // the list. A mount whose frame fails outside a definition therefore stays in the list,
    // without bindings.
    weapons.weapons.push_back(std::move(info));
    // A weapon type that did not load (reported) keeps its mount, so that the mounts after it keep
    // their indexes; the mount gets no weapon.
    if (weapon == nullptr)
        return added;
    if (!loadMainGunJoint(weapon, added, h, ownerName) || h == nullptr)
        return added;
    // bindWeapon adds the recoil binding itself, so `recoilOtherwise` matters only to weapons that
    // are not turrets.
    if (weapon->m_weaponType == WeaponStatic::kAnimatedTurret)
        bindWeapon(weapons, *h, added, weapon, jointName.c_str());
    else if (recoilOtherwise)
        bindWeaponRecoil(weapons, *h, added, weapon, jointName.c_str());
    return added;
}

// Mounts the named joint, then its slaves in turn. For the joint "Gun" the names tried are "Gun",
// "GunSlave", "GunSlave1", "GunSlave2" and so on. The first mount of a subsystem gets no recoil
// binding unless it is a turret; slaves get theirs on ships and subsystems alike.
void MountWithSlaves(EntStatic* owner, WeaponStaticInfo& weapons, const std::string& weaponName,
                     const std::string& jointName, const std::string& fireEvent, bool subsystem)
{
    // Looked up once and shared by the main mount and all its slaves. It may be null: the mounts
    // are then still appended, slaves included, but get no frame and no binding.
    WeaponStatic* weapon = WeaponStatic::Create(weaponName);
    HierarchyStatic* h = owner->hierarchy;
    Mount(weapons, h, weapon, weaponName, jointName, fireEvent, owner->name.c_str(), !subsystem);
    for (int n = 0;; ++n) {
        char slave[512];
        if (n == 0)
            std::snprintf(slave, sizeof slave, "%sSlave", jointName.c_str());
        else
            std::snprintf(slave, sizeof slave, "%sSlave%d", jointName.c_str(), n);
        // The position joint decides whether a slave exists. Testing it here ends the series
        // quietly, where loadMainGunJoint would make its absence a fatal report. A gap ends the
        // series too: with "GunSlave" and "GunSlave2" but no "GunSlave1", only the first is
        // mounted. A null hierarchy ends it at once.
        if (Joint(h, std::string(slave) + "_Position") == nullptr)
            break;
        // A slave has no fire event name of its own; it is tied to the mount before it by the two
        // indexes set below.
        WeaponClassSpecificInfo* added = Mount(weapons, h, weapon, weaponName, slave, "", owner->name.c_str(), true);
        // The slave is already in the list, so the last index is size - 1 and the mount before it
        // is size - 2. With the main mount at index 3, the first slave is at 4 and points to 3,
        // and the second is at 5 and points to 4: a chain, not a star around the main mount.
        const int32_t before = static_cast<int32_t>(weapons.weapons.size()) - 2;
        added->slaveDriverIndex = before;
        added->fireOffsetIndex = before;
    }
}

// The weapon functions take their record from here and read their script arguments from position 2
// on. solLoadWeapon publishes the record for the length of the run and then puts the former one
// back, so a load nested in another leaves the outer weapon published when it ends.
WeaponStatic& DefinedWeapon(lua_State* L)
{
    if (gNewWeaponStatic == nullptr)
        solFatal(L, "WeaponConfig: no weapon is being defined");
    return *gNewWeaponStatic;
}

}  // namespace

// Only the position joint is required; each other joint has a default. The outputs are written
// after that one check, which is why a failure leaves the mount untouched.
bool loadMainGunJoint(WeaponStatic* weapon, WeaponClassSpecificInfo* info, HierarchyStatic* hierarchy,
                      const char* ownerName)
{
    const std::string& j = info->jointName;
    const HierarchyJoint* positionJoint = Joint(hierarchy, j + "_Position");
    if (positionJoint == nullptr)
        return FrameFatal("Cannot find the %s_Position joint in weapon %s on ship/subsystem %s\n Are you sure you "
                          "provided the correct jointName in ShipTuning.xls?",
                          j.c_str(), weapon != nullptr ? weapon->getName().c_str() : info->weaponName.c_str(),
                          ownerName);
    const vector3 p = ConcatOf(positionJoint);
    info->position = p;
    // With neither a direction nor a rest joint the defaults are +y and +z, and their cross
    // product makes the side (1, 0, 0).
    info->direction = Towards(hierarchy, j + "_Direction", p, vector3(0.0f, 1.0f, 0.0f));
    info->rest = Towards(hierarchy, j + "_Rest", p, vector3(0.0f, 0.0f, 1.0f));
    // Direction and rest on one line have a zero cross product, which cannot be normalised; the
    // side is then (0, 0, 1).
    info->side = UnitOr(cross(info->direction, info->rest), vector3(0.0f, 0.0f, 1.0f));
    // Called once the position and the three axes are all set, and before the toStatic conversions
    // that follow.
    info->bindStaticCoordSys();
    // Zero is the value for a mount without a latitude joint. It also makes the subtraction in the
    // muzzle offset below harmless in that case.
    info->latitudeOffset = vector3::zero;
    if (const HierarchyJoint* latitude = Joint(hierarchy, j + "_Latitude"))
        info->latitudeOffset = info->toStatic(ConcatOf(latitude));
    if (const HierarchyJoint* muzzle = Joint(hierarchy, j + "_Muzzle")) {
        info->muzzleJoint = muzzle;
        // Measured from the latitude joint, not from the mount's position. If toStatic gives (0,
        // 1, 0) for the latitude and (0, 4, 0) for the muzzle, the offset is (0, 3, 0).
        info->muzzleOffset = info->toStatic(ConcatOf(muzzle)) - info->latitudeOffset;
    } else {
        // The position joint stands in for a missing muzzle, so muzzleJoint is never null after a
        // successful call. The offset is then zero even if there is a latitude joint.
        info->muzzleJoint = positionJoint;
        info->muzzleOffset = vector3::zero;
    }
    return true;
}

// Stricter than a weapon mount: no joint has a default. All three are found before `position` and
// `frame` are written, so a failure changes neither.
bool loadHardPointCoordSys(const std::string& jointName, HierarchyStatic* hierarchy, vector3& position,
                           matrix3& frame, const char* shipName)
{
    const HierarchyJoint* positionJoint = Joint(hierarchy, jointName + "_Position");
    if (positionJoint == nullptr)
        return FrameFatal("Cannot find the %s_Position joint in the hardpoint on ship %s\n Are you sure you provided "
                          "the correct jointName in ShipTuning.xls?",
                          jointName.c_str(), shipName);
    const HierarchyJoint* directionJoint = Joint(hierarchy, jointName + "_Direction");
    if (directionJoint == nullptr)
        return FrameFatal("Cannot find the %s_Direction joint in the hardpoint! Are you sure you defined this joint "
                          "in Maya?",
                          jointName.c_str());
    const HierarchyJoint* restJoint = Joint(hierarchy, jointName + "_Rest");
    if (restJoint == nullptr)
        return FrameFatal("Cannot find the %s_Rest joint in the hardpoint! Are you sure you defined this joint in "
                          "Maya?",
                          jointName.c_str());
    const vector3 p = ConcatOf(positionJoint);
    // A direction or rest joint lying exactly on the position joint falls back to (0, 0, 1).
    const vector3 direction = UnitOr(ConcatOf(directionJoint) - p, vector3(0.0f, 0.0f, 1.0f));
    const vector3 rest = UnitOr(ConcatOf(restJoint) - p, vector3(0.0f, 0.0f, 1.0f));
    // With the position at the origin, a direction joint at (0, 2, 0) and a rest joint at (0, 0,
    // 3), direction is (0, 1, 0), rest is (0, 0, 1) and side comes out as (1, 0, 0). Swapping the
    // operands would turn the side round.
    const vector3 side = UnitOr(cross(direction, rest), vector3(0.0f, 0.0f, 1.0f));
    position = p;
    // The side is perpendicular to the other two, but direction and rest go in just as the joints
    // give them. The rows are at right angles to one another only if the model's joints are.
    frame.PutVector3InRow(0, side);
    frame.PutVector3InRow(1, direction);
    frame.PutVector3InRow(2, rest);
    return true;
}

void bindWeaponRecoil(WeaponStaticInfo& weapons, HierarchyStatic& hierarchy, WeaponClassSpecificInfo*,
                      WeaponStatic* weapon, const char* jointName)
{
    // A recoil distance of zero means no recoil, so no binding is spent on it.
    if (weapon == nullptr || weapon->recoilDistance == 0.0f)
        return;
    // A missing muzzle joint is no error here: the weapon simply gets no recoil binding.
    if (const HierarchyJoint* muzzle = Joint(&hierarchy, std::string(jointName) + "_Muzzle"))
        AddBinding(weapons, muzzle, GunBinding::Muzzle, weapon->recoilDistance);
}

// Each joint is optional and skipped when absent. The bindings are appended in the order base,
// latitude, muzzle, and the first two carry no value. A null weapon affects only the recoil step.
void bindWeapon(WeaponStaticInfo& weapons, HierarchyStatic& hierarchy, WeaponClassSpecificInfo* info,
                WeaponStatic* weapon, const char* jointName)
{
    if (const HierarchyJoint* base = Joint(&hierarchy, std::string(jointName) + "_Position"))
        AddBinding(weapons, base, GunBinding::TurretBase, 0.0f);
    if (const HierarchyJoint* latitude = Joint(&hierarchy, std::string(jointName) + "_Latitude"))
        AddBinding(weapons, latitude, GunBinding::Latitude, 0.0f);
    bindWeaponRecoil(weapons, hierarchy, info, weapon, jointName);
}

int solStartShipWeaponConfig(lua_State* L)
{
    auto* ship = solRecordArgAs<ShipStatic>(L, 1, "solStartShipWeaponConfig: Invalid type for class pointer");
    const std::string weaponName = sctSafeGetString(2, "WeaponConfig: Invalid type for weaponType");
    const std::string jointName = sctSafeGetString(3, "WeaponConfig: Invalid type for weaponType");
    const std::string fireEvent = sctSafeGetString(4, "WeaponConfig: Invalid type for fireEvent");
    MountWithSlaves(ship, ship->weaponInfo, weaponName, jointName, fireEvent, false);
    return 0;
}

int solStartSubSystemWeaponConfig(lua_State* L)
{
    auto* subsystem =
        solRecordArgAs<SubSystemStatic>(L, 1, "solStartSubSystemWeaponConfig: Invalid type for class pointer");
    const std::string weaponName = sctSafeGetString(2, "WeaponConfig: Invalid type for weaponType");
    const std::string jointName = sctSafeGetString(3, "WeaponConfig: Invalid type for weaponType");
    // The fire event is optional for a subsystem: an argument that is not a string becomes an
    // empty name, where the ship's function insists on a string.
    const std::string fireEvent = sctIsString(4) ? sctGetString(4) : "";
    MountWithSlaves(subsystem, subsystem->weaponInfo, weaponName, jointName, fireEvent, true);
    return 0;
}

// Argument 2 is the accuracy of every attack family, and each table after it overrides one family.
// With 0.5 and then {Fighter = 0.2, damage = 1}, all families get 0.5 except Fighter, which gets
// 0.2 and has its damage flag set.
int solSetAccuracy(lua_State* L)
{
    WeaponStatic& w = DefinedWeapon(L);
    if (!sctIsReal32(2))
        solFatal(L, "\nsolSetAccuracy - Second parm should be the default accuracy for the ship");
    const FamilyList& attack = FamilyListMgr::instance()->getList(FamilyListMgr::Attack);
    const size_t families = static_cast<size_t>(attack.size());
    // Both lists are sized to the family list and refilled, so a repeated call drops the overrides
    // of the one before.
    w.accuracy.assign(families, sctGetReal32(2));
    w.accuracyIsDamage.assign(families, false);
    for (int index = 3; !sctIsNoParam(index); ++index) {
        if (lua_type(L, index) != LUA_TTABLE)
            continue;
        int32_t family = 0;
        bool named = false;
        bool damage = false;
        float accuracy = 1.0f;
        int entries = 0;
        lua_pushnil(L);
        // lua_next visits keys in no fixed order, so the family and "damage" may come either way
        // round; both orders give the same result. Entries past the second are not read.
        while (entries < 2 && lua_next(L, index) != 0) {
            // Only a key that is already a string goes to lua_tostring, which would turn a number
            // key into a string in place and confuse the next lua_next.
            const std::string key = lua_type(L, -2) == LUA_TSTRING ? lua_tostring(L, -2) : "";
            if (strcasecmp(key.c_str(), "damage") == 0) {
                // The flag is read as a number: 1 sets it and 0 clears it.
                damage = lua_tonumber(L, -1) != 0.0;
                if (entries == 0)
                    accuracy = 1.0f;
            } else {
                family = attack.GetFamilyIndex(key);
                named = true;
                accuracy = static_cast<float>(lua_tonumber(L, -1));
                if (entries == 0)
                    damage = false;
            }
            // Pops the value but leaves the key, which lua_next needs to find the following entry.
            lua_pop(L, 1);
            ++entries;
        }
        // Stopping at two entries leaves the last key on the stack. When lua_next itself ends the
        // loop it has already removed the key, so there is nothing to pop.
        if (entries == 2)
            lua_pop(L, 1);
        // A name that is no family was reported by the family list: nothing is stored for it.
        if (named && family < 0)
            continue;
        if (static_cast<size_t>(family) < families) {
            w.accuracy[static_cast<size_t>(family)] = accuracy;
            w.accuracyIsDamage[static_cast<size_t>(family)] = damage;
        }
    }
    return 0;
}

int solSetMiscValues(lua_State* L)
{
    WeaponStatic& w = DefinedWeapon(L);
    if (!sctIsReal32(2) || !sctIsReal32(3))
        solFatal(L, "\nsolSetMiscValues - angles for the weapons are not filled in correctly");
    // bindWeaponRecoil copies this distance into the binding as a mount is made, so a value set
    // later does not reach mounts that already exist.
    w.recoilDistance = sctSafeGetReal32(2, "WeaponConfig: Invalid type for recoilDistance");
    w.offsetFireTime = sctSafeGetReal32(3, "WeaponConfig: Invalid type for offsetFireTime");
    return 0;
}

// The turning sound of a turret type (other kinds keep none): its patch, loaded now so that the
// sound is at hand when the turret turns.
int solAddAnimTurretSound(lua_State* L)
{
    WeaponStatic& w = DefinedWeapon(L);
    // Relies on the type that solStartWeaponConfig stores, so that call has to come first in the
    // definition. For other kinds the patch name is not even read.
    if (w.m_weaponType != WeaponStatic::AnimatedTurret)
        return 0;
    PatchID patch;
    patch.Load(sctSafeGetString(2, "AddAnimTurretSound: couldn't find patch name"));
    w.m_animTurretSound = patch;
    return 0;
}

int solStartWeaponConfig(lua_State* L)
{
    WeaponStatic& w = DefinedWeapon(L);
    // The record is handed to the script as its class object, which the call does not return.
    sctPutClass(&w, sctGetTypeTag(SOL_WeaponStatic));
    // Takes the object off again, so that the stack positions read below hold only the script's
    // own arguments.
    lua_pop(L, 1);

    w.m_weaponType = WeaponStatic::TypeFromName(sctSafeGetString(2, "WeaponConfig: Invalid type for weaponType"));
    w.weaponFireType =
        WeaponStatic::FireTypeFromName(sctSafeGetString(3, "WeaponConfig: Invalid type for weaponFireType"));
    w.weaponFireName = sctSafeGetString(4, "WeaponConfig: Invalid type for weaponFireName");
    // The words are matched exactly, case included. "Normal" stands for both ways of attacking and
    // "Normal Only" for the normal one alone. Any other word leaves the activation as it was.
    const std::string activation = sctSafeGetString(5, "WeaponConfig: Invalid type for activation");
    if (activation == "Normal")
        w.activation = WA_Both;
    else if (activation == "Special Attack")
        w.activation = WA_SpecialAttack;
    else if (activation == "Normal Only")
        w.activation = WA_Normal;
    else if (activation == "Dropped")
        w.activation = WA_Dropped;
    w.weaponFireSpeed = sctSafeGetReal32(6, "WeaponConfig: Invalid type for weaponFireSpeed");
    w.weaponFireRange = sctSafeGetReal32(7, "WeaponConfig: Invalid type for weaponFireRange");
    // A legacy weapon has one range (no range per stance): it is both the farthest and the nearest
    // its ship reaches with it.
    w.maxRange = w.weaponFireRange;
    w.minRange = w.weaponFireRange;
    w.weaponFireRadius = sctSafeGetReal32(8, "WeaponConfig: Invalid type for weaponFireRadius");
    w.weaponFireLifetime = sctSafeGetReal32(9, "WeaponConfig: Invalid type for weaponFireLifetime");
    w.weaponFireMisc1 = sctSafeGetReal32(10, "WeaponConfig: Invalid type for weaponFireMisc1");
    w.weaponFireAxis = static_cast<int32_t>(sctSafeGetUdword(11, "WeaponConfig: Invalid type for weaponFireAxis"));
    const uint32_t effects = sctSafeGetUdword(12, "WeaponConfig: Invalid type for maxEffectSpawned");
    if (effects < 1)
        dbTracefAux("Weapon fire loading, maxEffectSpawns < 1, setting to 1 for weapon %s", w.weaponFireName.c_str());
    // The count is unsigned, so only 0 is raised to 1; a count of 4 stays 4.
    w.maxEffectSpawned = effects < 1 ? 1 : static_cast<int32_t>(effects);
    w.useVelocityPred = sctSafeGetBool(13, "WeaponConfig: Invalid type for useVelocityPred");
    w.doLineOfFireCheck = sctSafeGetBool(14, "WeaponConfig: Invalid type for doLineOfFireCheck");
    w.fireTime = sctSafeGetReal32(15, "WeaponConfig: Invalid type for fireTime");
    w.burstFireTime = sctSafeGetReal32(16, "WeaponConfig: Invalid type for burstFireTime");
    w.burstWaitTime = sctSafeGetReal32(17, "WeaponConfig: Invalid type for burstWaitTime");
    w.shootAtSecondaries = sctSafeGetBool(18, "WeaponConfig: Invalid type for shootAtSecondaries");
    w.shootAtSurroundings = sctSafeGetBool(19, "WeaponConfig: Invalid type for shootAtSurroundings");
    // Degrees per second, kept in radians per simulation step.
    const float azimuth = sctSafeGetReal32(20, "WeaponConfig: Invalid type for AzimuthPerStep") * kSolDegToRad;
    const float declination =
        sctSafeGetReal32(21, "WeaponConfig: Invalid type for DeclinationPerSteponspeed") * kSolDegToRad;
    // kSolDegToRad is the plain angle factor that solSetAngles uses too, so both rates are still
    // per second here. Bringing them to a simulation step is left to setTurretRates.
    w.setTurretRates(azimuth, declination);
    w.speedMultiplierWhenPointingAtTarget =
        sctSafeGetReal32(22, "WeaponConfig: Invalid type for speedMultiplierWhenPointingAtTarget");
    // An optional shield word moves the arguments after it up by one.
    int next = 23;
    // The exact type is tested, so a number in this place is not mistaken for the word. With the
    // word, the last three arguments are 24, 25 and 26; without it they are 23, 24 and 25, and
    // shieldPenetration is left alone.
    if (lua_type(L, next) == LUA_TSTRING) {
        w.shieldPenetration = weaponShieldPenetration(sctGetString(next));
        ++next;
    }
    w.trackOutOfArc = sctSafeGetBool(next, "WeaponConfig: Invalid type for trackOutOfArc");
    w.useCodeRed = sctSafeGetBool(next + 1, "WeaponConfig: Invalid type for useCodeRed");
    w.blowThroughHealth = sctSafeGetReal32(next + 2, "WeaponConfig: Invalid type for blowThroughHealth");
    // Called for its effect alone, as the result is not used. It needs the fire name read from
    // argument 4 above.
    staticGet(EntType::WeaponFire, w.weaponFireName, false);
    return 0;
}

int solAddWeaponResult(lua_State* L)
{
    WeaponStatic& w = DefinedWeapon(L);
    const std::string onEvent = sctSafeGetString(2, "AddWeaponResult: Invalid type for onEvent");
    WeaponStatic::WeaponResult result;
    result.type = WeaponStatic::ResultTypeFromName(sctSafeGetString(3, "AddWeaponResult: Invalid type for resultType"));
    // Only the exact word "Owner" selects the owner; any other word means the target.
    result.affectee = std::string(sctSafeGetString(4, "AddWeaponResult: Invalid type for affectee")) == "Owner"
                          ? WeaponStatic::Owner
                          : WeaponStatic::Target;
    result.parameter1 = sctSafeGetReal32(5, "AddWeaponResult: Invalid type for Parameter1");
    result.parameter2 = sctSafeGetReal32(6, "AddWeaponResult: Invalid type for Parameter2");
    if (lua_type(L, 7) == LUA_TSTRING)
        result.spawnedWeaponName = sctGetString(7);
    // Negative damage is healing, and one negative parameter is enough: -50 and 0 mark the weapon
    // as a healing one.
    if (result.type == WeaponStatic::DamageHealth && (result.parameter1 < 0.0f || result.parameter2 < 0.0f))
        w.heals = true;
    // Any other event names no list: the result is dropped.
    if (onEvent == "Hit")
        w.hitResults.push_back(result);
    else if (onEvent == "Miss")
        w.missResults.push_back(result);
    // The weapon a result spawns is registered now, so that spawning later finds it.
    if (!result.spawnedWeaponName.empty() && (onEvent == "Hit" || onEvent == "Miss"))
        WeaponStatic::Create(result.spawnedWeaponName);
    return 0;
}

// Argument 2 is the penetration and argument 3 the value for every armour family; tables from
// argument 4 on override single families. Only the first entry of each table counts, and a later
// table for the same family wins.
int solSetPenetration(lua_State* L)
{
    WeaponStatic& w = DefinedWeapon(L);
    w.penetration = solNumber(L, 2);
    const FamilyList& armour = FamilyListMgr::instance()->getList(FamilyListMgr::Armour);
    // Filling the whole list first gives every family a value, whether or not a table names it.
    w.armourPenetration.assign(static_cast<size_t>(armour.size()), solNumber(L, 3));
    for (int index = 4; !sctIsNoParam(index); ++index) {
        std::string family;
        float value = 0.0f;
        if (!solFirstEntry(L, index, family, value))
            continue;
        // A name that is no family was reported by the family list: nothing is stored for it.
        const int32_t which = armour.GetFamilyIndex(family);
        if (which >= 0 && which < armour.size())
            w.armourPenetration[static_cast<size_t>(which)] = value;
    }
    return 0;
}

int solSetAngles(lua_State* L)
{
    WeaponStatic& w = DefinedWeapon(L);
    // All five angles are checked before any is stored, so a bad argument leaves none of them
    // half-updated.
    for (int index = 2; index <= 6; ++index) {
        if (!sctIsReal32(index))
            solFatal(L, "\nsolSetAngles - angles for the weapons are not filled in correctly");
    }
    // Kept as a cosine, which falls as the angle grows: 0 degrees gives 1, 60 gives 0.5 and 180
    // gives -1. A wider limit is therefore a smaller number, and comparisons with it run the
    // opposite way to comparisons of angles.
    w.cosMaxAngleFromNorm = std::cos(sctGetReal32(2) * kSolDegToRad);
    // The four limits keep their sign: -45 and 45 degrees become about -0.785 and 0.785 radians.
    w.m_minAzimuth = sctGetReal32(3) * kSolDegToRad;
    w.m_maxAzimuth = sctGetReal32(4) * kSolDegToRad;
    w.m_minDeclination = sctGetReal32(5) * kSolDegToRad;
    w.m_maxDeclination = sctGetReal32(6) * kSolDegToRad;
    return 0;
}
