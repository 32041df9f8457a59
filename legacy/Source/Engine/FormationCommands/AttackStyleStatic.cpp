// The legacy attack style scripts: the enumerations every script sees, a script read into the
// record of its style (the base keys and three action lists, each style's own keys), and the
// ship type's tables that keep the records by attack family.
#include <cmath>
#include <cstdio>
#include <string>

#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/FormationCommands/AttackRunAttackStyle.h"
#include "Source/Engine/FormationCommands/AttackStyle.h"
#include "Source/Engine/FormationCommands/CircleStrafeAttackStyle.h"
#include "Source/Engine/FormationCommands/FaceTargetAttackStyle.h"
#include "Source/Engine/FormationCommands/FlyRoundAttackStyle.h"
#include "Source/Engine/FormationCommands/MoveToTargetAndShootAttackStyle.h"
#include "Source/Engine/FormationCommands/SmallAttackStyles.h"
#include "Source/Engine/Ship/FlightManeuver.h"
#include "Source/FileIO/FilePath.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// The index is the style number that createStatic switches on, so the order must agree with the
// AttackStyle type enumeration. A script that writes CircleStrafe gets 3, and a trace for type 3
// prints the same name.
const char* const kStyleNames[8] = {"JustShoot", "MoveToTargetAndShoot", "DogFight", "CircleStrafe",
                                    "FlyRound",  "FaceTarget",           "Kamikaze", "AttackRun"};
// Indexed by AttackAction::Type. The array is sized by kTypeCount, so raising the count without
// adding a name here leaves a null entry that the export and the traces would then use.
const char* const kActionNames[AttackAction::kTypeCount] = {"NoAction", "PickNewTarget", "FlightManeuver",
                                                            "InterpolateTarget", "MoveRoundTarget"};
// The values a script can give howToBreakFormation by name. The base record's default of 1 is
// ClimbAndPeelOff.
const char* const kBreakNames[3] = {"StraightAndScatter", "ClimbAndPeelOff", "BreakImmediately"};
const char* const kCoordSysNames[3] = {"TargetPoint", "Target", "Attacker"};

constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;

// A key in degrees kept in radians.
void Degrees(LuaConfig& config, const char* key, float& radians)
{
    // Read into a local so that a missing key leaves the caller's default, which is already in
    // radians, unconverted. A script value of 30 is stored as about 0.524.
    float degrees = 0.0f;
    if (config.GetFloat(key, degrees))
        radians = degrees * kRadiansPerDegree;
}

// A key in degrees kept as its cosine.
void DegreesAsCosine(LuaConfig& config, const char* key, float& cosine)
{
    // The cosine falls as the angle grows, from 1 at 0 degrees to 0 at 90, so a comparison against
    // the stored value runs opposite to one against the angle. The sign of the angle is lost.
    float degrees = 0.0f;
    if (config.GetFloat(key, degrees))
        cosine = std::cos(degrees * kRadiansPerDegree);
}

}  // namespace

// A number outside 0 to 7 gives an empty string, never null, so the result can go straight into a
// %s.
const char* AttackStyle::getStringForAttackStyle(int32_t type) { return type >= 0 && type < 8 ? kStyleNames[type] : ""; }

// Has to run on the config before its script is loaded, because the script uses these names as
// values while it executes.
void AttackStyle::exportAttackStyleEnums(LuaConfig& config)
{
    // All four name lists are set side by side in the same table, so a name must be unique across
    // them; a repeated one would keep only the number set last.
    for (int32_t i = 0; i < 8; ++i)
        config.SetNumber(kStyleNames[i], i);
    for (int32_t i = 0; i < AttackAction::kTypeCount; ++i)
        config.SetNumber(kActionNames[i], i);
    for (int32_t i = 0; i < 3; ++i)
        config.SetNumber(kBreakNames[i], i);
    for (int32_t i = 0; i < 3; ++i)
        config.SetNumber(kCoordSysNames[i], i);
}

// ---- The base record ----

AttackStyleStatic* AttackStyleStatic::createStatic(int32_t type)
{
    // Each call allocates a new record holding its class's defaults, and the caller takes it over.
    switch (type) {
    case AttackStyle::JustShoot:
        return new JustShootStatic();
    case AttackStyle::MoveToTargetAndShoot:
        return new MoveToTargetAndShootStatic();
    case AttackStyle::DogFight:
        return new DogFightStatic();
    case AttackStyle::CircleStrafe:
        return new CircleStrafeStatic();
    case AttackStyle::FlyRound:
        return new FlyRoundStatic();
    case AttackStyle::FaceTarget:
        return new FaceTargetStatic();
    case AttackStyle::Kamikaze:
        return new KamikazeStatic();
    case AttackStyle::AttackRun:
        return new AttackRunStatic();
    default:
        return nullptr;
    }
}

// Until both required keys have been read, `out` is left untouched, so a false return changes
// nothing in it.
bool AttackStyleStatic::loadAction(LuaConfig& config, AttackAction& out, const char* script)
{
    int type = -1;
    // The range test also guards the kActionNames lookups in the traces below: 4 passes as
    // MoveRoundTarget, 5 is refused.
    if (!config.GetInt("Type", type) || type < 0 || type >= AttackAction::kTypeCount) {
        dbTracefAux("Could not find a type for an AttackStyle action");
        return false;
    }
    int weighting = 0;
    if (!config.GetInt("Weighting", weighting)) {
        dbTracefAux("Could not read the weighting for AttackStyle action %s", kActionNames[type]);
        return false;
    }
    // A negative weighting keeps the action in the list, unlike a missing one, which drops it: -3
    // is traced and stored as 0.
    if (weighting < 0) {
        dbTracefAux("A weighting of %d for AttackStyle action %s in \"%s\" reads as 0", weighting, kActionNames[type],
                    script != nullptr ? script : "");
        weighting = 0;
    }
    // The keys read below are optional, so the reset keeps a reused `out` from carrying over the
    // parameters or maneuver of an earlier action.
    out = AttackAction();
    out.type = type;
    out.weighting = weighting;
    // The name is resolved to its id once, at load. Without the key the id stays 0, and for other
    // action types the key is not looked at.
    if (type == AttackAction::FlightManeuver) {
        std::string maneuver;
        if (config.GetString("FlightManeuverName", maneuver))
            out.maneuver = FlightManeuverManager::getManeuverID(maneuver);
    }
    config.GetFloat("minParam", out.minParam);
    config.GetFloat("maxParam", out.maxParam);
    return true;
}

void AttackStyleStatic::loadActions(const char* tableName, std::vector<AttackAction>& list, LuaConfig& config,
                                    const char* script)
{
    // Cleared before the table is looked for, so a script without it ends with an empty list
    // rather than earlier contents.
    list.clear();
    // Returns before anything is pushed, which keeps the pushes and pops balanced.
    if (config.GetType(tableName) != LuaConfig::LT_Table)
        return;
    config.PushTable(tableName);
    LuaConfig::Iterator entry;
    while (config.NextEntry(entry)) {
        if (entry.type != LuaConfig::LT_Table)
            continue;
        config.PushTable(entry.name.c_str());
        AttackAction action;
        if (loadAction(config, action, script))
            list.push_back(action);
        // Popped whether or not the action loaded, so that the list is the current table again
        // when NextEntry continues.
        config.PopTable();
    }
    config.PopTable();
}

// The styles' own loadData overrides end here with the same table current, so base keys and style
// keys sit together in the script's "Data" table. `script` must already be set, as the action
// traces print it.
bool AttackStyleStatic::loadData(LuaConfig& config)
{
    config.GetInt("howToBreakFormation", howToBreakFormation);
    loadActions("RandomActions", randomActions, config, script.c_str());
    loadActions("BeingAttackedActions", beingAttackedActions, config, script.c_str());
    loadActions("FiringActions", firingActions, config, script.c_str());
    config.GetFloat("moveAttackMaxDistanceMultiplier", moveAttackMaxDistanceMultiplier);
    return true;
}

// ---- The styles' records ----

MoveToTargetAndShootStatic::MoveToTargetAndShootStatic() : angleFromUp(std::cos(70.0f * kRadiansPerDegree)) {}

bool MoveToTargetAndShootStatic::loadData(LuaConfig& config)
{
    config.GetFloat("inRangeMultiplier", inRangeMultiplier);
    config.GetFloat("happilySameHeight", happilySameHeight);
    config.GetFloat("tooLongOutOfRange", tooLongOutOfRange);
    config.GetBool("tryToGetAboveTarget", tryToGetAboveTarget);
    // Stored as a cosine like the constructor's default: 70 degrees is about 0.342, and a script
    // value of 60 becomes 0.5.
    DegreesAsCosine(config, "angleFromUp", angleFromUp);
    // Only slots 1, 3 and 5 can be set from the script; the other slots keep the record's
    // defaults.
    config.GetFloat("flyToTargetBecauseItsFarOutOfRangeDelay", delays[1]);
    config.GetFloat("flyToSameHeightAsTargetDelay", delays[3]);
    config.GetFloat("flyToAboveTheTargetDelay", delays[5]);
    config.GetFloat("maxTimeToSpendFlyingToAbove", maxTimeToSpendFlyingToAbove);
    config.GetFloat("maxTimeToSpendTryingToMatchHeight", maxTimeToSpendTryingToMatchHeight);
    return AttackStyleStatic::loadData(config);
}

bool CircleStrafeStatic::loadData(LuaConfig& config)
{
    config.GetFloat("inRangeMultiplier", inRangeMultiplier);
    config.GetFloat("optimumRangeMultiplier", optimumRangeMultiplier);
    config.GetFloat("rangeMultiplierForHeight", rangeMultiplierForHeight);
    return AttackStyleStatic::loadData(config);
}

// The script gives degrees for all four, but maxAxisRotation is held as a cosine and the rest in
// radians. The two defaults of 30 degrees therefore become about 0.524 for the segment angle and
// 0.866 for the maximum rotation.
FlyRoundStatic::FlyRoundStatic()
    : axisRotation(4.0f * kRadiansPerDegree), circleSegmentAngle(30.0f * kRadiansPerDegree),
      maxAxisRotation(std::cos(30.0f * kRadiansPerDegree)), angleVariation(0.2f * kRadiansPerDegree)
{
}

bool FlyRoundStatic::loadData(LuaConfig& config)
{
    Degrees(config, "axisRotation", axisRotation);
    Degrees(config, "circleSegmentAngle", circleSegmentAngle);
    DegreesAsCosine(config, "maxAxisRotation", maxAxisRotation);
    config.GetFloat("distanceFromTarget", distanceFromTarget);
    config.GetFloat("percentChanceOfCutting", percentChanceOfCutting);
    config.GetFloat("distanceVariation", distanceVariation);
    Degrees(config, "angleVariation", angleVariation);
    config.GetInt("minSegmentsToCut", minSegmentsToCut);
    config.GetInt("maxSegmentsToCut", maxSegmentsToCut);
    config.GetFloat("circleHeight", circleHeight);
    return AttackStyleStatic::loadData(config);
}

FaceTargetStatic::FaceTargetStatic() : angleFromUp(std::cos(70.0f * kRadiansPerDegree)) {}

bool FaceTargetStatic::loadData(LuaConfig& config)
{
    config.GetFloat("inRangeFactor", inRangeFactor);
    config.GetFloat("slideDistanceMultiplier", slideDistanceMultiplier);
    config.GetFloat("tooSlowSpeed", tooSlowSpeed);
    config.GetFloat("tooFastMultiplier", tooFastMultiplier);
    // Held in radians, while angleFromUp below is held as a cosine, so the two can't be compared
    // with each other directly.
    Degrees(config, "facingAngle", facingAngle);
    config.GetBool("tryToMatchHeight", tryToMatchHeight);
    config.GetBool("tryToGetAboveTarget", tryToGetAboveTarget);
    DegreesAsCosine(config, "angleFromUp", angleFromUp);
    // The slot numbers are this style's own: flying above the target is slot 7 here but slot 5 in
    // MoveToTargetAndShootStatic, and slot 3 belongs to a different delay.
    config.GetFloat("flyToTargetBecauseItsFarOutOfRangeDelay", delays[1]);
    config.GetFloat("flyToTargetBecauseItsMovingAwayDelay", delays[3]);
    config.GetFloat("stopAndFaceTheTargetDelay", delays[5]);
    config.GetFloat("flyToAboveTheTargetDelay", delays[7]);
    config.GetFloat("maxTimeToSpendFlyingToAbove", maxTimeToSpendFlyingToAbove);
    return AttackStyleStatic::loadData(config);
}

bool AttackRunStatic::loadData(LuaConfig& config)
{
    // Takes one of the exported names TargetPoint, Target or Attacker, which arrive as 0, 1 and 2.
    config.GetInt("coordSysToUse", coordSysToUse);
    config.GetFloat("maxBreakDistance", maxBreakDistance);
    config.GetFloat("distanceFromTargetToBreak", distanceFromTargetToBreak);
    config.GetFloat("safeDistanceFromTargetToDoActions", safeDistanceFromTargetToDoActions);
    config.GetFloat("horizontalMin", horizontalMin);
    config.GetFloat("horizontalMax", horizontalMax);
    config.GetBool("horizontalFlip", horizontalFlip);
    config.GetFloat("verticalMin", verticalMin);
    config.GetFloat("verticalMax", verticalMax);
    config.GetBool("verticalFlip", verticalFlip);
    return AttackStyleStatic::loadData(config);
}

// ---- Reading a script ----

int32_t AttackStyleTables::load(const char* name, int32_t familyIndex)
{
    // A null name is treated as empty, and snprintf cuts a path that would not fit in the buffer.
    char path[512];
    std::snprintf(path, sizeof path, "data:scripts\\attack\\%s.lua", name != nullptr ? name : "");
    // Tested apart from the load so that a missing script is reported as fatal, while one with
    // errors in it is only traced.
    if (!FilePath::FileExists(path)) {
        dbFatalfAux("Unable to load attack style script %s, the file does not exist", path);
        return AttackStyle::NoStyle;
    }
    LuaConfig config("");
    AttackStyle::exportAttackStyleEnums(config);
    if (!config.LoadFile(path)) {
        dbTracefAux("Unable to load attack style script %s, there were errors in the file, see the qv2.log for details",
                    path);
        return AttackStyle::NoStyle;
    }
    int type = AttackStyle::NoStyle;
    // The range check must come before createStatic, which returns null for other numbers, since
    // the new record is used without a null test.
    if (!config.GetInt("AttackStyleName", type) || type < 0 || type > 7) {
        dbTracefAux("Unable to load attack style script \"%s\", bad attack style type \"%d\"", path, type);
        return AttackStyle::NoStyle;
    }
    if (config.GetType("Data") != LuaConfig::LT_Table) {
        dbTracefAux("No data found in attack style file \"%s\" for attack style \"%s\", using default", path,
                    AttackStyle::getStringForAttackStyle(type));
        // The families this script is for have no record: they break straight and scatter and
        // perform no actions.
        for (size_t family = 0; family < m_byFamily.size(); ++family) {
            // A negative index stands for every family, and is tested before the cast because -1
            // would turn into a huge unsigned value. With 2 only slot 2 is cleared; with -1 all
            // are.
            if (familyIndex < 0 || static_cast<size_t>(familyIndex) == family)
                m_byFamily[family] = nullptr;
        }
        // The type is still returned, so a script without data names a valid style even though no
        // record backs it.
        return type;
    }
    config.PushTable("Data");
    AttackStyleStatic* record = AttackStyleStatic::createStatic(type);
    // Set before loadData, which hands it to the traces of the action lists.
    record->script = path;
    const bool loaded = record->loadData(config);
    // The record is added whatever loadData returned, so a failed read is traced below but still
    // leaves the values read so far over the defaults.
    add(record, familyIndex);
    config.PopTable();
    if (!loaded)
        dbTracefAux("Problem reading data in attack style file \"%s\" for attack style \"%s\"", path,
                    AttackStyle::getStringForAttackStyle(type));
    return type;
}
