// The class variables of the object definitions: one setter per variable, which checks the
// record (argument 1) and the value (argument 2), converts the value and stores it. A setter that
// reports a wrong type ends the definition's run (solFatal), so the record is discarded.

#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>
#include <type_traits>

#include "Source/Engine/Ent/DustCloud/DustCloudStatic.h"
#include "Source/Engine/Ent/Nebula/NebulaStatic.h"
#include "Source/Engine/Ent/Resource/ResourceStatic.h"
#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/MissileStatic.h"
#include "Source/Engine/ParadeManager.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ScriptGlobals.h"
#include "Source/Engine/Ship/FlightManeuver.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "Source/Engine/StaticObjLoader.h"
#include "Source/Engine/StrikeGroup.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Mathlib/fastmath.h"
#include "Source/Render/GL/gfxIdent.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"

namespace {

// Stores the values that a script gives for an object definition into the fields of its record. A
// single table pairs class and variable names with setter functions, and solRegisterClassVars
// hands the rows of one class to the script core. Most rows use one template that fetches the
// record, tests the value and lets StoreValue convert it; the others have lookups or rules of
// their own. Some setters read family lists, velocity multipliers or fields set earlier on the
// same record, so that state must be in place when the script line runs.
constexpr float kTurnsToRad = 6.2831855f;
// Leaves out the terminator, so SetLocalized adds one to it both for the buffer and for the size
// it passes on, which makes 351.
constexpr uint32_t kLocalizedMax = 350;

// Has no body on purpose: using a setter template with something that is not a pointer to member
// then fails to compile.
template <typename T>
struct MemberOf;
// Splits a pointer to member into its class and its value type. The class is the one that declares
// the member, not the one written before the name: for an inherited field, &Derived::field has the
// type of a pointer into the base. The setters therefore check argument 1 against the declaring
// class.
template <typename C, typename V>
struct MemberOf<V C::*> {
    using Class = C;
    using Value = V;
};

// Chooses three things for a setter: the test of the value, the error text and, for bool and
// floating-point fields, the conversion. The field's own type picks the branch in StoreValue, so
// kind and field must agree. Angle on an integer field, for instance, would store the truncated
// degrees without converting them.
enum class ClassVarKind {
    Real,        // float
    Sdword,      // truncated signed
    Udword,      // truncated unsigned
    Bool,        // a number or nil: true when greater than 0
    UdwordBool,  // a number: true when not 0
    String,
    Angle,     // degrees to radians
    Cos,       // cosine of degrees
    Tan,       // tangent of degrees
    Turns,     // turns per second to radians per second
    Speed,     // divided by the formation velocity multiplier
    TurnRate,  // degrees to radians, divided by the formation turn velocity multiplier
};

// The messages of a setter: argument 1 not a record, and a value of the wrong kind (null: the
// kind's own).
struct Msgs {
    const char* record;
    // Null is understood by Set alone, which then asks KindMessage. SetLocalized and AddLOD print
    // this text directly and need a real string here.
    const char* value;
};

// Default for Set. Setters without a message pair of their own borrow its record text and spell
// out their value message in place.
constexpr Msgs kPlain = {"Invalid type for class pointer", nullptr};

const char* KindMessage(ClassVarKind kind)
{
    switch (kind) {
    case ClassVarKind::Sdword:
        return "Invalid type - must be sdword";
    case ClassVarKind::Udword:
    case ClassVarKind::UdwordBool:
        return "Invalid type - must be udword";
    case ClassVarKind::Bool:
        return "Invalid type - must be bool";
    case ClassVarKind::String:
        return "Invalid type - must be string";
    // Covers Real and the kinds that scale or convert a real number. A new kind lands here too
    // unless it gets its own case.
    default:
        return "Invalid type - must be real number";
    }
}

// Tests the script value, not the range of the field. Sdword and Udword go through the same number
// test as Real, so 2.7 and -1 both pass for a Udword and are dealt with by the conversion in
// StoreValue.
bool KindAccepts(ClassVarKind kind, int index)
{
    switch (kind) {
    case ClassVarKind::Bool:
        return sctIsBool(index);
    case ClassVarKind::String:
        return sctIsString(index);
    default:
        return sctIsReal32(index);
    }
}

// Expects that KindAccepts has already passed for argument 2, because nothing is tested again
// here. The outer choice is made at compile time from the field type, so assignments that would
// not compile for that type are dropped from the instance.
template <typename V>
void StoreValue(lua_State* L, ClassVarKind kind, V& out)
{
    // Gives 0 for nil and does not raise an error, which is how a nil accepted for a Bool becomes
    // false. For a string field the number is not used.
    const double number = lua_tonumber(L, 2);
    if constexpr (std::is_same_v<V, std::string>) {
        out = sctGetString(2);
    } else if constexpr (std::is_same_v<V, bool>) {
        // Must come before the integer branch, since bool counts as an integral type and 0.5 would
        // be truncated to 0 and stored as false. The two kinds differ below zero: -1 is false for
        // Bool but true for UdwordBool, while 0.5 is true for both.
        out = kind == ClassVarKind::UdwordBool ? number != 0.0 : number > 0.0;
    } else if constexpr (std::is_integral_v<V>) {
        // Truncates toward zero, so 2.9 becomes 2 and -2.9 becomes -2. Going through a signed
        // 64-bit value first keeps a negative number defined for unsigned fields, where it wraps:
        // -1 in a 32-bit unsigned field is 4294967295.
        out = static_cast<V>(static_cast<int64_t>(number));
    } else {
        const float value = static_cast<float>(number);
        switch (kind) {
        case ClassVarKind::Angle:
            out = value * kSolDegToRad;
            break;
        case ClassVarKind::Cos:
            // The field holds the cosine, not the angle: 60 degrees is stored as 0.5 and 90 as
            // about 0. Between 0 and 180 degrees a wider angle gives a smaller number, so
            // comparisons against such a field run the other way round.
            out = fmCos(value * kSolDegToRad);
            break;
        case ClassVarKind::Tan:
            // Stores a slope: 45 degrees becomes about 1. The value grows without bound as the
            // angle nears 90 degrees.
            out = fmTan(value * kSolDegToRad);
            break;
        case ClassVarKind::Turns:
            // One turn is two pi radians, so 0.5 turns per second is stored as about 3.1416.
            out = value * kTurnsToRad;
            break;
        case ClassVarKind::Speed:
            // The multiplier is read at the moment of the assignment, and the record keeps the
            // quotient. With a multiplier of 2, a script speed of 300 is stored as 150; a later
            // change of the multiplier does not touch records already defined.
            out = value / ITweak::VelocityMultiplier();
            break;
        case ClassVarKind::TurnRate:
            // Converts to radians first and then removes the turn multiplier, which is a different
            // one from that used for speeds. With a multiplier of 2, 90 degrees per second becomes
            // about 0.785.
            out = value * kSolDegToRad / ITweak::TurnVelocityMultiplier();
            break;
        default:
            out = value;
            break;
        }
    }
}

// Each combination of field, kind and messages becomes its own function with the Lua callback
// signature, so a table row needs no extra data at run time. The messages are passed by address,
// which works because the Msgs constants have static storage.
template <auto M, ClassVarKind K, const Msgs* Ms = &kPlain>
int Set(lua_State* L)
{
    using C = typename MemberOf<decltype(M)>::Class;
    C* record = solRecordArgAs<C>(L, 1, Ms->record);
    // Tested before anything is written, so a value of the wrong kind leaves the field as it was.
    // The message goes through "%s" so that a percent sign in it could not be taken for a format.
    if (!KindAccepts(K, 2))
        solFatal(L, "%s", Ms->value != nullptr ? Ms->value : KindMessage(K));
    StoreValue(L, K, record->*M);
    return 0;
}

template <auto M>
int SetColour(lua_State* L)
{
    using C = typename MemberOf<decltype(M)>::Class;
    C* record = solRecordArgAs<C>(L, 1, kPlain.record);
    if (!sctIsColour(2))
        solFatal(L, "Invalid type - must be colour");
    // Writes straight into the field through a reference, so the field type has to be the one
    // sctGetColour fills.
    sctGetColour(2, record->*M);
    return 0;
}

// Family setters: a name of one of the family lists; the empty string leaves the index.
template <auto M, FamilyListMgr::ListKind List>
int SetFamily(lua_State* L)
{
    using C = typename MemberOf<decltype(M)>::Class;
    C* record = solRecordArgAs<C>(L, 1, kPlain.record);
    if (!sctIsString(2))
        solFatal(L, "Invalid type - must be string");
    const char* name = sctGetString(2);
    // The stored index has meaning only for the list it was looked up in, so the list in the table
    // row must match the one used by readers of the field. AttackFamily and CombatFamily share the
    // Attack list, and MinimalFamilyToFindPathAround uses the Avoidance list. The lookup happens
    // now, so the lists have to be loaded before the definition runs.
    if (name[0] != '\0')
        record->*M = FamilyListMgr::instance()->getList(List).GetFamilyIndex(name, false, false);
    return 0;
}

// Localised texts: a localisation id or plain text, at most 350 wide characters.
template <auto M, const Msgs* Ms>
int SetLocalized(lua_State* L)
{
    using C = typename MemberOf<decltype(M)>::Class;
    C* record = solRecordArgAs<C>(L, 1, Ms->record);
    if (!sctIsString(2))
        solFatal(L, "%s", Ms->value);
    // Zero-filled, so the text is already an empty terminated string before the converter writes
    // to it.
    wchar_t text[kLocalizedMax + 1] = {};
    // The size passed counts the terminator, in wide characters and not in bytes. The text is
    // resolved once, at definition time, and the record keeps the result instead of the id.
    Localizer::ConvertLocIDToLocalized(sctGetString(2), text, kLocalizedMax + 1);
    record->*M = text;
    return 0;
}

// Unlike the other setters, an assignment adds to the field instead of replacing it. A script that
// assigns upLOD three times ends up with three distances.
template <auto M, const Msgs* Ms>
int AddLOD(lua_State* L)
{
    EntStatic* record = solRecordArgAs<EntStatic>(L, 1, Ms->record);
    if (!sctIsReal32(2))
        solFatal(L, "%s", Ms->value);
    std::vector<float>& list = record->*M;
    list.push_back(sctGetReal32(2));
    // Sorting after each insertion keeps the list ascending whatever order the script uses: 300,
    // 100, 200 ends as 100, 200, 300. Equal values are kept, so a distance given twice appears
    // twice.
    VRK::StdLib::Sort::sort(list.begin(), list.end(), [](float a, float b) { return a < b; });
    return 0;
}

// ----- own messages -----

constexpr Msgs kDisplayedName = {"solSetDisplayedName: Invalid type for class pointer", "solSetDisplayedName: Invalid type for displayedName"};
// These pairs exist so that an error names the variable concerned; rows without one fall back to
// the general texts of kPlain and KindMessage.
constexpr Msgs kEntDescription = {"solSetEntDescription: Invalid type for class pointer", "solSetEntDescription: Invalid type for entDescription"};
constexpr Msgs kBlobName = {"solSetBlobName: Invalid type for class pointer", "solSetBlobName: Invalid type for blobName"};
constexpr Msgs kBlobNamePriority = {"solSetBlobNamePriority: Invalid type for class pointer",
                                    "solSetBlobNamePriority: Invalid type for blobNamePriority"};
constexpr Msgs kTOIcon = {"solSetTOIcon: Invalid type for class pointer", "solSetTOIcon: Invalid type for tacticalIcon"};
constexpr Msgs kCanBlink = {"solSetCanBlink: Invalid type for class pointer", "solSetCanBlink: Invalid type for canBlink"};
constexpr Msgs kHyperspaceV = {"solSetAlternativeHyperspaceEffectV: Invalid type for class pointer",
                               "solSetAlternativeHyperspaceEffectV: Invalid type for alternative hyperspace effect visual"};
constexpr Msgs kHyperspaceA = {"solSetAlternativeHyperspaceEffectA: Invalid type for class pointer",
                               "solSetAlternativeHyperspaceEffectA: Invalid type for alternative hyperspace effect audio"};
constexpr Msgs kHyperspaceTime = {"solSetAlternativeHyperspaceEffectTime: Invalid type for class pointer",
                                  "solSetAlternativeHyperspaceEffectTime: Invalid type for alternative hyperspace effect time"};
constexpr Msgs kSpecialCooldown = {"solSetSpecialCooldownName: Invalid type for class pointer",
                                   "solSetSpecialCooldownName: Invalid special weapon name"};
constexpr Msgs kAlwaysInRenderList = {"solSetAlwaysInRenderList: Invalid type for class pointer",
                                      "solSetAlwaysInRenderList: Invalid type for bool"};
constexpr Msgs kAccelerationAngle = {"solSetaccelerationAngle: Invalid type for class pointer",
                                     "solSetaccelerationAngle: Invalid type for Turn speed"};
constexpr Msgs kMirrorAngle = {"solSetmirrorAngle: Invalid type for class pointer", "solSetmirrorAngle: Invalid type for Turn angle"};
constexpr Msgs kSecondaryTurnAngle = {"solSetSecondaryTurnAngle: Invalid type for class pointer",
                                      "solSetSecondaryTurnAngle: Invalid type for Turn angle"};
constexpr Msgs kWeaponName = {"solSetMissileWeaponName: Invalid type for class pointer",
                              "solSetMissileWeaponName: Invalid type for weapon name"};
constexpr Msgs kSubMunitionName = {"solSetSubMunitionName: Invalid type for class pointer",
                                   "solSetSubMunitionName: Invalid type for sub munition name"};
constexpr Msgs kControllerType = {"solSetControllerType: Invalid type for class pointer",
                                  "solSetControllerType: Invalid type for controller type"};
constexpr Msgs kBuildPriorityOrder = {"solSetBuildPriorityOrder: Invalid type for class pointer",
                                      "solSetBuildPriorityOrder: Invalid type for priority order"};
constexpr Msgs kUpLOD = {"solSetUpLOD: Invalid type for class pointer", "solSetUpLOD: Invalid type for add LOD up"};
constexpr Msgs kDownLOD = {"solSetDownLOD: Invalid type for class pointer", "solSetDownLOD: Invalid type for add LOD down"};
constexpr Msgs kSpawnShipOnDeath = {"solSetSpawnShipOnDeath: Invalid type for class pointer",
                                    "solSetSpawnShipOnDeath: Invalid type for spawnShipOnDeath"};
// A separate pair from kAccelerationAngle because the script name accelerationAngle exists on two
// classes. The mesh and missile rows write different fields, though both store a cosine.
constexpr Msgs kMissileAccelerationAngle = {"Invalid type for class pointer",
                                            "Cannot read the acceleration angle! Must be a real number"};

// ----- setters with their own rules -----

int SetTOIcon(lua_State* L)
{
    EntStatic* record = solRecordArgAs<EntStatic>(L, 1, kTOIcon.record);
    if (!sctIsString(2))
        solFatal(L, "%s", kTOIcon.value);
    // The name is turned into an icon when the line runs, and the record keeps the result. An
    // empty name is passed on like any other, unlike in the setters that leave their field alone
    // for it.
    record->TOIcon = SimHooks::interface().tacticalIcon(sctGetString(2));
    return 0;
}

// An empty name keeps the value the record already has. Any other name must be in the list below,
// or the definition ends.
int SetSMRepresentation(lua_State* L)
{
    EntStatic* record = solRecordArgAs<EntStatic>(L, 1, kPlain.record);
    if (!sctIsString(2))
        solFatal(L, "Invalid type - must be string");
    const char* name = sctGetString(2);
    if (name[0] == '\0')
        return 0;
    // Decides which names a script may use. The comparison is exact, so "mesh" is refused where
    // "Mesh" is accepted. A representation added to convertStringToSMRepresentation must be added
    // here too before scripts can use it.
    static const char* const kNames[] = {"Invisible", "Mesh", "SoftDot", "HardDot", "FOWDot"};
    for (const char* known : kNames) {
        if (std::strcmp(name, known) == 0) {
            record->SMRepresentation = EntStatic::convertStringToSMRepresentation(name);
            return 0;
        }
    }
    // Nothing is returned after this call: the function depends on solFatal not coming back, and
    // so does TacticsValue.
    solFatal(L, "Invalid SMRepresentation '%s'", name);
}

// No check of the record's kind in the definition format: the mend refuses only a missing record.
int SetBuildBatch(lua_State* L)
{
    ShipStatic* record = solRecordArgAs<ShipStatic>(L, 1, kPlain.record);
    // Looks at the Lua type itself, so a value that is not a number, including a string of digits,
    // counts as 0 instead of ending the run.
    const int64_t value = lua_type(L, 2) == LUA_TNUMBER ? static_cast<int64_t>(lua_tonumber(L, 2)) : 0;
    // Clamping happens in 64 bits, before the narrowing cast, so a large value such as 5000000000
    // becomes 12 and does not wrap first. In the same way -3 becomes 0, and 7.9, truncated above,
    // becomes 7.
    record->buildBatch = static_cast<int32_t>(std::clamp<int64_t>(value, 0, 12));
    return 0;
}

int SetBatchFormation(lua_State* L)
{
    ShipStatic* record = solRecordArgAs<ShipStatic>(L, 1, kPlain.record);
    if (!sctIsString(2))
        solFatal(L, "Invalid type - must be string");
    const char* name = sctGetString(2);
    // The manager is searched by an identifier computed from the name, not by the name itself. The
    // search runs at this point, so formations have to be registered before a ship type refers to
    // them. An empty name leaves the field untouched.
    if (name[0] != '\0')
        record->batchFormation = StrikeGroupFormationManager::getInstance()->getSGFormationByCRC(GFX_identGenStr(name, true));
    return 0;
}

int SetParadeData(lua_State* L)
{
    ShipStatic* record = solRecordArgAs<ShipStatic>(L, 1, kPlain.record);
    if (!sctIsString(2))
        solFatal(L, "Invalid type - must be string");
    const char* name = sctGetString(2);
    // Resolved once and kept in the record, so the parade data must be available when the ship is
    // defined. An empty name keeps whatever the record held.
    if (name[0] != '\0')
        record->paradeData = ParadeManager::getStaticParadeData(name);
    return 0;
}

// Rules of engagement and stance share one word: ROE bits 0-3, stance bits 8-11.
uint32_t TacticsValue(lua_State* L)
{
    // Asks for the exact Lua type because lua_isstring would accept numbers as well. As a result
    // the number 1 gives 1, but the string "1" is treated as a word, matches no prefix and gives
    // 2.
    if (lua_type(L, 2) == LUA_TSTRING) {
        const char* text = lua_tostring(L, 2);
        // Compares two characters and ignores case, so "PASSIVE" and "pa" both match "Pa". The
        // rest of the word is not looked at, and a misspelling after the second letter goes
        // unnoticed.
        const auto starts = [text](const char* prefix) { return strncasecmp(text, prefix, 2) == 0; };
        if (starts("Pa") || starts("Ne"))
            return 2;
        if (starts("Ev") || starts("De"))
            return 1;
        if (starts("Ag"))
            return 0;
        // An unknown word is accepted and gets the same value as the words starting with "Pa" or
        // "Ne"; no error is reported.
        return 2;
    }
    if (lua_type(L, 2) == LUA_TNUMBER) {
        const int64_t n = static_cast<int64_t>(lua_tonumber(L, 2));
        // Limits the truncated number to the three values: -3 and 0.9 give 0, 1.7 gives 1, and 5
        // gives 2.
        return n <= 0 ? 0u : (n == 1 ? 1u : 2u);
    }
    solFatal(L, "Invalid type - must be real number, or string");
}

int SetDefaultROE(lua_State* L)
{
    ShipStatic* record = solRecordArgAs<ShipStatic>(L, 1, kPlain.record);
    const uint32_t value = TacticsValue(L);
    // The mask clears bits 0-3 and keeps bits 4-11, so the stance survives whichever of the two
    // variables the script sets first. With 0x201 stored, a value of 0 leaves 0x200. Bits above 11
    // are cleared as well, so nothing else can be kept there.
    record->defaultTactics = (record->defaultTactics & 0xFF0u) | value;
    return 0;
}

int SetDefaultStance(lua_State* L)
{
    ShipStatic* record = solRecordArgAs<ShipStatic>(L, 1, kPlain.record);
    const uint32_t value = TacticsValue(L);
    // Keeps the low byte, which contains the rules of engagement, and replaces what lies above it.
    // With 0x201 stored, a value of 1 gives 0x101.
    record->defaultTactics = (record->defaultTactics & 0xFFu) | (value << 8);
    return 0;
}

// Reads a comma-separated list of names into one of the ship's maneuver lists; the template
// argument is the index of that list. Order and repeated names are kept as written, so "A, B, A"
// gives three ids.
template <int List>
int SetManeuvers(lua_State* L)
{
    ShipStatic* record = solRecordArgAs<ShipStatic>(L, 1, kPlain.record);
    if (!sctIsString(2))
        solFatal(L, "Invalid type - must be string");
    std::vector<uint32_t>& ids = record->maneuverLists[List];
    // An assignment replaces the list. The string test comes first, so a value of the wrong type
    // does not empty it.
    ids.clear();
    const std::string text = sctGetString(2);
    size_t start = 0;
    // The comparison includes the end position, so the last name is handled even without a comma
    // after it. It also means that an empty text causes one lookup with an empty name, and "A,"
    // causes two lookups, the second with an empty name.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        size_t first = start;
        // Skips blanks before a name only, so "A, B" looks up "A" and "B", while "A ,B" looks up
        // "A " with its blank.
        while (first < end && (text[first] == ' ' || text[first] == '\t'))
            ++first;
        ids.push_back(FlightManeuverManager::getManeuverID(text.substr(first, end - first)));
        // Steps over the comma. After the last name, end equals the text size, so start becomes
        // one more than that and the loop ends.
        start = end + 1;
    }
    return 0;
}

int SetSpawnShipOnDeath(lua_State* L)
{
    ShipStatic* record = solRecordArgAs<ShipStatic>(L, 1, kSpawnShipOnDeath.record);
    if (!sctIsString(2))
        solFatal(L, "%s", kSpawnShipOnDeath.value);
    // Stored before the test for an empty name, so an empty string clears a name set earlier and
    // asks for no ship type.
    record->spawnShipOnDeath = sctGetString(2);
    if (!record->spawnShipOnDeath.empty())
        staticGet(EntType::Ship, record->spawnShipOnDeath, false);
    return 0;
}

// Health per second that destroys the ship in t seconds despite its regeneration.
template <auto M>
int SetDamageTime(lua_State* L)
{
    ShipStatic* record = solRecordArgAs<ShipStatic>(L, 1, kPlain.record);
    if (!sctIsReal32(2))
        solFatal(L, "Invalid type - must be real number");
    const float t = sctGetReal32(2);
    const float health = record->maxhealth;
    const float regen = record->regentime;
    // The second term makes up for what the ship heals in the meantime. With maxhealth 1000,
    // regentime 100 and t 20, it stores 50 + 10 = 60 per second; regeneration gives back 10, and
    // the remaining 50 use up 1000 in 20 seconds. A time of zero or less stores 0, and a regentime
    // of zero or less leaves out the second term, which also avoids dividing by zero.
    record->*M = t > 0.0f ? health / t + (regen > 0.0f ? health / regen : 0.0f) : 0.0f;
    return 0;
}

int SetSubSystemType(lua_State* L)
{
    SubSystemStatic* record = solRecordArgAs<SubSystemStatic>(L, 1, kPlain.record);
    if (!sctIsString(2))
        solFatal(L, "Invalid type - must be string");
    const int32_t type = getSubSystemTypeFromString(sctGetString(2), record->name.c_str());
    // Checked before the field is written, so this setter does not store SST_None. An unknown type
    // ends the definition, unlike the empty names that some other setters let pass.
    if (type == SubSystemStatic::SST_None)
        solFatal(L, "Unknown Subsystem type '%s' on ship/subsystem '%s'", sctGetString(2), record->name.c_str());
    record->subSystemType = type;
    return 0;
}

int SetTypeString(lua_State* L)
{
    SubSystemStatic* record = solRecordArgAs<SubSystemStatic>(L, 1, kPlain.record);
    if (!sctIsString(2))
        solFatal(L, "Invalid type - must be string");
    record->typeString = sctGetString(2);
    // Derived from the string just stored. Code that changes typeString by another route has to
    // compute the id again, or the two no longer agree.
    record->typeStringId = Qv2Identify::GetEntStaticId(record->typeString.c_str());
    return 0;
}

template <auto M>
int SetEffectName(lua_State* L)
{
    DustCloudStatic* record = solRecordArgAs<DustCloudStatic>(L, 1, kPlain.record);
    if (!sctIsString(2))
        solFatal(L, "Invalid type - must be string");
    record->*M = sctGetString(2);
    // Asks for the effect while the type is being defined, so that it is requested ahead of its
    // first use. The call is made for an empty name as well.
    SimHooks::effects().precache(sctGetString(2));
    return 0;
}

// One row of the table: where a variable belongs, what scripts call it and which function stores
// it.
struct ClassVar {
    // Compared as a whole with the name given to solRegisterClassVars, including a ":late" ending.
    // It is the class the variable is registered on, which may differ from the one its setter
    // checks: thrusterUsage is listed under ShipStatic but checks for EntWithMeshStatic.
    const char* className;
    // Scripts depend on this spelling, and it need not match the field: spiralsPerSecondMin writes
    // addedAngleMin, and clusterAngle writes clusterRadiansAngle. Renaming a field is therefore
    // harmless to scripts, while changing this text is not.
    const char* name;
    lua_CFunction setter;
};

using E = EntStatic;
using RB = EntRigidBodyStatic;
using WM = EntWithMeshStatic;
using MS = MissileStatic;
using SS = ShipStatic;
using SUB = SubSystemStatic;
using RS = ResourceStatic;
using FL = FamilyListMgr;

// Rows are picked by class name, so those of a class need not stand together: shadowType and
// canSurround of EntWithMeshStatic sit among the resource rows. Within a class, registration
// follows the order here. To add a plain variable, add a row whose kind suits the field's type;
// the template makes the setter.
const ClassVar kClassVars[] = {
    {"EntStatic", "displayedName", SetLocalized<&E::displayedName, &kDisplayedName>},
    {"EntStatic", "entDescription", SetLocalized<&E::entDescription, &kEntDescription>},
    {"EntStatic", "blobName", SetLocalized<&E::blobName, &kBlobName>},
    {"EntStatic", "blobNamePriority", Set<&E::blobNamePriority, ClassVarKind::Real, &kBlobNamePriority>},
    {"EntStatic", "maxhealth", Set<&E::maxhealth, ClassVarKind::Real>},
    {"EntStatic", "regentime", Set<&E::regentime, ClassVarKind::Real>},
    {"EntStatic", "minRegenTime", Set<&E::minRegenTime, ClassVarKind::Real>},
    {"EntStatic", "entDieTime", Set<&E::entDieTime, ClassVarKind::Real>},
    {"EntStatic", "deadEntFadeTime", Set<&E::deadEntFadeTime, ClassVarKind::Real>},
    {"EntStatic", "TOIcon", SetTOIcon},
    {"EntStatic", "TOScale", Set<&E::TOScale, ClassVarKind::Real>},
    {"EntStatic", "TODistanceFade0", Set<&E::TODistanceFade0, ClassVarKind::Real>},
    {"EntStatic", "TODistanceDisappear0", Set<&E::TODistanceDisappear0, ClassVarKind::Real>},
    {"EntStatic", "TODistanceFade1", Set<&E::TODistanceFade1, ClassVarKind::Real>},
    {"EntStatic", "TODistanceDisappear1", Set<&E::TODistanceDisappear1, ClassVarKind::Real>},
    {"EntStatic", "TODistanceFade2", Set<&E::TODistanceFade2, ClassVarKind::Real>},
    {"EntStatic", "TODistanceDisappear2", Set<&E::TODistanceDisappear2, ClassVarKind::Real>},
    {"EntStatic", "TOGroupScale", Set<&E::TOGroupScale, ClassVarKind::Real>},
    {"EntStatic", "TOGroupMergeSize", Set<&E::TOGroupMergeSize, ClassVarKind::Real>},
    {"EntStatic", "mouseOverMinFadeSize", Set<&E::mouseOverMinFadeSize, ClassVarKind::Real>},
    {"EntStatic", "mouseOverMaxFadeSize", Set<&E::mouseOverMaxFadeSize, ClassVarKind::Real>},
    {"EntStatic", "healthBarStyle", Set<&E::healthBarStyle, ClassVarKind::Sdword>},
    {"EntStatic", "dscl", Set<&E::dscl, ClassVarKind::Real>},
    {"EntStatic", "dsclRange", Set<&E::dsclRange, ClassVarKind::Real>},
    {"EntStatic", "dsclFar", Set<&E::dsclFar, ClassVarKind::Real>},
    {"EntStatic", "dsclFarRange", Set<&E::dsclFarRange, ClassVarKind::Real>},
    {"EntStatic", "SMRepresentation", SetSMRepresentation},
    {"EntStatic", "pixelSize", Set<&E::pixelSize, ClassVarKind::Real>},
    {"EntStatic", "pixelColour", SetColour<&E::pixelColour>},
    {"EntStatic", "SMFadeDistance", Set<&E::SMFadeDistance, ClassVarKind::Real>},
    {"EntStatic", "SMFadeMinAlpha", Set<&E::SMFadeMinAlpha, ClassVarKind::Real>},
    {"EntStatic", "SMPixelSize", Set<&E::SMPixelSize, ClassVarKind::Real>},
    {"EntStatic", "meshRenderLimit", Set<&E::meshRenderLimit, ClassVarKind::Real>},
    {"EntStatic", "dotRenderLimit", Set<&E::dotRenderLimit, ClassVarKind::Real>},
    {"EntStatic", "visibleInSecondary", Set<&E::visibleInSecondary, ClassVarKind::UdwordBool>},
    {"EntStatic", "minimumZoomFactor", Set<&E::minimumZoomFactor, ClassVarKind::Real>},
    {"EntStatic", "selectionLimit", Set<&E::selectionLimit, ClassVarKind::Real>},
    {"EntStatic", "preciseSelectionLimit", Set<&E::preciseSelectionLimit, ClassVarKind::Real>},
    {"EntStatic", "preciseATILimit", Set<&E::preciseATILimit, ClassVarKind::Real>},
    {"EntStatic", "selectionSizeMin", Set<&E::selectionSizeMin, ClassVarKind::Real>},
    {"EntStatic", "selectionSizeMax", Set<&E::selectionSizeMax, ClassVarKind::Real>},
    {"EntStatic", "minLOD", Set<&E::minLOD, ClassVarKind::Real>},
    {"EntStatic", "detailLevel", Set<&E::detailLevel, ClassVarKind::Real>},
    {"EntStatic", "selectionPriority", Set<&E::selectionPriority, ClassVarKind::Real>},
    {"EntStatic", "hasIcon", Set<&E::hasIcon, ClassVarKind::UdwordBool>},
    {"EntStatic", "relativeMoveFactor", Set<&E::relativeMoveFactor, ClassVarKind::Real>},
    {"EntStatic", "BuildFamily", SetFamily<&E::BuildFamily, FL::Build>},
    {"EntStatic", "AttackFamily", SetFamily<&E::AttackFamily, FL::Attack>},
    {"EntStatic", "CombatFamily", SetFamily<&E::CombatFamily, FL::Attack>},
    {"EntStatic", "DockFamily", SetFamily<&E::DockFamily, FL::Dock>},
    {"EntStatic", "AvoidanceFamily", SetFamily<&E::AvoidanceFamily, FL::Avoidance>},
    {"EntStatic", "CollisionFamily", SetFamily<&E::CollisionFamily, FL::Collision>},
    {"EntStatic", "CollisionDamageFamily", SetFamily<&E::CollisionDamageFamily, FL::CollisionDamage>},
    {"EntStatic", "DisplayFamily", SetFamily<&E::DisplayFamily, FL::Display>},
    {"EntStatic", "AutoFormationFamily", SetFamily<&E::AutoFormationFamily, FL::AutoFormation>},
    {"EntStatic", "ArmourFamily", SetFamily<&E::ArmourFamily, FL::Armour>},
    {"EntStatic", "noCombatGrouping", Set<&E::noCombatGrouping, ClassVarKind::Bool>},
    {"EntStatic", "AttackPriorityMultiplier", Set<&E::AttackPriorityMultiplier, ClassVarKind::Real>},
    {"EntStatic", "upLOD", AddLOD<&E::upLOD, &kUpLOD>},
    {"EntStatic", "downLOD", AddLOD<&E::downLOD, &kDownLOD>},
    {"EntStatic", "canBlink", Set<&E::canBlink, ClassVarKind::Bool, &kCanBlink>},
    {"EntStatic", "alternativeHyperspaceV", Set<&E::alternativeHyperspaceV, ClassVarKind::String, &kHyperspaceV>},
    {"EntStatic", "alternativeHyperspaceA", Set<&E::alternativeHyperspaceA, ClassVarKind::String, &kHyperspaceA>},
    {"EntStatic", "alternativeHyperspaceTime", Set<&E::alternativeHyperspaceTime, ClassVarKind::Real, &kHyperspaceTime>},
    {"EntStatic", "specialCooldownName", Set<&E::specialCooldownName, ClassVarKind::String, &kSpecialCooldown>},
    {"EntStatic", "alwaysInRenderList", Set<&E::alwaysInRenderList, ClassVarKind::Bool, &kAlwaysInRenderList>},
    {"EntStatic", "battleScarCoverage", Set<&E::battleScarCoverage, ClassVarKind::Sdword>},
    {"EntStatic", "battleScarBudgetLow", Set<&E::battleScarBudgetLow, ClassVarKind::Sdword>},
    {"EntStatic", "battleScarBudetNext", Set<&E::battleScarBudetNext, ClassVarKind::Sdword>},
    {"EntStatic", "SMHighlightDistMin", Set<&E::SMHighlightDistMin, ClassVarKind::Real>},
    {"EntStatic", "SMHighlightDistMax", Set<&E::SMHighlightDistMax, ClassVarKind::Real>},
    {"EntStatic", "minFalloffDamageDist", Set<&E::minFalloffDamageDist, ClassVarKind::Real>},
    {"EntStatic", "maxFalloffDamageDist", Set<&E::maxFalloffDamageDist, ClassVarKind::Real>},
    {"EntStatic", "maxFalloffScuttleDamageDist", Set<&E::maxFalloffScuttleDamageDist, ClassVarKind::Real>},
    {"EntStatic", "explosiveDamageOnDeath", Set<&E::explosiveDamageOnDeath, ClassVarKind::Real>},
    {"EntStatic", "maxFalloffForce", Set<&E::maxFalloffForce, ClassVarKind::Real>},

    {"EntRigidBodyStatic", "mass", Set<&RB::mass, ClassVarKind::Real>},
    // No record of this class is handed to scripts; its variable writes the rigid-body mass.
    {"EntPointMassStatic", "mass", Set<&RB::mass, ClassVarKind::Real>},

    {"EntWithMeshStatic", "thrusterAccelTime", Set<&WM::thrusterAccelTime, ClassVarKind::Real>},
    {"EntWithMeshStatic", "mainEngineAccelTime", Set<&WM::mainEngineAccelTime, ClassVarKind::Real>},
    {"EntWithMeshStatic", "rotationAccelTime", Set<&WM::rotationAccelTime, ClassVarKind::Real>},
    {"EntWithMeshStatic", "thrusterBrakeTime", Set<&WM::thrusterBrakeTime, ClassVarKind::Real>},
    {"EntWithMeshStatic", "mainEngineBrakeTime", Set<&WM::mainEngineBrakeTime, ClassVarKind::Real>},
    {"EntWithMeshStatic", "rotationBrakeTime", Set<&WM::rotationBrakeTime, ClassVarKind::Real>},
    {"EntWithMeshStatic", "thrusterMaxSpeed", Set<&WM::thrusterMaxSpeed, ClassVarKind::Speed>},
    {"EntWithMeshStatic", "mainEngineMaxSpeed", Set<&WM::mainEngineMaxSpeed, ClassVarKind::Speed>},
    {"EntWithMeshStatic", "rotationMaxSpeed", Set<&WM::rotationMaxSpeed, ClassVarKind::TurnRate>},
    {"EntWithMeshStatic", "accelerationAngle", Set<&WM::accelerationAngle, ClassVarKind::Cos, &kAccelerationAngle>},
    {"EntWithMeshStatic", "strikeGroupSpeed", Set<&WM::strikeGroupSpeed, ClassVarKind::Speed>},
    {"EntWithMeshStatic", "tumbleStaticX", Set<&WM::tumbleStaticX, ClassVarKind::Angle>},
    {"EntWithMeshStatic", "tumbleStaticY", Set<&WM::tumbleStaticY, ClassVarKind::Angle>},
    {"EntWithMeshStatic", "tumbleStaticZ", Set<&WM::tumbleStaticZ, ClassVarKind::Angle>},
    {"EntWithMeshStatic", "tumbleDynamicX", Set<&WM::tumbleDynamicX, ClassVarKind::Angle>},
    {"EntWithMeshStatic", "tumbleDynamicY", Set<&WM::tumbleDynamicY, ClassVarKind::Angle>},
    {"EntWithMeshStatic", "tumbleDynamicZ", Set<&WM::tumbleDynamicZ, ClassVarKind::Angle>},
    {"EntWithMeshStatic", "tumbleSpecialDynamicX", Set<&WM::tumbleSpecialDynamicX, ClassVarKind::Angle>},
    {"EntWithMeshStatic", "tumbleSpecialDynamicY", Set<&WM::tumbleSpecialDynamicY, ClassVarKind::Angle>},
    {"EntWithMeshStatic", "tumbleSpecialDynamicZ", Set<&WM::tumbleSpecialDynamicZ, ClassVarKind::Angle>},

    {"MissileStatic", "targetAngle", Set<&MS::targetAngle, ClassVarKind::Tan>},
    {"MissileStatic", "spiralsPerSecondMin", Set<&MS::addedAngleMin, ClassVarKind::Turns>},
    {"MissileStatic", "spiralsPerSecondMax", Set<&MS::addedAngleMax, ClassVarKind::Turns>},
    {"MissileStatic", "clusterDistance", Set<&MS::clusterSeparationDistance, ClassVarKind::Real>},
    {"MissileStatic", "numberSubMunitions", Set<&MS::numberOfClusterMunitionsToSpawn, ClassVarKind::Udword>},
    {"MissileStatic", "weaponName", Set<&MS::weaponName, ClassVarKind::String, &kWeaponName>},
    {"MissileStatic", "subMunitionName", Set<&MS::subMunitionName, ClassVarKind::String, &kSubMunitionName>},
    {"MissileStatic", "lifeTime", Set<&MS::lifeTime, ClassVarKind::Real>},
    {"MissileStatic", "detectionDistance", Set<&MS::detectionDistance, ClassVarKind::Real>},
    {"MissileStatic", "launchTime", Set<&MS::launchTime, ClassVarKind::Real>},
    {"MissileStatic", "proximityDetonationDist", Set<&MS::proximityDetonationDistance, ClassVarKind::Real>},
    {"MissileStatic", "clusterAngle", Set<&MS::clusterRadiansAngle, ClassVarKind::Angle>},
    {"MissileStatic", "slowdownFactor", Set<&MS::slowdownFactor, ClassVarKind::Real>},
    {"MissileStatic", "accelerationAngle", Set<&MS::cosAccelerationAngle, ClassVarKind::Cos, &kMissileAccelerationAngle>},
    {"MissileStatic", "tumbleSpeed", Set<&MS::tumbleSpeed, ClassVarKind::Real>},
    {"MissileStatic", "trackingSpeedMultiplier", Set<&MS::trackingSpeedMultiplier, ClassVarKind::Real>},
    {"MissileStatic", "noCollisionTime", Set<&MS::noCollisionTime, ClassVarKind::Real>},

    {"ShipStatic", "controllerType", Set<&SS::controllerType, ClassVarKind::String, &kControllerType>},
    {"ShipStatic", "holdSlots", Set<&SS::holdSlots, ClassVarKind::Real>},
    {"ShipStatic", "buildBatch", SetBuildBatch},
    {"ShipStatic", "buildCost", Set<&SS::buildCost, ClassVarKind::Sdword>},
    {"ShipStatic", "buildTime", Set<&SS::buildTime, ClassVarKind::Sdword>},
    {"ShipStatic", "sideArmourDamage", Set<&SS::sideArmourDamage, ClassVarKind::Real>},
    {"ShipStatic", "rearArmourDamage", Set<&SS::rearArmourDamage, ClassVarKind::Real>},
    {"ShipStatic", "buildPriorityOrder", Set<&SS::buildPriorityOrder, ClassVarKind::Udword, &kBuildPriorityOrder>},
    {"ShipStatic", "isTransferable", Set<&SS::isTransferable, ClassVarKind::Bool>},
    {"ShipStatic", "collisionMultiplier", Set<&SS::collisionMultiplier, ClassVarKind::Real>},
    {"ShipStatic", "batchSubs", Set<&SS::batchSubs, ClassVarKind::Sdword>},
    {"ShipStatic", "dockTimeBetweenTwoFormations", Set<&SS::dockTimeBetweenTwoFormations, ClassVarKind::Real>},
    {"ShipStatic", "dockTimeBeforeStart", Set<&SS::dockTimeBeforeStart, ClassVarKind::Real>},
    {"ShipStatic", "dockNrOfShipsInDockFormation", Set<&SS::dockNrOfShipsInDockFormation, ClassVarKind::Udword>},
    {"ShipStatic", "batchFormation", SetBatchFormation},
    {"ShipStatic", "agileFlight", Set<&SS::agileFlight, ClassVarKind::Bool>},
    {"ShipStatic", "autoHomeDistance", Set<&SS::autoHomeDistance, ClassVarKind::Real>},
    {"ShipStatic", "autoHomeDelay", Set<&SS::autoHomeDelay, ClassVarKind::Real>},
    {"ShipStatic", "fighterValue", Set<&SS::fighterValue, ClassVarKind::Sdword>},
    {"ShipStatic", "corvetteValue", Set<&SS::corvetteValue, ClassVarKind::Sdword>},
    {"ShipStatic", "frigateValue", Set<&SS::frigateValue, ClassVarKind::Sdword>},
    {"ShipStatic", "neutralValue", Set<&SS::neutralValue, ClassVarKind::Sdword>},
    {"ShipStatic", "antiFighterValue", Set<&SS::antiFighterValue, ClassVarKind::Sdword>},
    {"ShipStatic", "antiCorvetteValue", Set<&SS::antiCorvetteValue, ClassVarKind::Sdword>},
    {"ShipStatic", "antiFrigateValue", Set<&SS::antiFrigateValue, ClassVarKind::Sdword>},
    {"ShipStatic", "launchTimeBetweenTwoFormations", Set<&SS::launchTimeBetweenTwoFormations, ClassVarKind::Real>},
    {"ShipStatic", "launchTimeBeforeStart", Set<&SS::launchTimeBeforeStart, ClassVarKind::Real>},
    {"ShipStatic", "launchNrOfShipsInDockFormation", Set<&SS::launchNrOfShipsInDockFormation, ClassVarKind::Udword>},
    {"ShipStatic", "formationSpacing", Set<&SS::formationSpacing, ClassVarKind::Real>},
    {"ShipStatic", "defaultROE", SetDefaultROE},
    {"ShipStatic", "defaultStance", SetDefaultStance},
    {"ShipStatic", "paradeData", SetParadeData},
    {"ShipStatic", "MinimalFamilyToFindPathAround", SetFamily<&SS::MinimalFamilyToFindPathAround, FL::Avoidance>},
    {"ShipStatic", "militaryUnit", Set<&SS::militaryUnit, ClassVarKind::Bool>},
    {"ShipStatic", "thrusterUsage", Set<&WM::thrusterUsage, ClassVarKind::Real>},
    {"ShipStatic", "descendPitch", Set<&WM::descendPitch, ClassVarKind::Angle>},
    {"ShipStatic", "maxBankingAmount", Set<&WM::maxBankingAmount, ClassVarKind::Angle>},
    {"ShipStatic", "goalReachEpsilon", Set<&WM::goalReachEpsilon, ClassVarKind::Real>},
    {"ShipStatic", "entSpecialDieTime", Set<&SS::entSpecialDieTime, ClassVarKind::Real>},
    {"ShipStatic", "specialDeathSpeed", Set<&SS::specialDeathSpeed, ClassVarKind::Real>},
    {"ShipStatic", "chanceOfSpecialDeath", Set<&SS::chanceOfSpecialDeath, ClassVarKind::Real>},
    {"ShipStatic", "useLayoutBounds", Set<&SS::useLayoutBounds, ClassVarKind::Bool>},
    {"ShipStatic", "layoutBoundX", Set<&SS::layoutBoundX, ClassVarKind::Real>},
    {"ShipStatic", "layoutBoundY", Set<&SS::layoutBoundY, ClassVarKind::Real>},
    {"ShipStatic", "layoutBoundZ", Set<&SS::layoutBoundZ, ClassVarKind::Real>},
    {"ShipStatic", "layoutCenterX", Set<&SS::layoutCenterX, ClassVarKind::Real>},
    {"ShipStatic", "layoutCenterY", Set<&SS::layoutCenterY, ClassVarKind::Real>},
    {"ShipStatic", "layoutCenterZ", Set<&SS::layoutCenterZ, ClassVarKind::Real>},
    {"ShipStatic", "slideMoveRange", Set<&SS::slideMoveRange, ClassVarKind::Real>},
    {"ShipStatic", "dontDockWithOtherRaceShips", Set<&SS::dontDockWithOtherRaceShips, ClassVarKind::Bool>},
    {"ShipStatic", "ignoreRaceWhenDocking", Set<&SS::ignoreRaceWhenDocking, ClassVarKind::Bool>},
    {"ShipStatic", "canBeDockForSalvageCapture", Set<&SS::canBeDockForSalvageCapture, ClassVarKind::Udword>},
    {"ShipStatic", "unavailableWhenCaptured", Set<&SS::unavailableWhenCaptured, ClassVarKind::Bool>},
    {"ShipStatic", "allowScuttle", Set<&SS::allowScuttle, ClassVarKind::Bool>},
    {"ShipStatic", "explosiveScuttleDamageOnDeath", Set<&SS::explosiveScuttleDamageOnDeath, ClassVarKind::Real>},
    {"ShipStatic", "mirrorAboveManeuver", SetManeuvers<SS::MirrorAbove>},
    {"ShipStatic", "mirrorBelowManeuver", SetManeuvers<SS::MirrorBelow>},
    {"ShipStatic", "specialTurnLeftManeuver", SetManeuvers<SS::SpecialTurnLeft>},
    {"ShipStatic", "specialTurnRightManeuver", SetManeuvers<SS::SpecialTurnRight>},
    {"ShipStatic", "specialTurnUpManeuver", SetManeuvers<SS::SpecialTurnUp>},
    {"ShipStatic", "specialTurnDownManeuver", SetManeuvers<SS::SpecialTurnDown>},
    {"ShipStatic", "spawnShipOnDeath", SetSpawnShipOnDeath},
    {"ShipStatic", "dustCloudDamageTime", SetDamageTime<&SS::dustCloudDamageTime>},
    {"ShipStatic", "nebulaDamageTime", SetDamageTime<&SS::nebulaDamageTime>},
    {"ShipStatic", "retaliationRange", Set<&SS::retaliationRange, ClassVarKind::Real>},
    {"ShipStatic", "visualRange", Set<&SS::visualRange, ClassVarKind::Real>},
    {"ShipStatic", "prmSensorRange", Set<&SS::prmSensorRange, ClassVarKind::Real>},
    {"ShipStatic", "secSensorRange", Set<&SS::secSensorRange, ClassVarKind::Real>},
    {"ShipStatic", "detectionStrength", Set<&SS::detectionStrength, ClassVarKind::Real>},
    {"ShipStatic", "retaliationDistanceFromGoal", Set<&SS::retaliationDistanceFromGoal, ClassVarKind::Real>},
    {"ShipStatic", "mirrorAngle", Set<&SS::mirrorAngle, ClassVarKind::Cos, &kMirrorAngle>},
    {"ShipStatic", "secondaryTurnAngle", Set<&SS::secondaryTurnAngle, ClassVarKind::Cos, &kSecondaryTurnAngle>},
    {"ShipStatic", "dockQueueSelectionQueueMultiplier", Set<&SS::dockQueueSelectionQueueMultiplier, ClassVarKind::Real>},
    {"ShipStatic", "dockQueueSelectionOccupiedMultiplier", Set<&SS::dockQueueSelectionOccupiedMultiplier, ClassVarKind::Real>},
    {"ShipStatic", "shipHoldActive", Set<&SS::shipHoldActive, ClassVarKind::Bool>},
    {"ShipStatic", "nbRestrictedHardpoints", Set<&SS::nbRestrictedHardpoints, ClassVarKind::Udword>},

    {"SubSystemStatic", "collateralDamage", Set<&SUB::collateralDamage, ClassVarKind::Real>},
    {"SubSystemStatic", "inactiveTimeAfterDamage", Set<&SUB::inactiveTimeAfterDamage, ClassVarKind::Real>},
    {"SubSystemStatic", "activateHealthPercentage", Set<&SUB::activateHealthPercentage, ClassVarKind::Real>},
    {"SubSystemStatic", "damageOverflowFactor", Set<&SUB::damageOverflowFactor, ClassVarKind::Real>},
    {"SubSystemStatic", "timeToBuild", Set<&SUB::timeToBuild, ClassVarKind::Sdword>},
    {"SubSystemStatic", "costToBuild", Set<&SUB::costToBuild, ClassVarKind::Sdword>},
    {"SubSystemStatic", "isResearch", Set<&SUB::isResearch, ClassVarKind::Bool>},
    {"SubSystemStatic", "visible", Set<&SUB::visible, ClassVarKind::Bool>},
    {"SubSystemStatic", "type", SetSubSystemType},
    {"SubSystemStatic", "typeString", SetTypeString},
    {"SubSystemStatic", "innate", Set<&SUB::innate, ClassVarKind::Bool>},

    {"ResourceStatic", "resourceValue", Set<&RS::resourceValue, ClassVarKind::Udword>},
    {"ResourceStatic", "blobRadius", Set<&RS::blobRadius, ClassVarKind::Real>},
    {"ResourceStatic", "pixelColourDepleted", SetColour<&RS::pixelColourDepleted>},
    {"EntWithMeshStatic", "shadowType", Set<&WM::shadowType, ClassVarKind::Sdword>},
    {"EntWithMeshStatic", "canSurround", Set<&WM::canSurround, ClassVarKind::Bool>},
    {"ResourceStatic", "maxVelocity", Set<&RS::maxVelocity, ClassVarKind::Real>},
    {"ResourceStatic", "maxAngularVelocity", Set<&RS::maxAngularVelocity, ClassVarKind::Real>},
    {"ResourceStatic", "linearFriction", Set<&RS::linearFriction, ClassVarKind::Real>},
    {"ResourceStatic", "angularFriction", Set<&RS::angularFriction, ClassVarKind::Real>},

    {"SalvageStatic", "salvageSpeedFraction", Set<&SalvageStatic::salvageSpeedFraction, ClassVarKind::Real>},

    {"DustCloudStatic", "chargeable", Set<&DustCloudStatic::chargeable, ClassVarKind::Bool>},
    {"DustCloudStatic", "lightningEffectName", SetEffectName<&DustCloudStatic::lightningEffectName>},
    {"DustCloudStatic", "chargedLightningEffectName", SetEffectName<&DustCloudStatic::chargedLightningEffectName>},
    {"DustCloudStatic", "damageMultiplier", Set<&DustCloudStatic::damageMultiplier, ClassVarKind::Real>},

    {"NebulaStatic", "damageMultiplier", Set<&NebulaStatic::damageMultiplier, ClassVarKind::Real>},

    // Registered after the definition functions.
    {"ShipStatic:late", "alliesCanAttack", Set<&SS::alliesCanAttack, ClassVarKind::Bool>},
    {"ShipStatic:late", "canAttackAllies", Set<&SS::canAttackAllies, ClassVarKind::Bool>},
    {"ShipStatic:late", "canJoinStrikeGroup", Set<&SS::canJoinStrikeGroup, ClassVarKind::Bool>},
    {"ShipStatic:late", "strikeGroupRadius", Set<&SS::strikeGroupRadius, ClassVarKind::Real>},
    {"ShipStatic:late", "radiusDamageEvadeMod", Set<&SS::radiusDamageEvadeMod, ClassVarKind::Real>},
    {"ShipStatic:late", "noChatter", Set<&SS::noChatter, ClassVarKind::Bool>},
    {"ShipStatic:late", "hideNormalAttackUICooldown", Set<&SS::hideNormalAttackUICooldown, ClassVarKind::Bool>},
    {"ShipStatic:late", "canRetireSubSystems", Set<&SS::canRetireSubSystems, ClassVarKind::Bool>},
};

}  // namespace

// Has to be called once for each class name used in the table, and a second time for ships with
// "ShipStatic:late". A name that matches no row registers nothing and reports nothing.
void solRegisterClassVars(const char* className)
{
    // "ShipStatic:late" names the group of ship variables registered after the functions.
    const char* colon = std::strchr(className, ':');
    // Cuts the group ending off for the script side: "ShipStatic:late" gives "ShipStatic", so both
    // groups end up on the same class. A name without a colon is used unchanged.
    const std::string target = colon != nullptr ? std::string(className, colon) : std::string(className);
    for (const ClassVar& var : kClassVars) {
        // Compares against the full className, not the shortened target. Otherwise the late call
        // would register the normal ship rows a second time and leave out its own.
        if (std::strcmp(var.className, className) != 0)
            continue;
        sctCreateClassVar(var.name, target.c_str(), nullptr, var.setter);
    }
}
