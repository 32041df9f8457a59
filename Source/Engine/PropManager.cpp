/*
 * Keeps number and string properties as records of identifier, value and priority, with one group
 * of templates serving both kinds. Loading walks a Lua table, hashes each key and stores its
 * value; a new identifier leaves the set marked dirty. The next find sorts the set before
 * searching, so finding can change a set and move its records.
 */
#include "Source/Engine/PropManager.h"

#include "Source/Render/GL/gfxIdent.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

// Ascending by identifier; identifiers are unique within a set.
template <class Prop>
bool HELP_Prop_Sort(const Prop& a, const Prop& b)
{
    return a.id < b.id;
}

template <class Props>
void SortIfDirty(Props& props)
{
    using Prop = typename decltype(props.props)::value_type;
    if (props.dirty != 0 && !props.props.empty())
        VRK::StdLib::Sort::sort(props.props.begin(), props.props.end(), HELP_Prop_Sort<Prop>);
    props.dirty = 0;
}

// Sorting first allows an early stop: with identifiers 3, 7 and 9, a search for 5 ends at 7. The
// index returned holds only until the set is added to and sorted again.
template <class Props>
int FindSorted(Props& props, uint32_t id)
{
    props.ClearDirty();
    for (size_t i = 0; i < props.props.size(); ++i) {
        if (props.props[i].id == id)
            return static_cast<int>(i);
        if (props.props[i].id > id)
            return -1;
    }
    return -1;
}

// Stores a value under the identifier: a new identifier is appended; a held one is replaced when
// the priority is at least the stored one (so the later of two equal loads wins).
template <class Props, class Value>
void Store(Props& props, uint32_t id, const Value& value, float priority)
{
    // The whole set is searched, since it may be unsorted in the middle of a load.
    for (auto& prop : props.props) {
        if (prop.id != id)
            continue;
        // A value held at priority 2 survives a load at 1 and is replaced by a load at 2. The
        // identifier does not change, so the order stands and the set need not be marked dirty.
        if (priority >= prop.priority) {
            prop.value = value;
            prop.priority = priority;
        }
        return;
    }
    props.props.push_back({id, value, priority});
    props.dirty = 1;
}

// The value stored under the identifier, when the set exists and holds it.
template <class Props, class Value>
bool FindValue(Props* props, uint32_t id, Value& out)
{
    // `out` is written only on success, so a caller may preset it with a default.
    if (props == nullptr)
        return false;
    const int index = props->Find(id);
    if (index < 0)
        return false;
    out = props->props[static_cast<size_t>(index)].value;
    return true;
}

// Walks the global table `table` (or the current one), handing each entry's key to `each`.
template <class Each>
void WalkTable(LuaConfig& config, const char* table, Each each)
{
    if (table != nullptr) {
        if (config.GetType(table) != LuaConfig::LT_Table)
            return;
        // Pushed so that `each` can look a key up in this table; the pop at the end must match it.
        config.PushTable(table);
    }
    char key[256] = "";
    LuaConfig::LuaType type = LuaConfig::LT_Nil;
    while (config.NextEntry(key, sizeof key, &type))
        each(key, type);
    if (table != nullptr)
        config.PopTable();
}

}  // namespace

void NumProps::ClearDirty() { SortIfDirty(*this); }

int NumProps::Find(uint32_t id) { return FindSorted(*this, id); }

void StrProps::ClearDirty() { SortIfDirty(*this); }

int StrProps::Find(uint32_t id) { return FindSorted(*this, id); }

// A copy takes the priorities and the dirty mark along and is independent of its source
// afterwards.
NumProps* PropManager::NumPropsCreate(NumProps* from) { return from != nullptr ? new NumProps(*from) : new NumProps; }

StrProps* PropManager::StrPropsCreate(StrProps* from) { return from != nullptr ? new StrProps(*from) : new StrProps; }

void PropManager::NumPropsDestroy(NumProps* props) { delete props; }

void PropManager::StrPropsDestroy(StrProps* props) { delete props; }

void PropManager::NumPropsLoadTable(NumProps* props, LuaConfig& config, const char* table, float priority)
{
    if (props == nullptr)
        return;
    WalkTable(config, table, [&](const char* key, LuaConfig::LuaType) {
        float value = 0.0f;
        // An entry that does not read as a number is still stored, as 0, so a later find succeeds.
        // The string loader below leaves unsuitable entries out instead.
        if (!config.GetFloat(key, value))
            value = 0.0f;
        Store(*props, NumPropsGenCRC(key), value, priority);
    });
}

void PropManager::StrPropsLoadTable(StrProps* props, LuaConfig& config, const char* table, float priority)
{
    if (props == nullptr)
        return;
    WalkTable(config, table, [&](const char* key, LuaConfig::LuaType type) {
        std::string value;
        // The type is tested as well, so a number entry is not stored as text.
        if (type != LuaConfig::LT_String || !config.GetString(key, value))
            return;
        Store(*props, StrPropsGenCRC(key), value, priority);
    });
}

bool PropManager::NumPropsFind(NumProps* props, const char* name, float& out)
{
    return name != nullptr && NumPropsFind(props, NumPropsGenCRC(name), out);
}

bool PropManager::NumPropsFind(NumProps* props, unsigned int id, float& out) { return FindValue(props, id, out); }

bool PropManager::StrPropsFind(StrProps* props, const char* name, std::string& out)
{
    return name != nullptr && StrPropsFind(props, StrPropsGenCRC(name), out);
}

bool PropManager::StrPropsFind(StrProps* props, unsigned int id, std::string& out)
{
    return FindValue(props, id, out);
}

// Loads and finds by name both hash here and must agree; a change would also affect callers that
// keep identifiers made earlier.
unsigned int PropManager::NumPropsGenCRC(const char* text) { return GFX_identGenStr(text, true); }

unsigned int PropManager::StrPropsGenCRC(const char* text) { return GFX_identGenStr(text, true); }
