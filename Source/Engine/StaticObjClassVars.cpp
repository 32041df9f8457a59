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

constexpr float kDegToRad = 0.017453292f;
constexpr float kTurnsToRad = 6.2831855f;
constexpr uint32_t kLocalizedMax = 350;

template <typename T>
struct MemberOf;
template <typename C, typename V>
struct MemberOf<V C::*> {
    using Class = C;
    using Value = V;
};

enum class Kind {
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
    const char* value;
};

constexpr Msgs kPlain = {"Invalid type for class pointer", nullptr};

const char* KindMessage(Kind kind)
{
    switch (kind) {
    case Kind::Sdword:
        return "Invalid type - must be sdword";
    case Kind::Udword:
    case Kind::UdwordBool:
        return "Invalid type - must be udword";
    case Kind::Bool:
        return "Invalid type - must be bool";
    case Kind::String:
        return "Invalid type - must be string";
    default:
        return "Invalid type - must be real number";
    }
}

bool KindAccepts(Kind kind, int index)
{
    switch (kind) {
    case Kind::Bool:
        return sctIsBool(index);
    case Kind::String:
        return sctIsString(index);
    default:
        return sctIsReal32(index);
    }
}

template <typename V>
void StoreValue(lua_State* L, Kind kind, V& out)
{
    const double number = lua_tonumber(L, 2);
    if constexpr (std::is_same_v<V, std::string>) {
        out = sctGetString(2);
    } else if constexpr (std::is_same_v<V, bool>) {
        out = kind == Kind::UdwordBool ? number != 0.0 : number > 0.0;
    } else if constexpr (std::is_integral_v<V>) {
        out = static_cast<V>(static_cast<int64_t>(number));
    } else {
        const float value = static_cast<float>(number);
        switch (kind) {
        case Kind::Angle:
            out = value * kDegToRad;
            break;
        case Kind::Cos:
            out = fmCos(value * kDegToRad);
            break;
        case Kind::Tan:
            out = fmTan(value * kDegToRad);
            break;
        case Kind::Turns:
            out = value * kTurnsToRad;
            break;
        case Kind::Speed:
            out = value / ITweak::VelocityMultiplier();
            break;
        case Kind::TurnRate:
            out = value * kDegToRad / ITweak::TurnVelocityMultiplier();
            break;
        default:
            out = value;
            break;
        }
    }
}

template <auto M, Kind K, const Msgs* Ms = &kPlain>
int Set(lua_State* L)
{
    using C = typename MemberOf<decltype(M)>::Class;
    C* record = solRecordArgAs<C>(L, 1, Ms->record);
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
    wchar_t text[kLocalizedMax + 1] = {};
    Localizer::ConvertLocIDToLocalized(sctGetString(2), text, kLocalizedMax + 1);
    record->*M = text;
    return 0;
}

template <auto M, const Msgs* Ms>
int AddLOD(lua_State* L)
{
    EntStatic* record = solRecordArgAs<EntStatic>(L, 1, Ms->record);
    if (!sctIsReal32(2))
        solFatal(L, "%s", Ms->value);
    std::vector<float>& list = record->*M;
    list.push_back(sctGetReal32(2));
    VRK::StdLib::Sort::sort(list.begin(), list.end(), [](float a, float b) { return a < b; });
    return 0;
}

// ----- own messages -----

constexpr Msgs kDisplayedName = {"solSetDisplayedName: Invalid type for class pointer", "solSetDisplayedName: Invalid type for displayedName"};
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
constexpr Msgs kMissileAccelerationAngle = {"Invalid type for class pointer",
                                            "Cannot read the acceleration angle! Must be a real number"};

// ----- setters with their own rules -----

int SetTOIcon(lua_State* L)
{
    EntStatic* record = solRecordArgAs<EntStatic>(L, 1, kTOIcon.record);
    if (!sctIsString(2))
        solFatal(L, "%s", kTOIcon.value);
    record->TOIcon = SimHooks::interface().tacticalIcon(sctGetString(2));
    return 0;
}

int SetSMRepresentation(lua_State* L)
{
    EntStatic* record = solRecordArgAs<EntStatic>(L, 1, kPlain.record);
    if (!sctIsString(2))
        solFatal(L, "Invalid type - must be string");
    const char* name = sctGetString(2);
    if (name[0] == '\0')
        return 0;
    static const char* const kNames[] = {"Invisible", "Mesh", "SoftDot", "HardDot", "FOWDot"};
    for (const char* known : kNames) {
        if (std::strcmp(name, known) == 0) {
            record->SMRepresentation = EntStatic::convertStringToSMRepresentation(name);
            return 0;
        }
    }
    solFatal(L, "Invalid SMRepresentation '%s'", name);
}

// No check of the record's kind in the definition format: the mend refuses only a missing record.
int SetBuildBatch(lua_State* L)
{
    ShipStatic* record = solRecordArgAs<ShipStatic>(L, 1, kPlain.record);
    const int64_t value = lua_type(L, 2) == LUA_TNUMBER ? static_cast<int64_t>(lua_tonumber(L, 2)) : 0;
    record->buildBatch = static_cast<int32_t>(std::clamp<int64_t>(value, 0, 12));
    return 0;
}

int SetBatchFormation(lua_State* L)
{
    ShipStatic* record = solRecordArgAs<ShipStatic>(L, 1, kPlain.record);
    if (!sctIsString(2))
        solFatal(L, "Invalid type - must be string");
    const char* name = sctGetString(2);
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
    if (name[0] != '\0')
        record->paradeData = ParadeManager::getStaticParadeData(name);
    return 0;
}

// Rules of engagement and stance share one word: ROE bits 0-3, stance bits 8-11.
uint32_t TacticsValue(lua_State* L)
{
    if (lua_type(L, 2) == LUA_TSTRING) {
        const char* text = lua_tostring(L, 2);
        const auto starts = [text](const char* prefix) { return strncasecmp(text, prefix, 2) == 0; };
        if (starts("Pa") || starts("Ne"))
            return 2;
        if (starts("Ev") || starts("De"))
            return 1;
        if (starts("Ag"))
            return 0;
        return 2;
    }
    if (lua_type(L, 2) == LUA_TNUMBER) {
        const int64_t n = static_cast<int64_t>(lua_tonumber(L, 2));
        return n <= 0 ? 0u : (n == 1 ? 1u : 2u);
    }
    solFatal(L, "Invalid type - must be real number, or string");
}

int SetDefaultROE(lua_State* L)
{
    ShipStatic* record = solRecordArgAs<ShipStatic>(L, 1, kPlain.record);
    const uint32_t value = TacticsValue(L);
    record->defaultTactics = (record->defaultTactics & 0xFF0u) | value;
    return 0;
}

int SetDefaultStance(lua_State* L)
{
    ShipStatic* record = solRecordArgAs<ShipStatic>(L, 1, kPlain.record);
    const uint32_t value = TacticsValue(L);
    record->defaultTactics = (record->defaultTactics & 0xFFu) | (value << 8);
    return 0;
}

template <int List>
int SetManeuvers(lua_State* L)
{
    ShipStatic* record = solRecordArgAs<ShipStatic>(L, 1, kPlain.record);
    if (!sctIsString(2))
        solFatal(L, "Invalid type - must be string");
    std::vector<uint32_t>& ids = record->maneuverLists[List];
    ids.clear();
    const std::string text = sctGetString(2);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        size_t first = start;
        while (first < end && (text[first] == ' ' || text[first] == '\t'))
            ++first;
        ids.push_back(FlightManeuverManager::getManeuverID(text.substr(first, end - first)));
        start = end + 1;
    }
    return 0;
}

int SetSpawnShipOnDeath(lua_State* L)
{
    ShipStatic* record = solRecordArgAs<ShipStatic>(L, 1, kSpawnShipOnDeath.record);
    if (!sctIsString(2))
        solFatal(L, "%s", kSpawnShipOnDeath.value);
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
    record->*M = t > 0.0f ? health / t + (regen > 0.0f ? health / regen : 0.0f) : 0.0f;
    return 0;
}

int SetSubSystemType(lua_State* L)
{
    SubSystemStatic* record = solRecordArgAs<SubSystemStatic>(L, 1, kPlain.record);
    if (!sctIsString(2))
        solFatal(L, "Invalid type - must be string");
    const int32_t type = getSubSystemTypeFromString(sctGetString(2), record->name.c_str());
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
    SimHooks::effects().precache(sctGetString(2));
    return 0;
}

struct ClassVar {
    const char* className;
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

const ClassVar kClassVars[] = {
    {"EntStatic", "displayedName", SetLocalized<&E::displayedName, &kDisplayedName>},
    {"EntStatic", "entDescription", SetLocalized<&E::entDescription, &kEntDescription>},
    {"EntStatic", "blobName", SetLocalized<&E::blobName, &kBlobName>},
    {"EntStatic", "blobNamePriority", Set<&E::blobNamePriority, Kind::Real, &kBlobNamePriority>},
    {"EntStatic", "maxhealth", Set<&E::maxhealth, Kind::Real>},
    {"EntStatic", "regentime", Set<&E::regentime, Kind::Real>},
    {"EntStatic", "minRegenTime", Set<&E::minRegenTime, Kind::Real>},
    {"EntStatic", "entDieTime", Set<&E::entDieTime, Kind::Real>},
    {"EntStatic", "deadEntFadeTime", Set<&E::deadEntFadeTime, Kind::Real>},
    {"EntStatic", "TOIcon", SetTOIcon},
    {"EntStatic", "TOScale", Set<&E::TOScale, Kind::Real>},
    {"EntStatic", "TODistanceFade0", Set<&E::TODistanceFade0, Kind::Real>},
    {"EntStatic", "TODistanceDisappear0", Set<&E::TODistanceDisappear0, Kind::Real>},
    {"EntStatic", "TODistanceFade1", Set<&E::TODistanceFade1, Kind::Real>},
    {"EntStatic", "TODistanceDisappear1", Set<&E::TODistanceDisappear1, Kind::Real>},
    {"EntStatic", "TODistanceFade2", Set<&E::TODistanceFade2, Kind::Real>},
    {"EntStatic", "TODistanceDisappear2", Set<&E::TODistanceDisappear2, Kind::Real>},
    {"EntStatic", "TOGroupScale", Set<&E::TOGroupScale, Kind::Real>},
    {"EntStatic", "TOGroupMergeSize", Set<&E::TOGroupMergeSize, Kind::Real>},
    {"EntStatic", "mouseOverMinFadeSize", Set<&E::mouseOverMinFadeSize, Kind::Real>},
    {"EntStatic", "mouseOverMaxFadeSize", Set<&E::mouseOverMaxFadeSize, Kind::Real>},
    {"EntStatic", "healthBarStyle", Set<&E::healthBarStyle, Kind::Sdword>},
    {"EntStatic", "dscl", Set<&E::dscl, Kind::Real>},
    {"EntStatic", "dsclRange", Set<&E::dsclRange, Kind::Real>},
    {"EntStatic", "dsclFar", Set<&E::dsclFar, Kind::Real>},
    {"EntStatic", "dsclFarRange", Set<&E::dsclFarRange, Kind::Real>},
    {"EntStatic", "SMRepresentation", SetSMRepresentation},
    {"EntStatic", "pixelSize", Set<&E::pixelSize, Kind::Real>},
    {"EntStatic", "pixelColour", SetColour<&E::pixelColour>},
    {"EntStatic", "SMFadeDistance", Set<&E::SMFadeDistance, Kind::Real>},
    {"EntStatic", "SMFadeMinAlpha", Set<&E::SMFadeMinAlpha, Kind::Real>},
    {"EntStatic", "SMPixelSize", Set<&E::SMPixelSize, Kind::Real>},
    {"EntStatic", "meshRenderLimit", Set<&E::meshRenderLimit, Kind::Real>},
    {"EntStatic", "dotRenderLimit", Set<&E::dotRenderLimit, Kind::Real>},
    {"EntStatic", "visibleInSecondary", Set<&E::visibleInSecondary, Kind::UdwordBool>},
    {"EntStatic", "minimumZoomFactor", Set<&E::minimumZoomFactor, Kind::Real>},
    {"EntStatic", "selectionLimit", Set<&E::selectionLimit, Kind::Real>},
    {"EntStatic", "preciseSelectionLimit", Set<&E::preciseSelectionLimit, Kind::Real>},
    {"EntStatic", "preciseATILimit", Set<&E::preciseATILimit, Kind::Real>},
    {"EntStatic", "selectionSizeMin", Set<&E::selectionSizeMin, Kind::Real>},
    {"EntStatic", "selectionSizeMax", Set<&E::selectionSizeMax, Kind::Real>},
    {"EntStatic", "minLOD", Set<&E::minLOD, Kind::Real>},
    {"EntStatic", "detailLevel", Set<&E::detailLevel, Kind::Real>},
    {"EntStatic", "selectionPriority", Set<&E::selectionPriority, Kind::Real>},
    {"EntStatic", "hasIcon", Set<&E::hasIcon, Kind::UdwordBool>},
    {"EntStatic", "relativeMoveFactor", Set<&E::relativeMoveFactor, Kind::Real>},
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
    {"EntStatic", "noCombatGrouping", Set<&E::noCombatGrouping, Kind::Bool>},
    {"EntStatic", "AttackPriorityMultiplier", Set<&E::AttackPriorityMultiplier, Kind::Real>},
    {"EntStatic", "upLOD", AddLOD<&E::upLOD, &kUpLOD>},
    {"EntStatic", "downLOD", AddLOD<&E::downLOD, &kDownLOD>},
    {"EntStatic", "canBlink", Set<&E::canBlink, Kind::Bool, &kCanBlink>},
    {"EntStatic", "alternativeHyperspaceV", Set<&E::alternativeHyperspaceV, Kind::String, &kHyperspaceV>},
    {"EntStatic", "alternativeHyperspaceA", Set<&E::alternativeHyperspaceA, Kind::String, &kHyperspaceA>},
    {"EntStatic", "alternativeHyperspaceTime", Set<&E::alternativeHyperspaceTime, Kind::Real, &kHyperspaceTime>},
    {"EntStatic", "specialCooldownName", Set<&E::specialCooldownName, Kind::String, &kSpecialCooldown>},
    {"EntStatic", "alwaysInRenderList", Set<&E::alwaysInRenderList, Kind::Bool, &kAlwaysInRenderList>},
    {"EntStatic", "battleScarCoverage", Set<&E::battleScarCoverage, Kind::Sdword>},
    {"EntStatic", "battleScarBudgetLow", Set<&E::battleScarBudgetLow, Kind::Sdword>},
    {"EntStatic", "battleScarBudetNext", Set<&E::battleScarBudetNext, Kind::Sdword>},
    {"EntStatic", "SMHighlightDistMin", Set<&E::SMHighlightDistMin, Kind::Real>},
    {"EntStatic", "SMHighlightDistMax", Set<&E::SMHighlightDistMax, Kind::Real>},
    {"EntStatic", "minFalloffDamageDist", Set<&E::minFalloffDamageDist, Kind::Real>},
    {"EntStatic", "maxFalloffDamageDist", Set<&E::maxFalloffDamageDist, Kind::Real>},
    {"EntStatic", "maxFalloffScuttleDamageDist", Set<&E::maxFalloffScuttleDamageDist, Kind::Real>},
    {"EntStatic", "explosiveDamageOnDeath", Set<&E::explosiveDamageOnDeath, Kind::Real>},
    {"EntStatic", "maxFalloffForce", Set<&E::maxFalloffForce, Kind::Real>},

    {"EntRigidBodyStatic", "mass", Set<&RB::mass, Kind::Real>},
    // No record of this class is handed to scripts; its variable writes the rigid-body mass.
    {"EntPointMassStatic", "mass", Set<&RB::mass, Kind::Real>},

    {"EntWithMeshStatic", "thrusterAccelTime", Set<&WM::thrusterAccelTime, Kind::Real>},
    {"EntWithMeshStatic", "mainEngineAccelTime", Set<&WM::mainEngineAccelTime, Kind::Real>},
    {"EntWithMeshStatic", "rotationAccelTime", Set<&WM::rotationAccelTime, Kind::Real>},
    {"EntWithMeshStatic", "thrusterBrakeTime", Set<&WM::thrusterBrakeTime, Kind::Real>},
    {"EntWithMeshStatic", "mainEngineBrakeTime", Set<&WM::mainEngineBrakeTime, Kind::Real>},
    {"EntWithMeshStatic", "rotationBrakeTime", Set<&WM::rotationBrakeTime, Kind::Real>},
    {"EntWithMeshStatic", "thrusterMaxSpeed", Set<&WM::thrusterMaxSpeed, Kind::Speed>},
    {"EntWithMeshStatic", "mainEngineMaxSpeed", Set<&WM::mainEngineMaxSpeed, Kind::Speed>},
    {"EntWithMeshStatic", "rotationMaxSpeed", Set<&WM::rotationMaxSpeed, Kind::TurnRate>},
    {"EntWithMeshStatic", "accelerationAngle", Set<&WM::accelerationAngle, Kind::Cos, &kAccelerationAngle>},
    {"EntWithMeshStatic", "strikeGroupSpeed", Set<&WM::strikeGroupSpeed, Kind::Speed>},
    {"EntWithMeshStatic", "tumbleStaticX", Set<&WM::tumbleStaticX, Kind::Angle>},
    {"EntWithMeshStatic", "tumbleStaticY", Set<&WM::tumbleStaticY, Kind::Angle>},
    {"EntWithMeshStatic", "tumbleStaticZ", Set<&WM::tumbleStaticZ, Kind::Angle>},
    {"EntWithMeshStatic", "tumbleDynamicX", Set<&WM::tumbleDynamicX, Kind::Angle>},
    {"EntWithMeshStatic", "tumbleDynamicY", Set<&WM::tumbleDynamicY, Kind::Angle>},
    {"EntWithMeshStatic", "tumbleDynamicZ", Set<&WM::tumbleDynamicZ, Kind::Angle>},
    {"EntWithMeshStatic", "tumbleSpecialDynamicX", Set<&WM::tumbleSpecialDynamicX, Kind::Angle>},
    {"EntWithMeshStatic", "tumbleSpecialDynamicY", Set<&WM::tumbleSpecialDynamicY, Kind::Angle>},
    {"EntWithMeshStatic", "tumbleSpecialDynamicZ", Set<&WM::tumbleSpecialDynamicZ, Kind::Angle>},

    {"MissileStatic", "targetAngle", Set<&MS::targetAngle, Kind::Tan>},
    {"MissileStatic", "spiralsPerSecondMin", Set<&MS::addedAngleMin, Kind::Turns>},
    {"MissileStatic", "spiralsPerSecondMax", Set<&MS::addedAngleMax, Kind::Turns>},
    {"MissileStatic", "clusterDistance", Set<&MS::clusterSeparationDistance, Kind::Real>},
    {"MissileStatic", "numberSubMunitions", Set<&MS::numberOfClusterMunitionsToSpawn, Kind::Udword>},
    {"MissileStatic", "weaponName", Set<&MS::weaponName, Kind::String, &kWeaponName>},
    {"MissileStatic", "subMunitionName", Set<&MS::subMunitionName, Kind::String, &kSubMunitionName>},
    {"MissileStatic", "lifeTime", Set<&MS::lifeTime, Kind::Real>},
    {"MissileStatic", "detectionDistance", Set<&MS::detectionDistance, Kind::Real>},
    {"MissileStatic", "launchTime", Set<&MS::launchTime, Kind::Real>},
    {"MissileStatic", "proximityDetonationDist", Set<&MS::proximityDetonationDistance, Kind::Real>},
    {"MissileStatic", "clusterAngle", Set<&MS::clusterRadiansAngle, Kind::Angle>},
    {"MissileStatic", "slowdownFactor", Set<&MS::slowdownFactor, Kind::Real>},
    {"MissileStatic", "accelerationAngle", Set<&MS::cosAccelerationAngle, Kind::Cos, &kMissileAccelerationAngle>},
    {"MissileStatic", "tumbleSpeed", Set<&MS::tumbleSpeed, Kind::Real>},
    {"MissileStatic", "trackingSpeedMultiplier", Set<&MS::trackingSpeedMultiplier, Kind::Real>},
    {"MissileStatic", "noCollisionTime", Set<&MS::noCollisionTime, Kind::Real>},

    {"ShipStatic", "controllerType", Set<&SS::controllerType, Kind::String, &kControllerType>},
    {"ShipStatic", "holdSlots", Set<&SS::holdSlots, Kind::Real>},
    {"ShipStatic", "buildBatch", SetBuildBatch},
    {"ShipStatic", "buildCost", Set<&SS::buildCost, Kind::Sdword>},
    {"ShipStatic", "buildTime", Set<&SS::buildTime, Kind::Sdword>},
    {"ShipStatic", "sideArmourDamage", Set<&SS::sideArmourDamage, Kind::Real>},
    {"ShipStatic", "rearArmourDamage", Set<&SS::rearArmourDamage, Kind::Real>},
    {"ShipStatic", "buildPriorityOrder", Set<&SS::buildPriorityOrder, Kind::Udword, &kBuildPriorityOrder>},
    {"ShipStatic", "isTransferable", Set<&SS::isTransferable, Kind::Bool>},
    {"ShipStatic", "collisionMultiplier", Set<&SS::collisionMultiplier, Kind::Real>},
    {"ShipStatic", "batchSubs", Set<&SS::batchSubs, Kind::Sdword>},
    {"ShipStatic", "dockTimeBetweenTwoFormations", Set<&SS::dockTimeBetweenTwoFormations, Kind::Real>},
    {"ShipStatic", "dockTimeBeforeStart", Set<&SS::dockTimeBeforeStart, Kind::Real>},
    {"ShipStatic", "dockNrOfShipsInDockFormation", Set<&SS::dockNrOfShipsInDockFormation, Kind::Udword>},
    {"ShipStatic", "batchFormation", SetBatchFormation},
    {"ShipStatic", "agileFlight", Set<&SS::agileFlight, Kind::Bool>},
    {"ShipStatic", "autoHomeDistance", Set<&SS::autoHomeDistance, Kind::Real>},
    {"ShipStatic", "autoHomeDelay", Set<&SS::autoHomeDelay, Kind::Real>},
    {"ShipStatic", "fighterValue", Set<&SS::fighterValue, Kind::Sdword>},
    {"ShipStatic", "corvetteValue", Set<&SS::corvetteValue, Kind::Sdword>},
    {"ShipStatic", "frigateValue", Set<&SS::frigateValue, Kind::Sdword>},
    {"ShipStatic", "neutralValue", Set<&SS::neutralValue, Kind::Sdword>},
    {"ShipStatic", "antiFighterValue", Set<&SS::antiFighterValue, Kind::Sdword>},
    {"ShipStatic", "antiCorvetteValue", Set<&SS::antiCorvetteValue, Kind::Sdword>},
    {"ShipStatic", "antiFrigateValue", Set<&SS::antiFrigateValue, Kind::Sdword>},
    {"ShipStatic", "launchTimeBetweenTwoFormations", Set<&SS::launchTimeBetweenTwoFormations, Kind::Real>},
    {"ShipStatic", "launchTimeBeforeStart", Set<&SS::launchTimeBeforeStart, Kind::Real>},
    {"ShipStatic", "launchNrOfShipsInDockFormation", Set<&SS::launchNrOfShipsInDockFormation, Kind::Udword>},
    {"ShipStatic", "formationSpacing", Set<&SS::formationSpacing, Kind::Real>},
    {"ShipStatic", "defaultROE", SetDefaultROE},
    {"ShipStatic", "defaultStance", SetDefaultStance},
    {"ShipStatic", "paradeData", SetParadeData},
    {"ShipStatic", "MinimalFamilyToFindPathAround", SetFamily<&SS::MinimalFamilyToFindPathAround, FL::Avoidance>},
    {"ShipStatic", "militaryUnit", Set<&SS::militaryUnit, Kind::Bool>},
    {"ShipStatic", "thrusterUsage", Set<&WM::thrusterUsage, Kind::Real>},
    {"ShipStatic", "descendPitch", Set<&WM::descendPitch, Kind::Angle>},
    {"ShipStatic", "maxBankingAmount", Set<&WM::maxBankingAmount, Kind::Angle>},
    {"ShipStatic", "goalReachEpsilon", Set<&WM::goalReachEpsilon, Kind::Real>},
    {"ShipStatic", "entSpecialDieTime", Set<&SS::entSpecialDieTime, Kind::Real>},
    {"ShipStatic", "specialDeathSpeed", Set<&SS::specialDeathSpeed, Kind::Real>},
    {"ShipStatic", "chanceOfSpecialDeath", Set<&SS::chanceOfSpecialDeath, Kind::Real>},
    {"ShipStatic", "useLayoutBounds", Set<&SS::useLayoutBounds, Kind::Bool>},
    {"ShipStatic", "layoutBoundX", Set<&SS::layoutBoundX, Kind::Real>},
    {"ShipStatic", "layoutBoundY", Set<&SS::layoutBoundY, Kind::Real>},
    {"ShipStatic", "layoutBoundZ", Set<&SS::layoutBoundZ, Kind::Real>},
    {"ShipStatic", "layoutCenterX", Set<&SS::layoutCenterX, Kind::Real>},
    {"ShipStatic", "layoutCenterY", Set<&SS::layoutCenterY, Kind::Real>},
    {"ShipStatic", "layoutCenterZ", Set<&SS::layoutCenterZ, Kind::Real>},
    {"ShipStatic", "slideMoveRange", Set<&SS::slideMoveRange, Kind::Real>},
    {"ShipStatic", "dontDockWithOtherRaceShips", Set<&SS::dontDockWithOtherRaceShips, Kind::Bool>},
    {"ShipStatic", "ignoreRaceWhenDocking", Set<&SS::ignoreRaceWhenDocking, Kind::Bool>},
    {"ShipStatic", "canBeDockForSalvageCapture", Set<&SS::canBeDockForSalvageCapture, Kind::Udword>},
    {"ShipStatic", "unavailableWhenCaptured", Set<&SS::unavailableWhenCaptured, Kind::Bool>},
    {"ShipStatic", "allowScuttle", Set<&SS::allowScuttle, Kind::Bool>},
    {"ShipStatic", "explosiveScuttleDamageOnDeath", Set<&SS::explosiveScuttleDamageOnDeath, Kind::Real>},
    {"ShipStatic", "mirrorAboveManeuver", SetManeuvers<SS::MirrorAbove>},
    {"ShipStatic", "mirrorBelowManeuver", SetManeuvers<SS::MirrorBelow>},
    {"ShipStatic", "specialTurnLeftManeuver", SetManeuvers<SS::SpecialTurnLeft>},
    {"ShipStatic", "specialTurnRightManeuver", SetManeuvers<SS::SpecialTurnRight>},
    {"ShipStatic", "specialTurnUpManeuver", SetManeuvers<SS::SpecialTurnUp>},
    {"ShipStatic", "specialTurnDownManeuver", SetManeuvers<SS::SpecialTurnDown>},
    {"ShipStatic", "spawnShipOnDeath", SetSpawnShipOnDeath},
    {"ShipStatic", "dustCloudDamageTime", SetDamageTime<&SS::dustCloudDamageTime>},
    {"ShipStatic", "nebulaDamageTime", SetDamageTime<&SS::nebulaDamageTime>},
    {"ShipStatic", "retaliationRange", Set<&SS::retaliationRange, Kind::Real>},
    {"ShipStatic", "visualRange", Set<&SS::visualRange, Kind::Real>},
    {"ShipStatic", "prmSensorRange", Set<&SS::prmSensorRange, Kind::Real>},
    {"ShipStatic", "secSensorRange", Set<&SS::secSensorRange, Kind::Real>},
    {"ShipStatic", "detectionStrength", Set<&SS::detectionStrength, Kind::Real>},
    {"ShipStatic", "retaliationDistanceFromGoal", Set<&SS::retaliationDistanceFromGoal, Kind::Real>},
    {"ShipStatic", "mirrorAngle", Set<&SS::mirrorAngle, Kind::Cos, &kMirrorAngle>},
    {"ShipStatic", "secondaryTurnAngle", Set<&SS::secondaryTurnAngle, Kind::Cos, &kSecondaryTurnAngle>},
    {"ShipStatic", "dockQueueSelectionQueueMultiplier", Set<&SS::dockQueueSelectionQueueMultiplier, Kind::Real>},
    {"ShipStatic", "dockQueueSelectionOccupiedMultiplier", Set<&SS::dockQueueSelectionOccupiedMultiplier, Kind::Real>},
    {"ShipStatic", "shipHoldActive", Set<&SS::shipHoldActive, Kind::Bool>},
    {"ShipStatic", "nbRestrictedHardpoints", Set<&SS::nbRestrictedHardpoints, Kind::Udword>},

    {"SubSystemStatic", "collateralDamage", Set<&SUB::collateralDamage, Kind::Real>},
    {"SubSystemStatic", "inactiveTimeAfterDamage", Set<&SUB::inactiveTimeAfterDamage, Kind::Real>},
    {"SubSystemStatic", "activateHealthPercentage", Set<&SUB::activateHealthPercentage, Kind::Real>},
    {"SubSystemStatic", "damageOverflowFactor", Set<&SUB::damageOverflowFactor, Kind::Real>},
    {"SubSystemStatic", "timeToBuild", Set<&SUB::timeToBuild, Kind::Sdword>},
    {"SubSystemStatic", "costToBuild", Set<&SUB::costToBuild, Kind::Sdword>},
    {"SubSystemStatic", "isResearch", Set<&SUB::isResearch, Kind::Bool>},
    {"SubSystemStatic", "visible", Set<&SUB::visible, Kind::Bool>},
    {"SubSystemStatic", "type", SetSubSystemType},
    {"SubSystemStatic", "typeString", SetTypeString},
    {"SubSystemStatic", "innate", Set<&SUB::innate, Kind::Bool>},

    {"ResourceStatic", "resourceValue", Set<&RS::resourceValue, Kind::Udword>},
    {"ResourceStatic", "blobRadius", Set<&RS::blobRadius, Kind::Real>},
    {"ResourceStatic", "pixelColourDepleted", SetColour<&RS::pixelColourDepleted>},
    {"EntWithMeshStatic", "shadowType", Set<&WM::shadowType, Kind::Sdword>},
    {"EntWithMeshStatic", "canSurround", Set<&WM::canSurround, Kind::Bool>},
    {"ResourceStatic", "maxVelocity", Set<&RS::maxVelocity, Kind::Real>},
    {"ResourceStatic", "maxAngularVelocity", Set<&RS::maxAngularVelocity, Kind::Real>},
    {"ResourceStatic", "linearFriction", Set<&RS::linearFriction, Kind::Real>},
    {"ResourceStatic", "angularFriction", Set<&RS::angularFriction, Kind::Real>},

    {"SalvageStatic", "salvageSpeedFraction", Set<&SalvageStatic::salvageSpeedFraction, Kind::Real>},

    {"DustCloudStatic", "chargeable", Set<&DustCloudStatic::chargeable, Kind::Bool>},
    {"DustCloudStatic", "lightningEffectName", SetEffectName<&DustCloudStatic::lightningEffectName>},
    {"DustCloudStatic", "chargedLightningEffectName", SetEffectName<&DustCloudStatic::chargedLightningEffectName>},
    {"DustCloudStatic", "damageMultiplier", Set<&DustCloudStatic::damageMultiplier, Kind::Real>},

    {"NebulaStatic", "damageMultiplier", Set<&NebulaStatic::damageMultiplier, Kind::Real>},

    // Registered after the definition functions.
    {"ShipStatic:late", "alliesCanAttack", Set<&SS::alliesCanAttack, Kind::Bool>},
    {"ShipStatic:late", "canAttackAllies", Set<&SS::canAttackAllies, Kind::Bool>},
    {"ShipStatic:late", "canJoinStrikeGroup", Set<&SS::canJoinStrikeGroup, Kind::Bool>},
    {"ShipStatic:late", "strikeGroupRadius", Set<&SS::strikeGroupRadius, Kind::Real>},
    {"ShipStatic:late", "radiusDamageEvadeMod", Set<&SS::radiusDamageEvadeMod, Kind::Real>},
    {"ShipStatic:late", "noChatter", Set<&SS::noChatter, Kind::Bool>},
    {"ShipStatic:late", "hideNormalAttackUICooldown", Set<&SS::hideNormalAttackUICooldown, Kind::Bool>},
    {"ShipStatic:late", "canRetireSubSystems", Set<&SS::canRetireSubSystems, Kind::Bool>},
};

}  // namespace

void solRegisterClassVars(const char* className)
{
    // "ShipStatic:late" names the group of ship variables registered after the functions.
    const char* colon = std::strchr(className, ':');
    const std::string target = colon != nullptr ? std::string(className, colon) : std::string(className);
    for (const ClassVar& var : kClassVars) {
        if (std::strcmp(var.className, className) != 0)
            continue;
        sctCreateClassVar(var.name, target.c_str(), nullptr, var.setter);
    }
}
