// The definition functions of weapon types (.wepn, run with the weapon under construction), the
// accuracy and tactics functions of ship and missile types, and the mounting of weapons, shields
// and magnetic fields on ships and subsystems.

#include <strings.h>

#include <cstdio>
#include <string>

#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/MagneticFieldStatic.h"
#include "Source/Engine/MissileStatic.h"
#include "Source/Engine/Modifiers/Modifier.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ScriptGlobals.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/StaticObjLoader.h"
#include "Source/Engine/StaticObjLoader_steps.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Weapon.h"
#include "Source/Engine/WeaponStatic.h"
#include "Source/Mathlib/fastmath.h"
#include "Source/SoundManager/PatchID.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// Optional arguments and open-ended lists are found with this test. It asks whether an argument
// was passed at all, not whether its type is right, so the readers below still check or convert
// the value.
bool WeaponParamPresent(int index) { return !sctIsNoParam(index); }

// The weapon a weapon function acts on (argument 1 is never read). Outside a weapon definition
// there is none: the call ends the run.
WeaponStatic& Weapon(lua_State* L)
{
    if (gNewWeaponStatic == nullptr)
        solFatal(L, "weapon functions are only for weapon definitions");
    return *gNewWeaponStatic;
}

// Up to eight (speed, factor) pairs from `first` on, while both values of a pair are present.
int32_t ReadSpeedPairs(lua_State* L, int first, float* speeds, float* values)
{
    int32_t count = 0;
    // The capacity test comes first, so the arrays are never written past kMaxSpeedPairs entries,
    // and both callers must pass arrays of that size. A lone speed at the end is dropped: with
    // five arguments from `first` on, two pairs are stored and 2 is returned. Slots beyond the
    // count keep their old contents, so readers must go by the count.
    for (int index = first; count < WeaponStatic::kMaxSpeedPairs && WeaponParamPresent(index) && WeaponParamPresent(index + 1); index += 2) {
        speeds[count] = solNumber(L, index);
        values[count] = solNumber(L, index + 1);
        ++count;
    }
    return count;
}

// Limits v to the range 0 to 1: -0.5 gives 0, 0.3 stays and 1.5 gives 1. A NaN fails both
// comparisons and comes back unchanged.
float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// ----- weapon types -----

int StartWeaponConfig(lua_State* L)
{
    // Must run before the other weapon functions of a definition: SetFalloff and SetRangeByStance
    // multiply by the m_range stored here, and AddAnimTurretSound tests the m_weaponType.
    // Arguments are read by fixed position up to 22, so inserting one shifts all that follow.
    WeaponStatic& w = Weapon(L);
    sctPutClass(&w, sctGetTypeTag(SOL_WeaponStatic));
    lua_pop(L, 1);

    const char* weaponType = sctSafeGetString(2, "WeaponConfig: Invalid type for weaponType");
    // The comparison is exact, case included. A name other than the two listed gives Fixed without
    // any message.
    w.m_weaponType = std::strcmp(weaponType, "Gimble") == 0           ? WeaponStatic::Gimble
                     : std::strcmp(weaponType, "AnimatedTurret") == 0 ? WeaponStatic::AnimatedTurret
                                                                      : WeaponStatic::Fixed;
    w.m_fireType = convertStrintIntoWeaponFireType(sctSafeGetString(3, "WeaponConfig: Invalid type for weaponFireType"));
    w.m_weaponFireName = sctSafeGetString(4, "WeaponConfig: Invalid type for weaponFireName");
    const char* activation = sctSafeGetString(5, "WeaponConfig: Invalid type for activation");
    // Unlike the weapon type, the activation has no fallback: a string that matches none of the
    // four names leaves m_activation as it was.
    if (std::strcmp(activation, "Normal") == 0)
        w.m_activation = WA_Both;
    else if (std::strcmp(activation, "Special Attack") == 0)
        w.m_activation = WA_SpecialAttack;
    else if (std::strcmp(activation, "Normal Only") == 0)
        w.m_activation = WA_Normal;
    else if (std::strcmp(activation, "Dropped") == 0)
        w.m_activation = WA_Dropped;
    w.m_fireSpeed = sctSafeGetReal32(6, "WeaponConfig: Invalid type for weaponFireSpeed");
    w.m_range = sctSafeGetReal32(7, "WeaponConfig: Invalid type for weaponFireRange");
    // Each stance starts with the plain range, so a weapon whose script never calls
    // setRangeByStance has the same range in all of them.
    for (float& range : w.m_stanceRanges)
        range = w.m_range;
    w.m_radius = sctSafeGetReal32(8, "WeaponConfig: Invalid type for weaponFireRadius");
    w.m_lifetime = sctSafeGetReal32(9, "WeaponConfig: Invalid type for weaponFireLifetime");
    w.m_misc1 = sctSafeGetReal32(10, "WeaponConfig: Invalid type for weaponFireMisc1");
    w.m_fireAxis = sctSafeGetUdword(11, "WeaponConfig: Invalid type for weaponFireAxis");
    w.m_maxEffectSpawned = sctSafeGetUdword(12, "WeaponConfig: Invalid type for maxEffectSpawned");
    // Keeps the rule that a weapon has at least one effect slot. A script value of 0 is raised to
    // 1 and logged instead of ending the load.
    if (w.m_maxEffectSpawned < 1) {
        dbTracefAux("Weapon fire loading, maxEffectSpawns < 1, setting to 1 for weapon %s", w.m_weaponFireName.c_str());
        w.m_maxEffectSpawned = 1;
    }
    w.m_useVelocityPred = sctSafeGetBool(13, "WeaponConfig: Invalid type for useVelocityPred");
    w.m_lineOfFireCheck = sctSafeGetBool(14, "WeaponConfig: Invalid type for doLineOfFireCheck");
    w.m_fireTime = sctSafeGetReal32(15, "WeaponConfig: Invalid type for fireTime");
    w.m_burstFireTime = sctSafeGetReal32(16, "WeaponConfig: Invalid type for burstFireTime");
    w.m_burstWaitTime = sctSafeGetReal32(17, "WeaponConfig: Invalid type for burstWaitTime");
    w.m_shootAtSecondaries = sctSafeGetBool(18, "WeaponConfig: Invalid type for shootAtSecondaries");
    w.m_shootAtSurroundings = sctSafeGetBool(19, "WeaponConfig: Invalid type for shootAtSurroundings");
    // Degrees per second to radians per simulation step.
    w.m_azimuthPerStep = sctSafeGetReal32(20, "WeaponConfig: Invalid type for AzimuthPerStep") * kSolDegToRad *
                         UniverseUpdatePeriod;
    // The cosine is derived from the angle just stored, so code that changes either per-step angle
    // later has to recompute its cosine as well.
    w.m_cosAzimuthPerStep = fmCos(w.m_azimuthPerStep);
    w.m_declinationPerStep =
        sctSafeGetReal32(21, "WeaponConfig: Invalid type for DeclinationPerSteponspeed") * kSolDegToRad *
        UniverseUpdatePeriod;
    w.m_cosDeclinationPerStep = fmCos(w.m_declinationPerStep);
    w.m_speedMultWhenPointingAtTarget =
        sctSafeGetReal32(22, "WeaponConfig: Invalid type for speedMultiplierWhenPointingAtTarget");
    // Argument 23 may be a shield penetration string or may be left out, which moves the last
    // three arguments. With the string, trackOutOfArc, useCodeRed and blowThroughHealth are
    // arguments 24, 25 and 26; without it they are 23, 24 and 25.
    int next = 23;
    if (sctIsString(next)) {
        w.initialiseShieldPenetration(sctGetString(next));
        ++next;
    }
    w.m_trackOutOfArc = sctSafeGetBool(next, "WeaponConfig: Invalid type for trackOutOfArc");
    w.m_useCodeRed = sctSafeGetBool(next + 1, "WeaponConfig: Invalid type for useCodeRed");
    w.m_blowThroughHealth = sctSafeGetReal32(next + 2, "WeaponConfig: Invalid type for blowThroughHealth");
    staticGet(EntType::WeaponFire, w.m_weaponFireName, false);
    return 0;
}

// Appends one effect to the weapon's hit or miss list, so repeated calls add up and keep the
// script's order. An affectee other than "Owner" counts as Target, and the spawned weapon name in
// argument 7 is optional.
int AddWeaponResult(lua_State* L)
{
    WeaponStatic& w = Weapon(L);
    const char* onEvent = sctSafeGetString(2, "AddWeaponResult: Invalid type for onEvent");
    WeaponStatic::WeaponResult result;
    result.type = convertStringIntoWeaponResultType(sctSafeGetString(3, "AddWeaponResult: Invalid type for resultType"));
    result.affectee = std::strcmp(sctSafeGetString(4, "AddWeaponResult: Invalid type for affectee"), "Owner") == 0
                          ? WeaponStatic::Owner
                          : WeaponStatic::Target;
    result.parameter1 = sctSafeGetReal32(5, "AddWeaponResult: Invalid type for Parameter1");
    result.parameter2 = sctSafeGetReal32(6, "AddWeaponResult: Invalid type for Parameter2");
    if (sctIsString(7))
        result.spawnedWeaponName = sctGetString(7);
    // Negative health damage is healing, so one such result marks the whole weapon. The flag is
    // raised here and not cleared by later results: damage of -10 to -5 followed by a result of 20
    // to 30 leaves m_heals true.
    if (result.type == WeaponStatic::DamageHealth && (result.parameter1 < 0.0f || result.parameter2 < 0.0f))
        w.m_heals = true;
    if (std::strcmp(onEvent, "Hit") == 0)
        w.hitResults.push_back(result);
    else if (std::strcmp(onEvent, "Miss") == 0)
        w.missResults.push_back(result);
    return 0;
}

// One body serves both falloffs. The member pointers given at registration pick the damage or the
// accuracy fields, and each pair of fields becomes a separate Lua function.
template <float WeaponStatic::*Start, float WeaponStatic::*End>
int SetFalloff(lua_State* L)
{
    WeaponStatic& w = Weapon(L);
    w.*Start = solNumber(L, 2);
    // The end is given as a fraction of the range and stored as a distance: 0.5 on a weapon of
    // range 4000 stores 2000. It is worked out once, so m_range must already hold its final value.
    w.*End = solNumber(L, 3) * w.m_range;
    return 0;
}

// Takes six numbers, arguments 2 to 7, into slots 0 to 5 in the same order.
int SetMissProperties(lua_State* L)
{
    WeaponStatic& w = Weapon(L);
    for (int i = 0; i < 6; ++i)
        w.m_missProperties[i] = solNumber(L, 2 + i);
    return 0;
}

int SetLifetimeMult(lua_State* L)
{
    Weapon(L).m_lifetimeMult = solNumber(L, 2);
    return 0;
}

// A number above zero in argument 2 switches ballistics on; zero or less switches it off. The
// second value is optional and repeats the first, so (1, 30) stores 30 and 30 while (1, 30, 45)
// stores 30 and 45.
int SetBallistics(lua_State* L)
{
    WeaponStatic& w = Weapon(L);
    w.m_ballistic = solNumber(L, 2) > 0.0f;
    w.m_ballisticValues[0] = solNumber(L, 3);
    w.m_ballisticValues[1] = WeaponParamPresent(4) ? solNumber(L, 4) : w.m_ballisticValues[0];
    return 0;
}

template <float WeaponStatic::*Factor>
int SetClampedFactor(lua_State* L)
{
    Weapon(L).*Factor = Clamp01(solNumber(L, 2));
    return 0;
}

int SetMissileKiller(lua_State* L)
{
    Weapon(L).m_missileKiller = solNumber(L, 2) > 0.0f;
    return 0;
}

// Argument 2 is the switch and the pairs start at argument 3. The count is replaced on each call,
// so a call without pairs leaves an empty table even when the switch is on.
int SetSpeedvsAccuracyAgainst(lua_State* L)
{
    WeaponStatic& w = Weapon(L);
    w.m_speedvsAccuracy = solNumber(L, 2) > 0.0f;
    w.m_speedvsAccuracyCount = ReadSpeedPairs(L, 3, w.m_speedvsAccuracySpeeds, w.m_speedvsAccuracyValues);
    return 0;
}

int SetRangeBoost(lua_State* L)
{
    Weapon(L).m_rangeBoost = solNumber(L, 2);
    return 0;
}

// Turns three factors into distances and overwrites the copies of the plain range made by
// StartWeaponConfig. With a range of 4000, the factors 1, 0.5 and 0.25 store 4000, 2000 and 1000.
int SetRangeByStance(lua_State* L)
{
    WeaponStatic& w = Weapon(L);
    for (int i = 0; i < 3; ++i)
        w.m_stanceRanges[i] = solNumber(L, 2 + i) * w.m_range;
    return 0;
}

// The count arrives as a float and the cast drops its fraction, so 2.9 becomes 2.
int SetGrouping(lua_State* L)
{
    WeaponStatic& w = Weapon(L);
    w.m_groupingCount = static_cast<int32_t>(solNumber(L, 2));
    w.m_groupingValue = solNumber(L, 3);
    return 0;
}

// Builds a table with one value per armour family, indexed by the family's place in the list.
// Argument 3 is the default, and each table from argument 4 on replaces the value of one family:
// (5, 1, {X = 0.5}) gives X 0.5 and the other families 1.
int SetPenetration(lua_State* L)
{
    WeaponStatic& w = Weapon(L);
    w.m_penetration = solNumber(L, 2);
    const FamilyList& armour = FamilyListMgr::instance()->getList(FamilyListMgr::Armour);
    // assign rewrites the whole table, so a second call starts again from its own default and
    // keeps nothing of the first. The armour list has to be loaded by now, because its size fixes
    // the size of the table.
    w.m_armourPenetration.assign(static_cast<size_t>(armour.size()), solNumber(L, 3));
    for (int index = 4; WeaponParamPresent(index); ++index) {
        std::string family;
        float value = 0.0f;
        if (!solFirstEntry(L, index, family, value))
            continue;
        // A name that is not in the armour list is passed over without a message, and the range
        // test keeps the write inside the table.
        const int which = armour.GetFamilyIndex(family, false, false);
        if (which >= 0 && which < armour.size())
            w.m_armourPenetration[static_cast<size_t>(which)] = value;
    }
    return 0;
}

// Exceptions to the default are stored under the field's name instead of a list index. A name is
// therefore not checked here, and a misspelt one is stored like any other.
int SetMagneticFieldPenetration(lua_State* L)
{
    WeaponStatic& w = Weapon(L);
    w.m_defaultMagneticFieldPenetration = solNumber(L, 2);
    for (int index = 3; WeaponParamPresent(index); ++index) {
        std::string field;
        float value = 0.0f;
        if (solFirstEntry(L, index, field, value))
            w.m_magneticFieldPenetration.emplace(field, value);
    }
    return 0;
}

// Fills two tables that run side by side, an accuracy and a damage flag per attack family.
// Argument 2 is the accuracy for families that get no table of their own. Each later argument is a
// table such as {X = 0.5, damage = 1}, which sets family X to accuracy 0.5 with its damage flag
// on.
int SetAccuracy(lua_State* L)
{
    WeaponStatic& w = Weapon(L);
    if (!sctIsReal32(2))
        solFatal(L, "\nsolSetAccuracy - Second parm should be the default accuracy for the ship");
    const FamilyList& attack = FamilyListMgr::instance()->getList(FamilyListMgr::Attack);
    const size_t families = static_cast<size_t>(attack.size());
    w.m_familyAccuracy.resize(families);
    w.m_familyDamage.resize(families, 0);
    for (float& accuracy : w.m_familyAccuracy)
        accuracy = sctGetReal32(2);
    for (int index = 3; WeaponParamPresent(index); ++index) {
        if (lua_type(L, index) != LUA_TTABLE)
            continue;
        bool damage = false;
        bool firstIsDamage = false;
        bool haveFamily = false;
        int entries = 0;
        std::string lastKey;
        std::string family;
        float accuracy = 1.0f;
        lua_pushnil(L);
        // Reads two entries at most and ignores the rest. Lua gives no fixed order for string
        // keys, so the damage key may come before or after the family, and the loop has to accept
        // both.
        while (entries < 2 && lua_next(L, index) != 0) {
            // The type is tested first because lua_tostring turns a number key into a string in
            // place, which would confuse the next lua_next.
            lastKey = lua_type(L, -2) == LUA_TSTRING ? lua_tostring(L, -2) : "";
            if (strcasecmp(lastKey.c_str(), "damage") == 0) {
                damage = lua_tonumber(L, -1) != 0.0;
                firstIsDamage = entries == 0;
            } else {
                family = lastKey;
                accuracy = static_cast<float>(lua_tonumber(L, -1));
                haveFamily = true;
            }
            lua_pop(L, 1);
            ++entries;
        }
        // After two entries the loop stops with the last key still on the stack, and it is removed
        // here. With fewer entries lua_next has returned 0 and already popped the key, so another
        // pop would take something that belongs to the caller.
        if (entries == 2)
            lua_pop(L, 1);
        // A table that holds nothing but a damage key applies to family 0, with accuracy 1. An
        // empty table leaves -1, which ends in the trace message below.
        int which = -1;
        if (haveFamily)
            which = attack.GetFamilyIndex(family, false, false);
        else if (firstIsDamage)
            which = 0, accuracy = 1.0f;
        if (which >= 0 && static_cast<size_t>(which) < families) {
            w.m_familyAccuracy[static_cast<size_t>(which)] = accuracy;
            w.m_familyDamage[static_cast<size_t>(which)] = damage ? 1 : 0;
        } else {
            dbTracefAux("WeaponConfig: Invalid family accuracy - %s", lastKey.c_str());
        }
    }
    return 0;
}

// Converts the script's degrees. The first angle is kept only as its cosine, so 0 degrees is
// stored as 1 and 90 degrees as about 0, and a larger cosine means a narrower cone. The azimuth
// and declination limits are kept in radians.
int SetAngles(lua_State* L)
{
    WeaponStatic& w = Weapon(L);
    for (int index = 2; index <= 6; ++index) {
        if (!sctIsReal32(index))
            solFatal(L, "\nsolSetAngles - angles for the weapons are not filled in correctly");
    }
    w.m_cosMaxAngleFromNormal = fmCos(sctGetReal32(2) * kSolDegToRad);
    w.m_minAzimuth = sctGetReal32(3) * kSolDegToRad;
    w.m_maxAzimuth = sctGetReal32(4) * kSolDegToRad;
    w.m_minDeclination = sctGetReal32(5) * kSolDegToRad;
    w.m_maxDeclination = sctGetReal32(6) * kSolDegToRad;
    return 0;
}

int SetMiscValues(lua_State* L)
{
    WeaponStatic& w = Weapon(L);
    if (!sctIsReal32(2) || !sctIsReal32(3))
        solFatal(L, "\nsolSetMiscValues - angles for the weapons are not filled in correctly");
    w.m_recoilDistance = sctGetReal32(2);
    w.m_offsetFireTime = sctGetReal32(3);
    // Both timeouts are optional, and one that is left out keeps its present value.
    // SetFrustratedTimers writes the same two fields, so the later of the two calls decides.
    if (sctIsReal32(4))
        w.m_frustratedTimeOut = sctGetReal32(4);
    if (sctIsReal32(5))
        w.m_sphereFrustratedTimeOut = sctGetReal32(5);
    return 0;
}

int SetFrustratedTimers(lua_State* L)
{
    WeaponStatic& w = Weapon(L);
    if (!sctIsReal32(2) || !sctIsReal32(3))
        solFatal(L, "\nsolSetFrustratedTimers - frustrated timers for the weapons are not filled in correctly");
    w.m_frustratedTimeOut = sctSafeGetReal32(2, "WeaponConfig: Invalid type for frustratedTimeOut");
    w.m_sphereFrustratedTimeOut = sctSafeGetReal32(3, "WeaponConfig: Invalid type for sphereFrustratedTimeOut");
    return 0;
}

int AddAnimTurretSound(lua_State* L)
{
    WeaponStatic& w = Weapon(L);
    // The sound is taken for animated turrets alone. For another weapon type the call does nothing
    // and does not even check the patch name, so it has to come after StartWeaponConfig.
    if (w.m_weaponType != WeaponStatic::AnimatedTurret)
        return 0;
    PatchID patch;
    patch.Load(sctSafeGetString(2, "AddAnimTurretSound: couldn't find patch name"));
    w.m_animTurretSound = patch;
    return 0;
}

// ----- accuracy and tactics of ship and missile types -----

int SetSpeedvsAccuracyApplied(lua_State* L)
{
    EntStatic* record = solRecordArg(L, 1, "\nsetSpeedvsAccuracyApplied - First parm should be the SWM class");
    auto* meshed = dynamic_cast<EntWithMeshStatic*>(record);
    if (meshed == nullptr)
        solFatal(L, "\nsetSpeedvsAccuracyApplied - First parm should be the SWM class");
    // The pairs start at argument 2 because this function has no on/off switch, unlike
    // SetSpeedvsAccuracyAgainst. A call without pairs sets the count to 0.
    meshed->speedVsAccuracyCount = ReadSpeedPairs(L, 2, meshed->speedVsAccuracySpeeds, meshed->speedVsAccuracyValues);
    return 0;
}

int SetTacticsMults(lua_State* L)
{
    EntStatic* record = solRecordArg(L, 1, "\nsetTacticsMults - First parm should be the ship or missile class");
    // Ships and missiles each have a table of three numbers per multiplier type, and this pointer
    // lets the code below write either one. It stays null for another kind of record, and the call
    // then has no effect.
    float(*rows)[3] = nullptr;
    if (auto* ship = dynamic_cast<ShipStatic*>(record))
        rows = ship->tacticsMults;
    else if (auto* missile = dynamic_cast<MissileStatic*>(record))
        rows = missile->tacticsMults;
    if (rows == nullptr || !sctIsString(2))
        return 0;
    std::string name = sctGetString(2);
    // The name is put in capitals before the lookup, so scripts may write it in any case. The cast
    // to unsigned char is needed because toupper is undefined for negative values.
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const MultiplierType type = getMultiplierTypeFromString(name);
    // The type becomes the row index below, so values outside 1 to MT_Count - 1 are turned away
    // first. Row 0 is never written.
    if (type <= 0 || type >= MT_Count)
        return 0;
    const float x0 = solNumber(L, 3);
    // A missing number repeats the one before it: (1.5) gives 1.5, 1.5, 1.5 and (1.2, 0.8) gives
    // 1.2, 0.8, 0.8.
    const float x1 = WeaponParamPresent(4) ? solNumber(L, 4) : x0;
    const float x2 = WeaponParamPresent(5) ? solNumber(L, 5) : x1;
    rows[type][0] = x0;
    rows[type][1] = x1;
    rows[type][2] = x2;
    return 0;
}

int SetLeading(lua_State* L)
{
    EntStatic* record = solRecordArg(L, 1, "solSetLeading: Invalid type for class pointer");
    auto* missile = dynamic_cast<MissileStatic*>(record);
    if (missile == nullptr)
        solFatal(L, "solSetLeading: Invalid type for class pointer");
    missile->leadingStrength = solNumber(L, 2);
    missile->leadingNear = solNumber(L, 3);
    missile->leadingFar = solNumber(L, 4);
    return 0;
}

// ----- mounting on ships and subsystems -----

// A joint of the record's model usable by weapons (an ordinary joint), or null.
const HierarchyJoint* UsableJoint(const HierarchyStatic* hierarchy, const std::string& name)
{
    // A joint that exists but is not visible is treated as missing. Bindings and slave mounts use
    // this lookup; the markers that give positions and directions use AnyJoint, which accepts
    // invisible joints too.
    if (hierarchy == nullptr)
        return nullptr;
    const HierarchyJoint* joint = hierarchy->getJoint(name.c_str());
    return joint != nullptr && joint->isVisible() ? joint : nullptr;
}

const HierarchyJoint* AnyJoint(const HierarchyStatic* hierarchy, const std::string& name)
{
    return hierarchy != nullptr ? hierarchy->getJoint(name.c_str()) : nullptr;
}

// The joint must not be null, so callers test it first.
vector3 ConcatOf(const HierarchyJoint* joint)
{
    vector3 out;
    joint->getConcatTranslation(&out);
    return out;
}

// The unit vector from P to the named marker joint, `fallback` without the joint, (0, 0, 1) when
// the joint sits on P.
vector3 MarkerDirection(const HierarchyStatic* h, const std::string& name, const vector3& p, const vector3& fallback)
{
    const HierarchyJoint* joint = AnyJoint(h, name);
    if (joint == nullptr)
        return fallback;
    vector3 d = ConcatOf(joint) - p;
    // A marker exactly on P gives no direction, and normalizing a zero vector would divide by
    // zero. Otherwise the length is lost: a marker 5 units along x from P gives (1, 0, 0).
    if (d.lengthSquared() == 0.0f)
        return vector3(0.0f, 0.0f, 1.0f);
    return d.normalize();
}

// Fills in the geometry of a mount from joints that share its name: _Direction, _Rest, _Latitude
// and _Muzzle. Each of them may be missing. The two fallback directions, (0, 1, 0) and (0, 0, 1),
// are at right angles to each other.
void loadMainGunJoint(WeaponClassSpecificInfo& info, const HierarchyJoint* positionJoint, const HierarchyStatic* h)
{
    const vector3 p = ConcatOf(positionJoint);
    info.position = p;
    info.direction = MarkerDirection(h, info.jointName + "_Direction", p, vector3(0.0f, 1.0f, 0.0f));
    info.rest = MarkerDirection(h, info.jointName + "_Rest", p, vector3(0.0f, 0.0f, 1.0f));
    // Takes no arguments, so it can work only from what info already holds: position, direction
    // and rest have to be set before it. The toStatic calls come after it for the same reason.
    info.bindStaticCoordSys();
    if (const HierarchyJoint* latitude = AnyJoint(h, info.jointName + "_Latitude"))
        info.latitudeOffset = info.toStatic(ConcatOf(latitude));
    if (const HierarchyJoint* muzzle = AnyJoint(h, info.jointName + "_Muzzle")) {
        info.muzzleJoint = muzzle;
        // The muzzle is stored relative to the latitude joint, so latitudeOffset must be set
        // first. With latitude at (0, 2, 0) and muzzle at (0, 2, 5) in the mount's coordinates,
        // the offset is (0, 0, 5).
        info.muzzleOffset = info.toStatic(ConcatOf(muzzle)) - info.latitudeOffset;
    } else {
        // Without a muzzle joint the position joint takes its place with no offset, so muzzleJoint
        // is set on both paths.
        info.muzzleJoint = positionJoint;
        info.muzzleOffset = vector3::zero;
    }
}

void AddBinding(WeaponStaticInfo& weapons, const HierarchyJoint* joint, uint8_t kind, float value)
{
    GunBinding binding;
    binding.joint = joint;
    binding.value = value;
    // The binding belongs to the weapon appended last, so a weapon must be in the list before this
    // is called; an empty list would wrap to 255. The index is stored in one byte and can tell
    // apart 256 weapons at most.
    binding.weaponIndex = static_cast<uint8_t>(weapons.weapons.size() - 1);
    binding.kind = kind;
    weapons.gunBindings.push_back(binding);
}

// The weapon may be null when its record failed to load, and a weapon without recoil needs no
// binding. The recoil distance travels in the binding's value.
void bindWeaponRecoil(WeaponStaticInfo& weapons, const WeaponStatic* weapon, const HierarchyStatic* h,
                      const std::string& jointName)
{
    if (weapon == nullptr || weapon->m_recoilDistance == 0.0f)
        return;
    if (const HierarchyJoint* muzzle = UsableJoint(h, jointName + "_Muzzle"))
        AddBinding(weapons, muzzle, GunBinding::Muzzle, weapon->m_recoilDistance);
}

// Binds the moving parts of a turret: base, latitude and, for a weapon with recoil, muzzle. Each
// joint is optional, and a missing one just adds no binding.
void bindWeapon(WeaponStaticInfo& weapons, const WeaponStatic* weapon, const HierarchyStatic* h,
                const std::string& jointName)
{
    if (const HierarchyJoint* base = UsableJoint(h, jointName + "_Position"))
        AddBinding(weapons, base, GunBinding::TurretBase, 0.0f);
    if (const HierarchyJoint* latitude = UsableJoint(h, jointName + "_Latitude"))
        AddBinding(weapons, latitude, GunBinding::Latitude, 0.0f);
    bindWeaponRecoil(weapons, weapon, h, jointName);
}

// Appends one mounted weapon and its bindings; `bindMaster` false leaves a subsystem's first
// non-turret weapon without bindings.
WeaponClassSpecificInfo* Mount(WeaponStaticInfo& weapons, const WeaponStatic* weapon, const HierarchyStatic* h,
                               const HierarchyJoint* positionJoint, const std::string& weaponName,
                               const std::string& jointName, const std::string& fireEvent, bool recoilBinding)
{
    auto info = std::make_unique<WeaponClassSpecificInfo>();
    info->weaponName = weaponName;
    info->jointName = jointName;
    info->fireEventName = fireEvent;
    // The pointer is taken before the move. The object itself stays where it is when ownership
    // passes to the list, so the pointer remains valid for the steps below and for the caller.
    WeaponClassSpecificInfo* added = info.get();
    // Has to come before the bindings, because AddBinding takes the index of the last weapon in
    // the list.
    weapons.weapons.push_back(std::move(info));
    loadMainGunJoint(*added, positionJoint, h);
    // An animated turret gets its full set of bindings whatever recoilBinding says; the flag
    // matters for the other types and for a weapon that did not load.
    if (weapon != nullptr && weapon->m_weaponType == WeaponStatic::AnimatedTurret)
        bindWeapon(weapons, weapon, h, jointName);
    else if (recoilBinding)
        bindWeaponRecoil(weapons, weapon, h, jointName);
    return added;
}

void MountWeaponWithSlaves(lua_State* L, EntWithMeshStatic* record, WeaponStaticInfo& weapons,
                           const std::string& weaponName, const std::string& jointName, const std::string& fireEvent,
                           bool subsystem)
{
    const HierarchyStatic* h = record->model != nullptr ? record->model->hierarchy : nullptr;
    const HierarchyJoint* positionJoint = AnyJoint(h, jointName + "_Position");
    if (positionJoint == nullptr) {
        dbTracefAux("Cannot find the %s joint in weapon %s on ship/subsystem %s\n Are you sure you provided the "
                    "correct jointName in ShipTuning.xls?",
                    (jointName + "_Position").c_str(), weaponName.c_str(), record->name.c_str());
        return;
    }
    // An invisible position joint drops the mount, slaves included, without a message, whereas a
    // missing joint is reported above.
    if (!positionJoint->isVisible())
        return;
    // The weapon's record is loaded (a nested load) before its mount is appended, so that the
    // bindings read its recoil; a weapon that fails to load is reported and its mount still made.
    (void)L;
    const WeaponStatic* weapon = WeaponStatic::Create(weaponName, nullptr, false);
    Mount(weapons, weapon, h, positionJoint, weaponName, jointName, fireEvent, !subsystem);
    // For a joint named Gun the slaves are looked up as GunSlave, GunSlave1, GunSlave2 and so on,
    // each with _Position added. The first one missing ends the search, so the numbers must have
    // no gap: with GunSlave and GunSlave2 in the model, only GunSlave is mounted.
    for (int k = 0;; ++k) {
        char slave[512];
        if (k == 0)
            std::snprintf(slave, sizeof slave, "%sSlave", jointName.c_str());
        else
            std::snprintf(slave, sizeof slave, "%sSlave%d", jointName.c_str(), k);
        const HierarchyJoint* slaveJoint = UsableJoint(h, std::string(slave) + "_Position");
        if (slaveJoint == nullptr)
            break;
        // Read before Mount appends the slave, so it is the index of the weapon before it and the
        // links form a chain. With the master at index 3, the slaves at 4 and 5 link to 3 and 4.
        // Slaves carry no fire event of their own.
        const int32_t previous = static_cast<int32_t>(weapons.weapons.size()) - 1;
        WeaponClassSpecificInfo* added = Mount(weapons, weapon, h, slaveJoint, weaponName, slave, "", true);
        added->slaveLinks[0] = added->slaveLinks[1] = previous;
    }
}

int StartShipWeaponConfig(lua_State* L)
{
    auto* ship = solRecordArgAs<ShipStatic>(L, 1, "solStartShipWeaponConfig: Invalid type for class pointer");
    const std::string weaponName = sctSafeGetString(2, "WeaponConfig: Invalid type for weaponType");
    const std::string jointName = sctSafeGetString(3, "WeaponConfig: Invalid type for jointName");
    const std::string fireEvent = sctSafeGetString(4, "WeaponConfig: Invalid type for fireEvent");
    MountWeaponWithSlaves(L, ship, ship->weaponInfo, weaponName, jointName, fireEvent, false);
    return 0;
}

int StartSubSystemWeaponConfig(lua_State* L)
{
    auto* subsystem =
        solRecordArgAs<SubSystemStatic>(L, 1, "solStartSubSystemWeaponConfig: Invalid type for class pointer");
    const std::string weaponName = sctSafeGetString(2, "WeaponConfig: Invalid type for weaponType");
    const std::string jointName = sctSafeGetString(3, "WeaponConfig: Invalid type for jointName");
    // The fire event is optional for a subsystem and becomes an empty name when left out.
    // StartShipWeaponConfig insists on it.
    const std::string fireEvent = sctIsString(4) ? sctGetString(4) : "";
    MountWeaponWithSlaves(L, subsystem, subsystem->weaponInfo, weaponName, jointName, fireEvent, true);
    return 0;
}

// Builds the field completely and then hands it to the ship, which owns it from there on. A ship
// has one field, so a second call replaces the first.
int AddMagneticField(lua_State* L)
{
    auto* ship = solRecordArgAs<ShipStatic>(L, 1, "solAddMagneticField: Invalid type for class pointer");
    const char* name = sctSafeGetString(2, "solAddMagneticField: Invalid type for shieldType");
    auto field = std::make_unique<MagneticFieldStatic>(name, EntType::DefenseField);
    field->radius = sctSafeGetReal32(3, "solAddMagneticField: Invalid type for shield radius");
    field->missilePercentage = sctSafeGetReal32(4, "solAddMagneticField: Invalid type for shield missile percentage");
    // The slots go by the kind of shot: 0 for missiles, 1 for bullets and 2 for instant hits. The
    // script gives each percentage just before its effect.
    field->noPenetrateEffects[0] =
        sctSafeGetString(5, "solAddMagneticField: Invalid type for shield missile no penetrate effect");
    field->bulletPercentage = sctSafeGetReal32(6, "solAddMagneticField: Invalid type for shield bullet percentage");
    field->noPenetrateEffects[1] =
        sctSafeGetString(7, "solAddMagneticField: Invalid type for shield bullet no penetrate effect");
    field->instantHitPercentage = sctSafeGetReal32(8, "solAddMagneticField: Invalid type for shield instant percentage");
    field->noPenetrateEffects[2] =
        sctSafeGetString(9, "solAddMagneticField: Invalid type for shield instant no penetrate effect");
    field->fieldEffect = sctSafeGetString(10, "solAddMagneticField: Invalid type for shield effect name");
    for (const std::string& effect : field->noPenetrateEffects)
        SimHooks::effects().precache(effect.c_str());
    SimHooks::effects().precache(field->fieldEffect.c_str());
    ship->magneticFieldData = std::move(field);
    return 0;
}

}  // namespace

// Binds the functions above, and solAddShield, to the names that scripts call. Those names are the
// contract with the data scripts: renaming a C++ function is harmless, but changing a string
// breaks each script that uses it.
void solRegisterWeaponFunctions()
{
    sctRegister("StartWeaponConfig", StartWeaponConfig);
    sctRegister("AddWeaponResult", AddWeaponResult);
    sctRegister("setDamageFalloff", SetFalloff<&WeaponStatic::m_damageFalloffStart, &WeaponStatic::m_damageFalloffEnd>);
    sctRegister("setAccuracyFalloff",
                SetFalloff<&WeaponStatic::m_accuracyFalloffStart, &WeaponStatic::m_accuracyFalloffEnd>);
    sctRegister("setMissProperties", SetMissProperties);
    sctRegister("setLifetimeMult", SetLifetimeMult);
    sctRegister("setBallistics", SetBallistics);
    sctRegister("setDamageMultFactor", SetClampedFactor<&WeaponStatic::m_damageMultFactor>);
    sctRegister("setFireMultFactor", SetClampedFactor<&WeaponStatic::m_fireMultFactor>);
    sctRegister("setMissileKiller", SetMissileKiller);
    sctRegister("setSpeedvsAccuracyAgainst", SetSpeedvsAccuracyAgainst);
    sctRegister("setRangeBoost", SetRangeBoost);
    sctRegister("setRangeByStance", SetRangeByStance);
    sctRegister("setGrouping", SetGrouping);
    sctRegister("setPenetration", SetPenetration);
    sctRegister("setMagneticFieldPenetration", SetMagneticFieldPenetration);
    sctRegister("setAccuracy", SetAccuracy);
    sctRegister("setAngles", SetAngles);
    sctRegister("setMiscValues", SetMiscValues);
    sctRegister("setFrustratedTimers", SetFrustratedTimers);
    sctRegister("addAnimTurretSound", AddAnimTurretSound);
    sctRegister("setSpeedvsAccuracyApplied", SetSpeedvsAccuracyApplied);
    sctRegister("setTacticsMults", SetTacticsMults);
    sctRegister("setLeading", SetLeading);
    sctRegister("StartShipWeaponConfig", StartShipWeaponConfig);
    sctRegister("StartSubSystemWeaponConfig", StartSubSystemWeaponConfig);
    sctRegister("addShield", solAddShield);
    sctRegister("addMagneticField", AddMagneticField);
}
