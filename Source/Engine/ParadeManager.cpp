/*
 * Runs parade scripts and answers slot queries from the layouts they build. Loading sets
 * currentParadeData to a new layout, runs the script and puts the earlier pointer back; in
 * between, each paradeSlot call from Lua reaches the layout through the singleton, as a plain C
 * callback carries no object of its own. Finished layouts stay in the manager's map, which owns
 * them until release, so pointers handed out die with the singleton.
 */
#include "Source/Engine/ParadeManager.h"

#include <cctype>

#include "Source/Engine/Directions.h"
#include "Source/Engine/ITweak.h"
#include "src/Foreign/Lua/lua.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

namespace {

constexpr float kDefaultGrowthSpacing = 1000.0f;

ParadeManager* s_instance = nullptr;

std::string Upper(const std::string& name)
{
    std::string out = name;
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// A table {x, y, z} (missing components read as 0).
vector3 VectorArg(lua_State* L, int index)
{
    float c[3] = {0.0f, 0.0f, 0.0f};
    if (lua_istable(L, index)) {
        for (int i = 0; i < 3; ++i) {
            lua_rawgeti(L, index, i + 1);
            c[i] = static_cast<float>(lua_tonumber(L, -1));
            lua_pop(L, 1);
        }
    }
    return vector3(c[0], c[1], c[2]);
}

// paradeSlot(name, position, heading, growth, spacing)
int ParadeSlot(lua_State* L)
{
    ParadeManager* manager = ParadeManager::instance();
    // A call made while no layout is being read does nothing, because there is nowhere to store
    // the slot.
    if (manager == nullptr || manager->currentParadeData == nullptr)
        return 0;
    if (lua_type(L, 1) != LUA_TSTRING) {
        dbFatalfAux("paradeSlot: the slot type must be a string");
        return 0;
    }
    StaticParadeSlotData slot;
    slot.position = VectorArg(L, 2);
    slot.heading = directionOrForward(VectorArg(L, 3));
    slot.growth = directionOrForward(VectorArg(L, 4));
    slot.spacing = static_cast<float>(lua_tonumber(L, 5));
    // lua_tonumber gives 0 for a missing or non-numeric argument, so leaving the spacing out and
    // writing 0 both take the default, from the tweaks when they exist.
    if (slot.spacing == 0.0f)
        slot.spacing = ITweak::i() != nullptr ? ITweak::i()->Parade.ParadeDefaultGrowthSpacing : kDefaultGrowthSpacing;
    manager->currentParadeData->addSlotData(lua_tostring(L, 1), slot);
    return 0;
}

}  // namespace

void StaticParadeData::addSlotData(const std::string& name, const StaticParadeSlotData& slot)
{
    m_slots[Upper(name)] = slot;
}

bool StaticParadeData::isInParadeData(const std::string& name) const { return m_slots.lower_bound(name) != m_slots.end(); }

bool StaticParadeData::getSlotData(const std::string& name, vector3& position, vector3& heading, vector3& growth,
                                   float& spacing) const
{
    auto it = m_slots.lower_bound(name);
    if (it == m_slots.end())
        it = m_slots.lower_bound("MISC");
    if (it == m_slots.end()) {
        dbFatalfAux("Parade slot '%s' and 'misc' were not found!", name.c_str());
        return false;
    }
    // Outputs are written only after both lookups are settled, so a failed call leaves the
    // caller's values alone.
    position = it->second.position;
    heading = it->second.heading;
    growth = it->second.growth;
    spacing = it->second.spacing;
    return true;
}

ParadeManager::~ParadeManager()
{
    for (auto& entry : m_data)
        delete entry.second;
}

bool ParadeManager::startup()
{
    create();
    return s_instance != nullptr;
}

bool ParadeManager::shutdown()
{
    release();
    return true;
}

ParadeManager* ParadeManager::create()
{
    if (s_instance == nullptr)
        s_instance = new ParadeManager;
    return s_instance;
}

ParadeManager* ParadeManager::instance() { return s_instance; }

void ParadeManager::release()
{
    delete s_instance;
    s_instance = nullptr;
}

const StaticParadeData* ParadeManager::getStaticParadeData(const std::string& name)
{
    // Ship definitions may load before the start-up entry in tools and tests: the manager is made
    // on first use.
    ParadeManager* manager = create();
    // The reference is into the map, so the load below fills the entry in place. A failed load
    // leaves it null, which is what makes the next request try again.
    StaticParadeData*& entry = manager->m_data[name];
    if (entry == nullptr)
        entry = manager->loadStaticParadeData(name);
    return entry;
}

StaticParadeData* ParadeManager::loadStaticParadeData(const std::string& name)
{
    auto* data = new StaticParadeData;
    // Keeping the previous pointer lets a load that begins inside another one return to the outer
    // layout.
    StaticParadeData* previous = currentParadeData;
    currentParadeData = data;
    const std::string path = "data:scripts\\Formations\\" + name + ".lua";
    bool loaded = false;
    {
        LuaConfig config("Parade");
        config.RegisterCFunc("paradeSlot", ParadeSlot);
        loaded = config.LoadFile(path.c_str());
    }
    currentParadeData = previous;
    if (!loaded) {
        dbFatalfAux("loadStaticParadeData: Error loading script (%s)!", path.c_str());
        // Slots the script added before it failed go with the layout; no partly filled one is
        // handed out.
        delete data;
        return nullptr;
    }
    return data;
}
