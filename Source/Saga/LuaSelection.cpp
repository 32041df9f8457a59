/*
 * Lets Lua scripts fill, narrow and move named selections of entities held by the universe's
 * selection manager. Register binds the script functions into one Lua state and DeRegister
 * releases them, while a single library object serves all states. The functions keep no selection
 * of their own: they look it up by name on each call, and those that build or filter return its
 * resulting count. Including and excluding share one routine and differ by a flag. A missing
 * selection gives 0, the same as an empty one.
 */
#include "Source/Saga/LuaSelection.h"

#include <strings.h>

#include <string>

#include "Source/Engine/Ent.h"
#include "Source/Engine/Selection.h"
#include "Source/Engine/SelectionManager.h"
#include "Source/Engine/SquadronList.h"
#include "Source/Engine/Universe.h"
#include "Source/Saga/Saga.h"
#include "src/Shared/Cross/LuaConfig/LuaBinding.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

constexpr const char* kSelectionLibrary = "luaselection";
constexpr const char* kSelectionChannel = "Player";

// Script arguments may be null, which neither std::string, strcasecmp nor a %s format accepts, so
// null is turned into empty text first.
const char* SelectionText(const char* text) { return text != nullptr ? text : ""; }

// Without a universe this gives null, so callers need just one test for both a missing universe
// and a missing selection.
Selection* NamedSelection(const char* name)
{
    return universe != nullptr ? universe->getSelectionManager().getSelection(SelectionText(name)) : nullptr;
}

int SelectionCount(const Selection* selection) { return selection != nullptr ? static_cast<int>(selection->count()) : 0; }

// One filter test, handed to the selection's own narrowing so that its removal rules hold.
struct FilterTest {
    SquadronFilterType filter;
    const char* value;
    const char* value2;
    bool include;

    // The narrowing takes a plain function and an untyped argument, so this is static and gets its
    // settings through param, which must point to a FilterTest that lives until the narrowing
    // ends.
    static bool Passes(const Ent* ent, void* param)
    {
        const auto* test = static_cast<const FilterTest*>(param);
        // Comparing with the flag serves both directions: with include true the entities that pass
        // the filter are kept, with false those that fail it.
        return const_cast<Ent*>(ent)->passesFilter(test->filter, test->value, test->value2) == test->include;
    }
};

int SelectionFilter(const char* caller, bool include, const char* targetName, const char* sourceName,
                    const char* filterName, const char* value, const char* value2)
{
    Selection* target = NamedSelection(targetName);
    if (target == nullptr) {
        sagaTracef(kSelectionChannel, "%s: could not find entgroup (%s)", caller, SelectionText(targetName));
        return 0;
    }
    // The names are compared as exact text, with null equal to empty. When they match, the target
    // is its own source and must not be cleared, or there would be nothing left to filter.
    const bool inPlace = std::string(SelectionText(sourceName)) == SelectionText(targetName);
    Selection* source = inPlace ? target : NamedSelection(sourceName);
    // Checked before the target is touched, so that a mistyped source loses nothing.
    if (source == nullptr) {
        sagaTracef(kSelectionChannel, "%s: could not find entgroup (%s)", caller, SelectionText(sourceName));
        return 0;
    }
    // A target filled from another selection is emptied first, as the group filters do.
    if (!inPlace)
        target->clear();
    // The filter name is resolved after the clearing. A bad one therefore leaves a target filled
    // from another selection empty, while a target filtered in place keeps its entities; both
    // cases return 0.
    const SquadronFilterType filter = squadronFilterTypeFromString(filterName);
    if (filter == SFT_Invalid) {
        sagaTracef(kSelectionChannel, "%s: bad filter type (%s)", caller, SelectionText(filterName));
        return 0;
    }
    if (inPlace) {
        // The test lives on this stack frame, which is enough because the narrowing is finished
        // before the count is taken.
        FilterTest test{filter, value, value2, include};
        target->makeElementsParam(&FilterTest::Passes, &test);
        return SelectionCount(target);
    }
    // Matches are appended while the source is walked. The in-place case has already returned,
    // since appending to the selection being walked would disturb the loop.
    for (Ent* ent : *source)
        if (ent->passesFilter(filter, value, value2) == include)
            target->push_back(ent);
    return SelectionCount(target);
}

}  // namespace

namespace luaselection {

int Selection_Create(const char* name)
{
    if (universe == nullptr)
        return 0;
    return SelectionCount(universe->getSelectionManager().addSelection(SelectionText(name)));
}

int Selection_GetMissiles(const char* name)
{
    Selection* selection = NamedSelection(name);
    // A selection that was found implies that the universe exists, so the assignment below uses it
    // without a test of its own. It replaces the former contents and does not add to them.
    if (selection == nullptr)
        return 0;
    *selection = universe->getAwakeEntsOfType(EntType::Missile);
    return SelectionCount(selection);
}

int Selection_GetResources(const char* name, const char* kind)
{
    Selection* selection = NamedSelection(name);
    if (selection == nullptr)
        return 0;
    static const struct {
        const char* name;
        EntType type;
    } kinds[] = {{"Asteroid", EntType::Asteroid}, {"Salvage", EntType::Salvage}, {"DustCloud", EntType::DustCloud},
                 {"Nebula", EntType::Nebula}};
    // The kind is matched without regard to case, so "nebula" finds Nebula. An unknown or null
    // kind matches no row; the selection then keeps its contents and its present count is
    // returned.
    for (const auto& k : kinds) {
        if (strcasecmp(SelectionText(kind), k.name) == 0) {
            *selection = universe->getAwakeEntsOfType(k.type);
            break;
        }
    }
    return SelectionCount(selection);
}

int Selection_FilterInclude(const char* target, const char* source, const char* filter, const char* value,
                            const char* value2)
{
    return SelectionFilter("Selection_FilterInclude", true, target, source, filter, value, value2);
}

int Selection_FilterExclude(const char* target, const char* source, const char* filter, const char* value,
                            const char* value2)
{
    return SelectionFilter("Selection_FilterExclude", false, target, source, filter, value, value2);
}

void Selection_SetVelocity(const char* name, vector3 velocity)
{
    // Each entity gets the same velocity, replacing its own. An unknown name does nothing and
    // leaves no trace.
    if (Selection* selection = NamedSelection(name))
        for (Ent* ent : *selection)
            ent->setVelocity(velocity);
}

}  // namespace luaselection

LuaSelectionLib& LuaSelectionLib::instance()
{
    static LuaSelectionLib library;
    return library;
}

void LuaSelectionLib::EnsureRegistered()
{
    // The name is looked up first, so calling this again does not add the library twice.
    if (LuaLibMan::GetLibrary(kSelectionLibrary) == nullptr)
        LuaLibMan::AddLibrary(kSelectionLibrary, &instance());
}

bool LuaSelectionLib::Register(LuaConfig& state)
{
    using LuaBinding::Bind;
    using namespace luaselection;
// The function's own name becomes its Lua name through #fn, so renaming a C++ function here also
// renames it for scripts. The binding object is stored for this state so that DeRegister can
// release it later.
#define QV_BIND(fn, usage) StoreLuaBindingObj(state, Bind(&state, #fn, usage, fn))
    QV_BIND(Selection_Create, "Selection_Create(name)");
    QV_BIND(Selection_GetMissiles, "Selection_GetMissiles(name)");
    QV_BIND(Selection_GetResources, "Selection_GetResources(name, kind)");
    QV_BIND(Selection_FilterInclude, "Selection_FilterInclude(target, source, filter, value, value2)");
    QV_BIND(Selection_FilterExclude, "Selection_FilterExclude(target, source, filter, value, value2)");
    QV_BIND(Selection_SetVelocity, "Selection_SetVelocity(name, {x, y, z})");
#undef QV_BIND
    return true;
}

void LuaSelectionLib::DeRegister(LuaConfig& state) { ClearLuaBindingObj(state); }
