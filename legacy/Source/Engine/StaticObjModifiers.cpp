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

// The value the table gives the name at `index` (text, else the run ends with `readMessage`); a
// name the table lacks (0) ends the definition with "<function>: Unidentified <what> '<name>' in
// ship/subsystem/nebula <type>".
int32_t Named(lua_State* L, int index, const char* readMessage, int32_t (*table)(const char*), const char* function,
              const char* what, const NebulaStatic& type)
{
    const char* name = sctSafeGetString(index, readMessage);
    const int32_t value = table(name);
    if (value == 0)
        solFatal(L, "%s: Unidentified %s '%s' in ship/subsystem/nebula %s", function, what, name, type.name.c_str());
    return value;
}

int32_t MultiplierNamed(const char* name) { return getMultiplierTypeFromString(name); }
int32_t InfluenceNamed(const char* name) { return getInfluenceTypeFromString(name); }
int32_t RelationNamed(const char* name) { return getActivityRelationFromString(name); }
int32_t AbilityNamed(const char* name) { return getAbilityTypeFromString(name); }

// The influence named at `index`, as Named reads it; any other than this-ship-only is reported and
// taken as this-ship-only.
int32_t InfluenceInsideNebula(lua_State* L, int index, const char* readMessage, const char* function, const char* kind,
                        const NebulaStatic& type)
{
    const int32_t influence = Named(L, index, readMessage, &InfluenceNamed, function, "Influence Type", type);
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
    const int32_t multiplier = Named(L, 2, "AddSubSystemMultiplier : Invalid type for the MultiplierType",
                                     &MultiplierNamed, "AddMultiplier", "Multiplier Type", type);
    const int32_t influence = InfluenceInsideNebula(L, 3, "AddSubSystemMultiplier : Invalid type for the InfluenceType",
                                        "AddMultiplier", "Multipliers", type);
    const int32_t relation = Named(L, 4, "AddSubSystemMultiplier : Invalid type for the ActivityRelation",
                                   &RelationNamed, "AddMultiplier", "activity Relation", type);
    const float high = sctSafeGetReal32(5, "AddMultiplier : Invalid type for multHigh");
    const float low = sctSafeGetReal32(6, "AddMultiplier : Invalid type for multLow");
    const float radius = sctSafeGetReal32(7, "AddMultiplier : Invalid type for sphereRadius");
    type.modifierApplier.addEffect(new ModifierMultiplier(multiplier, influence, relation, high, low, radius));
    return 0;
}

int solAddNebulaAbility(lua_State* L)
{
    NebulaStatic& type = NebulaUnderDefinition(L);
    const int32_t ability =
        Named(L, 2, "AddAbility: Invalid type for abilityType", &AbilityNamed, "AddAbility", "Ability Type", type);
    const bool enable = sctSafeGetBool(3, "AddAbility: Invalid type for enable");
    const int32_t influence =
        InfluenceInsideNebula(L, 4, "AddAbility: Invalid type for influenceType", "AddAbility", "Abilities", type);
    const float radius = sctSafeGetReal32(5, "AddAbility : Invalid type for sphereRadius");
    type.modifierApplier.addEffect(new ModifierAbility(ability, influence, radius, enable));
    return 0;
}
