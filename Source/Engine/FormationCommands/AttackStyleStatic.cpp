// The tuning records of the attack styles: the base record's keys and action lists, and the tables
// of a ship type that load the attack style scripts.
#include <cstdio>
#include <string>

#include "Source/Engine/CommandStaticInfo.h"
#include "Source/Engine/FormationCommands/AttackStyle.h"
#include "Source/Engine/FormationCommands/AttackStyleFactory.h"
#include "Source/Engine/Ship/FlightManeuver.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "Source/FileIO/FilePath.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

const char* ActionName(int32_t type)
{
    // The order must match AttackAction::Type, since the type is the index.
    static const char* const names[8] = {"NoAction",        "PickNewTarget", "FlightManeuver", "InterpolateTarget",
                                         "MoveRoundTarget", "StrafeReRange", "StrafeReHeight", "StrafeReSpin"};
    return type >= 0 && type < 8 ? names[type] : "";
}

}  // namespace

AttackStyleStatic* AttackStyleStatic::createStatic(int32_t type) { return AttackStyleFactory::createStatic(type); }

// The plain key must be read first, or it would overwrite the stance values. A plain 5 with an
// "Ag" key of 8 gives {8, 5, 5}. Neutral has no key of its own, and with no key present the
// caller's values stay.
void AttackStyleStatic::readByStance(LuaConfig& config, const char* key, float (&values)[3])
{
    float value = 0.0f;
    if (config.GetFloat(key, value))
        values[0] = values[1] = values[2] = value;
    const std::string name(key);
    if (config.GetFloat((name + "Ag").c_str(), value))
        values[0] = value;
    if (config.GetFloat((name + "Ev").c_str(), value))
        values[1] = value;
}

bool AttackStyleStatic::loadAction(LuaConfig& config, AttackAction& out)
{
    // Both required keys are read into locals first, so a rejected action leaves the output
    // untouched.
    int type = -1;
    if (!config.GetInt("Type", type) || type < 0 || type >= AttackAction::kTypeCount) {
        dbTracefAux("Could not find a type for an AttackStyle action");
        return false;
    }
    int weighting = 0;
    if (!config.GetInt("Weighting", weighting)) {
        dbTracefAux("Could not read the weighting for AttackStyle action %s", ActionName(type));
        return false;
    }
    // The reset clears whatever the caller's object held, so optional keys missing below fall back
    // to the defaults, such as a heat threshold of -1 and every stance.
    out = AttackAction();
    out.type = type;
    out.weighting = weighting;
    config.GetFloat("minParam", out.minParam);
    config.GetFloat("maxParam", out.maxParam);
    // The manoeuvre name is looked up for this type alone; other actions keep id 0.
    if (type == AttackAction::FlightManeuver) {
        std::string maneuver;
        if (config.GetString("FlightManeuverName", maneuver))
            out.maneuver = FlightManeuverManager::getManeuverID(maneuver);
    }
    config.GetFloat("budgetCost", out.budgetCost);
    config.GetFloat("heatCost", out.heatCost);
    config.GetFloat("heatThresh", out.heatThresh);
    std::string stance;
    if (config.GetString("stance", stance))
        out.stanceMask = AttackAction::stanceMaskFrom(stance.c_str());
    return true;
}

void AttackStyleStatic::loadActions(const char* tableName, std::vector<AttackAction>& list, LuaConfig& config)
{
    // Clearing before the type test means that a script without the table ends with an empty list,
    // not with the actions of an earlier load.
    list.clear();
    if (config.GetType(tableName) != LuaConfig::LT_Table)
        return;
    config.PushTable(tableName);
    LuaConfig::Iterator entry;
    while (config.NextEntry(entry)) {
        if (entry.type != LuaConfig::LT_Table)
            continue;
        // Each entry's table becomes the current one for loadAction. The pop below runs whether or
        // not the action loads, because an unbalanced push would make the next entry be looked up
        // in the wrong table.
        config.PushTable(entry.name.c_str());
        AttackAction action;
        if (loadAction(config, action))
            list.push_back(action);
        config.PopTable();
    }
    config.PopTable();
}

// Scalars keep their present values when a key is missing, whereas the three action lists are
// always replaced. The base version always returns true; bad values are reported and replaced
// rather than failing the load.
bool AttackStyleStatic::loadData(LuaConfig& config)
{
    config.GetInt("howToBreakFormation", howToBreakFormation);
    config.GetFloat("budgetInit", budgetInit);
    config.GetFloat("budgetRate", budgetRate);
    loadActions("RandomActions", randomActions, config);
    loadActions("BeingAttackedActions", beingAttackedActions, config);
    loadActions("FiringActions", firingActions, config);
    config.GetFloat("moveAttackMaxDistanceMultiplier", moveAttackMaxDistanceMultiplier);
    config.GetBool("strikeGroupFaceFlightDir", strikeGroupFaceFlightDir);
    std::string facing;
    if (config.GetString("strikeGroupFacingPolicy", facing)) {
        const int32_t policy = AttackStyle::getStrikeGroupFacingFromString(facing.c_str());
        // An unknown name keeps the default after its fatal report.
        strikeGroupFacingPolicy = policy <= AttackStyle::FlightFacing ? policy : AttackStyle::LeaderFacing;
    }
    // The range test relies on these two enumerators being the lowest and highest break styles, so
    // a style added outside them would be rejected here.
    if (howToBreakFormation < AttackStyle::StraightAndScatter || howToBreakFormation > AttackStyle::BreakImmediately) {
        dbFatalfAux("Unknown break style %d in an attack style script, using ClimbAndPeelOff", howToBreakFormation);
        howToBreakFormation = AttackStyle::ClimbAndPeelOff;
    }
    return true;
}

// ---- The tables of a ship type ----

int32_t AttackStyleTables::load(const char* name, int32_t familyIndex)
{
    char path[512];
    std::snprintf(path, sizeof path, "data:scripts\\attack\\%s.lua", name);
    // A missing script is reported as fatal, while the later script errors are only traced. Each
    // of these failures returns NoStyle before a record is created, so nothing is added for the
    // family.
    if (!FilePath::FileExists(path)) {
        dbFatalfAux("Unable to load attack style script %s, the file does not exist", name);
        return AttackStyle::NoStyle;
    }
    LuaConfig config("");
    // The enum names go into the configuration before the file is loaded, so that the script can
    // use them as values, for example for its style type.
    AttackStyle::exportAttackStyleEnums(config);
    if (!config.LoadFile(path)) {
        dbTracefAux("Unable to load attack style script %s, there were errors in the file, see the QvNX.log for details",
                    name);
        return AttackStyle::NoStyle;
    }
    int type = AttackStyle::NoStyle;
    if (!config.GetInt("AttackStyleName", type) || type < 0 || type > 7) {
        dbTracefAux("Unable to load attack style script \"%s\", bad attack style type \"%d\"", name, type);
        return AttackStyle::NoStyle;
    }
    // A script without this table still selects its style: the type is returned, but no record is
    // added for the family.
    if (config.GetType("Data") != LuaConfig::LT_Table) {
        dbTracefAux("No data found in attack style file \"%s\" for attack style \"%s\", using default", name,
                    AttackStyle::getStringForAttackStyle(type));
        return type;
    }
    config.PushTable("Data");
    // The type was checked to lie in 0 to 7 above, which is what makes the result usable without a
    // null test.
    AttackStyleStatic* record = AttackStyleStatic::createStatic(type);
    const bool loaded = record->loadData(config);
    // The record is handed over even when loadData reported a failure, so it stays in use with
    // whatever was read, and the type is returned all the same.
    add(record, familyIndex);
    config.PopTable();
    if (!loaded)
        dbTracefAux("Problem reading data in attack style file \"%s\" for attack style \"%s\"", name,
                    AttackStyle::getStringForAttackStyle(type));
    return type;
}
