// The nebula definitions' multipliers and abilities (AddNebulaMultiplier, AddNebulaAbility): each
// call adds one modifier effect to the nebula type being defined, acting on each ship inside
// alone. Names are matched in the legacy tables (multiplier types upper-cased, abilities without
// regard to case, influences and relations upper-cased); a name that is none of them ends the
// definition with one report naming the file, the line, the name and the type, and the type is left
// out. Any influence other than this-ship-only is reported and taken as this-ship-only.
#include <string>

#include "Source/Engine/Ent/Nebula/NebulaStatic.h"
#include "Source/Engine/Modifiers/Modifier.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ScriptGlobals.h"
#include "Source/Engine/StaticObjLoader.h"
#include "Source/Engine/StaticObjVocabulary.h"
#include "Source/Engine/abilities.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// The nebula type under definition; the run ends without one.
NebulaStatic& NebulaUnderDefinition(lua_State* L)
{
    if (gNewNebulaStatic == nullptr)
        solFatal(L, "nebula modifiers are only for the definition of a nebula");
    return *gNewNebulaStatic;
}

int32_t ThisShipOnly(int32_t influence, const char* kind, const NebulaStatic& type)
{
    if (influence == THISSHIPONLY)
        return influence;
    dbFatalfAux("%s: Nebula's only support the Influence type 'ThisShipOnly'. Fix this in the .nebula file! (in the "
                "nebula xls file) (nebula %s)",
                kind, type.name.c_str());
    return THISSHIPONLY;
}

}  // namespace

int solAddNebulaMultiplier(lua_State* L)
{
    NebulaStatic& type = NebulaUnderDefinition(L);
    const char* typeName = sctSafeGetString(2, "AddSubSystemMultiplier : Invalid type for the MultiplierType");
    const int32_t multiplier = getMultiplierTypeFromString(typeName);
    if (multiplier == MT_Invalid)
        solFatal(L, "AddMultiplier: Unidentified Multiplier Type '%s' in ship/subsystem/nebula %s", typeName,
                 type.name.c_str());
    const char* influenceName = sctSafeGetString(3, "AddSubSystemMultiplier : Invalid type for the InfluenceType");
    const int32_t influence = getInfluenceTypeFromString(influenceName);
    if (influence == IT_None)
        solFatal(L, "AddMultiplier: Unidentified Influence Type '%s' in ship/subsystem/nebula %s", influenceName,
                 type.name.c_str());
    const char* relationName = sctSafeGetString(4, "AddSubSystemMultiplier : Invalid type for the ActivityRelation");
    const int32_t relation = getActivityRelationFromString(relationName);
    if (relation == AR_Invalid)
        solFatal(L, "AddMultiplier: Unidentified activity Relation '%s' in ship/subsystem/nebula %s", relationName,
                 type.name.c_str());
    const float high = sctSafeGetReal32(5, "AddMultiplier : Invalid type for multHigh");
    const float low = sctSafeGetReal32(6, "AddMultiplier : Invalid type for multLow");
    const float radius = sctSafeGetReal32(7, "AddMultiplier : Invalid type for sphereRadius");
    type.modifierApplier.addEffect(new ModifierMultiplier(multiplier, ThisShipOnly(influence, "Multipliers", type),
                                                          relation, high, low, radius));
    return 0;
}

int solAddNebulaAbility(lua_State* L)
{
    NebulaStatic& type = NebulaUnderDefinition(L);
    const char* abilityName = sctSafeGetString(2, "AddAbility: Invalid type for abilityType");
    const int32_t ability = getAbilityTypeFromString(abilityName);
    if (ability == AB_None)
        solFatal(L, "AddAbility: Unidentified Ability Type '%s' in ship/subsystem/nebula %s", abilityName,
                 type.name.c_str());
    const bool enable = sctSafeGetBool(3, "AddAbility: Invalid type for enable");
    const char* influenceName = sctSafeGetString(4, "AddAbility: Invalid type for influenceType");
    const int32_t influence = getInfluenceTypeFromString(influenceName);
    if (influence == IT_None)
        solFatal(L, "AddAbility: Unidentified Influence Type '%s' in ship/subsystem/nebula %s", influenceName,
                 type.name.c_str());
    const float radius = sctSafeGetReal32(5, "AddAbility : Invalid type for sphereRadius");
    type.modifierApplier.addEffect(
        new ModifierAbility(ability, ThisShipOnly(influence, "Abilities", type), radius, enable));
    return 0;
}
