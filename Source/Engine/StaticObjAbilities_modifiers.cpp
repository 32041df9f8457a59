// The definition functions of the types' multipliers and abilities: each call adds one modifier
// effect to the ship, subsystem or nebula type being defined (and, for ships and subsystems, to the
// interface's list of the type's modifiers). Both programs compile it.

#include "Source/Engine/StaticObjModifierFunctions.h"

#include <cctype>
#include <string>

#include "Source/Engine/Ent/Nebula/NebulaStatic.h"
#include "Source/Engine/Modifiers/Modifier.h"
#include "Source/Engine/Modifiers/MultiplierContainer.h"
#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ScriptGlobals.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/StaticObjLoader.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

// Adds the modifier effects named in a script to the type record that is under construction. Six
// script entry points share two templates, one for multipliers and one for abilities, and the kind
// of record is a template argument. A call first finds its target through the gNew... globals,
// then turns the script's names into ids, reads the numbers, builds one effect and attaches it. A
// name that is not recognised is reported and adds nothing, while a missing record stops the run,
// so these calls belong inside a definition of the matching kind.
enum class Source { Ship, SubSystem, Nebula };

// The record under construction of the kind, with its applier and its interface list (none for
// nebulae); the run stops without one.
struct Target {
    EntStatic* record = nullptr;
    ModifierApplier* applier = nullptr;
    // Null for a nebula, and Attach relies on that to skip the interface list.
    ModifierUIInfo* ui = nullptr;
};

// The globals decide whether a call is allowed. A ship call made while gNewShipStatic is null
// matches no branch, so the record stays null and the run is stopped, even if a subsystem is being
// defined at that moment.
Target TargetOf(lua_State* L, Source source)
{
    Target t;
    if (source == Source::Ship && gNewShipStatic != nullptr)
        t = Target{gNewShipStatic, &gNewShipStatic->modifierApplier, &gNewShipStatic->modifierUIInfo};
    else if (source == Source::SubSystem && gNewSubSystemStatic != nullptr)
        t = Target{gNewSubSystemStatic, &gNewSubSystemStatic->modifierApplier, &gNewSubSystemStatic->modifierUIInfo};
    else if (source == Source::Nebula && gNewNebulaStatic != nullptr)
        t = Target{gNewNebulaStatic, &gNewNebulaStatic->modifierApplier, nullptr};
    if (t.record == nullptr)
        solFatal(L, "modifiers are only for the definition of their kind");
    return t;
}

std::string AbilityUpper(const char* text)
{
    std::string upper = text;
    // The cast to unsigned char matters because toupper is undefined for negative values, which a
    // plain char can hold for bytes above 127. Multiplier names are matched in upper case this
    // way; ability, influence and relation names are passed on as written.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// Nebulae take only this-ship-only modifiers: another influence is reported and replaced.
int32_t NebulaInfluence(Source source, int32_t influence, const char* kind)
{
    if (source != Source::Nebula || influence == THISSHIPONLY)
        return influence;
    dbFatalfAux("%s: Nebula's only support the Influence type 'ThisShipOnly'. Fix this in the .nebula file! (in the nebula xls file)",
                kind);
    return THISSHIPONLY;
}

// One effect object goes to both lists, so a change made to it through one is seen through the
// other.
void Attach(const Target& t, ModifierEffect* effect)
{
    t.applier->addEffect(effect);
    if (t.ui != nullptr)
        t.ui->addEffect(effect);
}

// Arguments 2 to 7 are type, influence, relation, high, low and radius. The three names are
// resolved before the effect is created, so an early return leaves nothing half attached.
template <Source S>
int AddMultiplier(lua_State* L)
{
    const Target t = TargetOf(L, S);
    const char* typeName = sctSafeGetString(2, "AddSubSystemMultiplier : Invalid type for the MultiplierType");
    // An unknown name is reported with the type being loaded and the effect is left out; the
    // definition goes on.
    const int32_t type = getMultiplierTypeFromString(AbilityUpper(typeName));
    if (type <= 0) {
        dbFatalfAux("AddMultiplier: Unidentified Multiplier Type '%s' in ship/subsystem/nebula %s", typeName,
                    t.record->name.c_str());
        return 0;
    }
    const char* influenceName = sctSafeGetString(3, "AddSubSystemMultiplier : Invalid type for the InfluenceType");
    int32_t influence = getInfluenceTypeFromString(influenceName);
    if (influence == 0) {
        dbFatalfAux("AddMultiplier: Unidentified Influence Type '%s' in ship/subsystem/nebula %s", influenceName,
                    t.record->name.c_str());
        return 0;
    }
    const char* relationName = sctSafeGetString(4, "AddSubSystemMultiplier : Invalid type for the ActivityRelation");
    const int32_t relation = getActivityRelationFromString(relationName);
    if (relation == 0) {
        dbFatalfAux("AddMultiplier: Unidentified activity Relation '%s' in ship/subsystem/nebula %s", relationName,
                    t.record->name.c_str());
        return 0;
    }
    const float high = sctSafeGetReal32(5, "AddMultiplier : Invalid type for multHigh");
    const float low = sctSafeGetReal32(6, "AddMultiplier : Invalid type for multLow");
    const float radius = sctSafeGetReal32(7, "AddMultiplier : Invalid type for sphereRadius");
    // Runs after the check for an unknown influence, so a misspelt name on a nebula drops the
    // effect, while a known but unsupported one is changed to THISSHIPONLY and kept.
    influence = NebulaInfluence(S, influence, "Multipliers");
    Attach(t, new ModifierMultiplier(type, influence, relation, high, low, radius));
    return 0;
}

template <Source S>
int AddModifierAbility(lua_State* L)
{
    const Target t = TargetOf(L, S);
    const char* abilityName = sctSafeGetString(2, "AddAbility: Invalid type for abilityType");
    const int32_t ability = getAbilityTypeFromString(abilityName);
    if (ability == 0) {
        dbFatalfAux("AddAbility: Unidentified Ability Type '%s' in ship/subsystem/nebula %s", abilityName,
                    t.record->name.c_str());
        return 0;
    }
    const bool enable = sctSafeGetBool(3, "AddAbility: Invalid type for enable");
    const char* influenceName = sctSafeGetString(4, "AddAbility: Invalid type for influenceType");
    int32_t influence = getInfluenceTypeFromString(influenceName);
    if (influence == 0) {
        dbFatalfAux("AddAbility: Unidentified Influence Type '%s' in ship/subsystem/nebula %s", influenceName,
                    t.record->name.c_str());
        return 0;
    }
    const float radius = sctSafeGetReal32(5, "AddAbility : Invalid type for sphereRadius");
    influence = NebulaInfluence(S, influence, "Abilities");
    // The script gives enable before influence and radius, but the constructor takes it last. A
    // bool and a float convert to each other silently, so swapping the two would still compile.
    Attach(t, new ModifierAbility(ability, influence, radius, enable));
    return 0;
}

}  // namespace

namespace TypeModifierFunctions {

// Plain functions with the Lua callback signature, one for each pairing of template and kind. The
// 0 they pass back tells Lua that no results were pushed.
int shipMultiplier(lua_State* L) { return AddMultiplier<Source::Ship>(L); }
int subSystemMultiplier(lua_State* L) { return AddMultiplier<Source::SubSystem>(L); }
int nebulaMultiplier(lua_State* L) { return AddMultiplier<Source::Nebula>(L); }
int shipAbility(lua_State* L) { return AddModifierAbility<Source::Ship>(L); }
int subSystemAbility(lua_State* L) { return AddModifierAbility<Source::SubSystem>(L); }
int nebulaAbility(lua_State* L) { return AddModifierAbility<Source::Nebula>(L); }

}  // namespace TypeModifierFunctions
