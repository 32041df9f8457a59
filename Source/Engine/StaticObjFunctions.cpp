// The definition functions of deaths, sound patches, latch points, collision damage, resource
// attack mode, and the queries of the game rules and of the record's own tags and properties.

#include <strings.h>

#include <string>

#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/GameOptions.h"
#include "Source/Engine/PropManager.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ScriptGlobals.h"
#include "Source/Engine/StaticObjLoader.h"
#include "Source/Engine/TagManager.h"
#include "Source/Engine/gameSettings.h"
#include "Source/SoundManager/PatchID.h"

namespace {

// ----- death spawns -----

struct SpawnLayout {
    // Prefix of the error messages for this kind of spawn; it carries a "sol" that the name
    // registered for scripts lacks.
    const char* function;
    // Decides which arguments SpawnOnDeath reads beyond the shared ones, and the wording of its
    // errors.
    EntType kind;
    int arguments;
};

// The layouts are objects at namespace scope because SpawnOnDeath takes them by reference as
// template arguments, which needs static storage.
const SpawnLayout kSalvageSpawn = {"solSpawnSalvageOnDeath", EntType::Salvage, 23};
const SpawnLayout kDustCloudSpawn = {"solSpawnDustCloudOnDeath", EntType::DustCloud, 25};
const SpawnLayout kAsteroidSpawn = {"solSpawnAsteroidOnDeath", EntType::Asteroid, 19};

// Reads one required number. There is no default: a missing or mistyped argument ends in solFatal,
// whose text joins the function of the layout with the given description.
float SpawnNumber(lua_State* L, const SpawnLayout& layout, int index, const char* what)
{
    if (!sctIsReal32(index))
        solFatal(L, "%s: Invalid type for %s", layout.function, what);
    return sctGetReal32(index);
}

// Reads four consecutive numbers starting at argument first: X, Y, Z and a random amount. With
// first = 8 these are arguments 8 to 11. The scale applies to the random amount as well, so both
// results stay in the same unit.
void SpawnVector(lua_State* L, const SpawnLayout& layout, int first, const char* what, vector3& out, float& random,
                 float scale)
{
    static const char* const kAxes[4] = {"X", "Y", "Z", "Random"};
    float values[4];
    for (int i = 0; i < 4; ++i) {
        // The label names the exact component in an error, such as "the position Random". It is a
        // local string because SpawnNumber takes a plain pointer that must stay valid during the
        // call.
        const std::string label = std::string(what) + " " + kAxes[i];
        values[i] = SpawnNumber(L, layout, first + i, label.c_str());
    }
    out = vector3(values[0] * scale, values[1] * scale, values[2] * scale);
    random = values[3] * scale;
}

// One body serves the three spawn functions. The layout is a template argument, not a runtime one,
// because Lua calls a plain function that receives only the state; each instantiation therefore
// knows its own layout. Arguments 1 to 19 mean the same for all kinds, and the kind decides what
// is read from 20 on.
template <const SpawnLayout& Layout>
int SpawnOnDeath(lua_State* L)
{
    // Appended in place: GCC 12 takes the moved temporary of a concatenation for an overrun.
    std::string pointerMessage(Layout.function);
    pointerMessage += ": Invalid type for class pointer";
    EntWithMeshStatic* record = solRecordArgAs<EntWithMeshStatic>(L, 1, pointerMessage.c_str());
    // Filled locally and handed to the record only at the end, after the last argument has been
    // read.
    EntWithMeshStatic::SpawnResource spawn;
    spawn.kind = Layout.kind;
    const char* kindName = Layout.kind == EntType::Salvage ? "salvage" : (Layout.kind == EntType::Asteroid ? "asteroid" : "dust cloud");
    if (!sctIsString(2))
        solFatal(L, "%s: Invalid type for the %s Name", Layout.function, kindName);
    spawn.typeName = sctGetString(2);
    if (!sctIsUdword(3))
        solFatal(L, "%s: Invalid type for the %s number", Layout.function, kindName);
    spawn.number = sctGetUdword(3);
    spawn.buildCostPercent = SpawnNumber(L, Layout, 4, "the build cost percentage number");
    spawn.heldResourcePercent = SpawnNumber(L, Layout, 5, "the held RU percentage number");
    spawn.parentResourcePercent = SpawnNumber(L, Layout, 6, "the parent RU percentage number");
    spawn.absoluteResources = SpawnNumber(L, Layout, 7, "the absolute RU number");
    SpawnVector(L, Layout, 8, "the position", spawn.position, spawn.positionRandom, 1.0f);
    // Scripts give the rotation in degrees, and the record keeps it in radians. The added velocity
    // below is a plain vector and keeps a scale of 1.
    SpawnVector(L, Layout, 12, "the rotation", spawn.rotation, spawn.rotationRandom, kSolDegToRad);
    SpawnVector(L, Layout, 16, "the addedVelocity", spawn.velocity, spawn.velocityRandom, 1.0f);
    // From argument 20 the kinds part ways: salvage reads an angular velocity from 20 to 23, a
    // dust cloud reads its colour from the same positions and then size and size random from 24
    // and 25, and an asteroid stops at 19.
    if (Layout.kind == EntType::Salvage)
        SpawnVector(L, Layout, 20, "the addedAngularVelocity", spawn.angularVelocity, spawn.angularVelocityRandom, kSolDegToRad);
    if (Layout.kind == EntType::DustCloud) {
        static const char* const kColour[4] = {"the colour R", "the colour G", "the colour B", "the colour A"};
        for (int i = 0; i < 4; ++i)
            spawn.colour[i] = SpawnNumber(L, Layout, 20 + i, kColour[i]);
        spawn.size = SpawnNumber(L, Layout, 24, "the size");
        spawn.sizeRandom = SpawnNumber(L, Layout, 25, "the size Random");
    }
    record->addResourceToSpawnWhenDying(spawn);
    return 0;
}

int solSetSpecialDieTime(lua_State* L)
{
    EntStatic* record = solRecordArg(L, 1, "solSetSpecialDieTime: Invalid type for class pointer");
    const char* name = sctSafeGetString(2, "solSetSpecialDieTime: Invalid type for ent die time name");
    const float time = sctSafeGetReal32(3, "solSetSpecialDieTime: Invalid type for ent die time");
    // Giving the same name again replaces the earlier time.
    record->specialDieTimes[name] = time;
    return 0;
}

// ----- latch points -----

int solLoadLatchPointList(lua_State* L)
{
    EntWithMeshStatic* record = solRecordArgAs<EntWithMeshStatic>(L, 1, "solLoadLatchPointList: Invalid type for class pointer");
    // With no latch point given, the function leaves before the list is looked up, so no empty
    // entry is created. The list name is not checked in that case either.
    if (sctIsNoParam(3))
        return 0;
    const char* list = sctSafeGetString(2, "solLoadLatchPointList: Invalid type for the list name");
    // The subscript creates the list on first use. A second call with the same list name appends
    // to it, keeping the order of the arguments and any duplicates.
    std::list<std::string>& points = record->latchPointLists[list];
    for (int index = 3; !sctIsNoParam(index); ++index)
        points.push_back(sctSafeGetString(index, "solLoadLatchPointList: Invalid type for a latch point"));
    return 0;
}

// ----- collision damage, resource attack mode -----

template <bool To>
int CollisionDamageModifier(lua_State* L)
{
    // Both directions share this body, and To picks the table that is written. The cast yields
    // null for a record that is not a rigid body, which gets its own message, apart from the one
    // for a bad class pointer.
    EntRigidBodyStatic* record = dynamic_cast<EntRigidBodyStatic*>(
        solRecordArg(L, 1, "collisionDamageModiferParametersParse: Invalid type for class pointer"));
    if (record == nullptr)
        solFatal(L, "collisionDamageModiferParametersParse: Type needs to be a EntRigidBody");
    const char* typeName = sctSafeGetString(2, "collisionDamageModiferParametersParse: Invalid type for the type name");
    const float value = sctSafeGetReal32(3, "collisionDamageModiferParametersParse: Invalid type for the modifier");
    // The comparison ignores case, so "ship" and "SHIP" both match. Any other type name is
    // accepted and leaves the record unchanged.
    if (strcasecmp(typeName, "Ship") == 0)
        (To ? record->collisionDamageToModifiers : record->collisionDamageFromModifiers)[toIndex(EntType::Ship)] = value;
    return 0;
}

int resourceAttackModeParse(lua_State* L)
{
    // The attack mode exists on resource records only, hence the checked cast before the write.
    ResourceStatic* record =
        dynamic_cast<ResourceStatic*>(solRecordArg(L, 1, "resourceAttackModeParse: Invalid type for class pointer"));
    if (record == nullptr)
        solFatal(L, "resourceAttackModeParse: Type needs to be a ResourceStatic");
    record->attackMode = sctSafeGetUdword(2, "resourceAttackModeParse: Invalid type for the attack mode");
    return 0;
}

// ----- rules and property queries -----

EntStatic* QueryRecord(lua_State* L, const char* function)
{
    // The message is held in a local string so that the pointer passed on stays valid for the
    // whole call.
    const std::string message = std::string(function) + ": Invalid type for class pointer";
    return solRecordArg(L, 1, message.c_str());
}

// Gives 0 when no game settings have been started, so definitions can also be read outside a game.
uint32_t CurrentRulesSym() { return GameSettings::Started() ? GameSettings::Instance()->getRulesSym() : 0; }

int solLoadGetRulesFormat(lua_State* L)
{
    // Each rules query stamps the record with the symbol of the current rules, because what the
    // definition does next may depend on the answer. A new query that reads the rules has to do
    // the same.
    QueryRecord(L, "solLoadGetRulesFormat")->rulesDependency = CurrentRulesSym();
    lua_pushnumber(L, GameSettings::Started() ? GameSettings::Instance()->getRulesFormat() : 0);
    return 1;
}

int solLoadGetRulesName(lua_State* L)
{
    QueryRecord(L, "solLoadGetRulesName")->rulesDependency = CurrentRulesSym();
    // lua_pushstring copies the text, so a pointer into a temporary string is enough here: the
    // temporary lives until the end of the full expression.
    lua_pushstring(L, GameSettings::Started() ? GameSettings::Instance()->getRulesName().c_str() : "");
    return 1;
}

int solLoadDoRulesHaveTag(lua_State* L)
{
    EntStatic* record = QueryRecord(L, "solLoadDoRulesHaveTag");
    // Without a tag name the answer is false and the record is not stamped, since the rules were
    // not consulted.
    if (!sctIsString(2)) {
        sctPutBool(false);
        return 1;
    }
    record->rulesDependency = CurrentRulesSym();
    // The null test comes first, so that without game options the answer is plainly false.
    sctPutBool(GameOptions::i() != nullptr && GameOptions::i()->doRulesHaveTag(sctGetString(2)));
    return 1;
}

// Returns a number of the rules, or the default from argument 3. A missing property name yields
// the boolean false instead of a number, which a script has to allow for.
int solLoadGetRulesNum(lua_State* L)
{
    EntStatic* record = QueryRecord(L, "solLoadGetRulesNum");
    if (!sctIsString(2)) {
        sctPutBool(false);
        return 1;
    }
    record->rulesDependency = CurrentRulesSym();
    // The type test is strict: a default given as the string "5" does not count as a number, and 0
    // is used. The default goes into value before the lookup, so it is what gets returned when
    // there are no game options.
    float value = lua_type(L, 3) == LUA_TNUMBER ? sctGetReal32(3) : 0.0f;
    if (GameOptions::i() != nullptr)
        GameOptions::i()->doRulesHaveNum(sctGetString(2), value);
    lua_pushnumber(L, value);
    return 1;
}

int solLoadGetRulesStr(lua_State* L)
{
    EntStatic* record = QueryRecord(L, "solLoadGetRulesStr");
    if (!sctIsString(2)) {
        sctPutBool(false);
        return 1;
    }
    record->rulesDependency = CurrentRulesSym();
    // The default is copied into a string of its own, which the lookup can work on without
    // touching the text that Lua owns.
    std::string value = sctIsString(3) ? sctGetString(3) : "";
    if (GameOptions::i() != nullptr)
        GameOptions::i()->doRulesHaveStr(sctGetString(2), value);
    lua_pushstring(L, value.c_str());
    return 1;
}

// Reads the properties of the record itself, not those of the rules, yet stamps the rules symbol
// like the other queries. A record without number properties returns the default.
int solLoadGetShipNum(lua_State* L)
{
    EntStatic* record = QueryRecord(L, "solLoadGetShipNum");
    if (!sctIsString(2)) {
        sctPutBool(false);
        return 1;
    }
    record->rulesDependency = CurrentRulesSym();
    float value = lua_type(L, 3) == LUA_TNUMBER ? sctGetReal32(3) : 0.0f;
    if (record->numberProperties != nullptr)
        PropManager::NumPropsFind(record->numberProperties, sctGetString(2), value);
    lua_pushnumber(L, value);
    return 1;
}

int solLoadGetShipStr(lua_State* L)
{
    EntStatic* record = QueryRecord(L, "solLoadGetShipStr");
    if (!sctIsString(2)) {
        sctPutBool(false);
        return 1;
    }
    record->rulesDependency = CurrentRulesSym();
    std::string value = sctIsString(3) ? sctGetString(3) : "";
    // The properties pointer may be null, in which case the default, or an empty string without
    // one, goes back to the script.
    if (record->stringProperties != nullptr)
        PropManager::StrPropsFind(record->stringProperties, sctGetString(2), value);
    lua_pushstring(L, value.c_str());
    return 1;
}

int solLoadDoesShipHaveTag(lua_State* L)
{
    EntStatic* record = QueryRecord(L, "solLoadDoesShipHaveTag");
    if (!sctIsString(2)) {
        sctPutBool(false);
        return 1;
    }
    record->rulesDependency = CurrentRulesSym();
    const char* tag = sctGetString(2);
    // The order of the tests matters: an empty tag never matches, and the tag set is searched only
    // if the record has one.
    sctPutBool(tag[0] != '\0' && record->tags != nullptr && TagManager::TagSetContains(record->tags, tag));
    return 1;
}

}  // namespace

// Binds the script names to the functions that write into a record. The two collision entries are
// one template, with true for damage dealt to a type and false for damage from it.
void solRegisterDataFunctions()
{
    sctRegister("SpawnSalvageOnDeath", SpawnOnDeath<kSalvageSpawn>);
    sctRegister("SpawnDustCloudOnDeath", SpawnOnDeath<kDustCloudSpawn>);
    sctRegister("SpawnAsteroidOnDeath", SpawnOnDeath<kAsteroidSpawn>);
    sctRegister("loadShipPatchList", solLoadShipPatchList);
    sctRegister("setCollisionDamageToModifier", CollisionDamageModifier<true>);
    sctRegister("setCollisionDamageFromModifier", CollisionDamageModifier<false>);
    sctRegister("loadLatchPointList", solLoadLatchPointList);
    sctRegister("resourceAttackMode", resourceAttackModeParse);
    sctRegister("setSpecialDieTime", solSetSpecialDieTime);
}

// Binds the queries that hand a value back to the script; apart from the rules stamp they leave
// the record as it is.
void solRegisterRulesQueries()
{
    sctRegister("getRulesFormat", solLoadGetRulesFormat);
    sctRegister("getRulesName", solLoadGetRulesName);
    sctRegister("doRulesHaveTag", solLoadDoRulesHaveTag);
    sctRegister("getRulesNum", solLoadGetRulesNum);
    sctRegister("getRulesStr", solLoadGetRulesStr);
    sctRegister("getShipNum", solLoadGetShipNum);
    sctRegister("getShipStr", solLoadGetShipStr);
    sctRegister("doesShipHaveTag", solLoadDoesShipHaveTag);
}
