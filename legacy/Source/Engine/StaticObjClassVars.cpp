// The legacy object-definition vocabulary, registered in each of the script states 1 to 3 when it
// is made: the script classes with their parents, the keys of each class with their setters, and
// the global functions a definition file may call.
//
// A setter checks the record (argument 1) and the value (argument 2), converts the value and stores
// it in the key's field. A wrong type ends the definition's run (solFatal): nothing half-converted
// is stored and the type is left out. A key that no class on the record's chain registers is
// dropped by the class system without a word; a function this vocabulary lacks is nil to the file,
// and calling it is the file's Lua error.

#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "Source/Engine/FamilyListMgr.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Qv2Identify.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ScriptGlobals.h"
#include "Source/Engine/SimHooks/Drawing.h"
#include "Source/Engine/SimHooks/Effects.h"
#include "Source/Engine/SimHooks/Interface.h"
#include "Source/Engine/StaticObjLoader.h"
#include "Source/Engine/StaticObjModifierFunctions.h"
#include "Source/Engine/StaticObjRecords.h"
#include "Source/Engine/StaticObjVocabulary.h"
#include "Source/Mathlib/fastmath.h"
#include "src/Shared/Cross/Localizer/Localizer.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"

namespace {

// One full turn is 2 pi radians, so a spiralsPerSecondMin of 0.5 in a definition is stored as
// about 3.14159 radians per second. Only Kind::Turns uses it; the degree kinds go through
// kSolDegToRad.
constexpr float kTurnsToRad = 6.2831855f;
// Counts characters without the terminator, which is why SetLocalized declares its buffer, and
// passes its size, as this plus one.
constexpr uint32_t kLocalizedMax = 350;

// A kind picks both the test a value must pass and the conversion it gets, so one entry is read in
// three places: KindMessage, KindAccepts and StoreValue. A new kind left out of their switches
// falls to the defaults: it is tested and reported as a real number and stored in a float field
// unchanged. For string, bool and integer fields the field's own type decides the conversion
// first, and the kind matters little or not at all.
enum class Kind {
    Real,       // float
    RealWhole,  // the real test, truncated toward zero
    Sdword,     // truncated toward zero
    Udword,     // truncated toward zero to 64 bits, the low 32 kept
    Flag,       // the udword test (nil refused): true above 0
    Bool,       // a number or nil: true above 0
    BoolWhole,  // a number or nil: true when its truncation is not 0
    Text,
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
    // Handed to solRecordArgAs, which reports it when argument 1 is not a record of the class the
    // setter works on.
    const char* record;
    // Null is allowed only for Set, which then asks KindMessage for a text. SetLocalized and
    // AddLOD pass this straight to a %s format, so a constant used with them must fill it in.
    const char* value;
};

// The default of Set's message parameter, and read directly by the setters that take no messages.
// It has to be a constant at namespace scope because its address serves as a template argument.
constexpr Msgs kPlain = {"Invalid type for class pointer", nullptr};

// Gives Set its text when a key brings no message of its own. The grouping must follow
// KindAccepts, or the message would ask for a different type than the one the test wanted.
const char* KindMessage(Kind kind)
{
    switch (kind) {
    case Kind::Sdword:
        return "Invalid type - must be sdword";
    case Kind::Udword:
    case Kind::Flag:
        return "Invalid type - must be udword";
    case Kind::Bool:
    case Kind::BoolWhole:
        return "Invalid type - must be bool";
    case Kind::Text:
        return "Invalid type - must be string";
    // The remaining kinds (Real, RealWhole, Angle, Cos, Tan, Turns, Speed and TurnRate) start from
    // a plain real number and differ only in what StoreValue makes of it.
    default:
        return "Invalid type - must be real number";
    }
}

// Looks at the script value without converting it, so Set can refuse a bad argument before the
// field is touched. Flag and Bool both end in a true or false field but differ here: Flag takes
// the udword test and refuses nil, while Bool accepts nil, which StoreValue then reads as false.
bool KindAccepts(Kind kind, int index)
{
    switch (kind) {
    case Kind::Sdword:
        return sctIsSdword(index);
    case Kind::Udword:
    case Kind::Flag:
        return sctIsUdword(index);
    case Kind::Bool:
    case Kind::BoolWhole:
        return sctIsBool(index);
    case Kind::Text:
        return sctIsString(index);
    default:
        return sctIsReal32(index);
    }
}

// The program reads the tuning record at start-up, before any definition runs; a tool that runs
// definitions without one, or a multiplier of 0, keeps the speeds as given.
float FormationMultiplier(bool turn)
{
    const ITweak* tweak = ITweak::i();
    // Only one of the two multipliers applies to a value: the turn one for Kind::TurnRate, the
    // other for Kind::Speed. The tweak record is read at the moment a key is set, so a multiplier
    // changed later does not alter records already filled.
    const float multiplier =
        tweak == nullptr ? 1.0f : (turn ? tweak->Formation.TurnVelocityMultiplier : tweak->Formation.VelocityMultiplier);
    // Callers divide by the result, so a 0 is turned into 1 here rather than giving an infinite
    // speed.
    return multiplier != 0.0f ? multiplier : 1.0f;
}

// Branches on the field's type at compile time, then on the kind at run time. The branches must be
// if constexpr, since assigning a number cast to V would not compile for a string field. Nothing
// here checks that kind and field fit together: a Text key pointed at a float field would compile
// and store whatever number the string reads as. Choosing a kind that suits the field is up to the
// table entry.
template <typename V>
void StoreValue(lua_State* L, Kind kind, V& out)
{
    // Read before the branches, for text too, where it goes unused. Lua gives 0 for nil, and the
    // bool kinds depend on this to make a nil false.
    const double number = lua_tonumber(L, 2);
    if constexpr (std::is_same_v<V, std::string>) {
        out = sctGetString(2);
    } else if constexpr (std::is_same_v<V, bool>) {
        // The bool case has to stand before the integral one, because bool counts as an integral
        // type and would be caught there. The two readings differ for fractions and negatives: 0.5
        // is true for Bool but false for BoolWhole, which truncates it to 0, and -1 is false for
        // Bool but true for BoolWhole. Flag follows the Bool reading.
        out = kind == Kind::BoolWhole ? static_cast<int64_t>(number) != 0 : number > 0.0;
    } else if constexpr (std::is_integral_v<V>) {
        // Goes through a signed 64-bit integer because converting a negative double straight to an
        // unsigned type is undefined in C++. 7.9 becomes 7, and -1 in an unsigned 32-bit field
        // becomes 4294967295, so a negative number in a script turns into a huge count instead of
        // an error.
        out = static_cast<V>(static_cast<int64_t>(number));
    } else {
        const float value = static_cast<float>(number);
        // Reached only for fields that are neither string, bool nor integer. The angle and speed
        // conversions below therefore take effect on float fields alone; the same kind on an
        // integer field would just truncate the number.
        switch (kind) {
        case Kind::RealWhole:
            // The field stays a float but holds a whole number: 2.9 gives 2 and -2.9 gives -2. The
            // cast through 32 bits also wraps large values, so 4294967297 ends up as 1.
            out = static_cast<V>(static_cast<int32_t>(static_cast<int64_t>(number)));
            break;
        case Kind::Angle:
            out = value * kSolDegToRad;
            break;
        case Kind::Cos:
            // The record keeps the cosine and not the angle, so the order is reversed: 0 degrees
            // is stored as 1, 60 as 0.5 and 90 as about 0. Code that reads such a field must
            // compare it with a cosine, and a wider angle means a smaller number.
            out = fmCos(value * kSolDegToRad);
            break;
        case Kind::Tan:
            // Stored as a slope: 45 degrees gives 1, and the value grows steeply as the angle
            // nears 90.
            out = fmTan(value * kSolDegToRad);
            break;
        case Kind::Turns:
            out = value * kTurnsToRad;
            break;
        case Kind::Speed:
            // With a multiplier of 2, a script speed of 300 is stored as 150. Anything that wants
            // the speed as the script wrote it must multiply it back.
            out = value / FormationMultiplier(false);
            break;
        case Kind::TurnRate:
            // Both steps apply: 90 degrees per second is about 1.5708 radians, and with a turn
            // multiplier of 2 the field gets about 0.7854.
            out = value * kSolDegToRad / FormationMultiplier(true);
            break;
        // Serves Real, and also any whole-number kind whose field is a float: an Sdword key on a
        // float field would keep its fraction, since truncation happens only in the integral
        // branch above.
        default:
            out = value;
            break;
        }
    }
}

// A key's field on a record of class C: F{}(record).
#define FIELD(key) decltype([](auto& r) -> auto& { return r.key; })

// Makes one plain function per key. A lua_CFunction carries no data of its own, so the class, the
// field, the kind and the messages are all built into the type. F is the type of a lambda without
// captures, which C++20 can create on the spot; F{}(*record) then yields a reference to the field.
// A key that only needs a test and a conversion needs no more than a table row using this.
template <class C, class F, Kind K, const Msgs* Ms = &kPlain>
int Set(lua_State* L)
{
    C* record = solRecordArgAs<C>(L, 1, Ms->record);
    // The test must come before StoreValue, which converts whatever it finds: a table given for a
    // real key would otherwise be read as 0 and stored without notice.
    if (!KindAccepts(K, 2))
        solFatal(L, "%s", Ms->value != nullptr ? Ms->value : KindMessage(K));
    StoreValue(L, K, F{}(*record));
    return 0;
}

// Colours have a setter apart from Set because the value is not a single number or string, so it
// has neither a Kind nor a branch in StoreValue.
template <class C, class F>
int SetColour(lua_State* L)
{
    C* record = solRecordArgAs<C>(L, 1, kPlain.record);
    if (!sctIsColour(2))
        solFatal(L, "Invalid type - must be colour");
    // The field is handed over by reference and filled in place, so the colour test above has to
    // pass first.
    sctGetColour(2, F{}(*record));
    return 0;
}

// A name of one of the family lists; the empty string leaves the index.
template <class C, class F, FamilyListMgr::ListKind List>
int SetFamily(lua_State* L)
{
    // The list is fixed per key by the template argument, so the same name can give different
    // indices for BuildFamily and DockFamily. The lists must be filled before definitions run,
    // since the name is looked up here and only its index is kept.
    C* record = solRecordArgAs<C>(L, 1, kPlain.record);
    if (!sctIsString(2))
        solFatal(L, "Invalid type - must be string");
    const std::string name = sctGetString(2);
    // The index is stored as GetFamilyIndex returns it, without a range check. The ability code
    // treats an index below 0 as no family, and code using these fields as a position in a list
    // needs the same care.
    if (!name.empty())
        F{}(*record) = FamilyListMgr::instance()->getList(List).GetFamilyIndex(name);
    return 0;
}

// A formation's name; the empty string leaves the one there.
template <class F>
int SetFormation(lua_State* L)
{
    // Works on ShipStatic alone, so unlike SetFamily it takes no class parameter, and FIELD must
    // name one of that record's string fields.
    ShipStatic* record = solRecordArgAs<ShipStatic>(L, 1, kPlain.record);
    if (!sctIsString(2))
        solFatal(L, "Invalid type - must be string");
    // Copied into a string of its own. The name is not looked up here, so a misspelt formation
    // passes this setter without a report.
    const std::string name = sctGetString(2);
    if (!name.empty())
        F{}(*record) = name;
    return 0;
}

// Localised texts: a localisation id or plain text, at most 350 wide characters.
template <class F, const Msgs* Ms>
int SetLocalized(lua_State* L)
{
    // The text is resolved while the definition is read and the result is what the record keeps.
    // The localisation id itself is not stored, so the field cannot be translated again from the
    // record.
    EntStatic* record = solRecordArgAs<EntStatic>(L, 1, Ms->record);
    if (!sctIsString(2))
        solFatal(L, "%s", Ms->value);
    // Zeroed in full, so the text ends properly at any length up to the limit, and reads as empty
    // if the conversion writes nothing.
    wchar_t text[kLocalizedMax + 1] = {};
    // The size passed is that of the whole buffer, terminator included. It must change together
    // with the array above, or the conversion could write past its end.
    Localizer::ConvertLocIDToLocalized(sctGetString(2), text, kLocalizedMax + 1);
    F{}(*record) = text;
    return 0;
}

// Here a repeated key adds to the list, whereas for most keys a second assignment replaces the
// first. A definition therefore sets upLOD or downLOD once for each distance it wants.
template <class F, const Msgs* Ms>
int AddLOD(lua_State* L)
{
    EntStatic* record = solRecordArgAs<EntStatic>(L, 1, Ms->record);
    if (!sctIsReal32(2))
        solFatal(L, "%s", Ms->value);
    std::vector<float>& list = F{}(*record);
    // Appended even when the same distance is there already, so duplicates stay in the list.
    list.push_back(sctGetReal32(2));
    // Sorting after each addition keeps the list ascending whatever order the script uses: 200
    // followed by 100 leaves 100, 200. Readers can rely on that order at any point, even between
    // two assignments.
    VRK::StdLib::Sort::sort(list.begin(), list.end(), [](float a, float b) { return a < b; });
    return 0;
}

// ----- own messages -----

constexpr Msgs kDisplayedName = {"solSetDisplayedName: Invalid type for class pointer", "solSetDisplayedName: Invalid type for displayedName"};
// Each key with its own wording needs a named constant like these, because the setter templates
// take the address of a Msgs and not the text itself.
constexpr Msgs kEntDescription = {"solSetEntDescription: Invalid type for class pointer", "solSetEntDescription: Invalid type for entDescription"};
constexpr Msgs kBlobName = {"solSetBlobName: Invalid type for class pointer", "solSetBlobName: Invalid type for blobName"};
constexpr Msgs kBlobNamePriority = {"solSetBlobNamePriority: Invalid type for class pointer",
                                    "solSetBlobNamePriority: Invalid type for blobNamePriority"};
constexpr Msgs kTOIcon = {"solSetTOIcon: Invalid type for class pointer", "solSetTOIcon: Invalid type for tacticalIcon"};
constexpr Msgs kCanBlink = {"solSetCanBlink: Invalid type for class pointer", "solSetCanBlink: Invalid type for canBlink"};
constexpr Msgs kCanHaveFog = {"solSetCanHaveFog: Invalid type for class pointer", "solSetCanHaveFog: Invalid type for set canHaveFog"};
constexpr Msgs kCanHaveShadows = {"solSetCanHaveShadows: Invalid type for class pointer",
                                  "solSetCanHaveShadows: Invalid type for canHaveShadows"};
// The two greeble distances name their key when the value is not a number.
constexpr Msgs kGreeblesOff = {"solSetgreeblesOff: Invalid type for class pointer", "solSetgreeblesOff: Invalid type for greeblesOff"};
constexpr Msgs kGreeblesStartFade = {"solSetgreeblesStartFade: Invalid type for class pointer",
                                     "solSetgreeblesStartFade: Invalid type for greeblesStartFade"};
constexpr Msgs kHyperspaceV = {"solSetAlternativeHyperspaceEffectV: Invalid type for class pointer",
                               "solSetAlternativeHyperspaceEffectV: Invalid type for alternative hyperspace effect visual"};
constexpr Msgs kHyperspaceA = {"solSetAlternativeHyperspaceEffectA: Invalid type for class pointer",
                               "solSetAlternativeHyperspaceEffectA: Invalid type for alternative hyperspace effect audio"};
constexpr Msgs kHyperspaceTime = {"solSetAlternativeHyperspaceEffectTime: Invalid type for class pointer",
                                  "solSetAlternativeHyperspaceEffectTime: Invalid type for alternative hyperspace effect time"};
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
// Used by AddLOD, which prints the value text without a fallback, so neither this constant nor the
// next may leave it null.
constexpr Msgs kUpLOD = {"solSetUpLOD: Invalid type for class pointer", "solSetUpLOD: Invalid type for add LOD up"};
constexpr Msgs kDownLOD = {"solSetDownLOD: Invalid type for class pointer", "solSetDownLOD: Invalid type for add LOD down"};
constexpr Msgs kSpawnShipOnDeath = {"solSetSpawnShipOnDeath: Invalid type for class pointer",
                                    "solSetSpawnShipOnDeath: Invalid type for spawnShipOnDeath"};
// MissileStatic registers an accelerationAngle of its own beside the one of EntWithMeshStatic,
// though both store a cosine. The two keys differ in their messages, which is why there are two
// constants for one key name.
constexpr Msgs kMissileAccelerationAngle = {"Invalid type for class pointer",
                                            "Cannot read the acceleration angle! Must be a real number"};

// ----- setters with their own rules -----

int SetTOIcon(lua_State* L)
{
    EntStatic* record = solRecordArgAs<EntStatic>(L, 1, kTOIcon.record);
    if (!sctIsString(2))
        solFatal(L, "%s", kTOIcon.value);
    // The name is exchanged for an icon through the interface hook at load time, and the record
    // holds what the hook returned. The hook therefore has to be usable before the first
    // definition runs. An empty name is passed on too, without the early exit that other name
    // setters have.
    record->TOIcon = SimHooks::interface().tacticalIcon(sctGetString(2));
    return 0;
}

// Differs from the other name setters in that an unknown word is an error and not just stored, so
// a misspelling stops the definition at this key.
int SetSMRepresentation(lua_State* L)
{
    EntStatic* record = solRecordArgAs<EntStatic>(L, 1, kPlain.record);
    if (!sctIsString(2))
        solFatal(L, "Invalid type - must be string");
    const std::string name = sctGetString(2);
    // An empty string leaves the representation the record already has, and has to be let through
    // before the list is searched, where it would match nothing and be fatal.
    if (name.empty())
        return 0;
    // The comparison is exact, case included: "Mesh" is accepted and "mesh" is not. Only a name
    // from this list reaches convertStringToSMRepresentation, so a new representation must be
    // added here as well as there.
    for (const char* known : {"Invisible", "Mesh", "SoftDot", "HardDot"}) {
        if (name == known) {
            record->SMRepresentation = EntStatic::convertStringToSMRepresentation(name);
            return 0;
        }
    }
    // The function has no return after this line, which holds only because solFatal does not come
    // back to its caller.
    solFatal(L, "Invalid SMRepresentation '%s'", name.c_str());
}

// A parade of the parade manager, kept by name.
int SetParadeData(lua_State* L)
{
    ShipStatic* record = solRecordArgAs<ShipStatic>(L, 1, kPlain.record);
    if (!sctIsString(2))
        solFatal(L, "Invalid type - must be string");
    // The parade is not looked up here, so a name the parade manager lacks goes unnoticed at this
    // point. An empty string keeps the earlier value.
    const std::string name = sctGetString(2);
    if (!name.empty())
        record->paradeData = name;
    return 0;
}

// A list of flight-maneuver names separated by commas, leading blanks skipped, in order.
template <class F>
int SetManeuvers(lua_State* L)
{
    ShipStatic* record = solRecordArgAs<ShipStatic>(L, 1, kPlain.record);
    if (!sctIsString(2))
        solFatal(L, "Invalid type - must be string");
    std::vector<std::string>& names = F{}(*record);
    // A second assignment replaces the whole list, in contrast to the LOD keys, which add to
    // theirs.
    names.clear();
    const std::string text = sctGetString(2);
    size_t start = 0;
    // The test is "less than or equal" so that the piece after a final comma counts as well. For
    // "a, b" the first round takes "a" and moves to 2; the second finds no comma, ends at 4, skips
    // the blank and takes "b"; start becomes 5 and the loop ends. "a," gives "a" and an empty
    // name, and an empty text gives one empty name, so code that walks the list must expect empty
    // entries.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        size_t first = start;
        // Only blanks in front are dropped. One before a comma stays part of the name: "a ,b"
        // gives "a " with its blank, which will not equal "a".
        while (first < end && (text[first] == ' ' || text[first] == '\t'))
            ++first;
        names.push_back(text.substr(first, end - first));
        // Steps over the comma. At the last piece this goes past the end of the text, which is
        // what stops the loop.
        start = end + 1;
    }
    return 0;
}

int SetSpawnShipOnDeath(lua_State* L)
{
    ShipStatic* record = solRecordArgAs<ShipStatic>(L, 1, kSpawnShipOnDeath.record);
    if (!sctIsString(2))
        solFatal(L, "%s", kSpawnShipOnDeath.value);
    std::string& name = record->spawnShipOnDeath;
    // Written even when empty, so a definition can clear a name set earlier. The formation and
    // parade setters ignore an empty string instead.
    name = sctGetString(2);
    // Requests the named ship type while this definition is still being read. The result is
    // dropped and the record keeps only the name, so whoever spawns the ship has to look the type
    // up again.
    if (!name.empty())
        staticGet(EntType::Ship, name, false);
    return 0;
}

// Health per second that destroys the ship in t seconds despite its regeneration, from the health
// and regeneration the record has when the key is read.
template <class F>
int SetDamageTime(lua_State* L)
{
    // Turns a time into a rate, so despite its name the field holds health per second. maxhealth
    // and regentime must be set earlier in the definition: the rate is worked out once, here, and
    // does not follow a later change to either.
    ShipStatic* record = solRecordArgAs<ShipStatic>(L, 1, kPlain.record);
    if (!sctIsReal32(2))
        solFatal(L, "Invalid type - must be real number");
    const float t = sctGetReal32(2);
    const float health = record->maxhealth;
    const float regen = record->regentime;
    // With 1000 health, a regentime of 100 and a t of 50 the result is 1000/50 + 1000/100 = 30 per
    // second: the ship regains 10, loses a net 20 and is gone after 50 seconds. A t of 0 or less
    // stores 0, which means no damage, not instant death. A regentime of 0 or less adds nothing,
    // which also avoids dividing by zero.
    F{}(*record) = t > 0.0f ? health / t + (regen > 0.0f ? health / regen : 0.0f) : 0.0f;
    return 0;
}

int SetSubSystemType(lua_State* L)
{
    SubSystemStatic* record = solRecordArgAs<SubSystemStatic>(L, 1, kPlain.record);
    if (!sctIsString(2))
        solFatal(L, "Invalid type - must be string");
    // The script key is "type" but the field is subSystemType. It is not to be confused with
    // typeString, which has its own setter and also carries an id.
    record->subSystemType = sctGetString(2);
    return 0;
}

int SetTypeString(lua_State* L)
{
    SubSystemStatic* record = solRecordArgAs<SubSystemStatic>(L, 1, kPlain.record);
    if (!sctIsString(2))
        solFatal(L, "Invalid type - must be string");
    record->typeString = sctGetString(2);
    // The id is derived from the string just stored, so the two must change together. Code that
    // writes typeString directly would leave the old id behind.
    record->typeStringId = Qv2Identify::GetEntStaticId(record->typeString);
    return 0;
}

// Shared by the two lightning effect keys of a dust cloud. Set could store the text, but these
// keys also have to announce the effect, hence a setter of their own.
template <class F>
int SetEffectName(lua_State* L)
{
    DustCloudStatic* record = solRecordArgAs<DustCloudStatic>(L, 1, kPlain.record);
    if (!sctIsString(2))
        solFatal(L, "Invalid type - must be string");
    F{}(*record) = sctGetString(2);
    // Hands the name to the effects hook as soon as the definition is read, before any cloud of
    // this type needs it. The record keeps just the name, and an empty one is passed on as well.
    SimHooks::effects().precache(sctGetString(2));
    return 0;
}

// A dust cloud damages fully or not at all: 1.0 for a number other than 0, else 0.0.
int SetDustCloudDamageMultiplier(lua_State* L)
{
    DustCloudStatic* record = solRecordArgAs<DustCloudStatic>(L, 1, kPlain.record);
    if (!sctIsBool(2))
        solFatal(L, "Invalid type - must be bool");
    // Kind::Bool would not do here, because it makes negative numbers false: this line gives 1.0
    // for -1 and for 0.25, and 0.0 for nil or 0. NebulaStatic has a key of the same name that
    // stores the number as given, so 0.25 means a quarter there and full damage here.
    record->damageMultiplier = lua_tonumber(L, 2) != 0.0 ? 1.0f : 0.0f;
    return 0;
}

// One row of the key table: it ties a key of a script class to the function that stores it.
// solInit registers the rows in the order they stand.
struct ClassVar {
    // Must be spelt exactly like a class in solInit's kClasses. The compiler cannot check this
    // link, as both sides are plain strings.
    const char* className;
    const char* name;
    // The setter's template arguments must name a record type that fits className, because the
    // cast to that type happens inside the setter.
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

// The keys in registration order, grouped by class and kind.
const ClassVar kClassVars[] = {
    // EntStatic: texts.
    {"EntStatic", "displayedName", SetLocalized<FIELD(displayedName), &kDisplayedName>},
    {"EntStatic", "entDescription", SetLocalized<FIELD(entDescription), &kEntDescription>},
    {"EntStatic", "blobName", SetLocalized<FIELD(blobName), &kBlobName>},
    {"EntStatic", "TOIcon", SetTOIcon},
    {"EntStatic", "SMRepresentation", SetSMRepresentation},
    {"EntStatic", "alternativeHyperspaceV", Set<E, FIELD(alternativeHyperspaceV), Kind::Text, &kHyperspaceV>},
    {"EntStatic", "alternativeHyperspaceA", Set<E, FIELD(alternativeHyperspaceA), Kind::Text, &kHyperspaceA>},
    // EntStatic: reals.
    {"EntStatic", "blobNamePriority", Set<E, FIELD(blobNamePriority), Kind::Real, &kBlobNamePriority>},
    {"EntStatic", "maxhealth", Set<E, FIELD(maxhealth), Kind::Real>},
    {"EntStatic", "regentime", Set<E, FIELD(regentime), Kind::Real>},
    {"EntStatic", "minRegenTime", Set<E, FIELD(minRegenTime), Kind::Real>},
    {"EntStatic", "entDieTime", Set<E, FIELD(entDieTime), Kind::Real>},
    {"EntStatic", "deadEntFadeTime", Set<E, FIELD(deadEntFadeTime), Kind::Real>},
    {"EntStatic", "TOScale", Set<E, FIELD(TOScale), Kind::Real>},
    {"EntStatic", "TODistanceFade0", Set<E, FIELD(TODistanceFade0), Kind::Real>},
    {"EntStatic", "TODistanceDisappear0", Set<E, FIELD(TODistanceDisappear0), Kind::Real>},
    {"EntStatic", "TODistanceFade1", Set<E, FIELD(TODistanceFade1), Kind::Real>},
    {"EntStatic", "TODistanceDisappear1", Set<E, FIELD(TODistanceDisappear1), Kind::Real>},
    {"EntStatic", "TODistanceFade2", Set<E, FIELD(TODistanceFade2), Kind::Real>},
    {"EntStatic", "TODistanceDisappear2", Set<E, FIELD(TODistanceDisappear2), Kind::Real>},
    {"EntStatic", "TOGroupScale", Set<E, FIELD(TOGroupScale), Kind::Real>},
    {"EntStatic", "TOGroupMergeSize", Set<E, FIELD(TOGroupMergeSize), Kind::Real>},
    {"EntStatic", "mouseOverMinFadeSize", Set<E, FIELD(mouseOverMinFadeSize), Kind::Real>},
    {"EntStatic", "mouseOverMaxFadeSize", Set<E, FIELD(mouseOverMaxFadeSize), Kind::Real>},
    {"EntStatic", "dscl", Set<E, FIELD(dscl), Kind::Real>},
    {"EntStatic", "dsclRange", Set<E, FIELD(dsclRange), Kind::Real>},
    {"EntStatic", "dsclFar", Set<E, FIELD(dsclFar), Kind::Real>},
    {"EntStatic", "dsclFarRange", Set<E, FIELD(dsclFarRange), Kind::Real>},
    {"EntStatic", "meshRenderLimit", Set<E, FIELD(meshRenderLimit), Kind::Real>},
    {"EntStatic", "dotRenderLimit", Set<E, FIELD(dotRenderLimit), Kind::Real>},
    {"EntStatic", "minimumZoomFactor", Set<E, FIELD(minimumZoomFactor), Kind::Real>},
    {"EntStatic", "selectionLimit", Set<E, FIELD(selectionLimit), Kind::Real>},
    {"EntStatic", "preciseSelectionLimit", Set<E, FIELD(preciseSelectionLimit), Kind::Real>},
    {"EntStatic", "preciseATILimit", Set<E, FIELD(preciseATILimit), Kind::Real>},
    {"EntStatic", "selectionSizeMin", Set<E, FIELD(selectionSizeMin), Kind::Real>},
    {"EntStatic", "selectionSizeMax", Set<E, FIELD(selectionSizeMax), Kind::Real>},
    {"EntStatic", "minLOD", Set<E, FIELD(minLOD), Kind::Real>},
    {"EntStatic", "detailLevel", Set<E, FIELD(detailLevel), Kind::Real>},
    {"EntStatic", "relativeMoveFactor", Set<E, FIELD(relativeMoveFactor), Kind::Real>},
    {"EntStatic", "greeblesOff", Set<E, FIELD(greeblesOff), Kind::Real, &kGreeblesOff>},
    {"EntStatic", "greeblesStartFade", Set<E, FIELD(greeblesStartFade), Kind::Real, &kGreeblesStartFade>},
    {"EntStatic", "upLOD", AddLOD<FIELD(upLOD), &kUpLOD>},
    {"EntStatic", "downLOD", AddLOD<FIELD(downLOD), &kDownLOD>},
    {"EntStatic", "alternativeHyperspaceTime", Set<E, FIELD(alternativeHyperspaceTime), Kind::Real, &kHyperspaceTime>},
    {"EntStatic", "SMHighlightDistMin", Set<E, FIELD(SMHighlightDistMin), Kind::Real>},
    {"EntStatic", "SMHighlightDistMax", Set<E, FIELD(SMHighlightDistMax), Kind::Real>},
    // EntStatic: reals kept whole.
    {"EntStatic", "healthBarStyle", Set<E, FIELD(healthBarStyle), Kind::RealWhole>},
    {"EntStatic", "selectionPriority", Set<E, FIELD(selectionPriority), Kind::RealWhole>},
    {"EntStatic", "battleScarMaxTriBase", Set<E, FIELD(battleScarMaxTriBase), Kind::RealWhole>},
    {"EntStatic", "battleScarMaxTriInc", Set<E, FIELD(battleScarMaxTriInc), Kind::RealWhole>},
    // EntStatic: bools.
    {"EntStatic", "visibleInSecondary", Set<E, FIELD(visibleInSecondary), Kind::BoolWhole>},
    {"EntStatic", "canHaveFog", Set<E, FIELD(canHaveFog), Kind::Bool, &kCanHaveFog>},
    {"EntStatic", "canHaveShadows", Set<E, FIELD(canHaveShadows), Kind::Bool, &kCanHaveShadows>},
    {"EntStatic", "canBlink", Set<E, FIELD(canBlink), Kind::Bool, &kCanBlink>},
    {"EntStatic", "alwaysInRenderList", Set<E, FIELD(alwaysInRenderList), Kind::Bool, &kAlwaysInRenderList>},
    // EntStatic: families.
    {"EntStatic", "BuildFamily", SetFamily<E, FIELD(BuildFamily), FL::Build>},
    {"EntStatic", "AttackFamily", SetFamily<E, FIELD(AttackFamily), FL::Attack>},
    {"EntStatic", "DockFamily", SetFamily<E, FIELD(DockFamily), FL::Dock>},
    {"EntStatic", "AvoidanceFamily", SetFamily<E, FIELD(AvoidanceFamily), FL::Avoidance>},
    {"EntStatic", "CollisionFamily", SetFamily<E, FIELD(CollisionFamily), FL::Collision>},
    {"EntStatic", "DisplayFamily", SetFamily<E, FIELD(DisplayFamily), FL::Display>},
    {"EntStatic", "AutoFormationFamily", SetFamily<E, FIELD(AutoFormationFamily), FL::AutoFormation>},
    {"EntStatic", "ArmourFamily", SetFamily<E, FIELD(ArmourFamily), FL::Armour>},
    {"EntStatic", "UnitCapsFamily", SetFamily<E, FIELD(UnitCapsFamily), FL::UnitCapsFamily>},
    {"EntStatic", "UnitCapsShipType", SetFamily<E, FIELD(UnitCapsShipType), FL::UnitCapsShipType>},

    {"EntRigidBodyStatic", "mass", Set<RB, FIELD(mass), Kind::Real>},
    {"EntPointMassStatic", "mass", Set<EntPointMassStatic, FIELD(mass), Kind::Real>},

    {"EntWithMeshStatic", "thrusterAccelTime", Set<WM, FIELD(thrusterAccelTime), Kind::Real>},
    {"EntWithMeshStatic", "mainEngineAccelTime", Set<WM, FIELD(mainEngineAccelTime), Kind::Real>},
    {"EntWithMeshStatic", "rotationAccelTime", Set<WM, FIELD(rotationAccelTime), Kind::Real>},
    {"EntWithMeshStatic", "thrusterBrakeTime", Set<WM, FIELD(thrusterBrakeTime), Kind::Real>},
    {"EntWithMeshStatic", "mainEngineBrakeTime", Set<WM, FIELD(mainEngineBrakeTime), Kind::Real>},
    {"EntWithMeshStatic", "rotationBrakeTime", Set<WM, FIELD(rotationBrakeTime), Kind::Real>},
    {"EntWithMeshStatic", "thrusterMaxSpeed", Set<WM, FIELD(thrusterMaxSpeed), Kind::Speed>},
    {"EntWithMeshStatic", "mainEngineMaxSpeed", Set<WM, FIELD(mainEngineMaxSpeed), Kind::Speed>},
    {"EntWithMeshStatic", "rotationMaxSpeed", Set<WM, FIELD(rotationMaxSpeed), Kind::TurnRate>},
    {"EntWithMeshStatic", "accelerationAngle", Set<WM, FIELD(accelerationAngle), Kind::Cos, &kAccelerationAngle>},
    {"EntWithMeshStatic", "tumbleStaticX", Set<WM, FIELD(tumbleStaticX), Kind::Angle>},
    {"EntWithMeshStatic", "tumbleStaticY", Set<WM, FIELD(tumbleStaticY), Kind::Angle>},
    {"EntWithMeshStatic", "tumbleStaticZ", Set<WM, FIELD(tumbleStaticZ), Kind::Angle>},
    {"EntWithMeshStatic", "tumbleDynamicX", Set<WM, FIELD(tumbleDynamicX), Kind::Angle>},
    {"EntWithMeshStatic", "tumbleDynamicY", Set<WM, FIELD(tumbleDynamicY), Kind::Angle>},
    {"EntWithMeshStatic", "tumbleDynamicZ", Set<WM, FIELD(tumbleDynamicZ), Kind::Angle>},
    {"EntWithMeshStatic", "tumbleSpecialDynamicX", Set<WM, FIELD(tumbleSpecialDynamicX), Kind::Angle>},
    {"EntWithMeshStatic", "tumbleSpecialDynamicY", Set<WM, FIELD(tumbleSpecialDynamicY), Kind::Angle>},
    {"EntWithMeshStatic", "tumbleSpecialDynamicZ", Set<WM, FIELD(tumbleSpecialDynamicZ), Kind::Angle>},
    {"EntWithMeshStatic", "pixelColour", SetColour<WM, FIELD(pixelColour)>},

    {"MissileStatic", "targetAngle", Set<MS, FIELD(targetAngle), Kind::Tan>},
    {"MissileStatic", "spiralsPerSecondMin", Set<MS, FIELD(spiralsPerSecondMin), Kind::Turns>},
    {"MissileStatic", "spiralsPerSecondMax", Set<MS, FIELD(spiralsPerSecondMax), Kind::Turns>},
    {"MissileStatic", "clusterDistance", Set<MS, FIELD(clusterDistance), Kind::Real>},
    {"MissileStatic", "lifeTime", Set<MS, FIELD(lifeTime), Kind::Real>},
    {"MissileStatic", "detectionDistance", Set<MS, FIELD(detectionDistance), Kind::Real>},
    {"MissileStatic", "launchTime", Set<MS, FIELD(launchTime), Kind::Real>},
    {"MissileStatic", "proximityDetonationDist", Set<MS, FIELD(proximityDetonationDist), Kind::Real>},
    {"MissileStatic", "clusterAngle", Set<MS, FIELD(clusterAngle), Kind::Angle>},
    {"MissileStatic", "slowdownFactor", Set<MS, FIELD(slowdownFactor), Kind::Real>},
    {"MissileStatic", "accelerationAngle", Set<MS, FIELD(accelerationAngle), Kind::Cos, &kMissileAccelerationAngle>},
    {"MissileStatic", "tumbleSpeed", Set<MS, FIELD(tumbleSpeed), Kind::Real>},
    {"MissileStatic", "trackingSpeedMultiplier", Set<MS, FIELD(trackingSpeedMultiplier), Kind::Real>},
    {"MissileStatic", "numberSubMunitions", Set<MS, FIELD(numberSubMunitions), Kind::Udword>},
    {"MissileStatic", "weaponName", Set<MS, FIELD(weaponName), Kind::Text, &kWeaponName>},
    {"MissileStatic", "subMunitionName", Set<MS, FIELD(subMunitionName), Kind::Text, &kSubMunitionName>},

    // ShipStatic: texts.
    {"ShipStatic", "controllerType", Set<SS, FIELD(controllerType), Kind::Text, &kControllerType>},
    {"ShipStatic", "dockFormation", SetFormation<FIELD(dockFormation)>},
    {"ShipStatic", "queueFormation", SetFormation<FIELD(queueFormation)>},
    {"ShipStatic", "passiveFormation", SetFormation<FIELD(passiveFormation)>},
    {"ShipStatic", "defensiveFormation", SetFormation<FIELD(defensiveFormation)>},
    {"ShipStatic", "aggressiveFormation", SetFormation<FIELD(aggressiveFormation)>},
    {"ShipStatic", "launchFormation", SetFormation<FIELD(launchFormation)>},
    {"ShipStatic", "paradeData", SetParadeData},
    {"ShipStatic", "mirrorAboveManeuver", SetManeuvers<FIELD(mirrorAboveManeuver)>},
    {"ShipStatic", "mirrorBelowManeuver", SetManeuvers<FIELD(mirrorBelowManeuver)>},
    {"ShipStatic", "specialTurnLeftManeuver", SetManeuvers<FIELD(specialTurnLeftManeuver)>},
    {"ShipStatic", "specialTurnRightManeuver", SetManeuvers<FIELD(specialTurnRightManeuver)>},
    {"ShipStatic", "specialTurnUpManeuver", SetManeuvers<FIELD(specialTurnUpManeuver)>},
    {"ShipStatic", "specialTurnDownManeuver", SetManeuvers<FIELD(specialTurnDownManeuver)>},
    {"ShipStatic", "spawnShipOnDeath", SetSpawnShipOnDeath},
    // ShipStatic: sdwords.
    {"ShipStatic", "buildCost", Set<SS, FIELD(buildCost), Kind::Sdword>},
    {"ShipStatic", "buildTime", Set<SS, FIELD(buildTime), Kind::Sdword>},
    {"ShipStatic", "fighterValue", Set<SS, FIELD(fighterValue), Kind::Sdword>},
    {"ShipStatic", "corvetteValue", Set<SS, FIELD(corvetteValue), Kind::Sdword>},
    {"ShipStatic", "frigateValue", Set<SS, FIELD(frigateValue), Kind::Sdword>},
    {"ShipStatic", "neutralValue", Set<SS, FIELD(neutralValue), Kind::Sdword>},
    {"ShipStatic", "antiFighterValue", Set<SS, FIELD(antiFighterValue), Kind::Sdword>},
    {"ShipStatic", "antiCorvetteValue", Set<SS, FIELD(antiCorvetteValue), Kind::Sdword>},
    {"ShipStatic", "antiFrigateValue", Set<SS, FIELD(antiFrigateValue), Kind::Sdword>},
    // ShipStatic: reals.
    {"ShipStatic", "sideArmourDamage", Set<SS, FIELD(sideArmourDamage), Kind::Real>},
    {"ShipStatic", "rearArmourDamage", Set<SS, FIELD(rearArmourDamage), Kind::Real>},
    {"ShipStatic", "collisionMultiplier", Set<SS, FIELD(collisionMultiplier), Kind::Real>},
    {"ShipStatic", "dockTimeBetweenTwoFormations", Set<SS, FIELD(dockTimeBetweenTwoFormations), Kind::Real>},
    {"ShipStatic", "dockTimeBeforeStart", Set<SS, FIELD(dockTimeBeforeStart), Kind::Real>},
    {"ShipStatic", "launchTimeBetweenTwoFormations", Set<SS, FIELD(launchTimeBetweenTwoFormations), Kind::Real>},
    {"ShipStatic", "launchTimeBeforeStart", Set<SS, FIELD(launchTimeBeforeStart), Kind::Real>},
    {"ShipStatic", "formationSpacing", Set<SS, FIELD(formationSpacing), Kind::Real>},
    {"ShipStatic", "thrusterUsage", Set<SS, FIELD(thrusterUsage), Kind::Real>},
    {"ShipStatic", "descendPitch", Set<SS, FIELD(descendPitch), Kind::Angle>},
    {"ShipStatic", "maxBankingAmount", Set<SS, FIELD(maxBankingAmount), Kind::Angle>},
    {"ShipStatic", "goalReachEpsilon", Set<SS, FIELD(goalReachEpsilon), Kind::Real>},
    {"ShipStatic", "entSpecialDieTime", Set<SS, FIELD(entSpecialDieTime), Kind::Real>},
    {"ShipStatic", "specialDeathSpeed", Set<SS, FIELD(specialDeathSpeed), Kind::Real>},
    {"ShipStatic", "chanceOfSpecialDeath", Set<SS, FIELD(chanceOfSpecialDeath), Kind::Real>},
    {"ShipStatic", "targetRandomPointXMin", Set<SS, FIELD(targetRandomPointXMin), Kind::Real>},
    {"ShipStatic", "targetRandomPointXMax", Set<SS, FIELD(targetRandomPointXMax), Kind::Real>},
    {"ShipStatic", "targetRandomPointYMin", Set<SS, FIELD(targetRandomPointYMin), Kind::Real>},
    {"ShipStatic", "targetRandomPointYMax", Set<SS, FIELD(targetRandomPointYMax), Kind::Real>},
    {"ShipStatic", "targetRandomPointZMin", Set<SS, FIELD(targetRandomPointZMin), Kind::Real>},
    {"ShipStatic", "targetRandomPointZMax", Set<SS, FIELD(targetRandomPointZMax), Kind::Real>},
    {"ShipStatic", "swayUpdateTime", Set<SS, FIELD(swayUpdateTime), Kind::Real>},
    {"ShipStatic", "swayOffsetRandomX", Set<SS, FIELD(swayOffsetRandomX), Kind::Real>},
    {"ShipStatic", "swayOffsetRandomY", Set<SS, FIELD(swayOffsetRandomY), Kind::Real>},
    {"ShipStatic", "swayOffsetRandomZ", Set<SS, FIELD(swayOffsetRandomZ), Kind::Real>},
    {"ShipStatic", "swayBobbingFactor", Set<SS, FIELD(swayBobbingFactor), Kind::Real>},
    {"ShipStatic", "swayRotateFactor", Set<SS, FIELD(swayRotateFactor), Kind::Real>},
    {"ShipStatic", "slideMoveRange", Set<SS, FIELD(slideMoveRange), Kind::Real>},
    {"ShipStatic", "dustCloudDamageTime", SetDamageTime<FIELD(dustCloudDamageTime)>},
    {"ShipStatic", "nebulaDamageTime", SetDamageTime<FIELD(nebulaDamageTime)>},
    {"ShipStatic", "retaliationRange", Set<SS, FIELD(retaliationRange), Kind::Real>},
    {"ShipStatic", "visualRange", Set<SS, FIELD(visualRange), Kind::Real>},
    {"ShipStatic", "prmSensorRange", Set<SS, FIELD(prmSensorRange), Kind::Real>},
    {"ShipStatic", "secSensorRange", Set<SS, FIELD(secSensorRange), Kind::Real>},
    {"ShipStatic", "detectionStrength", Set<SS, FIELD(detectionStrength), Kind::Real>},
    {"ShipStatic", "retaliationDistanceFromGoal", Set<SS, FIELD(retaliationDistanceFromGoal), Kind::Real>},
    {"ShipStatic", "mirrorAngle", Set<SS, FIELD(mirrorAngle), Kind::Cos, &kMirrorAngle>},
    {"ShipStatic", "secondaryTurnAngle", Set<SS, FIELD(secondaryTurnAngle), Kind::Cos, &kSecondaryTurnAngle>},
    {"ShipStatic", "dockQueueSelectionQueueMultiplier", Set<SS, FIELD(dockQueueSelectionQueueMultiplier), Kind::Real>},
    {"ShipStatic", "dockQueueSelectionOccupiedMultiplier", Set<SS, FIELD(dockQueueSelectionOccupiedMultiplier), Kind::Real>},
    // ShipStatic: udwords.
    {"ShipStatic", "buildPriorityOrder", Set<SS, FIELD(buildPriorityOrder), Kind::Udword, &kBuildPriorityOrder>},
    {"ShipStatic", "dockNrOfShipsInDockFormation", Set<SS, FIELD(dockNrOfShipsInDockFormation), Kind::Udword>},
    {"ShipStatic", "launchNrOfShipsInDockFormation", Set<SS, FIELD(launchNrOfShipsInDockFormation), Kind::Udword>},
    {"ShipStatic", "SquadronSize", Set<SS, FIELD(SquadronSize), Kind::Udword>},
    {"ShipStatic", "nbRestrictedHardpoints", Set<SS, FIELD(nbRestrictedHardpoints), Kind::Udword>},
    // ShipStatic: flags.
    {"ShipStatic", "isTransferable", Set<SS, FIELD(isTransferable), Kind::Flag>},
    {"ShipStatic", "militaryUnit", Set<SS, FIELD(militaryUnit), Kind::Flag>},
    {"ShipStatic", "useTargetRandom", Set<SS, FIELD(useTargetRandom), Kind::Flag>},
    {"ShipStatic", "dontDockWithOtherRaceShips", Set<SS, FIELD(dontDockWithOtherRaceShips), Kind::Flag>},
    {"ShipStatic", "ignoreRaceWhenDocking", Set<SS, FIELD(ignoreRaceWhenDocking), Kind::Flag>},
    {"ShipStatic", "shipHoldActive", Set<SS, FIELD(shipHoldActive), Kind::Flag>},
    // ShipStatic: families.
    {"ShipStatic", "MinimalFamilyToFindPathAround", SetFamily<SS, FIELD(MinimalFamilyToFindPathAround), FL::Avoidance>},

    {"SubSystemStatic", "collateralDamage", Set<SUB, FIELD(collateralDamage), Kind::Real>},
    {"SubSystemStatic", "inactiveTimeAfterDamage", Set<SUB, FIELD(inactiveTimeAfterDamage), Kind::Real>},
    {"SubSystemStatic", "activateHealthPercentage", Set<SUB, FIELD(activateHealthPercentage), Kind::Real>},
    {"SubSystemStatic", "timeToBuild", Set<SUB, FIELD(timeToBuild), Kind::Sdword>},
    {"SubSystemStatic", "costToBuild", Set<SUB, FIELD(costToBuild), Kind::Sdword>},
    {"SubSystemStatic", "isResearch", Set<SUB, FIELD(isResearch), Kind::Flag>},
    {"SubSystemStatic", "visible", Set<SUB, FIELD(visible), Kind::Flag>},
    {"SubSystemStatic", "innate", Set<SUB, FIELD(innate), Kind::Flag>},
    {"SubSystemStatic", "type", SetSubSystemType},
    {"SubSystemStatic", "typeString", SetTypeString},

    {"ResourceStatic", "resourceValue", Set<RS, FIELD(resourceValue), Kind::Udword>},
    {"ResourceStatic", "blobRadius", Set<RS, FIELD(blobRadius), Kind::Real>},
    {"ResourceStatic", "pixelSize", Set<RS, FIELD(pixelSize), Kind::Real>},
    {"ResourceStatic", "maxVelocity", Set<RS, FIELD(maxVelocity), Kind::Real>},
    {"ResourceStatic", "maxAngularVelocity", Set<RS, FIELD(maxAngularVelocity), Kind::Real>},
    {"ResourceStatic", "linearFriction", Set<RS, FIELD(linearFriction), Kind::Real>},
    {"ResourceStatic", "angularFriction", Set<RS, FIELD(angularFriction), Kind::Real>},
    {"ResourceStatic", "pixelColour", SetColour<RS, FIELD(pixelColour)>},
    {"ResourceStatic", "pixelColourDepleted", SetColour<RS, FIELD(pixelColourDepleted)>},

    {"SalvageStatic", "salvageSpeedFraction", Set<SalvageStatic, FIELD(salvageSpeedFraction), Kind::Real>},

    {"DustCloudStatic", "chargeable", Set<DustCloudStatic, FIELD(chargeable), Kind::Bool>},
    {"DustCloudStatic", "damageMultiplier", SetDustCloudDamageMultiplier},
    {"DustCloudStatic", "lightningEffectName", SetEffectName<FIELD(lightningEffectName)>},
    {"DustCloudStatic", "chargedLightningEffectName", SetEffectName<FIELD(chargedLightningEffectName)>},

    {"PebbleStatic", "pixelSize", Set<PebbleStatic, FIELD(pixelSize), Kind::Real>},
    {"PebbleStatic", "SMFadeDistance", Set<PebbleStatic, FIELD(SMFadeDistance), Kind::Real>},
    {"PebbleStatic", "SMFadeMinAlpha", Set<PebbleStatic, FIELD(SMFadeMinAlpha), Kind::Real>},
    {"PebbleStatic", "SMPixelSize", Set<PebbleStatic, FIELD(SMPixelSize), Kind::Real>},
    {"PebbleStatic", "pixelColour", SetColour<PebbleStatic, FIELD(pixelColour)>},

    {"NebulaStatic", "damageMultiplier", Set<NebulaStatic, FIELD(damageMultiplier), Kind::Real>},
};
// Adding or removing a key stops the build until this number is changed too, so a row lost by
// accident is noticed.
static_assert(sizeof kClassVars / sizeof kClassVars[0] == 209);

}  // namespace

// The names are what definition files call, and Lua tells upper from lower case, so the mix of
// "AddShipAbility" and "addAbility" must stay. The size is written out: one entry too many does
// not compile, but one too few does and leaves an empty entry at the end that solInit would
// register with null pointers. Change the number along with the list.
const SolFunction kSolFunctions[33] = {
    {"StartShipConfig", solStartShipConfig},
    {"StartMissileConfig", solStartMissileConfig},
    {"StartWeaponConfig", solStartWeaponConfig},
    {"StartShipWeaponConfig", solStartShipWeaponConfig},
    {"StartSubSystemWeaponConfig", solStartSubSystemWeaponConfig},
    {"StartShipHardPointConfig", solStartShipHardPointConfig},
    {"StartAsteroidConfig", solStartAsteroidConfig},
    {"StartSalvageConfig", solStartSalvageConfig},
    {"StartDustCloudConfig", solStartDustCloudConfig},
    {"StartCloudConfig", solStartCloudConfig},
    {"StartPebbleConfig", solStartPebbleConfig},
    {"StartNebulaConfig", solStartNebulaConfig},
    {"SpawnSalvageOnDeath", solSpawnSalvageOnDeath},
    {"SpawnDustCloudOnDeath", solSpawnDustCloudOnDeath},
    {"StartSubSystemConfig", solStartSubSystemConfig},
    {"AddWeaponResult", solAddWeaponResult},
    {"AddSubSystemMultiplier", TypeModifierFunctions::subSystemMultiplier},
    {"AddSubSystemAbility", TypeModifierFunctions::subSystemAbility},
    {"AddNebulaMultiplier", solAddNebulaMultiplier},
    {"AddNebulaAbility", solAddNebulaAbility},
    {"AddShipMultiplier", TypeModifierFunctions::shipMultiplier},
    {"AddShipAbility", TypeModifierFunctions::shipAbility},
    {"LoadPMXFile", solLoadPMXFile},
    {"LoadModel", solLoadModel},
    {"LoadSharedModel", solLoadSharedModel},
    {"addAbility", solAddAbility},
    {"setAccuracy", solSetAccuracy},
    {"setPenetration", solSetPenetration},
    {"setAngles", solSetAngles},
    {"setMiscValues", solSetMiscValues},
    {"addShield", solAddShield},
    {"loadShipPatchList", solLoadShipPatchList},
    {"addAnimTurretSound", solAddAnimTurretSound},
};

// Builds the vocabulary in the current script state, in an order that matters: the type tags, the
// classes that use the tags, the keys that belong to the classes, then the global functions. It
// has to run once in each state, before that state reads a definition.
void solInit()
{
    // Holds the same 15 ids as kClasses below, in a different order. A new class needs its id in
    // both lists, since the class loop asks for a tag that must have been made here.
    static const int32_t kTagOrder[] = {SOL_EntStatic,       SOL_ShipStatic,         SOL_ResourceStatic,  SOL_AsteroidStatic,
                                        SOL_SalvageStatic,   SOL_DustCloudStatic,    SOL_CloudStatic,     SOL_PebbleStatic,
                                        SOL_NebulaStatic,    SOL_EntRigidBodyStatic, SOL_EntPointMassStatic, SOL_WeaponStatic,
                                        SOL_SubSystemStatic, SOL_EntWithMeshStatic,  SOL_MissileStatic};
    for (int32_t id : kTagOrder)
        sctNewTypeTag(id);

    // Parents stand before their children, so a base exists by the time a class names it. The
    // chain decides which keys a record takes: a ShipStatic also takes the keys of
    // EntWithMeshStatic, EntRigidBodyStatic and EntStatic. EntPointMassStatic does not descend
    // from EntRigidBodyStatic, which is why it registers a mass of its own. AsteroidStatic,
    // CloudStatic and WeaponStatic add no keys in kClassVars.
    static const struct {
        const char* name;
        const char* base;
        // The same id that was given to sctNewTypeTag; the class is created with the tag fetched
        // through it.
        int32_t id;
    } kClasses[] = {
        {"EntStatic", "", SOL_EntStatic},
        {"EntRigidBodyStatic", "EntStatic", SOL_EntRigidBodyStatic},
        {"EntPointMassStatic", "EntStatic", SOL_EntPointMassStatic},
        {"EntWithMeshStatic", "EntRigidBodyStatic", SOL_EntWithMeshStatic},
        {"MissileStatic", "EntWithMeshStatic", SOL_MissileStatic},
        {"ShipStatic", "EntWithMeshStatic", SOL_ShipStatic},
        {"SubSystemStatic", "EntRigidBodyStatic", SOL_SubSystemStatic},
        {"ResourceStatic", "EntRigidBodyStatic", SOL_ResourceStatic},
        {"AsteroidStatic", "ResourceStatic", SOL_AsteroidStatic},
        {"SalvageStatic", "ResourceStatic", SOL_SalvageStatic},
        {"DustCloudStatic", "EntStatic", SOL_DustCloudStatic},
        {"CloudStatic", "EntStatic", SOL_CloudStatic},
        {"PebbleStatic", "EntStatic", SOL_PebbleStatic},
        {"NebulaStatic", "EntWithMeshStatic", SOL_NebulaStatic},
        {"WeaponStatic", "", SOL_WeaponStatic},
    };
    for (const auto& cls : kClasses)
        sctCreateClass(cls.name, cls.base, sctGetTypeTag(cls.id));
    // The key comes first and the class second, the reverse of the order in ClassVar. Both are
    // strings, so a swap would compile and register the keys under the wrong names.
    for (const ClassVar& var : kClassVars)
        sctCreateClassVar(var.name, var.className, nullptr, var.setter);
    for (const SolFunction& function : kSolFunctions)
        sctRegister(function.name, function.function);
    // The ships' engine trail, burn and glow settings are presentation only: without a view they
    // are accepted and ignored, so the same ship scripts load in the simulation alone; the view's
    // engine-trail registration replaces these.
    for (const char* name : {"setEngineTrail", "setEngineBurn", "setEngineGlow"})
        sctRegister(name, [](lua_State*) { return 0; });
    // Kept after the loop above, so that a function the drawing hook registers under one of those
    // three names comes later than the empty one and is not overwritten by it.
    SimHooks::drawing().registerScriptFunctions();
    // Empties the script stack of whatever the registrations left on it. It drops the caller's
    // values as well, so nothing on this stack may be needed across a call to solInit.
    lua_settop(gpLuaState, 0);
}
#undef FIELD
